/*
 * Drives the suggestion dialog with real key and mouse events and reads back its answer. The tests
 * reach its widgets through their numeric object names, and choosing a row copies it to the entry
 * field, whose text becomes the replacement. An action that answers also hides the form, so tests
 * check visibility first and Answer() afterwards. Focus and key handling need a form that is shown
 * and active, which the setup takes care of.
 */
#include "spell/PickWordForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

namespace Button = kiv::PickButton;

class PickWordFormTest : public ::testing::Test
{
  protected:
    // Fills three slots and leaves the others empty, so that the tests meet both filled and blank
    // rows.
    static kiv::SuggestionTable Suggestions()
    {
        kiv::SuggestionTable table;
        table.words[0] = "THE";
        table.words[1] = "TEA";
        table.words[2] = "TEN";
        return table;
    }
    void SetUp() override
    {
        // The window must be shown and active, and the pending events handled, before
        // focusWidget() can report a widget of this form.
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    // Names are not unique in this form, so the widget type in findChild is part of the lookup:
    // 5001 finds the list here and a button in Button(5001).
    QListWidget *List() { return form.findChild<QListWidget *>("5001"); }
    QLineEdit *Entry() { return form.findChild<QLineEdit *>("5005"); }
    QPushButton *Button(int id) { return form.findChild<QPushButton *>(QString::number(id)); }

    PickWordForm form{nullptr, "Teh", Suggestions()};
};

TEST_F(PickWordFormTest, OpensWithTheWordAndEveryRowUnchosen)
{
    EXPECT_EQ(form.windowTitle(), "Suggested Spellings for \"Teh\"");
    EXPECT_EQ(Entry()->text(), "Teh");
    EXPECT_EQ(Entry()->maxLength(), 60);
    ASSERT_EQ(List()->count(), 10);
    EXPECT_EQ(List()->item(0)->text(), "THE");
    EXPECT_EQ(List()->item(2)->text(), "TEN");
    EXPECT_EQ(List()->item(3)->text(), "") << "empty slots are empty rows";
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    // With the focus on the list, the arrow keys work at once without a click or a Tab.
    EXPECT_EQ(QApplication::focusWidget(), List());
}

TEST_F(PickWordFormTest, DownChoosesTheFirstRowAndEnterAnswersWithIt)
{
    // No row is chosen at first, so the first Down lands on row 0 and not on row 1.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(Entry()->text(), "THE");
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(Entry()->text(), "TEA");
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer().button, Button::Replace);
    EXPECT_EQ(form.Answer().replacement, u"TEA");
}

TEST_F(PickWordFormTest, AnEmptyRowEmptiesTheEntryField)
{
    // Row 5 lies past the three filled slots. Choosing it clears the Teh that was in the field,
    // and Enter then answers Replace with an empty text, which is different from cancelling.
    List()->setCurrentRow(5);
    EXPECT_EQ(Entry()->text(), "");
    QTest::keyClick(List(), Qt::Key_Enter);
    EXPECT_EQ(form.Answer().button, Button::Replace);
    EXPECT_EQ(form.Answer().replacement, u"");
}

TEST_F(PickWordFormTest, TypedReplacementAnswersOnEnter)
{
    QTest::keyClick(List(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Entry());
    // The field still holds Teh; selecting it makes the typed text take its place instead of
    // adding to it.
    Entry()->selectAll();
    QTest::keyClicks(Entry(), "New York");
    QTest::keyClick(Entry(), Qt::Key_Return);
    EXPECT_EQ(form.Answer().button, Button::Replace);
    EXPECT_EQ(form.Answer().replacement, u"New York");
}

TEST_F(PickWordFormTest, DoubleClickOnARowAnswersWithIt)
{
    // The rectangle is in viewport coordinates and item views take their mouse events there, so
    // the clicks go to the viewport and not to the list itself.
    const QRect row = List()->visualItemRect(List()->item(1));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(form.isVisible()) << "a single click only chooses";
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Answer().button, Button::Replace);
    EXPECT_EQ(form.Answer().replacement, u"TEA");
}

// The list and the Ignore button share their id: the button ignores, the list never does. (The
// buttons' Alt keys are pressed in the end-to-end test: the offscreen platform does not deliver them.)
TEST(PickWordForm, KeysAndButtonsAnswerWithTheirButton)
{
    // One way to leave the form without a replacement, and the button it must answer with. The
    // action gets both form and list, since keys go to the list and clicks to a button.
    struct Case {
        const char *name;
        std::function<void(PickWordForm &, QListWidget *)> act;
        int button;
    };
    const auto press = [](int id) {
        return [id](PickWordForm &form, QListWidget *) {
            form.findChild<QPushButton *>(QString::number(id))->click();
        };
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        return [k, modifiers](PickWordForm &, QListWidget *list) { QTest::keyClick(list, k, modifiers); };
    };
    const Case cases[] = {
        {"Escape", key(Qt::Key_Escape, Qt::NoModifier), Button::Cancel},
        {"Ignore button", press(5001), Button::IgnoreThisPass},
        {"Skip button", press(5002), Button::Skip},
        {"Cancel button", press(2), Button::Cancel},
        {"Closed", [](PickWordForm &form, QListWidget *) { form.close(); }, Button::Cancel},
    };
    kiv::SuggestionTable suggestions;
    suggestions.words[0] = "THE";
    for (const Case &c : cases) {
        // A new form for each case, because every action closes the one it is given.
        PickWordForm form(nullptr, "Teh", suggestions);
        form.show();
        form.activateWindow();
        QApplication::processEvents();
        c.act(form, form.findChild<QListWidget *>("5001"));
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(form.Answer().button, c.button) << c.name;
        // The entry field held Teh throughout, yet its text must not come back as a replacement
        // for these buttons.
        EXPECT_TRUE(form.Answer().replacement.empty()) << c.name;
    }
}

} // namespace
