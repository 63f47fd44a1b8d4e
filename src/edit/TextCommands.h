#pragma once
// The commands that change or search the text of the top document: transformations, Paste
// quoted, the paragraph form, search and replace, and the Insert menu's date/time, symbol and
// field items. Each does nothing without a document, and none changes a read-only text.
#include <QObject>
#include <QString>
#include <QStringList>

class Workspace;
class MleWindow;

class TextCommands : public QObject
{
    Q_OBJECT
  public:
    explicit TextCommands(Workspace &workspace);

    void TransformSelection(int operation); // 0 Remove CR's, 10-14 case and Rot13
    void PasteQuoted();
    void CopyFromPrevious(bool move); // 851, and 852 which also clears the previous selection
    void Paragraph();                 // the paragraph formatting form
    void Find();                      // the search dialog
    // The length of the match selected, 0 when none (or nothing has been searched for yet).
    int FindNext();
    void InsertSymbol();
    // The field of the top document's list at `index` (0-based).
    void InsertField(const QStringList &fields, int index);
    void InsertDateTime(int format); // 1..12

    // The search texts the dialog opens with, and the paragraph form's width and indent.
    QString &SearchText() { return searchText_; }
    QString &ReplaceText() { return replaceText_; }
    bool &CaseSensitive() { return caseSensitive_; }
    int WrapAt() const { return wrapAt_; }
    void SetWrapAt(int width) { wrapAt_ = width; }
    int Indent() const { return indent_; }
    void SetIndent(int indent) { indent_ = indent; }

    // The operations on one edit control that the commands and the paragraph form share. Each
    // replaces the selection in one undo step and leaves the new text selected, anchor at its start
    // and cursor at its end; each answers false, changing nothing, when nothing is selected, the
    // text is read-only or the operation gives nothing.
    // `operation` is a kiv::TextOperation; the selection is read with CR LF line ends.
    static bool TransformSelection(MleWindow &mle, int operation, int width, int indent);
    // `prefix` in front of every line of the selection.
    static bool AddQuoting(MleWindow &mle, const QString &prefix);
    // One quote prefix off every line of the selection that begins with one.
    static bool RemoveQuoting(MleWindow &mle);
    // Re-wraps the selection paragraph by paragraph, each quote level keeping its prefix
    // (ReflowQuoted), in one undo step; false when nothing changed or the text is read-only.
    static bool RewrapQuoted(MleWindow &mle, int width);
    // Pastes the clipboard in place of the selection as lines of `prefix` and at most
    // width - prefix length characters, all selected; false when the clipboard holds no text.
    static bool PasteQuoted(MleWindow &mle, const QString &prefix, int width);

  private:
    void NotFound();

    Workspace &workspace_;
    QString searchText_;
    QString replaceText_;
    bool caseSensitive_ = false;
    int wrapAt_ = 78;
    int indent_ = 4;
};
