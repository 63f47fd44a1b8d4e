#pragma once
// The symbol table of the Insert menu: 16 by 16 cells holding the code-page-437 characters of
// the codes 1 to 255 in order, and code 0 (an empty cell) last. A is chosen when it opens;
// selecting a cell chooses its character, Enter or a double click chooses it and closes as OK.
#include <QDialog>

class QTableWidget;

class SymbolForm final : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int TableId = 601;
    static constexpr int OkButton = 1;
    static constexpr int CancelButton = 2;
    static constexpr int HelpButton = 998;
    static constexpr int Rows = 16;
    static constexpr int Columns = 16;

    explicit SymbolForm(QWidget *owner);

    // The code (0 to 255) of the chosen cell.
    int Chosen() const { return chosen_; }
    void Choose(int code);
    // The chosen character as it is inserted: empty for code 0.
    QString ChosenText() const;

    // The code the cell in `row` and `column` (both from 0) shows.
    static int CodeAt(int row, int column) { return (row * Columns + column + 1) % 256; }
    // The character shown for a code, empty for 0.
    static QString CharacterOf(int code);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void FitTable();

    QTableWidget *table_;
    int chosen_ = 'A';
};
