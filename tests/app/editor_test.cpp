/*
 * Tests the main window as a whole: menus built from the table, item states, recent files, the
 * window list, opening, closing and leaving, and what is kept over a restart. Commands go in by
 * number, or as real key presses where the edit control could grab the key first. Item states are
 * read after the menu action of their pulldown has run, since that is the step that brings them up
 * to date. The prompter supplies replies and file names, which must be set before the command that
 * uses them.
 */
#include "EditorFixture.h"
#include "app/Editor.h"
#include "app/MenuTable.h"
#include "chrome/StatusBar.h"
#include "document/Document.h"
#include "edit/MleWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class EditorTest : public EditorFixture
{
  protected:
    // Gives a pulldown as plain strings with "-" for each separator, so order, captions and
    // grouping can be compared in one go.
    QStringList MenuTexts(int pulldown) const
    {
        QStringList texts;
        for (QAction *a : editor->Menu(pulldown)->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    bool Enabled(int command) const { return editor->Action(command)->isEnabled(); }
};

TEST_F(EditorTest, MenuBarFollowsTheTable)
{
    QStringList bar;
    for (QAction *a : editor->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(
        bar, QStringList({"&File", "&Edit", "&View", "&Insert", "Fo&rmat", "&Tools", "&Options", "&Window"}));
    for (const auto &e : kiv::MenuTree()) {
        if (e.number == 0)
            continue;
        // Table texts mark the mnemonic with a tilde, Qt with an ampersand. The comparison doubles
        // literal ampersands before it turns tildes into single ones; the other way round, the
        // mnemonic marks would be doubled too. The caption "Save a&ll && exit" has both kinds.
        QAction *a = editor->Action(e.number);
        ASSERT_NE(a, nullptr) << e.number;
        // The key of the set in force follows a tab.
        EXPECT_EQ(a->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(e.text).replace("&", "&&").replace('~', '&'))
            << e.number;
        // The action carries its command number as data, so it can be traced back to the command
        // it stands for.
        EXPECT_EQ(a->data().toInt(), e.number);
    }
    EXPECT_EQ(MenuTexts(100),
              QStringList({"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close\tCtrl+C", "-", "&View...\tCtrl+V", "-",
                           "&Save\tCtrl+S", "Save &As...", "Save a&ll && exit\tAlt+X", "-", "&Print\tCtrl+P",
                           "-", "E&xit\tF3"}));
    EXPECT_EQ(MenuTexts(500), QStringList({"&Remove CR's", "-", "Paragraph...", "Redo", "-", "&Upper case",
                                           "&Lower case", "&Mixed case", "&Toggle case", "-", "&Rot13"}));
}

TEST_F(EditorTest, DateTimeItemsAreNumberedWithASeparatorAfterTheNinth)
{
    const QStringList texts = MenuTexts(401);
    // Twelve formats and one separator. The separator takes index 9, so the items marked A, B and
    // C sit at 10, 11 and 12.
    ASSERT_EQ(texts.size(), 13);
    EXPECT_TRUE(texts[0].startsWith("&1 - "));
    EXPECT_EQ(texts[9], "-");
    EXPECT_TRUE(texts[12].startsWith("&C - ")); // after 1-9, letters: each item a mnemonic of its own
    EXPECT_EQ(editor->Action(436)->text(), texts[12]);
    EXPECT_TRUE(texts[11].contains(QRegularExpression("&B - \\d\\d.\\d\\d [ap]m")));
}

TEST_F(EditorTest, RecentFilesSitBetweenTwoSeparatorsAndSurviveARestart)
{
    Open("a.txt", "a");
    editor->AddRecentFile(dir.Path("a.txt"));
    QStringList texts = MenuTexts(100);
    // Ten entries come before Print, so the comparison starts there and covers the rest of the
    // pulldown.
    EXPECT_EQ(texts.mid(10),
              QStringList({"&Print\tCtrl+P", "-", "&1 " + dir.Path("a.txt"), "-", "E&xit\tF3"}));
    for (const char *name : {"b.txt", "c.txt", "d.txt", "e.txt"})
        editor->AddRecentFile(dir.Path(name));
    // The list holds four names, newest first, in items 109 to 112. After five additions it reads
    // e, d, c, b.
    EXPECT_EQ(editor->Action(112)->text(), "&4 " + dir.Path("b.txt")); // a.txt dropped
    editor->AddRecentFile(dir.Path("c.txt"));                          // moves up, no new entry
    // Moving c up gives c, e, d, b: the entries above its old place slide down by one and the
    // count stays the same.
    EXPECT_EQ(editor->Action(109)->text(), "&1 " + dir.Path("c.txt"));
    EXPECT_EQ(editor->Action(110)->text(), "&2 " + dir.Path("e.txt"));
    // Names are compared with case, so this is a new entry at the top, and b.txt drops off the
    // end.
    editor->AddRecentFile(dir.Path("C.TXT")); // another file on Linux
    EXPECT_EQ(editor->Action(109)->text(), "&1 " + dir.Path("C.TXT"));
    EXPECT_EQ(editor->Action(110)->text(), "&2 " + dir.Path("c.txt"));
    Restart();
    EXPECT_EQ(editor->RecentFileList().Count(), 4);
    EXPECT_EQ(editor->Action(109)->text(), "&1 " + dir.Path("C.TXT"));
    EXPECT_EQ(editor->Action(110)->text(), "&2 " + dir.Path("c.txt"));
}

TEST_F(EditorTest, RecentFileThatNoLongerExistsShowsTheErrorAndStillMovesUp)
{
    editor->AddRecentFile(dir.Path("gone.txt"));
    editor->AddRecentFile(dir.Write("here.txt", "x"));
    // The missing file was added first and is therefore the second item. Choosing it fails, yet it
    // changes places with the other one.
    editor->MenuCommand(110);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].text, "File " + dir.Path("gone.txt") + " does not exist - cannot open.");
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_EQ(editor->Action(109)->text(), "&1 " + dir.Path("gone.txt"));
}

TEST_F(EditorTest, MenuStatesWithoutADocument)
{
    // The menu action runs for each pulldown before its items are looked at, as it would when a
    // user opens the menu.
    for (int pulldown : {100, 200, 400, 500, 600, 800})
        editor->MenuAction(pulldown);
    for (int n : {103, 105, 106, 107, 108, 201, 205, 210, 212, 401, 402, 501, 515, 601, 602, 603, 801, 802})
        EXPECT_FALSE(Enabled(n)) << n;
    // New, open, view and exit need no document, so they stay available.
    for (int n : {101, 102, 104, 113})
        EXPECT_TRUE(Enabled(n)) << n;
}

TEST_F(EditorTest, MenuStatesOfAReadOnlyDocument)
{
    Document *doc = Open("r.txt", "some text here", true);
    // With text selected and the clipboard filled, being read-only is the one reason left for cut
    // and paste to be disabled.
    doc->Mle()->SetSelection(0, 4);
    QApplication::clipboard()->setText("clip");
    editor->MenuAction(200);
    for (int n : {201, 202, 205, 206, 207, 212})
        EXPECT_FALSE(Enabled(n)) << n;
    for (int n : {203, 204, 208, 210, 211})
        EXPECT_TRUE(Enabled(n)) << n;
    EXPECT_FALSE(Enabled(209)); // nothing searched yet
    editor->MenuAction(400);
    EXPECT_FALSE(Enabled(402));
}

TEST_F(EditorTest, MenuStatesOfAWritableDocument)
{
    Document *doc = Open("w.txt", "first paragraph\nline two\n\nsecond");
    // Emptied because earlier tests may have left text there, which would enable paste.
    QApplication::clipboard()->clear();
    editor->MenuAction(200);
    EXPECT_FALSE(Enabled(202)); // no selection
    EXPECT_FALSE(Enabled(205)); // clipboard empty
    EXPECT_FALSE(Enabled(201)); // nothing to undo
    EXPECT_TRUE(Enabled(204));
    EXPECT_TRUE(Enabled(212));
    // The Format menu selects the paragraph around the cursor when nothing is selected.
    doc->Mle()->SetCursorPosition(3);
    editor->MenuAction(500);
    // The paragraph is two lines long: 15 characters, a line end and 8 more, so it ends at 24,
    // before the line end that closes it.
    EXPECT_EQ(doc->Mle()->GetSelection(), std::make_pair(0, 24));
    EXPECT_TRUE(Enabled(511));
}

TEST_F(EditorTest, FieldItemsOfTheTopDocument)
{
    Document *doc = Open("f.txt", "x");
    // The caption is what stands before the first equals sign, so "To=a=b" shows as "To". An entry
    // without one is shown whole.
    doc->Fields() << "Subject=Hello"
                  << "To=a=b"
                  << "NoEquals";
    // Makes twelve fields, enough to pass the ten that get a key. The tenth is F6 with Ctrl+0, the
    // eleventh is F7 and has none.
    for (int i = 0; i < 9; ++i)
        doc->Fields() << QStringLiteral("F%1=v").arg(i);
    editor->MenuAction(400);
    EXPECT_EQ(editor->Action(404)->text(), "Subject\tCtrl+1");
    EXPECT_EQ(editor->Action(405)->text(), "To\tCtrl+2");
    EXPECT_EQ(editor->Action(406)->text(), "NoEquals\tCtrl+3");
    EXPECT_EQ(editor->Action(413)->text(), "F6\tCtrl+0");
    EXPECT_EQ(editor->Action(414)->text(), "F7");
    editor->MenuAction(400); // rebuilt, not doubled
    // Three entries stand above the fields. A second run that added to the old items would give 27
    // instead of 15.
    EXPECT_EQ(MenuTexts(400).size(), 3 + 12);
}

TEST_F(EditorTest, CtrlCClosesTheDocumentAndCopiesNothing)
{
    Document *doc = Open("c.txt", "do not copy me");
    // A selection is needed here, because without one the usual copy key would leave the clipboard
    // alone anyway and the test would prove nothing.
    doc->Mle()->SetSelection(0, 6);
    QApplication::clipboard()->setText("before");
    doc->Mle()->setFocus();
    QTest::keyClick(doc->Mle(), Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(editor->Documents().isEmpty());
}

TEST_F(EditorTest, CtrlVOpensTheViewDialogAndPastesNothing)
{
    Document *doc = Open("v.txt", "text");
    QApplication::clipboard()->setText("pasted?");
    // The view command asks for a file, so a name has to be waiting when the key is pressed.
    prompter.openFiles = {dir.Write("viewed.txt", "viewed")};
    doc->Mle()->setFocus();
    QTest::keyClick(doc->Mle(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(doc->Mle()->AllText(), "text");
    ASSERT_EQ(editor->Documents().size(), 2);
    EXPECT_EQ(editor->TopDocument()->Caption(), "viewed.txt (Read Only)");
    EXPECT_TRUE(editor->TopDocument()->Mle()->GetReadOnly());
}

TEST_F(EditorTest, OpenDialogStopsAtTheFirstFileThatFails)
{
    // The bad name is in the middle: the file before it stays open and is listed as recent, the
    // one after it is not opened although it exists.
    prompter.openFiles = {dir.Write("1.txt", "1"), dir.Path("missing.txt"), dir.Write("3.txt", "3")};
    editor->MenuCommand(102);
    ASSERT_EQ(editor->Documents().size(), 1);
    EXPECT_EQ(editor->RecentFileList().Count(), 1);
    EXPECT_EQ(prompter.asked.size(), 1);
}

TEST_F(EditorTest, UntitledDocumentsCountOnAndDocumentsAreForgottenWhenClosed)
{
    editor->MenuCommand(101);
    Document *first = editor->TopDocument();
    editor->MenuCommand(101);
    Document *second = editor->TopDocument();
    QApplication::processEvents();
    // "Untitled #" is ten characters long, so the rest is the number. It is read rather than taken
    // as 1, since other tests may have counted on already.
    const int n = first->FileName().mid(10).toInt();
    EXPECT_EQ(second->FileName(), QStringLiteral("Untitled #%1").arg(n + 1));
    EXPECT_EQ(editor->CurrentDocument(), second);
    EXPECT_EQ(editor->PreviousDocument(), first);
    editor->MenuCommand(103);
    editor->MenuCommand(103);
    EXPECT_EQ(editor->CurrentDocument(), nullptr);
    EXPECT_EQ(editor->PreviousDocument(), nullptr);
    editor->MenuCommand(101);
    // Both earlier documents are closed, but their numbers are not given out again: the third one
    // gets n + 2.
    EXPECT_EQ(editor->TopDocument()->FileName(), QStringLiteral("Untitled #%1").arg(n + 2));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Kivet Editor v0.99C - Untitled #%1").arg(n + 2));
}

TEST_F(EditorTest, ExitAsksEveryModifiedDocumentAndStopsAtCancel)
{
    Document *a = Open("a.txt", "a");
    Document *b = Open("b.txt", "b");
    // A freshly opened document has its cursor at the start, so the new text lands in front and
    // a.txt is later saved as "changed a".
    a->Mle()->AddString("changed ");
    b->Mle()->AddString("changed ");
    // One answer is enough, because Cancel on the first document ends the round before the second
    // is asked about.
    prompter.answers = {Prompter::Answer::Cancel};
    editor->MenuCommand(113);
    EXPECT_FALSE(editor->QuitPosted());
    EXPECT_EQ(editor->Documents().size(), 2);
    // Both documents are still modified and are asked about again in the order they were opened:
    // the first is saved, the second closed without saving.
    prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::No};
    editor->MenuCommand(113);
    EXPECT_TRUE(editor->QuitPosted());
    EXPECT_EQ(dir.Read("a.txt"), "changed a");
    EXPECT_EQ(dir.Read("b.txt"), "b");
    EXPECT_EQ(prompter.asked[0].text, "Do you want to save " + dir.Path("a.txt") + " before closing?");
}

TEST_F(EditorTest, SaveAllAndExitWithACancelledSaveAsKeepsRunning)
{
    Document *a = Open("a.txt", "a");
    a->Mle()->AddString("1");
    editor->MenuCommand(101);
    editor->TopDocument()->Mle()->AddString("new text");
    Document *c = Open("c.txt", "c");
    c->Mle()->AddString("3");
    // No file name is waiting, which the prompter treats as a cancelled dialog. Documents are
    // saved in creation order, so a.txt is already on disk by then and c.txt has not been reached.
    editor->MenuCommand(107); // Save As of the untitled one is cancelled
    EXPECT_FALSE(editor->QuitPosted());
    EXPECT_EQ(editor->Documents().size(), 3);
    EXPECT_EQ(dir.Read("a.txt"), "1a");
    EXPECT_EQ(dir.Read("c.txt"), "c"); // nothing after the refusal
    prompter.saveAsFiles = {dir.Path("new.txt")};
    editor->MenuCommand(107);
    EXPECT_TRUE(editor->QuitPosted());
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_EQ(dir.Read("new.txt"), "new text");
    EXPECT_EQ(dir.Read("c.txt"), "3c");
}

TEST_F(EditorTest, ClosingTheMainWindowAsksTheDocuments)
{
    Document *a = Open("a.txt", "a");
    a->Mle()->AddString("x");
    prompter.answers = {Prompter::Answer::Cancel};
    // Qt returns false from close when the close event is refused, so a cancelled question must
    // keep the window open and the program running.
    EXPECT_FALSE(editor->close());
    EXPECT_FALSE(editor->QuitPosted());
    prompter.answers = {Prompter::Answer::No};
    EXPECT_TRUE(editor->close());
    EXPECT_TRUE(editor->QuitPosted());
}

TEST_F(EditorTest, WindowPlacementIsStoredAndRestored)
{
    editor->resize(640, 480);
    editor->move(100, 50);
    QApplication::processEvents();
    // Resized a second time after the first size has been processed, so the test fails if an
    // earlier size is the one kept. The position is not compared after the restart.
    editor->resize(700, 500);
    QApplication::processEvents();
    Restart();
    EXPECT_EQ(editor->size(), QSize(700, 500));
}

TEST_F(EditorTest, TileModeIsStoredAndChecked)
{
    editor->MenuCommand(303);
    EXPECT_TRUE(editor->Action(303)->isChecked());
    EXPECT_FALSE(editor->Action(305)->isChecked());
    Restart();
    // Item 303 stands for mode 0, so a stored zero has to be told apart from no stored value.
    EXPECT_EQ(editor->TileMode(), 0);
    EXPECT_TRUE(editor->Action(303)->isChecked());
}

TEST_F(EditorTest, WindowListActivatesByCreationOrder)
{
    Document *a = Open("a.txt", "a");
    Open("b.txt", "b");
    // The list is filled by this step. It numbers documents by creation, not by stacking: a.txt is
    // first although b.txt is on top, and b.txt has the check mark.
    editor->MenuAction(800);
    EXPECT_EQ(editor->Action(804)->text(), "&1. a.txt");
    EXPECT_TRUE(editor->Action(805)->isChecked());
    editor->MenuCommand(804);
    EXPECT_EQ(editor->TopDocument(), a);
}

TEST_F(EditorTest, StatusBarShowsTheCursorPosition)
{
    Document *doc = Open("p.txt", "one\ntwo three");
    doc->Mle()->setFocus();
    doc->Mle()->SetCursorPosition(8);
    // Line two starts at position 4. The key moves the cursor from 8 to 9, which is column 9 - 4 +
    // 1 = 6.
    QTest::keyClick(doc->Mle(), Qt::Key_Right);
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 2   C6");
}

TEST(EditorStartTest, DocumentsOpenedBeforeTheWindowShowsAreShownWithIt)
{
    TempDir dir;
    FakePrompter prompter;
    // Built by hand instead of by the fixture, because both documents must be opened before the
    // window is first shown.
    auto *editor = new Editor(dir.Path("KIV.INI"));
    Document *a = editor->OpenDocument(dir.Write("a.txt", "one"), false);
    Document *b = editor->OpenDocument(dir.Write("b.txt", "two"), true);
    ASSERT_TRUE(a && b);
    editor->show();
    QApplication::processEvents();
    // The document opened last has to be the active one once the window appears, and the title
    // must follow it.
    EXPECT_EQ(editor->windowTitle(), "Kivet Editor v0.99C - b.txt (Read Only)");
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(editor->TopDocument(), b);
    // Deleted here, while the prompter and the directory with the settings file still exist; both
    // go away when the function ends.
    delete editor;
}

} // namespace
