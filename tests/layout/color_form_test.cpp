/*
 * Drives the colour dialog with synthetic mouse and key events and checks the selected grid cell,
 * the sample label and the colour numbers that come out. Some tests keep a form open through the
 * fixture's Show, which has to run before the helpers that use grid. Others call ColorForm::Run
 * and act on the form from a callback in the static ColorForm::answer; as that outlives a test,
 * they set it back to nullptr. Widgets are found by object name: 501 is the grid, 502 and 503
 * choose foreground or background, 504 is the sample.
 */
#include "FakePrompter.h"
#include "layout/ColorCell.h"
#include "layout/ColorForm.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Numbers do not equal grid positions. White and Black sit at (0, 0) and (0, 1), Blue (1) at
// column 2 and Green (4) at column 5, so these two are one less than their column; the second row
// starts with 8 at (1, 0).
constexpr int32_t White = -2, Black = -1, Blue = 1, Green = 4, DarkGrey = 8, DarkBlue = 9;

// Clicks the green cell of a form run by ColorForm::Run, once it is laid out and drawn as the user
// sees it; answers the grid.
QTableWidget *ClickGreen(ColorForm &form)
{
    // Item rectangles are right only after the pending layout has run; without this the click
    // could miss the cell.
    QApplication::processEvents();
    auto *grid = form.findChild<QTableWidget *>("501");
    // Item views take mouse input on their viewport, and visualItemRect answers in viewport
    // coordinates, so the two belong together.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 5)).center());
    return grid;
}

class ColorFormTest : public ::testing::Test
{
  protected:
    // Replaces any earlier form, which destroys its grid as well, so grid has to be looked up
    // again here.
    void Show(int32_t foreground, int32_t background)
    {
        form = std::make_unique<ColorForm>(nullptr, foreground, background);
        form->show();
        QApplication::processEvents();
        grid = form->findChild<QTableWidget *>("501");
    }
    QPoint Cell(int row, int column) const { return grid->visualItemRect(grid->item(row, column)).center(); }
    void Click(int row, int column) const
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, Cell(row, column));
    }
    // The grid position selected, or (-1, -1).
    std::pair<int, int> Selected() const
    {
        const auto items = grid->selectedItems();
        // Looks at the first selected item only; a selection of several cells would not be
        // noticed.
        return items.isEmpty() ? std::pair{-1, -1} : std::pair{items[0]->row(), items[0]->column()};
    }
    // Reads the label's palette, not drawn pixels, so the sample has to be coloured through its
    // palette for these checks to hold.
    QColor SampleText() const
    {
        return form->findChild<QLabel *>("504")->palette().color(QPalette::WindowText);
    }
    QColor SampleBackground() const
    {
        return form->findChild<QLabel *>("504")->palette().color(QPalette::Window);
    }

    FakePrompter prompter;
    std::unique_ptr<ColorForm> form;
    // Owned by form: null before the first Show, and valid only as long as that form lives.
    QTableWidget *grid = nullptr;
};

TEST_F(ColorFormTest, ForegroundThenBackgroundPickedByMouseAndKeys)
{
    Show(Black, White);
    EXPECT_EQ(form->windowTitle(), "Color selection");
    EXPECT_TRUE(form->findChild<QRadioButton *>("502")->isChecked());
    EXPECT_EQ(Selected(), std::pair(0, 1)) << "black, the foreground";
    EXPECT_EQ(SampleText(), QColor(Qt::black));
    EXPECT_EQ(SampleBackground(), QColor(Qt::white));

    Click(0, 2);
    EXPECT_EQ(form->Foreground(), Blue);
    EXPECT_EQ(SampleText(), QColor(0, 0, 255)) << "the sample follows at once";

    // Switching the radio button moves the selection to the other colour's cell; from here on
    // picks change the background and leave the foreground at Blue.
    QTest::mouseClick(form->findChild<QRadioButton *>("503"), Qt::LeftButton);
    EXPECT_EQ(Selected(), std::pair(0, 0)) << "white, the background";
    grid->setFocus();
    // From white at (0, 0), Down leads to (1, 0), which is 8, and Right on to (1, 1), which is 9.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(form->Background(), DarkGrey);
    EXPECT_EQ(SampleBackground(), QColor(0x80, 0x80, 0x80));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(form->Background(), DarkBlue);

    // Return is sent to the grid, not the form, and still has to accept the dialog. Both colours
    // must remain readable once it is hidden.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Foreground(), Blue);
    EXPECT_EQ(form->Background(), DarkBlue);
}

TEST_F(ColorFormTest, TheChosenCellShowsItsColourInsideAFrame)
{
    Show(Black, White);
    // Chosen by the mouse and by the keys, light and dark colours, white included.
    const struct {
        const char *how;
        std::function<void()> choose;
        int row, column;
        QColor colour;
    } picks[] = {
        {"green by a click", [&] { Click(0, 5); }, 0, 5, QColor(0, 255, 0)},
        {"dark cyan by the Down key", [&] { QTest::keyClick(grid, Qt::Key_Down); }, 1, 5,
         QColor(0, 0x80, 0x80)},
        {"white by a click", [&] { Click(0, 0); }, 0, 0, QColor(Qt::white)},
    };
    // The order of the picks matters: Down starts from the green cell (0, 5) left by the first
    // pick, hence (1, 5) for dark cyan.
    for (const auto &p : picks) {
        p.choose();
        // Stops here on a wrong selection, because the pixel checks below would then look at a
        // cell without a frame.
        ASSERT_EQ(Selected(), std::pair(p.row, p.column)) << p.how;
        const QImage drawn = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualItemRect(grid->item(p.row, p.column));
        // Cell rectangles are in logical pixels but the grabbed image is in device pixels: at a
        // ratio of 2, point (10, 5) is read at (20, 10).
        const auto at = [&](QPoint point) {
            return drawn.pixelColor(point * drawn.devicePixelRatio());
        };
        EXPECT_EQ(at(cell.center()), p.colour) << p.how << ": the colour chosen stays in sight";
        // The innermost frame pixel on the diagonal from the corner; it is compared with the
        // outermost one at the corner itself.
        const int inner = ColorCell::FrameWidth - 1;
        EXPECT_NE(at(cell.topLeft() + QPoint(inner, inner)), at(cell.topLeft()))
            << p.how << ": a frame of two colours, one of which differs from the cell's";
        EXPECT_TRUE(at(cell.topLeft()) != p.colour || at(cell.topLeft() + QPoint(inner, inner)) != p.colour)
            << p.how;
    }
}

TEST_F(ColorFormTest, ADoubleClickChoosesAndEndsAsOk)
{
    int32_t foreground = Black, background = White;
    ColorForm::answer = [](ColorForm &form) {
        // A real double click is a click and then a double-click event on the same cell.
        QTableWidget *grid = ClickGreen(form);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualItemRect(grid->item(0, 5)).center());
    };
    // On OK, Run answers 1 and writes the result into the variables passed; the background, never
    // picked, comes back as it went in.
    EXPECT_EQ(ColorForm::Run(nullptr, foreground, background), 1);
    EXPECT_EQ(foreground, Green);
    EXPECT_EQ(background, White);
    ColorForm::answer = nullptr;
}

TEST_F(ColorFormTest, AColourOutsideTheTableStaysUnlessOneIsPicked)
{
    // Neither 7 nor 77 has a cell in the grid, so nothing can be selected for either of them.
    Show(7, 77);
    EXPECT_EQ(Selected(), std::pair(-1, -1));
    grid->setFocus(); // taking the focus chooses nothing
    QTest::mouseClick(form->findChild<QRadioButton *>("503"), Qt::LeftButton);
    EXPECT_EQ(Selected(), std::pair(-1, -1));
    // The background button is checked, so this pick replaces 77 with 8, while the foreground
    // keeps 7 although the grid cannot show it.
    Click(1, 0);
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->Foreground(), 7);
    EXPECT_EQ(form->Background(), DarkGrey);
}

TEST_F(ColorFormTest, CancelLeavesTheColoursAlone)
{
    int32_t foreground = Black, background = White;
    ColorForm::answer = [](ColorForm &form) {
        ClickGreen(form);
        // The form itself already holds Green at this point, which shows that it is the cancelled
        // Run that leaves the caller's variables alone.
        EXPECT_EQ(form.Foreground(), Green);
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    EXPECT_EQ(ColorForm::Run(nullptr, foreground, background), 0);
    EXPECT_EQ(foreground, Black);
    EXPECT_EQ(background, White);
    ColorForm::answer = nullptr;
}

} // namespace
