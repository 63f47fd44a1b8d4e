// The edit control on its own engine as a user meets it: keys, mouse, input methods, drops, and
// the layout of what is on screen only.
#include "edit/LineFormatProvider.h"
#include "edit/MleWindow.h"
#include "ui/AcceleratorTable.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Sends a shown MleWindow the events a user's actions would cause and checks the text, the
// selection and where things are on screen. PointOf leads from a text position to a point and
// PositionAt back again, so clicks can be aimed at characters whatever the font. Mouse, menu and
// drag events go to the viewport, where the text is drawn. Tests that look at rows, scroll bars or
// formats repaint first, so that they read a finished layout. Each test has its own view, but the
// clipboard and the caret's flash time belong to the application.
class MleWindowTest : public ::testing::Test
{
  protected:
    // The wait is fatal because points, paints and screen grabs need a window that is really on
    // screen; if it fails, the test body doesn't run. Focus is asked for so that the caret shows.
    void SetUp() override
    {
        view.resize(400, 300);
        view.show();
        view.activateWindow();
        view.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // One pixel right and three down from the position's own point, so that a click falls inside
    // the row and on the character at p, not on the edge it shares with its neighbour.
    QPoint At(int p) { return view.PointOf(p) + QPoint(1, 3); }
    // What the window system sends on a right click (or the menu key) once the mouse is handled.
    QMenu *RightClick(int p)
    {
        // The press comes first because the control may move the cursor or keep the selection on
        // it, and the menu's items depend on the outcome.
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, At(p));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, At(p), view.viewport()->mapToGlobal(At(p)));
        QApplication::sendEvent(view.viewport(), &menu);
        // Null when no menu has opened. The menu has to be open still when sendEvent returns, so
        // that the caller can look at it.
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    std::pair<int, int> Selection() const { return view.GetSelection(); }

    MleWindow view;
};

// The text's lines start at 0, 17 and 34, so the shift-click and the drag end in the second line.
TEST_F(MleWindowTest, MouseSelectsCharactersWordsAndLines)
{
    view.LoadText("alpha beta gamma\nsecond line here\nthird");
    QWidget *area = view.viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, At(6));
    EXPECT_EQ(view.GetCursorPosition(), 6);
    // Extends from the place of the click before, which stays the fixed end at 6.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, At(19));
    EXPECT_EQ(Selection(), std::make_pair(6, 19));
    QTest::mouseDClick(area, Qt::LeftButton, {}, At(8));
    EXPECT_EQ(Selection(), std::make_pair(6, 10));      // "beta"
    QTest::mouseClick(area, Qt::LeftButton, {}, At(8)); // the third click in a row
    EXPECT_EQ(Selection(), std::make_pair(0, 16));      // the line, its line end left out

    // A plain press drops the selection of the whole line and sets a new anchor at 18.
    QTest::mousePress(area, Qt::LeftButton, {}, At(18));
    QTest::mouseMove(area, At(26));
    QTest::mouseRelease(area, Qt::LeftButton, {}, At(26));
    EXPECT_EQ(Selection(), std::make_pair(18, 26));
}

TEST_F(MleWindowTest, ReadOnlyTextMovesButDoesNotChange)
{
    view.LoadText("some text\nmore");
    // Set after the load, so that the text is there before changes are refused.
    view.SetReadOnly(true);
    QTest::keyClicks(&view, "xyz");
    QTest::keyClick(&view, Qt::Key_Tab);
    // In an editable text this deletes the current line even with nothing selected, so it needs
    // refusing as much as typing does.
    QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(view.AllText(), "some text\nmore");
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    // Down goes from 0 to 10, the start of "more", and Shift+End selects its four letters. The
    // refused keys have left the cursor at 0.
    EXPECT_EQ(Selection(), std::make_pair(10, 14));
    EXPECT_FALSE(view.GetModified());
}

// The main window's accelerators pass the control by; its own keys it keeps.
TEST_F(MleWindowTest, AcceleratorKeysAreRefused)
{
    // Takes whichever key stands first in the program's table, so the test holds when the table
    // changes.
    const QKeySequence accelerator = QKeySequence::fromString(
        QString::fromLatin1(kiv::AcceleratorTable()[0].key), QKeySequence::PortableText);
    const struct {
        QKeyCombination key;
        QString text;
        bool kept;
    } cases[] = {{accelerator[0], {}, false},
                 {QKeyCombination(Qt::Key_A), "a", true},
                 {QKeyCombination(Qt::Key_Home), {}, true}};
    for (const auto &c : cases) {
        // Qt sends ShortcutOverride before it tries shortcuts. A widget that accepts it gets the
        // key as an ordinary key press; one that doesn't leaves it to the shortcut.
        QKeyEvent e(QEvent::ShortcutOverride, c.key.key(), c.key.keyboardModifiers(), c.text);
        // Events start out accepted. Without this a control that did nothing with the event would
        // seem to have kept the key.
        e.ignore();
        QApplication::sendEvent(&view, &e);
        EXPECT_EQ(e.isAccepted(), c.kept) << accelerator.toString().toStdString();
    }
}

TEST_F(MleWindowTest, KeysMoveByVisualLinesInAWrappedParagraph)
{
    // 20000 words of six characters make one paragraph of 120000, which wraps into a great many
    // rows.
    QString paragraph;
    for (int i = 0; i < 20000; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i % 10);
    view.LoadText("title\n" + paragraph + "\nend");
    // 6 is the start of the paragraph, behind "title\n".
    view.SetCursorPosition(6);
    QTest::keyClick(&view, Qt::Key_Down);
    const int second = view.GetCursorPosition();
    // The bounds are wide because the row's length depends on the font: at 400 pixels a row is
    // taken to hold more than 20 characters and fewer than 120. A move by whole lines would have
    // gone to "end", far beyond.
    EXPECT_GT(second, 6 + 20); // the next visual line of the same paragraph
    EXPECT_LT(second, 6 + 120);
    QTest::keyClick(&view, Qt::Key_End);
    const int end = view.GetCursorPosition();
    EXPECT_GT(end, second);
    // End stops at the end of the visual row, not at the end of the paragraph.
    EXPECT_LT(end, second + 120);
    QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_EQ(view.LineFromChar(view.GetCursorPosition()), 1);
    QTest::keyClicks(&view, "typed ");
    EXPECT_TRUE(view.AllText().contains("typed "));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.GetCursorPosition(), view.GetNumChars());
    EXPECT_GE(view.PointOf(view.GetCursorPosition()).y(), 0); // scrolled into view
    // The moves since the typing don't count as steps to undo, so a single Ctrl+Z takes out all of
    // "typed ".
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(view.AllText().contains("typed "));
}

// Unwrapped, a line wider than the window gets a scroll bar across: dragging it to its end shows
// the end of the line, and wrapping on again takes it away.
TEST_F(MleWindowTest, ALineWiderThanTheWindowScrollsSideways)
{
    // Wrapping is on in a new view, so the tests of unwrapped lines turn it off first.
    view.SetWrap(false);
    const QString wide = QString("word ").repeated(200) + "END";
    view.LoadText("short\n" + wide + "\nshort\n");
    view.repaint();
    QScrollBar *across = view.horizontalScrollBar();
    ASSERT_GT(across->maximum(), view.viewport()->width()) << "the line is far wider than the window";
    EXPECT_FALSE(view.viewport()->rect().contains(view.PointOf(6 + wide.size())));
    // Slider down, position, slider up is what a drag of the scroll bar does, without depending on
    // where the style draws the slider.
    across->setSliderDown(true);
    across->setSliderPosition(across->maximum());
    across->setSliderDown(false);
    view.repaint();
    // Asked for again because PointOf gives a place in the viewport, which the scrolling has
    // moved.
    const QPoint end = view.PointOf(6 + wide.size());
    EXPECT_TRUE(view.viewport()->rect().contains(end)) << end.x() << " in " << view.viewport()->width();
    EXPECT_EQ(view.FirstVisible(), std::make_pair(0, 0)) << "the rows stay where they were";

    view.SetWrap(true);
    view.repaint();
    // A range of 0 leaves nothing to scroll, as wrapped lines fit the width.
    EXPECT_EQ(across->maximum(), 0);
}

// Unwrapped, a line of millions of pixels goes on in rows of its own: clicks still land where its
// characters are drawn, at its start, its middle and its end, and Home and End go to its ends.
TEST_F(MleWindowTest, AnUnwrappedLineOfMillionsOfPixelsIsPlacedRight)
{
    view.SetWrap(false);
    // Twelve million pixels.
    const qreal perWord = QFontMetricsF(view.font()).horizontalAdvance(QStringLiteral("word "));
    ASSERT_GT(perWord, 0);
    const QString huge = QString("word ").repeated(static_cast<int>(12e6 / perWord)) + "END";
    view.LoadText("short\n" + huge);
    view.repaint();
    // Goes to the far end first, so the view has to place the end of the line without having drawn
    // the parts before it.
    QTest::keyClick(view.viewport(), Qt::Key_End, Qt::ControlModifier);
    const int end = view.GetNumChars();
    ASSERT_EQ(view.GetCursorPosition(), end);
    view.repaint();
    // Near the end, well before it and near the start, in that order, so the view also has to jump
    // backwards. The 6 is the length of "short\n".
    for (const int p : {end - 2, end - 100000, 6 + 1000}) {
        SCOPED_TRACE(p);
        view.SetCursorPosition(p);
        view.repaint();
        const QPoint at = view.PointOf(p);
        // Fatal, since a click outside the viewport would tell nothing about where the character
        // is.
        ASSERT_TRUE(view.viewport()->rect().contains(at)) << at.x() << ", " << at.y();
        // Goes from the point back to the position: if drawing and hit-testing disagreed about
        // where a row starts, the click would land elsewhere than p.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at + QPoint(1, 3));
        EXPECT_EQ(view.GetCursorPosition(), p);
    }
    // Home and End go to the ends of the line, not of the row.
    view.SetCursorPosition(6 + 50000);
    QTest::keyClick(view.viewport(), Qt::Key_End);
    EXPECT_EQ(view.GetCursorPosition(), end);
    QTest::keyClick(view.viewport(), Qt::Key_Home);
    EXPECT_EQ(view.GetCursorPosition(), 6);
    view.SetCursorPosition(6 + 1000);
    QTest::keyClick(view.viewport(), Qt::Key_X);
    // Compares the whole text, so a character put in at the wrong place or lost anywhere in the
    // long line shows up.
    EXPECT_EQ(view.AllText(), "short\n" + huge.left(1000) + "x" + huge.mid(1000));
}

// Wrapped, the scroll bar lets a drag reach any part of a paragraph of many screens, and its
// arrows and trough move by rows; unwrapped it counts lines.
TEST_F(MleWindowTest, ScrollBarReachesEveryPartOfALongParagraph)
{
    QString paragraph;
    for (int i = 0; i < 20000; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i % 10);
    QString text = "title\n" + paragraph + "\nend\n";
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.LoadText(text);
    view.repaint();
    QScrollBar *bar = view.verticalScrollBar();
    // Moves the bar as a user would and then paints, so that FirstVisible and PositionAt answer
    // for the new place.
    auto drag = [&](int to) {
        bar->setSliderDown(true);
        bar->setSliderPosition(to);
        bar->setSliderDown(false);
        view.repaint();
    };
    // The position at the start of the top row, taken from a point just inside the viewport's
    // corner.
    auto topPosition = [&] { return view.PositionAt(QPoint(3, 2)); };

    // Wrapped, the bar's value is a position in the text, so the middle of the paragraph is 6 +
    // 60000.
    const int middle = 6 + static_cast<int>(paragraph.size()) / 2;
    drag(middle);
    EXPECT_EQ(view.FirstVisible().first, 1);
    EXPECT_LE(topPosition(), middle); // the row that holds it is on top
    // A row is taken to hold fewer than a hundred characters, so its start can't be further back
    // than that.
    EXPECT_GT(topPosition(), middle - 100);

    const auto [line, sub] = view.FirstVisible();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.FirstVisible(), std::make_pair(line, sub + 1));
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page has to go on by several rows beyond the single step before it, whatever the font's
    // height.
    EXPECT_GT(view.FirstVisible().second, sub + 5);
    EXPECT_EQ(bar->value(), topPosition()); // the bar follows the rows

    drag(bar->maximum());
    // The text ends in \n, so the last line is the empty one behind it, and it can be brought to
    // the top.
    EXPECT_EQ(view.FirstVisible().first, view.GetNumLines() - 1);
    drag(0);
    EXPECT_EQ(view.FirstVisible(), std::make_pair(0, 0));
    QTest::keyClick(&view, Qt::Key_PageDown);
    view.repaint();
    EXPECT_EQ(bar->value(), topPosition());

    view.SetWrap(false);
    view.repaint();
    EXPECT_EQ(bar->maximum(), view.GetNumLines() - 1);
    drag(50);
    EXPECT_EQ(view.FirstVisible(), std::make_pair(50, 0));
}

// An edit within a line or a move of the caret repaints only the rows it touches, and what is on
// screen afterwards is what a full paint draws: nothing stale is left behind.
TEST_F(MleWindowTest, PartialRepaintsLeaveNothingStale)
{
    const int flashTime = QApplication::cursorFlashTime();
    // Zero stops the blinking. Otherwise the grab from the screen and the fresh paint could catch
    // the caret in different states.
    QApplication::setCursorFlashTime(0); // a caret that stays on, for the pictures to compare
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("line %1 of the text\n").arg(i);
    view.LoadText(text);
    view.SetCursorPosition(view.CharFromLine(3) + 4);
    // Lets the first full paint happen before the filter below is there, so that it isn't counted
    // as part of the first step.
    QApplication::processEvents();

    // Adds up the areas of the paint events and returns false, so the viewport still gets them and
    // paints as usual.
    struct PaintedArea : QObject {
        QRegion region;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } painted;
    view.viewport()->installEventFilter(&painted);
    // Only steps marked partial have their area checked. The others may paint as much as they
    // need, but the picture is compared after them too. The order matters, as the steps build on
    // each other: the 60 letters make the line wrap before Backspace and Delete edit it.
    const struct {
        const char *name;
        std::function<void()> act;
        bool partial; // repaints less than half the view
    } steps[] = {
        {"typing", [&] { QTest::keyClicks(&view, "abc"); }, true},
        {"typing until the line wraps", [&] { QTest::keyClicks(&view, QString(60, 'w')); }, false},
        {"backspace", [&] { QTest::keyClick(&view, Qt::Key_Backspace); }, true},
        {"delete", [&] { QTest::keyClick(&view, Qt::Key_Delete); }, true},
        {"a caret move", [&] { QTest::keyClick(&view, Qt::Key_Down); }, true},
        {"a new line", [&] { QTest::keyClick(&view, Qt::Key_Return); }, false},
        {"a selection", [&] { QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier); }, false},
        {"the selection typed over", [&] { QTest::keyClicks(&view, "x"); }, false},
        {"undo", [&] { QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier); }, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        painted.region = QRegion();
        step.act();
        QApplication::processEvents();
        if (step.partial) {
            EXPECT_LT(painted.region.boundingRect().height(), view.viewport()->height() / 2);
        }
        // grabWindow counts from the corner of the view, while the picture wanted is that of the
        // viewport, which may sit inside a frame.
        const QPoint at = view.viewport()->mapTo(&view, QPoint(0, 0));
        // What the window shows now, put together from the partial repaints so far.
        const QImage shown = view.screen()
                                 ->grabWindow(view.winId(), at.x(), at.y(), view.viewport()->width(),
                                              view.viewport()->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // The viewport drawn afresh in one go. Both pictures are brought to one pixel format
        // first, so that only what is drawn can differ.
        const QImage drawn = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        EXPECT_TRUE(shown == drawn);
    }
    view.viewport()->removeEventFilter(&painted);
    // The flash time holds for the whole application, so the old value goes back for the tests
    // that follow.
    QApplication::setCursorFlashTime(flashTime);
}

// Formats are asked for the lines on screen only, however long the text.
TEST_F(MleWindowTest, FormatsOfVisibleLinesOnly)
{
    struct Quotes : LineFormatProvider {
        // Collects the line numbers the view asks for; mutable because FormatsForLine is const.
        mutable QList<int> asked;
        QList<QTextLayout::FormatRange> FormatsForLine(int line, const QString &text) const override
        {
            asked.append(line);
            if (!text.startsWith(QLatin1Char('>')))
                return {};
            QTextLayout::FormatRange range;
            range.start = 0;
            range.length = static_cast<int>(text.size());
            range.format.setForeground(Qt::darkGreen);
            return {range};
        }
    } quotes;
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += i % 3 ? QStringLiteral("> quoted %1\n").arg(i) : QStringLiteral("plain %1\n").arg(i);
    view.SetFormatProvider(&quotes);
    view.LoadText(text);
    view.FinishLoading();
    view.repaint();
    ASSERT_FALSE(quotes.asked.isEmpty());
    // Far above what fits in 300 pixels and far below 20000, so it allows for some lines asked for
    // twice but not for a pass over the text.
    EXPECT_LT(quotes.asked.size(), 200);
    quotes.asked.clear();
    view.SetFirstChar(view.CharFromLine(15000));
    view.repaint();
    ASSERT_FALSE(quotes.asked.isEmpty());
    // Leaves room for ten lines above the first visible one, and fails if the view works its way
    // down from the top of the text.
    EXPECT_GE(*std::min_element(quotes.asked.begin(), quotes.asked.end()), 14990);
    view.SetFormatProvider(nullptr);
}

TEST_F(MleWindowTest, InputMethodPreeditAndCommit)
{
    view.LoadText("ab");
    view.SetCursorPosition(1);
    // A preedit is text still being composed. It must be drawn at the cursor without counting as
    // an edit.
    QInputMethodEvent preedit(QStringLiteral("ka"), {});
    QApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(view.AllText(), "ab"); // shown, not yet in the text
    // Carries an empty preedit, so it ends the composition as it puts the one character in,
    // between a and b.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u304B"));
    QApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.AllText(), QStringLiteral("a\u304Bb"));
    EXPECT_EQ(view.GetCursorPosition(), 2);
    // The input method asks for the text around the cursor, and must see the committed character
    // there.
    QInputMethodQueryEvent query(Qt::ImSurroundingText);
    QApplication::sendEvent(&view, &query);
    EXPECT_EQ(query.value(Qt::ImSurroundingText).toString(), QStringLiteral("a\u304Bb"));
}

TEST_F(MleWindowTest, DroppedTextGoesWhereItFalls)
{
    view.LoadText("one two");
    QMimeData data;
    // Starts and ends with a line end, in the CRLF form that text from another program may have.
    data.setText("\r\nnew\r\n");
    // A drop goes through enter, move and drop. The enter has to be accepted, as Qt would
    // otherwise send no drop.
    QDragEnterEvent enter(At(3), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(At(3), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(QPointF(At(3)), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view.viewport(), &drop);
    EXPECT_EQ(view.AllText(), "one\nnew\n two");
    // The dropped text is left selected: "\r\nnew\r\n" is stored as five characters, so 3 to 8.
    // One Undo takes the whole drop out.
    EXPECT_EQ(Selection(), std::make_pair(3, 8));
    view.Undo();
    EXPECT_EQ(view.AllText(), "one two");
}

TEST_F(MleWindowTest, ClipboardCarriesPlainLineEnds)
{
    view.LoadText("first\nsecond");
    view.SetSelection(2, 9);
    view.CopySelection();
    // Copied text has \n alone between its lines, although SelectedText gives \r\n when asked for
    // CrLf.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "rst\nsec");
    view.SetCursorPosition(0);
    view.PasteSelection();
    EXPECT_EQ(view.AllText(), "rst\nsecfirst\nsecond");
    // "rst\nsec" has seven characters, and the cursor ends behind them.
    EXPECT_EQ(view.GetCursorPosition(), 7);
}

// A screen reader reads the text, the caret and the selection.
TEST_F(MleWindowTest, ScreenReaderReadsTextCaretAndSelection)
{
    view.LoadText("first line\nsecond words here");
    // The interface is kept by QAccessible, so the test doesn't delete it.
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->role(), QAccessible::EditableText);
    EXPECT_TRUE(control->state().multiLine);
    QAccessibleTextInterface *text = control->textInterface();
    ASSERT_NE(text, nullptr);
    // Eleven for the first line with its line end and seventeen for the second.
    EXPECT_EQ(text->characterCount(), 28);
    // The end is one past the last character, so 6 to 13 gives seven, the line end among them.
    EXPECT_EQ(text->text(6, 13), "line\nse");
    view.SetSelection(11, 17);
    EXPECT_EQ(text->cursorPosition(), 17);
    int start = 0;
    int end = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(11, 17));
    // Offset 20 lies within "words", which starts 7 into the second line, at 18.
    EXPECT_EQ(text->textAtOffset(20, QAccessible::WordBoundary, &start, &end), "words");
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(18, 23));
    // A line is read out with its line end, unlike the selection by a triple click.
    EXPECT_EQ(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), "first line\n");
    text->setCursorPosition(4);
    // Moving the caret through the interface acts on the control itself and drops the selection.
    EXPECT_EQ(view.GetSelection(), std::make_pair(4, 4));
    view.SetReadOnly(true);
    // The state is asked for again on the interface from before, so it must follow the control.
    EXPECT_TRUE(control->state().readOnly);
}

// The lines on screen may go away under the view: it shows what is left.
TEST_F(MleWindowTest, FirstVisibleLineRemoved)
{
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.LoadText(text);
    view.SetFirstChar(view.CharFromLine(450));
    view.repaint();
    EXPECT_EQ(view.FirstVisible().first, 450);
    view.DeleteString(view.CharFromLine(10), view.GetNumChars() - 1);
    view.repaint();
    EXPECT_EQ(view.FirstVisible(), std::make_pair(10, 0));
    view.Undo();
    // The 500 lines and the empty one behind the last \n.
    EXPECT_EQ(view.GetNumLines(), 501);
}

// A right click opens the control's own menu with the items enabled as they apply; a read-only
// text offers only what leaves it as it is.
TEST_F(MleWindowTest, RightClickMenuOffersWhatApplies)
{
    // Paste is only enabled when there is something to paste.
    QGuiApplication::clipboard()->setText("clip");
    const QStringList all = {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    const struct {
        const char *name;
        bool readOnly;
        bool edited;
        bool selected;
        QStringList items;
        QStringList enabled;
    } cases[] = {
        {"nothing selected, nothing done", false, false, false, all, {"Paste", "Select All"}},
        {"a selection after an edit", false, true, true, all, all},
        {"read-only with a selection", true, false, true, {"Copy", "Select All"}, {"Copy", "Select All"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The load also clears the undo steps of the case before, so Undo is enabled only where
        // this case has typed.
        view.LoadText("one two");
        view.SetReadOnly(c.readOnly);
        if (c.edited)
            QTest::keyClicks(&view, "x");
        if (c.selected)
            view.SetSelection(0, 3);
        // Position 5 is outside the selection 0 to 3, so the cases also need a right click to
        // leave the selection alone.
        QMenu *menu = RightClick(5);
        ASSERT_NE(menu, nullptr);
        QStringList items;
        QStringList enabled;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // The & marks the key of a menu item and isn't part of its name.
            items << a->text().remove(QLatin1Char('&'));
            if (a->isEnabled())
                enabled << items.back();
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(enabled, c.enabled);
        menu->close();
        // Lets the menu go away fully, or the next case could find this one as the active popup.
        QApplication::processEvents();
    }
}

TEST_F(MleWindowTest, RightClickMenuItemsDoTheirWork)
{
    // Opens a new menu for each item and triggers it by name; false if the menu or the item isn't
    // there. A disabled action does nothing when triggered, so the checks on the text catch that.
    auto choose = [this](const QString &item) {
        QMenu *menu = RightClick(1);
        if (!menu)
            return false;
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == item) {
                a->trigger();
                menu->close();
                return true;
            }
        return false;
    };
    view.LoadText("one two three");
    // " two" with the space in front, so that "one three" is left.
    view.SetSelection(3, 7);
    ASSERT_TRUE(choose("Delete"));
    EXPECT_EQ(view.AllText(), "one three");
    ASSERT_TRUE(choose("Undo"));
    EXPECT_EQ(view.AllText(), "one two three");
    ASSERT_TRUE(choose("Select All"));
    EXPECT_EQ(Selection(), std::make_pair(0, 13));
    ASSERT_TRUE(choose("Cut"));
    EXPECT_EQ(view.AllText(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one two three");
    ASSERT_TRUE(choose("Paste"));
    EXPECT_EQ(view.AllText(), "one two three");
}

// Left alone, the caret stops blinking and stays shown.
TEST_F(MleWindowTest, CaretStopsBlinkingShownWhenLeftAlone)
{
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A short flash time makes the blinks pass quickly and keeps the wait short.
    QApplication::setCursorFlashTime(40);
    view.LoadText("text");
    // The caret is drawn for a view with focus, which the window system may grant late.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.hasFocus(); }));
    // At the end of the text no letter follows the caret, and the key starts its blinking anew.
    QTest::keyClick(&view, Qt::Key_End);
    QTest::qWait(2000); // far more than ten blinks of 40 ms
    const QPoint at = view.PointOf(view.GetCursorPosition());
    // A narrow strip around the caret, clear of the top of the row.
    const QRect caret(at.x() - 1, at.y() + 2, 3, 8);
    const QRgb background = view.palette().color(QPalette::Base).rgb();
    // Six looks 15 ms apart span more than one flash of 40 ms, so a caret still blinking would be
    // caught while hidden.
    for (int look = 0; look < 6; ++look) {
        const QImage image = view.viewport()->grab(caret).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn = drawn || image.pixel(x, y) != background;
        EXPECT_TRUE(drawn) << "look " << look;
        QTest::qWait(15);
    }
    QApplication::setCursorFlashTime(flashTime);
}

// Left and Right go the way the text is drawn, in right-to-left text too.
TEST_F(MleWindowTest, ArrowKeysMoveTheWayTheTextIsDrawn)
{
    // The positions are in the order the text is stored. In right-to-left text a higher position
    // is further left, so Left counts up.
    const struct {
        const char *name;
        QString text;
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {"left-to-right, Right", "abc", 1, Qt::Key_Right, 2},
        {"left-to-right, Left", "abc", 1, Qt::Key_Left, 0},
        {"right-to-left, Left goes on", QStringLiteral("\u05D0\u05D1\u05D2"), 0, Qt::Key_Left, 1},
        {"right-to-left, Right goes back", QStringLiteral("\u05D0\u05D1\u05D2"), 2, Qt::Key_Right, 1},
        {"right-to-left, Left at the end goes to the next line", QStringLiteral("\u05D0\u05D1\nx"), 2,
         Qt::Key_Left, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.LoadText(c.text);
        view.SetCursorPosition(c.from);
        // Taken before the key, as the place the caret has to move away from.
        const int before = view.PointOf(c.from).x();
        QTest::keyClick(&view, c.key);
        EXPECT_EQ(view.GetCursorPosition(), c.to);
        // A place on another line starts at its own edge, so left and right can only be compared
        // within one line. The last case, from 2 over the line end to 3, is left out.
        if (view.LineFromChar(c.to) == view.LineFromChar(c.from)) {
            if (c.key == Qt::Key_Left)
                EXPECT_LT(view.PointOf(c.to).x(), before);
            else
                EXPECT_GT(view.PointOf(c.to).x(), before);
        }
    }
}

} // namespace
