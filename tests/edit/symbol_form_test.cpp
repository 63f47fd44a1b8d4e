/*
 * Tests SymbolForm, a dialog with a 16 by 16 table of characters from which one is chosen by mouse
 * or keyboard. The fixture shows a fresh form for each test, so each starts from the opening
 * choice, code 65. Tests act on the table or a button, then read Chosen, ChosenText and the dialog
 * result, which stay readable after the form has closed.
 */
#include "QtPrint.h"
#include "edit/SymbolForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class SymbolFormTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        form.show();
        // Handling the pending events lets the layout settle before tests read cell rectangles or
        // click at positions computed from them.
        QApplication::processEvents();
    }
    QTableWidget *Table() { return form.findChild<QTableWidget *>("601"); }

    SymbolForm form{nullptr};
};

TEST_F(SymbolFormTest, OpensWithAChosen)
{
    EXPECT_EQ(form.windowTitle(), "ASCII Symbol Selection");
    EXPECT_EQ(form.Chosen(), 65);
    EXPECT_EQ(form.ChosenText(), "A");
    ASSERT_NE(Table()->currentItem(), nullptr);
    EXPECT_EQ(Table()->currentItem()->text(), "A");
    EXPECT_TRUE(Table()->currentItem()->isSelected());
}

TEST_F(SymbolFormTest, CellsHoldCodesOneTo255InOrderAndCodeZeroLast)
{
    ASSERT_EQ(Table()->rowCount(), 16);
    ASSERT_EQ(Table()->columnCount(), 16);
    struct Cell {
        int row, column;
        QString text;
    };
    // A cell's code is row * 16 + column + 1: row 4, column 0 gives 65, "A", and row 8, column 1
    // gives 130, which is U+00E9 in code page 437. The last cell would be 256 and stands for code
    // 0, with empty text.
    for (const Cell &c :
         {Cell{0, 0, QString(QChar(0x263A))}, Cell{0, 15, QString(QChar(0x25BA))}, Cell{2, 0, "!"},
          Cell{4, 0, "A"}, Cell{8, 1, QString(QChar(0xE9))}, Cell{10, 15, QString(QChar(0x2591))},
          Cell{15, 14, QString(QChar(0xA0))}, Cell{15, 15, ""}})
        EXPECT_EQ(Table()->item(c.row, c.column)->text(), c.text) << c.row << "," << c.column;
}

TEST_F(SymbolFormTest, EveryCellIsInSightAndCanBeClicked)
{
    // All 256 cells are visible at once, whatever the font and style: no cell is cut off by the
    // edge of the table's viewport.
    const QRect viewport = Table()->viewport()->rect();
    for (int row = 0; row < SymbolForm::Rows; ++row)
        for (int column = 0; column < SymbolForm::Columns; ++column) {
            const QRect cell = Table()->visualItemRect(Table()->item(row, column));
            EXPECT_TRUE(viewport.contains(cell))
                << row << "," << column << ": cell " << cell.x() << "," << cell.y() << " " << cell.width()
                << "x" << cell.height() << " in " << viewport.width() << "x" << viewport.height();
        }
    // The last column can be reached with the mouse.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualItemRect(Table()->item(0, 15)).center());
    EXPECT_EQ(form.Chosen(), 16);
}

TEST_F(SymbolFormTest, ALargeFontGetsLargerCellsNotHiddenOnes)
{
    QFont big = form.font();
    big.setPointSize(30);
    SymbolForm large{nullptr};
    // The font is set before the form is shown, so the cell sizes have to follow the table's own
    // font at that time and not a fixed size.
    large.findChild<QTableWidget *>("601")->setFont(big);
    large.show();
    QApplication::processEvents();
    auto *table = large.findChild<QTableWidget *>("601");
    const QRect last = table->visualItemRect(table->item(15, 15));
    EXPECT_TRUE(table->viewport()->rect().contains(last));
    EXPECT_GT(last.width(), Table()->visualItemRect(Table()->item(15, 15)).width());
}

TEST_F(SymbolFormTest, ArrowKeysChooseAndEnterClosesAsOk)
{
    QTest::keyClick(Table(), Qt::Key_Right);
    QTest::keyClick(Table(), Qt::Key_Down);
    // Right moves from 65 to 66, and Down adds a row of 16, giving 82, which is 'R'.
    EXPECT_EQ(form.Chosen(), 'R');
    QTest::keyClick(Table(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ChosenText(), "R");
}

TEST_F(SymbolFormTest, ChoosingTheLastCellGivesNothingToInsert)
{
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {},
                      Table()->visualItemRect(Table()->item(15, 15)).center());
    // Code 0 has no text, so a caller that inserts ChosenText adds nothing, even though a cell is
    // chosen.
    EXPECT_EQ(form.Chosen(), 0);
    EXPECT_EQ(form.ChosenText(), "");
    EXPECT_TRUE(form.isVisible()) << "a single click only chooses";
}

TEST_F(SymbolFormTest, CancelClosesRejected)
{
    // The button is found by its object name "2", so that name is part of what the form must keep.
    form.findChild<QPushButton *>("2")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

} // namespace

namespace
{
TEST_F(SymbolFormTest, DoubleClickChoosesAndClosesAsOk)
{
    const QPoint at = Table()->visualItemRect(Table()->item(0, 15)).center();
    // A real double click is a click followed by the double-click event.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, at);
    // Cell 0, 15 has code 0 * 16 + 15 + 1 = 16. It differs from the opening 65, which shows that
    // the double click chose the cell before closing the form.
    EXPECT_EQ(form.Chosen(), 16);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}
} // namespace
