/*
 * Drives searching and replacing through the editor's menu commands, then tests SearchDlg alone.
 * Command 208 opens the dialog and command 209 repeats the last search without it. Most checks
 * compare the selection as a start and end offset, the whole text, or the messages that were
 * shown. The editor keeps the search text, replacement and case flag between commands, so the
 * order of steps within a test matters.
 */
#include "CommandFixture.h"
#include "edit/SearchDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{

const QString notFound = "Search: Search string not found";

class SearchTest : public CommandFixture
{
  protected:
    // Command 208 with the dialog's fields filled in and one of its buttons pressed.
    void Find(int button, const QString &search, const QString &replace = {}, bool caseSensitive = false)
    {
        // The handler is registered before command 208 is issued, so that it is in place when the
        // dialog opens. It finds the widgets by their object names, which are numbers as strings;
        // renaming one in the dialog makes findChild return null here.
        WhenOpen<SearchDlg>([=](SearchDlg &dialog) {
            dialog.findChild<QLineEdit *>("267")->setText(search);
            dialog.findChild<QLineEdit *>("268")->setText(replace);
            dialog.findChild<QCheckBox *>("269")->setChecked(caseSensitive);
            dialog.findChild<QPushButton *>(QString::number(button))->click();
        });
        editor->MenuCommand(208);
        // Without this check, a command that opened no dialog would leave the fields unused, and
        // tests that expect nothing to change would still pass.
        EXPECT_TRUE(dialogSeen);
    }
    std::pair<int, int> Selection() { return Mle(editor->TopDocument()).GetSelection(); }
};

TEST_F(SearchTest, SearchFindsTheFirstOccurrenceWhereverTheCursorIsAndFindNextMovesOn)
{
    Document *doc = OpenText("t.txt", "abc x abc\ny abc");
    // The matches are at 0, 6 and 12, the line end counting as one position. Starting at 12 shows
    // that the Search button goes back to the beginning of the text instead of on from the cursor.
    Mle(doc).SetCursorPosition(12);
    Find(SearchDlg::SearchButton, "abc");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    editor->MenuCommand(209);
    EXPECT_EQ(Selection(), std::make_pair(6, 9));
    editor->MenuCommand(209);
    EXPECT_EQ(Selection(), std::make_pair(12, 15));
    editor->MenuCommand(209);
    EXPECT_EQ(Selection(), std::make_pair(12, 15)) << "a failed search moves nothing";
    EXPECT_EQ(Messages(), QStringList{notFound});
}

TEST_F(SearchTest, FindNextSkipsTheMatchUnderTheCursorButNotTheOneRightAfterIt)
{
    Document *doc = OpenText("t.txt", "abcabc abc");
    // Setting the text directly gives command 209 something to look for without running a search
    // that would move the cursor.
    editor->SearchText() = "abc";
    Mle(doc).SetCursorPosition(7); // at the very start of the last occurrence
    editor->MenuCommand(209);
    EXPECT_EQ(Messages(), QStringList{notFound});

    Find(SearchDlg::SearchButton, "abc");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    editor->MenuCommand(209);
    // With 0 to 3 selected, the next match starts at 3, directly at the selection's end, and must
    // be found. Together with the cursor case above, the next match has to start after the
    // selection's start, not after its end plus one.
    EXPECT_EQ(Selection(), std::make_pair(3, 6));
    editor->MenuCommand(209);
    EXPECT_EQ(Selection(), std::make_pair(7, 10));
}

TEST_F(SearchTest, FindNextBeforeAnySearchDoesNothing)
{
    Document *doc = OpenText("t.txt", "text");
    Mle(doc).SetCursorPosition(1);
    editor->MenuCommand(209);
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
    // With no search text yet, command 209 stays silent: it shows no message, unlike a search that
    // fails.
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(SearchTest, CaseFlagDecidesWhetherAbcFindsABC)
{
    OpenText("t.txt", "xx ABC");
    Find(SearchDlg::SearchButton, "abc");
    EXPECT_EQ(Selection(), std::make_pair(3, 6));
    Find(SearchDlg::SearchButton, "abc", {}, true);
    EXPECT_EQ(Messages(), QStringList{notFound});
    // The flag is kept although the search that set it found nothing.
    EXPECT_TRUE(editor->CaseSensitive());
}

TEST_F(SearchTest, SearchThenReplaceReplacesTheMatchAndReportsOnlyWhenNoneIsLeft)
{
    Document *doc = OpenText("t.txt", "one cat, two cat");
    Find(SearchDlg::SearchButton, "cat");
    Find(SearchDlg::ReplaceButton, "cat", "dog");
    EXPECT_EQ(Mle(doc).AllText(), "one dog, two cat");
    EXPECT_TRUE(prompter.asked.isEmpty());
    // The first Replace changed the match at 4 to 7; command 209 then selects the second one at 13
    // to 16 for the next Replace. Neither Replace shows a message.
    editor->MenuCommand(209);
    Find(SearchDlg::ReplaceButton, "cat", "dog");
    EXPECT_EQ(Mle(doc).AllText(), "one dog, two dog");
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_EQ(editor->ReplaceText(), "dog");
}

TEST_F(SearchTest, ReplaceWithNothingSelectedInsertsAtTheCursorAndReportsWhenNothingFollows)
{
    Document *doc = OpenText("t.txt", "cat and");
    // Position 7 is the end of "cat and". The only "cat" lies before it, so the replacement goes
    // in at the cursor and the message still appears.
    Mle(doc).SetCursorPosition(7);
    Find(SearchDlg::ReplaceButton, "cat", " dog");
    EXPECT_EQ(Mle(doc).AllText(), "cat and dog");
    EXPECT_EQ(Messages(), QStringList{notFound});
}

TEST_F(SearchTest, ReplaceAllLeavesWhatStandsBeforeTheCursorAndUndoesInOneStep)
{
    Document *doc = OpenText("t.txt", "cat cat\nCat cat");
    // Position 4 is the start of the second "cat", so a match right at the cursor is replaced
    // while the one at 0 stays. "Cat" changes as well because the case flag is off. A single Undo
    // brings back all three replacements.
    Mle(doc).SetCursorPosition(4);
    Find(SearchDlg::ReplaceAllButton, "cat", "lion");
    EXPECT_EQ(Mle(doc).AllText(), "cat lion\nlion lion");
    EXPECT_TRUE(prompter.asked.isEmpty()) << "Replace All never reports";
    Mle(doc).Undo();
    EXPECT_EQ(Mle(doc).AllText(), "cat cat\nCat cat");

    Find(SearchDlg::ReplaceAllButton, "none", "x");
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(SearchTest, SearchThenReplaceAllIncludesTheSelectedMatch)
{
    Document *doc = OpenText("t.txt", "ab ab ab");
    Find(SearchDlg::SearchButton, "ab");
    // This moves the selection to the second match, 3 to 5. Replace All then works from the
    // selection's start, not its end, which gives "ab X X" and not "ab ab X".
    editor->MenuCommand(209);
    Find(SearchDlg::ReplaceAllButton, "ab", "X");
    EXPECT_EQ(Mle(doc).AllText(), "ab X X");
}

TEST_F(SearchTest, ReadOnlyTextIsSearchedButNeverReplaced)
{
    Document *view = OpenText("v.txt", "cat cat", true);
    Find(SearchDlg::SearchButton, "cat");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    Find(SearchDlg::ReplaceButton, "cat", "dog");
    Find(SearchDlg::ReplaceAllButton, "cat", "dog");
    EXPECT_EQ(Mle(view).AllText(), "cat cat");
}

TEST_F(SearchTest, CancelKeepsThePreviousSearchEvenWhenTheFieldWasEdited)
{
    OpenText("t.txt", "abc");
    Find(SearchDlg::SearchButton, "abc", "r");
    // All three fields differ from the stored values, so each check below would notice if Cancel
    // stored its field.
    Find(SearchDlg::CancelButton, "zzz", "yyy", true);
    EXPECT_EQ(editor->SearchText(), "abc");
    EXPECT_EQ(editor->ReplaceText(), "r");
    EXPECT_FALSE(editor->CaseSensitive());
}

TEST_F(SearchTest, SearchFindNextThenReplaceUsesTheReplacementTypedBefore)
{
    Document *doc = OpenText("t.txt", "cat and cat");
    Find(SearchDlg::SearchButton, "cat", "dog");
    editor->Action(209)->trigger();
    EXPECT_EQ(Selection(), std::make_pair(8, 11));

    QString replaceShown;
    // This handler changes no field and only presses Replace, so the text found and the
    // replacement both come from what the editor kept. The variable is captured by reference and
    // is read once the command has run.
    WhenOpen<SearchDlg>([&](SearchDlg &dialog) {
        replaceShown = dialog.findChild<QLineEdit *>("268")->text();
        dialog.findChild<QPushButton *>(QString::number(SearchDlg::ReplaceButton))->click();
    });
    editor->Action(208)->trigger();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(replaceShown, "dog");
    EXPECT_EQ(Mle(doc).AllText(), "cat and dog");
}

TEST(SearchDlgTest, OpensWithTheLastValuesAndTheSearchTextSelected)
{
    for (const QString &last : {QString("word"), QString("   ")}) {
        SearchDlg dialog(last, "repl", true, nullptr);
        dialog.show();
        QApplication::processEvents();
        auto *search = dialog.findChild<QLineEdit *>("267");
        EXPECT_EQ(search->text(), last);
        // Only "word" is expected to be selected on opening; a search text of nothing but blanks
        // is shown but left unselected.
        EXPECT_EQ(search->hasSelectedText(), last == "word") << last.toStdString();
        EXPECT_EQ(dialog.findChild<QLineEdit *>("268")->text(), "repl");
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("269")->isChecked());
        EXPECT_TRUE(dialog.findChild<QPushButton *>("270")->isDefault());
        EXPECT_EQ(dialog.windowTitle(), "Search");
    }
}

TEST(SearchDlgTest, EnterSearchesAndEscapeCancels)
{
    QString search = "old", replace = "r";
    bool caseSensitive = false;
    {
        SearchDlg dialog(search, replace, caseSensitive, nullptr);
        dialog.show();
        QApplication::processEvents();
        QTest::keyClicks(dialog.findChild<QLineEdit *>("267"), "new");
        QTest::keyClick(dialog.findChild<QLineEdit *>("267"), Qt::Key_Return);
        EXPECT_EQ(dialog.Chosen(), SearchDlg::Action::Search);
        dialog.Store(search, replace, caseSensitive);
        EXPECT_EQ(search, "new") << "typing replaced the selected text";
    }
    SearchDlg dialog(search, "changed", true, nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Chosen(), SearchDlg::Action::Cancel);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
