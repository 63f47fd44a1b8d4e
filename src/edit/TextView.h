#pragma once
// The edit control of one document on a text engine of its own: the text and its history in a
// TextStore, the lines laid out by a TextLayoutCache for the part on screen only, painted by a
// scroll area. It keeps the public contract of MleWindow member for member. Positions count
// characters from 0, a line end counting as one; lines are hard lines, numbered from 0.
#include "edit/StandInTable.h"
#include "edit/TextLayoutCache.h"
#include "edit/TextLoader.h"
#include "edit/TextStore.h"
#include "platform/PieceDecoder.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>

#include <vector>

class LineFormatProvider;
class QMimeData;
class StatusBar;

class TextView : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    enum class Format { CrLf = 0, Lf = 1 };

    struct SearchRequest {
        QString find;
        QString replace;
        int start = -1; // -1: the cursor
        int stop = -1;  // -1: the end of the text
        int flags = 0;  // CaseSensitive | SelectMatch | ReplaceAll
    };
    static constexpr int CaseSensitive = 1;
    static constexpr int SelectMatch = 2;
    static constexpr int ReplaceAll = 4;

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    int GetCursorPosition() const { return store_.GetCursorPosition(); }
    void SetCursorPosition(int p);
    std::pair<int, int> GetSelection() const { return store_.GetSelection(); }
    void SetSelection(int anchor, int cursor);
    int LineFromChar(int p) const { return store_.LineFromChar(p); }
    int CharFromLine(int n) const { return store_.CharFromLine(n); }
    int GetLineLength(int p) const { return store_.GetLineLength(p); }
    int GetNumLines() const { return store_.GetNumLines(); }
    int GetNumChars() const { return store_.GetNumChars(); }

    void DeleteString(int first, int last);
    int ReplaceText(int first, int last, const QString &text);
    void ClearSelection();
    void AddString(const QString &text);
    void Import(const QString &text, int &p, Format format);
    QString Export(int &p, int maxChars, Format format) const;
    QString AllText() const;
    void LoadText(const QString &text);
    void LoadFile(kiv::PieceDecoder decoder);
    bool IsLoading() const { return loader_ != nullptr; }
    void FinishLoading();

    void CopySelection();
    void CutSelection();
    void PasteSelection();
    void Undo();
    bool GetUndoStatus() const { return store_.GetUndoStatus(); }
    void SetModified(bool modified) { store_.SetModified(modified); }
    bool GetModified() const { return store_.GetModified(); }
    void SetReadOnly(bool readOnly);
    bool GetReadOnly() const { return readOnly_; }
    void SetWrap(bool on);
    bool GetWrap() const { return wrap_; }
    void SetTabStop(int pixels);
    void SetFont(const QFont &font);
    void SetForeground(int colorIndex);
    void SetBackground(int colorIndex);
    void SetFirstChar(int p);
    void DisableUpdate();
    void EnableUpdate();
    int Search(const SearchRequest &request);

    QString SelectedText(Format format = Format::CrLf) const;
    bool LineText(QString &text, int n) const;
    void DeleteCurrentLine();
    bool SelectParagraph();
    void ReportPosition();

    void SetStatusBar(StatusBar *statusBar) { statusBar_ = statusBar; }
    // Quote colours, misspelling marks and the like; the provider outlives the view or is unset.
    void SetFormatProvider(const LineFormatProvider *provider);
    void FormatsChanged(int line = -1);

    kiv::TextStore &Store() { return store_; }
    // The first visible visual line: its hard line and which of its visual lines.
    std::pair<int, int> FirstVisible() const { return {topLine_, topSub_}; }
    // Where position p is drawn in the viewport (the top of its visual line), for tests and tools.
    QPoint PointOf(int p);
    int PositionAt(QPoint viewportPoint);

  protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void changeEvent(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    friend class TextViewKeys;

    QString Held(QString text) const;
    QString Released(QString text) const;
    void InsertTyped(const QString &text);
    void InsertFromMime(const QMimeData *source, int at);
    bool MoveKey(QKeyEvent *e);
    bool EditKey(QKeyEvent *e);
    // Moves the cursor; with `keep` the anchor stays (a selection grows).
    void MoveTo(int p, bool keep);
    int VerticalTarget(int p, int rows);
    int VisualStart(int p);
    int VisualEnd(int p);
    int WordStart(int p) const;
    int WordEnd(int p) const;
    void SelectWordAt(int p);
    void SelectionChanged();

    // `expected`: the text's length when it is known, 0 when not.
    void Load(TextLoader::Source source, size_t expected = 0);
    void EndLoading();

    // The visual line after or before (line, sub); false at the end or the start of the text.
    bool NextRow(int &line, int &sub);
    bool PreviousRow(int &line, int &sub);
    // Scrolling by visual lines; the scroll bar counts characters when wrapped, lines when not.
    void ScrollRows(int rows);
    void ScrollBarAction(int action);
    void EnsureCursorVisible();
    int VisibleRows() const;
    void SyncScrollBar();
    void UpdateWidth();
    void RestartBlink();
    QRect CaretRect();
    void Changed(const kiv::TextChange &change);
    // Repaints what an edit or a move of the caret changed on screen, measured against the last paint.
    bool ShowsAsPainted() const;
    void UpdateChanged(const kiv::TextChange &change);
    void UpdateSelection();

    kiv::TextStore store_;
    // Mutable: text shown may bring in a character that needs a new stand-in.
    mutable kiv::StandInTable standIns_;
    TextLayoutCache layouts_;
    StatusBar *statusBar_ = nullptr;
    TextLoader *loader_ = nullptr;
    bool readOnlyOnceLoaded_ = false;
    bool readOnly_ = false;
    bool wrap_ = true;
    int updateSuspended_ = 0;
    QObject *tabKeys_ = nullptr;

    int topLine_ = 0;
    int topSub_ = 0;
    int left_ = 0; // horizontal scroll without wrap
    bool syncingScrollBar_ = false;
    bool scrollBarStale_ = false;
    qreal goalX_ = -1; // kept by up and down moves

    // What the last paint showed: where the view stood, the hard line of each row, the selection
    // and the caret.
    struct Painted {
        int topLine = -1;
        int topSub = 0;
        int left = 0;
        int lines = 0;
        std::vector<int> rowLines;
        int first = 0;
        int last = 0;
        QRect caret;
    };
    Painted painted_;

    QBasicTimer blink_;
    bool caretOn_ = true;
    QString preedit_;

    enum class Drag { None, Selecting, MaybeDragging };
    Drag drag_ = Drag::None;
    QPoint pressAt_;
    QBasicTimer tripleClick_;
    QPoint doubleClickAt_;
    int wordAnchorFirst_ = -1; // a selection by words or lines grows by whole words or lines
    int wordAnchorLast_ = -1;
    bool byLines_ = false;
};
