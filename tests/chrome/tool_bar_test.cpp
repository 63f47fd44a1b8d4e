/*
 * Runs the tool bar inside a real editor window and reads positions, check marks, stored values
 * and pixels from it. TBLOC holds the location as 2 to 5 for top, left, right and bottom, and
 * commands 321 to 324 choose the same four, so a command minus 319 is the stored number. A test
 * places the bar either through StartAt, which stores the number and restarts, or by triggering a
 * command. Choosing a location replaces the bar object, so Bar() and Button() ask the editor anew
 * on each call.
 */
#include "CommandFixture.h"
#include "chrome/HintTable.h"
#include "chrome/StatusBar.h"
#include "chrome/ToolBar.h"
#include "chrome/ToolBarTable.h"
#include "edit/SearchDlg.h"
#include "ui/ColorTable.h"
#include "ui/SettingsKeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>

namespace
{

const std::vector<int> kAlong = {2,   30,  58,  86,  114, 142, 183, 211, 239,
                                 280, 308, 336, 364, 405, 446, 474, 502};
// Equal to kAlong up to 142; after that the wider steps are 38 instead of 41, so the seventh
// button stands at 180 and not at 183.
const std::vector<int> kDown = {2,   30,  58,  86,  114, 142, 180, 208, 236,
                                274, 302, 330, 358, 396, 434, 462, 490};

class ToolBarTest : public CommandFixture
{
  protected:
    ToolBar *Bar() const { return editor->ToolBarWidget(); }
    QAbstractButton *Button(int command) const { return Bar()->Button(command); }
    void StartAt(int location)
    {
        // Stored before the restart, so the new editor builds its bar at this place from the
        // start, with no menu command involved.
        editor->Settings().Set(kiv::Settings::TBLOC, location);
        Restart();
    }
    // The buttons' positions inside the bar, in the order of the table.
    std::vector<QPoint> Positions() const
    {
        std::vector<QPoint> points;
        // Widget coordinates grow downwards from the bar's top edge, so these y values need no
        // conversion, unlike the origins in the table for a vertical bar.
        for (const kiv::ToolButton &b : kiv::ToolButtons())
            points.push_back(Button(b.command)->geometry().topLeft());
        return points;
    }
    static std::vector<int> Xs(const std::vector<QPoint> &points)
    {
        std::vector<int> xs;
        for (const QPoint &p : points)
            xs.push_back(p.x());
        return xs;
    }
    static std::vector<int> Ys(const std::vector<QPoint> &points)
    {
        std::vector<int> ys;
        for (const QPoint &p : points)
            ys.push_back(p.y());
        return ys;
    }
    QVariant Stored(const char *name) const
    {
        // Goes round the editor's own settings object. Each setting is a section with one key
        // named ".", hence a path such as "TBLOC/.".
        return QSettings(dir.Path("KIV.INI"), QSettings::IniFormat).value(QString(name) + "/.");
    }
    std::vector<int> CheckedLocations() const
    {
        // Collects every checked entry instead of stopping at the first, so two marks at once, or
        // none, fail the comparison.
        std::vector<int> checked;
        for (int n = 321; n <= 324; ++n)
            if (editor->Action(n)->isChecked())
                checked.push_back(n);
        return checked;
    }
};

TEST_F(ToolBarTest, AtTheTopAndBottomButtonsRunFromTheLeftEdge)
{
    for (int location : {2, 5}) {
        SCOPED_TRACE(location);
        StartAt(location);
        ASSERT_TRUE(Bar()->isVisible());
        EXPECT_EQ(editor->toolBarArea(Bar()), location == 2 ? Qt::TopToolBarArea : Qt::BottomToolBarArea);
        EXPECT_EQ(Xs(Positions()), kAlong);
        EXPECT_EQ(Ys(Positions()), std::vector<int>(17, 2));
        EXPECT_EQ(Button(101)->size(), QSize(30, 30));
        editor->resize(1000, 700);
        QApplication::processEvents();
        // A 30-pixel button with 2 pixels on either side makes 34.
        EXPECT_EQ(Bar()->height(), 34);
        EXPECT_EQ(Bar()->width(), editor->width());
        // bottom() of a QRect is the last row inside it, so + 1 gives the first row below: the bar
        // must touch the menu bar, or the status bar, with no gap.
        if (location == 2)
            EXPECT_EQ(Bar()->y(), editor->menuBar()->geometry().bottom() + 1);
        else
            EXPECT_EQ(Bar()->geometry().bottom() + 1, editor->StatusBarWidget()->y());
        EXPECT_EQ(Xs(Positions()), kAlong);
    }
}

TEST_F(ToolBarTest, OnTheLeftAndRightButtonsStayAtTheTopAsTheWindowIsResized)
{
    for (int location : {3, 4}) {
        SCOPED_TRACE(location);
        StartAt(location);
        EXPECT_EQ(editor->toolBarArea(Bar()), location == 3 ? Qt::LeftToolBarArea : Qt::RightToolBarArea);
        EXPECT_EQ(Bar()->width(), 34);
        // On the left the bar starts at x = 0. On the right its last column is right(), so right()
        // + 1 must equal the window's width.
        EXPECT_EQ(location == 3 ? Bar()->x() : Bar()->geometry().right() + 1,
                  location == 3 ? 0 : editor->width());
        // The sizes go up and down in height, so the buttons are checked after the bar has grown
        // as well as after it has shrunk.
        for (QSize size : {QSize(800, 600), QSize(700, 900), QSize(640, 560), QSize(900, 700)}) {
            editor->resize(size);
            QApplication::processEvents();
            SCOPED_TRACE(Bar()->height());
            // The bar fills all the rows between the menu bar and the status bar.
            EXPECT_EQ(Bar()->height(),
                      editor->StatusBarWidget()->y() - editor->menuBar()->geometry().bottom() - 1);
            EXPECT_EQ(Xs(Positions()), std::vector<int>(17, 2));
            EXPECT_EQ(Ys(Positions()), kDown);
        }
    }
}

TEST_F(ToolBarTest, ClickingFindOpensTheSearchDialogJustAsCtrlF)
{
    Document *doc = OpenText("f.txt", "one two one two");
    // Each way in shows the dialog with the last search and searches with what is typed.
    QStringList seen;
    auto searchFor = [&](const QString &text) {
        // The handler is registered first and runs when the dialog opens, so searchFor must come
        // before the click or key press. It takes text by value because searchFor has returned by
        // then; seen is shared and gathers the field's text at each opening.
        WhenOpen<SearchDlg>([&seen, text](SearchDlg &dialog) {
            auto *field = dialog.findChild<QLineEdit *>("267");
            seen << field->text();
            // Selects the previous search so that the typed text replaces it and is not added to
            // it.
            field->selectAll();
            QTest::keyClicks(field, text);
            dialog.findChild<QPushButton *>("270")->click();
        });
    };
    searchFor("two");
    QTest::mouseClick(Button(208), Qt::LeftButton);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(Mle(doc).GetSelection(), std::make_pair(4, 7));
    // The dialog has closed; the main window is the active one again, as it is for the user.
    editor->activateWindow();
    // Qt answers a menu shortcut only in the active window, so the Ctrl+F below has to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    doc->Mle()->setFocus();
    searchFor("one");
    QTest::keyClick(doc->Mle(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialogSeen);
    // The selection stood at 4 to 7, yet the "one" at 0 is found and not the one at 8: this search
    // does not simply run on from the selection.
    EXPECT_EQ(Mle(doc).GetSelection(), std::make_pair(0, 3));
    searchFor("two");
    QTest::mouseClick(Button(208), Qt::LeftButton);
    EXPECT_TRUE(dialogSeen);
    // What the field held at each opening: nothing at first, then the text of the search before.
    // Button and key share that memory.
    EXPECT_EQ(seen, QStringList({"", "two", "one"}));
    EXPECT_EQ(Mle(doc).GetSelection(), std::make_pair(4, 7));
}

TEST_F(ToolBarTest, EachLocationChoiceMovesTheCheckMarkStoresItAndBuildsANewBar)
{
    // 323 and 321 appear twice in a row to cover choosing the place where the bar already is.
    const struct {
        int command;
        Qt::ToolBarArea area;
    } choices[] = {{322, Qt::LeftToolBarArea},  {324, Qt::BottomToolBarArea}, {323, Qt::RightToolBarArea},
                   {323, Qt::RightToolBarArea}, {321, Qt::TopToolBarArea},    {321, Qt::TopToolBarArea}};
    EXPECT_EQ(CheckedLocations(), std::vector<int>{321});
    for (const auto &c : choices) {
        SCOPED_TRACE(c.command);
        // A QPointer turns null when its object is deleted, so the check below can tell a replaced
        // bar from a moved one without touching freed memory.
        QPointer<ToolBar> before = Bar();
        editor->Action(c.command)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(CheckedLocations(), std::vector<int>{c.command});
        // For example 322 is stored as 3, the left side.
        EXPECT_EQ(Stored("TBLOC").toInt(), c.command - 319);
        EXPECT_TRUE(before.isNull()); // rebuilt, even at the same place
        EXPECT_EQ(editor->findChildren<ToolBar *>().size(), 1);
        EXPECT_EQ(editor->toolBarArea(Bar()), c.area);
        EXPECT_TRUE(Bar()->isVisible());
    }
    Restart();
    EXPECT_EQ(CheckedLocations(), std::vector<int>{321});
    EXPECT_EQ(editor->toolBarArea(Bar()), Qt::TopToolBarArea);
}

TEST_F(ToolBarTest, DisplayHidesAndShowsTheBarAndALocationChosenMeanwhileWaits)
{
    editor->Action(320)->trigger();
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(editor->Action(320)->isChecked());
    // Hiding the bar takes 2 from the default 15 and leaves the rest of the value alone.
    EXPECT_EQ(Stored("VIEWMODE").toInt(), 13);

    editor->Action(322)->trigger();
    // Choosing a place must not bring a hidden bar back; only the check mark moves.
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(editor->Action(320)->isChecked());
    EXPECT_EQ(Stored("VIEWMODE").toInt(), 13);
    EXPECT_EQ(CheckedLocations(), std::vector<int>{322});

    editor->Action(320)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(editor->Action(320)->isChecked());
    // The place chosen while the bar was hidden is used once it is shown.
    EXPECT_EQ(editor->toolBarArea(Bar()), Qt::LeftToolBarArea);
    EXPECT_EQ(Stored("VIEWMODE").toInt(), 15);

    editor->Action(320)->trigger();
    // Restarted while hidden and on the left, so both facts have to come from the settings.
    Restart();
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(editor->Action(320)->isChecked());
    EXPECT_EQ(editor->toolBarArea(Bar()), Qt::LeftToolBarArea);
}

TEST_F(ToolBarTest, ThePointerOverAButtonShowsItsHintOnceAndTheBarItselfClearsIt)
{
    StatusBar *status = editor->StatusBarWidget();
    QTest::mouseMove(Button(105));
    EXPECT_EQ(status->MessageText(), "Save the current file");
    QTest::mouseMove(Button(108));
    EXPECT_EQ(status->MessageText(), "Send ALL or SELECTED text to a printer");
    // A message written meanwhile stays while the pointer moves about the same button.
    status->ShowMessage("Checking...");
    // Both points lie inside the same 30 x 30 button. If each move wrote the hint again,
    // "Checking..." would be lost here.
    QTest::mouseMove(Button(108), QPoint(3, 3));
    QTest::mouseMove(Button(108), QPoint(20, 20));
    EXPECT_EQ(status->MessageText(), "Checking...");
    // Ten pixels from the right end is past the last button, which ends at 532, so the pointer is
    // on the bar itself. The cleared message is one space, not an empty text.
    QTest::mouseMove(Bar(), QPoint(Bar()->width() - 10, 17));
    EXPECT_EQ(status->MessageText(), " ");
    for (const kiv::ToolButton &b : kiv::ToolButtons())
        EXPECT_EQ(Button(b.command)->toolTip(), QString::fromUtf8(kiv::HintText(b.command))) << b.command;
}

TEST_F(ToolBarTest, PicturesUseSixteenColoursAndStaySharpAtTwiceTheScale)
{
    QSet<QRgb> palette;
    // The colour comes without an alpha part; 0xFF000000 adds full opacity so that it can equal an
    // opaque ARGB32 pixel.
    for (int32_t index : kiv::ColorTable)
        palette.insert(0xFF000000u | kiv::ColorIndexToRgb(index));
    QSet<QByteArray> distinct;
    for (const kiv::ToolButton &b : kiv::ToolButtons()) {
        SCOPED_TRACE(b.command);
        const QIcon icon = Button(b.command)->icon();
        EXPECT_EQ(Button(b.command)->iconSize(), QSize(19, 19));
        const QImage one = icon.pixmap(QSize(19, 19), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage two = icon.pixmap(QSize(19, 19), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(one.size(), QSize(19, 19));
        ASSERT_EQ(two.size(), QSize(38, 38));
        int opaque = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x) {
                const QRgb p = one.pixel(x, y);
                if (qAlpha(p) != 0) {
                    ++opaque;
                    EXPECT_TRUE(palette.contains(p)) << x << "," << y << " " << std::hex << p;
                }
                // d runs through the 2 x 2 block that one pixel becomes: for x = 5, y = 3 these
                // are (10,6), (11,6), (10,7) and (11,7). Smooth scaling would blend neighbours and
                // fail.
                for (int d = 0; d < 4; ++d)
                    ASSERT_EQ(two.pixel(2 * x + d % 2, 2 * y + d / 2), p) << x << "," << y;
            }
        // 361 / 8 is 45 in whole numbers, so at least 46 pixels must be drawn.
        EXPECT_GT(opaque, 19 * 19 / 8); // a drawing, not an empty square
        // Disabled or pressed, a button shows the same picture.
        EXPECT_EQ(
            icon.pixmap(QSize(19, 19), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
            one);
        // This constructor copies the bytes, which is needed because the image dies at the end of
        // each turn. Equal pictures collapse in the set, so a size of 17 means that they all
        // differ.
        distinct.insert(QByteArray(reinterpret_cast<const char *>(one.constBits()), one.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 17);
}

TEST_F(ToolBarTest, TheBarLooksRaisedAtEveryEdge)
{
    const QRgb white = 0xFFFFFFFF, paleGrey = 0xFFCCCCCC, darkGrey = 0xFF808080;
    for (int command : {321, 322, 323, 324}) {
        SCOPED_TRACE(command);
        editor->Action(command)->trigger();
        QApplication::processEvents();
        const QImage image = Bar()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The last valid column and row, so w and h below address the right and bottom edges
        // themselves.
        const int w = image.width() - 1, h = image.height() - 1;
        // White on the left and top edges with dark grey on the right and bottom makes the raised
        // look.
        EXPECT_EQ(image.pixel(0, h - 3), white);
        EXPECT_EQ(image.pixel(w - 3, 0), white);
        EXPECT_EQ(image.pixel(w, h - 3), darkGrey);
        EXPECT_EQ(image.pixel(w - 3, h), darkGrey);
        // In an upright bar w is 33, and column 30 would lie inside a button higher up; near the
        // far end there is only background.
        EXPECT_EQ(image.pixel(w - 3, h - 3), paleGrey); // beyond the last button
        EXPECT_EQ(image.pixel(1, 1), paleGrey);
    }
}

} // namespace
