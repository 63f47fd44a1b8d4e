#pragma once
// The edit control of one document: a plain-text control with the operations the rest of the
// program relies on. Positions count characters from 0, a line end counting as one; lines are
// text blocks (hard lines), numbered from 0.
#include "edit/StandInTable.h"
#include "edit/TextLoader.h"
#include "platform/PieceDecoder.h"

#include <QPlainTextEdit>
#include <QString>

class StatusBar;

class MleWindow : public QPlainTextEdit
{
    Q_OBJECT
  public:
    // How text crosses the control: CR LF format reads line ends out as CR LF and takes CR LF or
    // LF as a line end on the way in; LF format reads them as LF and drops every CR coming in.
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

    explicit MleWindow(QWidget *parent = nullptr);

    int GetCursorPosition() const;
    void SetCursorPosition(int p);
    // (smaller end, larger end)
    std::pair<int, int> GetSelection() const;
    void SetSelection(int anchor, int cursor);
    int LineFromChar(int p) const;
    int CharFromLine(int n) const;
    // Length of the line that starts at p, its line end included; an empty line gives 1.
    int GetLineLength(int p) const;
    int GetNumLines() const;
    int GetNumChars() const;

    void DeleteString(int first, int last); // first..last inclusive
    // first..last (last excluded) becomes `text` ('\n' line ends) in one undo step; only the part
    // that differs is touched, so a big text changed in a few places stays quick. Answers where
    // the new text ends.
    int ReplaceText(int first, int last, const QString &text);
    void ClearSelection();
    void AddString(const QString &text); // replaces the selection
    // Inserts at p (-1: the end) and moves p past the inserted text.
    void Import(const QString &text, int &p, Format format);
    // Reads up to maxChars characters from p in the format and moves p past them.
    QString Export(int &p, int maxChars, Format format) const;
    // The whole text with '\n' line ends; characters held as stand-ins come back as themselves.
    QString AllText() const;
    // Replaces the whole text without undo history; the text has '\n' line ends. A big text
    // shows its first screenful at once and the rest follows from the event loop, read-only
    // until it is all in, with the progress in the status bar.
    void LoadText(const QString &text);
    // The same for a file's text, decoded a piece at a time as it goes in. False when its first
    // part did not fit into the memory; the control is then empty.
    bool LoadFile(kiv::PieceDecoder decoder);
    bool IsLoading() const { return loader_ != nullptr; }
    // The memory ran out while the text came in: what is in the control is not the whole file.
    bool LoadFailed() const { return loadFailed_; }
    // Puts in at once what is still to come; whatever works on the whole text calls it first.
    void FinishLoading();

    void CopySelection();
    void CutSelection();
    void PasteSelection();
    void Undo();
    bool GetUndoStatus() const;
    void SetModified(bool modified);
    bool GetModified() const;
    void SetReadOnly(bool readOnly);
    bool GetReadOnly() const;
    void SetWrap(bool on);
    void SetTabStop(int pixels);
    void SetFont(const QFont &font);
    void SetForeground(int colorIndex);
    void SetBackground(int colorIndex);
    void SetFirstChar(int p);
    void DisableUpdate();
    void EnableUpdate();
    // The length of the match (0 when none); with ReplaceAll every occurrence in the range is replaced
    // and the answer is the length of the last match replaced.
    int Search(const SearchRequest &request);

    // The selected characters in the format; empty when nothing is selected.
    QString SelectedText(Format format = Format::CrLf) const;
    // Line n without its line end; false when line n does not exist.
    bool LineText(QString &text, int n) const;
    void DeleteCurrentLine();
    bool SelectParagraph();
    void ReportPosition();

    void SetStatusBar(StatusBar *statusBar) { statusBar_ = statusBar; }
    // Text on its way in, for whatever puts it into the control itself: held characters become
    // stand-ins (and stand-ins in it are held themselves).
    QString Held(QString text);

  signals:
    // Text coming in (the rest of a file, a paste, a drop) did not fit into the memory.
    void tooLarge();

  protected:
    // The clipboard and drag and drop carry plain text only, with the real characters.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

  private:
    friend class TabKeyFilter;

    bool IsEmptyLine(int n) const;
    void InsertTabSpaces();
    // On its way out: stand-ins become the characters they hold.
    QString Released(QString text) const;
    // first..last as the control holds it: stand-ins as they are, U+2029 between lines.
    QString HeldText(int first, int last) const;

    bool Load(TextLoader::Source source);
    void AppendLoaded(QString piece);
    void EndLoading();
    void StopLoadingForLackOfMemory();

    StatusBar *statusBar_ = nullptr;
    TextLoader *loader_ = nullptr;
    bool readOnlyOnceLoaded_ = false;
    bool loadFailed_ = false;
    int updateSuspended_ = 0;
    QObject *tabKeys_ = nullptr;
    kiv::StandInTable standIns_;
};
