/*
 * Drives the editor through its menu command numbers and checks the text, the clipboard, the
 * stored settings and the files that result. File names and replies to questions are put into the
 * prompter before a command runs, and what was asked is read back from it afterwards, so no dialog
 * needs a user. The second half covers writing a selection to a file, where the contents of the
 * file, the separator offered and the separator stored have to agree.
 */
#include "EditorFixture.h"
#include "chrome/StatusBar.h"
#include "ui/SettingsKeys.h"

#include <QClipboard>
#include <QTest>

namespace
{

using CommandsTest = EditorFixture;

TEST_F(CommandsTest, CopyAllCopiesEverythingAndKeepsTheSelection)
{
    Document *doc = Open("a.txt", "one\r\ntwo");
    doc->Mle()->SetSelection(6, 2); // made backwards
    editor->MenuCommand(204);
    EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo");
    // The lower end is reported first, so a selection made from 6 back to 2 comes back as 2 and 6.
    // In these positions the CR LF of the file counts as one character.
    EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(2, 6));
}

TEST_F(CommandsTest, ReadOnlyCutCopiesAndPasteChangesNothing)
{
    Document *doc = Open("r.txt", "read only text", true);
    doc->Mle()->SetSelection(0, 4);
    // Other text goes in first, so finding "read" afterwards proves that the cut on a read-only
    // document still copied.
    QApplication::clipboard()->setText("old");
    editor->MenuCommand(202);
    EXPECT_EQ(QApplication::clipboard()->text(), "read");
    EXPECT_EQ(doc->Mle()->AllText(), "read only text");
    editor->MenuCommand(205);
    EXPECT_EQ(doc->Mle()->AllText(), "read only text");
    EXPECT_TRUE(doc->Mle()->hasFocus() || QApplication::focusWidget() == doc->Mle());
}

TEST_F(CommandsTest, CutPasteClearUndoAndSelectAll)
{
    Document *doc = Open("w.txt", "alpha beta");
    doc->Mle()->SetSelection(0, 6);
    editor->MenuCommand(202);
    EXPECT_EQ(doc->Mle()->AllText(), "beta");
    // The cut took "alpha " with its blank, so pasting behind "beta" gives "betaalpha ". The undo
    // that follows takes back the paste alone, not the cut before it.
    doc->Mle()->SetCursorPosition(4);
    editor->MenuCommand(205);
    EXPECT_EQ(doc->Mle()->AllText(), "betaalpha ");
    editor->MenuCommand(201);
    EXPECT_EQ(doc->Mle()->AllText(), "beta");
    editor->MenuCommand(210);
    EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(0, 4));
    editor->MenuCommand(207);
    EXPECT_EQ(doc->Mle()->AllText(), "");
}

TEST_F(CommandsTest, WordWrapGoesToEveryDocumentAndIsStored)
{
    Document *a = Open("a.txt", "a");
    Document *b = Open("b.txt", "b");
    editor->MenuCommand(704);
    EXPECT_FALSE(editor->Action(704)->isChecked());
    EXPECT_FALSE(a->Mle()->GetWrap());
    EXPECT_FALSE(b->Mle()->GetWrap());
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::WWRAP), 0);
    editor->MenuCommand(704);
    EXPECT_TRUE(a->Mle()->GetWrap());
}

TEST_F(CommandsTest, NextDocumentFollowsCreationOrderAndWrapsRound)
{
    Document *a = Open("a.txt", "a");
    Document *b = Open("b.txt", "b");
    Document *c = Open("c.txt", "c");
    // The document opened last is on top, so the first one is brought up to give the walk a known
    // start: a, then b, c and a again.
    editor->MenuCommand(804); // a on top
    editor->MenuCommand(850);
    EXPECT_EQ(editor->TopDocument(), b);
    editor->MenuCommand(850);
    EXPECT_EQ(editor->TopDocument(), c);
    editor->MenuCommand(850);
    EXPECT_EQ(editor->TopDocument(), a);
}

TEST_F(CommandsTest, StatusBarToggleKeepsTrackingPositions)
{
    Document *doc = Open("s.txt", "one\ntwo");
    editor->MenuCommand(302);
    EXPECT_FALSE(editor->StatusBarWidget()->isVisible());
    // The stored value is 11 with the bar hidden and 15 with it shown, a difference of 4; the rest
    // of the value must survive the toggle.
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::VIEWMODE), 11);
    doc->Mle()->setFocus();
    // The cursor moves while the bar is hidden. Line two starts at position 4, so going right from
    // 5 to 6 gives column 6 - 4 + 1 = 3, which the bar must show as soon as it is back.
    doc->Mle()->SetCursorPosition(5);
    QTest::keyClick(doc->Mle(), Qt::Key_Right);
    editor->MenuCommand(302);
    EXPECT_TRUE(editor->StatusBarWidget()->isVisible());
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 2   C3");
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::VIEWMODE), 15);
}

TEST_F(CommandsTest, HintsShowOncePerControlAndOtherControlsClearThePanel)
{
    StatusBar *bar = editor->StatusBarWidget();
    bar->ShowHint(105);
    EXPECT_EQ(bar->MessageText(), "Save the current file");
    bar->ShowHint(108);
    EXPECT_EQ(bar->MessageText(), "Send ALL or SELECTED text to a printer");
    bar->ShowMessage("spelling done");
    bar->ShowHint(108); // the same control again: the message stays
    EXPECT_EQ(bar->MessageText(), "spelling done");
    bar->ShowHint(900);
    // The cleared panel holds one blank, not an empty string.
    EXPECT_EQ(bar->MessageText(), " ");
}

TEST_F(CommandsTest, ReadFromFileSelectsTheInsertedTextAndMakesTheDocumentDirty)
{
    editor->MenuCommand(101);
    Document *doc = editor->TopDocument();
    prompter.openFiles = {dir.Write("part.txt", "inserted\r\ntext")};
    editor->MenuCommand(212);
    EXPECT_EQ(doc->Mle()->AllText(), "inserted\ntext");
    // The CR LF read from the file becomes one line end, so the inserted text is 8 + 1 + 4 = 13
    // characters long, and the cursor ends up behind it.
    EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(0, 13));
    EXPECT_EQ(doc->Mle()->GetCursorPosition(), 13);
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(doc->Close()); // asks even though nothing was typed
}

TEST_F(CommandsTest, ReadFromAFileThatFailsStillMakesTheDocumentDirty)
{
    Document *doc = Open("d.txt", "text");
    prompter.openFiles = {dir.Path("missing.txt")};
    editor->MenuCommand(212);
    // Stop here if nothing was asked, because the next line reads the first entry.
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].text, "Error 110 opening " + dir.Path("missing.txt"));
    prompter.answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(doc->Close());
}

class WriteToFileTest : public EditorFixture
{
  protected:
    // What is written between old and new text: a line end, 70 dashes and two more line ends, 73
    // bytes in all. It uses plain LF even when the text after it has CR LF.
    static QByteArray Separator() { return "\n" + QByteArray(70, '-') + "\n\n"; }
};

TEST_F(WriteToFileTest, NoSelectionAndNoWritesNothing)
{
    Open("a.txt", "text");
    prompter.answers = {Prompter::Answer::No};
    // A name is ready although the answer is No, so a command that went on regardless would leave
    // a file behind and be noticed.
    prompter.saveAsFiles = {dir.Path("out.txt")};
    editor->MenuCommand(211);
    EXPECT_EQ(prompter.asked[0].title, "No Text Selected");
    EXPECT_EQ(prompter.asked[0].text, "No text selected.  Write the entire file?");
    EXPECT_FALSE(QFile::exists(dir.Path("out.txt")));
}

TEST_F(WriteToFileTest, NewFileGetsOnlyTheSelectionEvenWithADashedSeparatorStored)
{
    Document *doc = Open("a.txt", "one\r\ntwo\r\nthree");
    editor->Settings().Set(kiv::Settings::SEPARATOR, 1);
    // Positions 4 to 8 cover "two" and its line end, which goes out as CR LF again, as it was in
    // the opened file.
    doc->Mle()->SetSelection(4, 8);
    prompter.saveAsFiles = {dir.Path("out.txt")};
    editor->MenuCommand(211);
    EXPECT_EQ(dir.Read("out.txt"), "two\r\n");
    EXPECT_TRUE(prompter.separatorsShown.isEmpty());
    EXPECT_FALSE(doc->Mle()->GetModified());
}

TEST_F(WriteToFileTest, AppendOverwriteAndCancelOnAnExistingFile)
{
    Document *doc = Open("a.txt", "body\r\n");
    dir.Write("out.txt", "old\n");
    doc->Mle()->SetSelection(0, 5);

    prompter.saveAsFiles = {dir.Path("out.txt")};
    // The first number is the button pressed, the second the separator chosen in the same dialog.
    prompter.fileExistsAnswers = {{5102, 1}}; // append with a dashed line
    editor->MenuCommand(211);
    EXPECT_EQ(dir.Read("out.txt"), "old\n" + Separator() + "body\r\n");
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::SEPARATOR), 1);

    prompter.saveAsFiles = {dir.Path("out.txt")};
    // Cancel comes with separator 0 while 1 is stored, so a choice taken over by mistake would
    // show in the setting.
    prompter.fileExistsAnswers = {{2, 0}}; // cancel: nothing written, nothing stored
    editor->MenuCommand(211);
    EXPECT_EQ(prompter.saveAsPresets.last(), dir.Path("out.txt"));
    EXPECT_EQ(prompter.separatorsShown.last(), 1);
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::SEPARATOR), 1);
    EXPECT_EQ(dir.Read("out.txt"), "old\n" + Separator() + "body\r\n");

    prompter.saveAsFiles = {dir.Path("out.txt")};
    // The old contents go, but the dashed line is still written, now at the very start of the
    // file.
    prompter.fileExistsAnswers = {{701, 1}}; // overwrite keeps the separator
    editor->MenuCommand(211);
    EXPECT_EQ(dir.Read("out.txt"), Separator() + "body\r\n");

    prompter.saveAsFiles = {dir.Path("out.txt")};
    // Choosing no separator is stored as well, so the setting goes from 1 back to 0.
    prompter.fileExistsAnswers = {{701, 0}};
    editor->MenuCommand(211);
    EXPECT_EQ(dir.Read("out.txt"), "body\r\n");
    EXPECT_EQ(editor->Settings().Get(kiv::Settings::SEPARATOR), 0);
}

TEST_F(WriteToFileTest, AWriteThatFailsIsReportedAndChangesNothing)
{
    Document *doc = Open("a.txt", "body");
    doc->Mle()->SetSelection(0, 4);
    // A directory with the chosen name exists already, so the file-exists question comes up first,
    // and the write fails only after overwrite has been chosen.
    QDir(dir.Path("")).mkdir("adir");
    prompter.saveAsFiles = {dir.Path("adir")};
    prompter.fileExistsAnswers = {{701, 0}};
    editor->MenuCommand(211);
    ASSERT_FALSE(prompter.asked.isEmpty());
    EXPECT_EQ(prompter.asked.last().text, "Error 21 writing to " + dir.Path("adir"));
}

TEST_F(WriteToFileTest, AnEmptyDocumentIsSavedUnderTheChosenNameAndKeepsItsState)
{
    editor->MenuCommand(101);
    Document *doc = editor->TopDocument();
    // Nothing is selected, so the question about the entire file comes first and needs a Yes. The
    // document then takes over the chosen name, unlike after writing a selection.
    prompter.answers = {Prompter::Answer::Yes};
    prompter.saveAsFiles = {dir.Path("empty.txt")};
    editor->MenuCommand(211);
    EXPECT_EQ(dir.Read("empty.txt"), "");
    EXPECT_EQ(doc->FileName(), dir.Path("empty.txt"));
    EXPECT_FALSE(doc->IsUntitled());
}

} // namespace
