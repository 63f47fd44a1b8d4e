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
    for (const Cell &c :
         {Cell{0, 0, QString(QChar(0x263A))}, Cell{0, 15, QString(QChar(0x25BA))}, Cell{2, 0, "!"},
          Cell{4, 0, "A"}, Cell{8, 1, QString(QChar(0xE9))}, Cell{10, 15, QString(QChar(0x2591))},
          Cell{15, 14, QString(QChar(0xA0))}, Cell{15, 15, ""}})
        EXPECT_EQ(Table()->item(c.row, c.column)->text(), c.text) << c.row << "," << c.column;
}

TEST_F(SymbolFormTest, ArrowKeysChooseAndEnterClosesAsOk)
{
    QTest::keyClick(Table(), Qt::Key_Right);
    QTest::keyClick(Table(), Qt::Key_Down);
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
    EXPECT_EQ(form.Chosen(), 0);
    EXPECT_EQ(form.ChosenText(), "");
    EXPECT_TRUE(form.isVisible()) << "a single click only chooses";
}

TEST_F(SymbolFormTest, CancelClosesRejected)
{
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
    EXPECT_EQ(form.Chosen(), 16);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}
} // namespace
