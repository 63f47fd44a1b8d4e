#pragma once
// The edit control of one document: the text and its history in a TextStore, the lines laid out by
// a TextLayoutCache for the part on screen only, painted by a scroll area. The text holds the real
// characters; the few the control cannot show as themselves appear as stand-ins on screen only.
// Positions count characters from 0, a line end counting as one; lines are hard lines, numbered
// from 0.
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
class MailHighlighter;
class QMenu;
class QMimeData;
class StatusBar;

class MleWindow : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    // How text crosses the control: CR LF format reads line ends out as CR LF and takes CR LF or
    // LF as a line end on the way in; LF format reads them as LF and drops every CR coming in.
    enum class Format { CrLf = 0, Lf = 1 };
    // Whether an edit starts a new step for Undo or joins the step before it.
    enum class Step { New, JoinPrevious };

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

    explicit MleWindow(QWidget *parent = nullptr);
    ~MleWindow() override;

    int GetCursorPosition() const { return store_.GetCursorPosition(); }
    void SetCursorPosition(int p);
    // The end of the selection that stays put while the cursor moves.
    int GetAnchor() const { return store_.GetAnchor(); }
    // (smaller end, larger end)
    std::pair<int, int> GetSelection() const { return store_.GetSelection(); }
    void SetSelection(int anchor, int cursor);
    int LineFromChar(int p) const { return store_.LineFromChar(p); }
    int CharFromLine(int n) const { return store_.CharFromLine(n); }
    // Length of the line that holds p, its line end included; an empty line gives 1.
    int GetLineLength(int p) const { return store_.GetLineLength(p); }
    int GetNumLines() const { return store_.GetNumLines(); }
    int GetNumChars() const { return store_.GetNumChars(); }

    void DeleteString(int first, int last); // first..last inclusive
    // first..last (last excluded) becomes `text` ('\n' line ends) in one undo step, or in the step
    // before it; only the part that differs is touched. Answers where the new text ends.
    int ReplaceText(int first, int last, const QString &text, Step step = Step::New);
    void ClearSelection();
    void AddString(const QString &text); // replaces the selection
    // Inserts at p (-1: the end) and moves p past the inserted text.
    void Import(const QString &text, int &p, Format format);
    // Reads up to maxChars characters from p in the format and moves p past them.
    QString Export(int &p, int maxChars, Format format) const;
    // Up to maxChars characters from p with '\n' line ends, read in place (fewer where the text's
    // storage breaks): valid until the next change. A save streams the text out this way.
    std::u16string_view TextRun(int p, int maxChars) const;
    // The whole text with '\n' line ends.
    QString AllText() const;
    // Replaces the whole text without undo history; the text has '\n' line ends. A big text
    // shows its first screenful at once and the rest follows from the event loop, read-only
    // until it is all in, with the progress in the status bar.
    void LoadText(const QString &text);
    // The same for a file's text, decoded a piece at a time as it goes in. False when its first
    // part did not fit into the memory; the control is then empty.
    bool LoadFile(kiv::PieceDecoder decoder);
    bool IsLoading() const { return loader_ != nullptr || filling_; }
    // The memory ran out while the text came in: what is in the control is not the whole file.
    bool LoadFailed() const { return loadFailed_; }
    // Puts in at once what is still to come; whatever works on the whole text calls it first.
    void FinishLoading();
    // The edits between these two are one step for Undo (they nest).
    void BeginUndoStep() { store_.BeginStep(); }
    void EndUndoStep() { store_.EndStep(); }

    void CopySelection();
    void CutSelection();
    void PasteSelection();
    void Undo();
    bool GetUndoStatus() const { return store_.GetUndoStatus(); }
    void SetModified(bool modified);
    bool GetModified() const { return store_.GetModified(); }
    void SetReadOnly(bool readOnly);
    bool GetReadOnly() const { return readOnly_; }
    void SetWrap(bool on);
    bool GetWrap() const { return wrap_; }
    void SetTabStop(int pixels);
    int GetTabStop() const { return tabStop_; }
    void SetFont(const QFont &font);
    void SetForeground(int colorIndex);
    void SetBackground(int colorIndex);
    void SetFirstChar(int p);
    void DisableUpdate();
    void EnableUpdate();
    // The length of the match (0 when none); with ReplaceAll every occurrence in the range is
    // replaced and the answer is the length of the last match replaced.
    int Search(const SearchRequest &request);

    // The selected characters in the format; empty when nothing is selected.
    QString SelectedText(Format format = Format::CrLf) const;
    // Line n without its line end; false when line n does not exist.
    bool LineText(QString &text, int n) const;
    void DeleteCurrentLine();
    bool SelectParagraph();
    void ReportPosition();

    void SetStatusBar(StatusBar *statusBar) { statusBar_ = statusBar; }
    // Quote colours, misspelling marks and the like; the provider outlives the view or is unset.
    void SetFormatProvider(const LineFormatProvider *provider);
    void FormatsChanged(int line = -1);

    kiv::TextStore &Store() { return store_; }
    // Hears every change of the text once it is made; the listener goes with the control.
    int AddChangeListener(kiv::TextBuffer::Listener listener);
    void RemoveChangeListener(int id);
    // The first visible visual line: its hard line and which of its visual lines.
    std::pair<int, int> FirstVisible() const { return {topLine_, topSub_}; }
    // The last hard line with a visual line in view.
    int LastVisibleLine();
    // Line n as it is drawn (stand-ins for the characters held) and the formats it is drawn
    // with; none for a line not laid out. For tests and tools.
    QString ShownText(int n) const;
    QList<QTextLayout::FormatRange> ShownFormats(int n) const { return layouts_.FormatsOf(n); }
    // Where position p is drawn in the viewport (the top of its visual line), for tests and tools.
    QPoint PointOf(int p);
    int PositionAt(QPoint viewportPoint);

  signals:
    // Text coming in (the rest of a file, a paste, a drop) did not fit into the memory.
    void tooLarge();
    // The text turned changed since it was saved, or back.
    void modificationChanged(bool modified);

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
    void contextMenuEvent(QContextMenuEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void changeEvent(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    friend class TabKeyFilter;

    // The menu a right click opens: the control's own commands, as far as they apply now.
    QMenu *ContextMenu();
    // Room for `more` characters, or std::bad_alloc before anything changes.
    void MakeRoom(qsizetype more);
    void InsertTyped(const QString &text);
    void InsertFromMime(const QMimeData *source, int at);
    bool MoveKey(QKeyEvent *e);
    bool EditKey(QKeyEvent *e);
    // Moves the cursor; with `keep` the anchor stays (a selection grows).
    void MoveTo(int p, bool keep);
    // The position to the right or the left of p as the text is drawn.
    int Beside(int p, bool right);
    int VerticalTarget(int p, int rows);
    int VisualStart(int p);
    int VisualEnd(int p);
    int WordStart(int p) const;
    int WordEnd(int p) const;
    void SelectWordAt(int p);
    void SelectionChanged();

    // `expected`: the text's length when it is known, 0 when not.
    bool Load(TextLoader::Source source, size_t expected = 0);
    void EndLoading();
    void StopLoadingForLackOfMemory();
    void TellModified();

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
    bool loadFailed_ = false;
    bool filling_ = false; // the first part of a text is going in
    bool toldModified_ = false;
    int tabStop_ = 80;
    MailHighlighter *mail_ = nullptr;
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

    // How often the caret blinks after the last key or click before it stays shown.
    static constexpr int kBlinks = 10;
    QBasicTimer blink_;
    bool caretOn_ = true;
    int blinksLeft_ = 0;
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
