#pragma once
// The commands that change or search the text of the top document: transformations, Paste
// quoted, the paragraph form, search and replace, and the Insert menu's date/time, symbol and
// field items. Each does nothing without a document.
#include <QObject>

class Editor;

class TextCommands : public QObject {
    Q_OBJECT
public:
    explicit TextCommands(Editor &editor);

    void TransformSelection(int operation); // 0 Remove CR's, 10-14 case and Rot13
    void PasteQuoted();
    void CopyFromPrevious(bool move); // 851, and 852 which also clears the previous selection
    void Paragraph();                 // the paragraph formatting form
    void Find();                      // the search dialog
    void FindNext();
    void InsertSymbol();
    void InsertField(int index);    // 0-based
    void InsertDateTime(int format); // 1..12

private:
    Editor &editor_;
};
