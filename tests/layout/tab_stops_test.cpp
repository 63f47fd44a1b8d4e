/*
 * Tests the tab stop dialog by typing into it, first alone and then through editor command 703.
 * The static TabStops::answer holds the callback that plays the user while TabStops::Run is under
 * way, so it is cleared after use. Run gives the chosen width, or 0 on cancel; the command tests
 * follow that result into open documents, the settings file and documents made later.
 */
#include "CommandFixture.h"
#include "layout/TabStops.h"

#include <QAction>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace
{

// Types into the focused field and presses a key, as a user does.
void TypeAndPress(TabStops &dialog, const char *typed, Qt::Key key)
{
    // Falls back to the dialog itself when nothing has the focus, so the key events always have a
    // receiver.
    QWidget *field = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    // Selects the old value so that typing replaces it: 64 becomes 8, not 648 or 864.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, key);
}

TEST(TabStopsTest, OkBringsWhatWasTypedIntoOneToTwoHundred)
{
    // Values out of range move to the nearest limit. As the lowest choice is 1, the answer 0 stays
    // free to mean cancel.
    struct Case {
        const char *typed;
        int chosen;
    } cases[] = {{"8", 8}, {"0", 1}, {"500", 200}, {"200", 200}, {"1", 1}};
    for (const auto &c : cases) {
        // The callback refers to c, so it must not be called after this pass; the next pass
        // replaces it.
        TabStops::answer = [&](TabStops &dialog) { TypeAndPress(dialog, c.typed, Qt::Key_Return); };
        EXPECT_EQ(TabStops::Run(nullptr, 64), c.chosen) << c.typed;
    }
    TabStops::answer = [](TabStops &dialog) { TypeAndPress(dialog, "30", Qt::Key_Escape); };
    EXPECT_EQ(TabStops::Run(nullptr, 64), 0) << "Escape cancels";
    TabStops::answer = nullptr;
}

TEST(TabStopsTest, OpensWithTheCurrentTabStopInTheFocusedField)
{
    TabStops dialog(nullptr, 48);
    dialog.show();
    QApplication::processEvents();
    auto *field = dialog.findChild<QSpinBox *>("262");
    EXPECT_EQ(field->value(), 48);
    EXPECT_EQ(field->minimum(), 1);
    EXPECT_EQ(field->maximum(), 200);
    EXPECT_EQ(dialog.windowTitle(), "Set Tabstops");
}

class TabStopsCommandTest : public CommandFixture
{
  protected:
    // Clears the callback here, so that it is gone even when a test ends early on a failed
    // assertion.
    void TearDown() override
    {
        TabStops::answer = nullptr;
        CommandFixture::TearDown();
    }
    int StoredTabs() const
    {
        // The default -1 lies outside 1 to 200, so a value that was never stored cannot pass for a
        // chosen one.
        return QSettings(dir.Path("KIV.INI"), QSettings::IniFormat).value("TABS/.", -1).toInt();
    }
};

TEST_F(TabStopsCommandTest, ChangesEveryDocumentAndNewOnesAndIsStored)
{
    Document *first = OpenText("a.txt", "a\tb");
    Document *second = OpenText("b.txt", "c");
    TabStops::answer = [](TabStops &dialog) { TypeAndPress(dialog, "8", Qt::Key_Return); };
    editor->Action(703)->trigger();

    EXPECT_EQ(first->Mle()->GetTabStop(), 8);
    EXPECT_EQ(second->Mle()->GetTabStop(), 8);
    EXPECT_EQ(StoredTabs(), 8);
    Restart();
    // The width has to outlast the restart: a document made afterwards starts with 8 without the
    // dialog being run again.
    EXPECT_EQ(editor->NewDocument()->Mle()->GetTabStop(), 8);
}

TEST_F(TabStopsCommandTest, WithoutADocumentItIsStoredAndCancelChangesNothing)
{
    TabStops::answer = [](TabStops &dialog) { TypeAndPress(dialog, "16", Qt::Key_Return); };
    editor->Action(703)->trigger();
    EXPECT_EQ(StoredTabs(), 16);

    Document *doc = OpenText("a.txt", "a");
    // 99 is within the range, so only Escape can keep it from being taken; the document and the
    // stored value both stay at 16.
    TabStops::answer = [](TabStops &dialog) { TypeAndPress(dialog, "99", Qt::Key_Escape); };
    editor->Action(703)->trigger();
    EXPECT_EQ(doc->Mle()->GetTabStop(), 16);
    EXPECT_EQ(StoredTabs(), 16);
}

} // namespace
