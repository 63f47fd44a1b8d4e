// Keys pressed on the focused edit control and menu items triggered as a user does, in a real main
// window: every accelerator reaches its command, check marks follow the stored state, Tab stays in
// the text, and the window list's "9. More".
#include "EditorFixture.h"
#include "app/MenuTable.h"
#include "chrome/StatusBar.h"
#include "remote/PipeServer.h"
#include "ui/AcceleratorTable.h"
#include "ui/wIni.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

namespace
{

// Press sends keys to whatever widget has the focus, so a test calls Focus or FocusedDocument
// before it. Focus also decides which document is active, which the tests with several documents
// rely on.
class KeysTest : public EditorFixture
{
  protected:
    // A new document whose edit control has the keyboard focus in the active main window.
    Document *FocusedDocument(const QString &name = "k.txt")
    {
        Document *doc = Open(name, "some text");
        Focus(doc);
        return doc;
    }
    void Focus(Document *doc)
    {
        editor->activateWindow();
        // A widget gets the application's keyboard focus only while its window is active, and
        // activation arrives as an event, so the wait has to come before setFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        doc->Mle()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), doc->Mle());
    }

    // The key as the accelerator table writes it, pressed on the focused widget.
    static void Press(const char *key)
    {
        // A key sequence can hold several chords; index 0 takes the first one. The text has to be
        // in Qt's portable form, such as "Ctrl+Shift+O", whatever the language of the desktop.
        const QKeyCombination combination =
            QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText)[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }

    // Runs `answer` on the first modal dialog that opens while `action` runs.
    static void AnswerModal(const std::function<void()> &action, const std::function<void(QWidget *)> &answer)
    {
        // A modal dialog keeps `action` from returning while its own event loop runs. The timer
        // fires inside that loop, finds the dialog and hands it to `answer`, which must close it,
        // or `action` would never come back.
        bool answered = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && !answered) {
                // Set before the call, because `answer` may itself run an event loop in which the
                // timer fires again; the same dialog would then be answered twice.
                answered = true;
                answer(modal);
            }
        });
        poll.start();
        action();
        poll.stop();
        // Without this check a test would pass when `action` returned without opening anything,
        // since the expectations inside `answer` would never have run.
        EXPECT_TRUE(answered) << "no dialog opened";
    }
};

// Every key of a set, pressed on the edit control after the set was chosen from the Options menu,
// reaches its command and nothing else.
class KeySetTest : public KeysTest, public ::testing::WithParamInterface<kiv::KeySet>
{
};

// The parameter picks the key set. Each table row is checked by itself, with the list of reached
// commands emptied before the key is pressed.
TEST_P(KeySetTest, EveryAcceleratorPressedOnTheEditControlReachesItsCommand)
{
    FocusedDocument();
    // The editor starts in the classic set here and the menu command switches between the two, so
    // only the common set needs a trigger.
    if (GetParam() == kiv::KeySet::Common)
        editor->Action(kiv::KeySetCommand)->trigger();
    QList<int> reached;
    editor->commandWatcher = [&](int command) {
        reached.append(command);
        return true; // only follow the key, so that F3 does not end the run
    };
    int pressed = 0;
    for (const kiv::Accelerator &row : kiv::AcceleratorTable()) {
        // A row may belong to one set only; its key is not pressed when the chosen set has no use
        // for it.
        if (kiv::UseIn(row, GetParam()) == kiv::KeyUse::None)
            continue;
        reached.clear();
        Press(row.key);
        // Comparing the whole list fails both when the key reaches nothing and when it reaches a
        // second command as well.
        EXPECT_EQ(reached, QList<int>{row.command}) << row.key;
        ++pressed;
    }
    // A lower bound on the rows tried, so that an empty table or a filter that skips too much
    // cannot pass as success.
    EXPECT_GE(pressed, 40);
}

INSTANTIATE_TEST_SUITE_P(BothSets, KeySetTest, ::testing::Values(kiv::KeySet::Classic, kiv::KeySet::Common),
                         [](const ::testing::TestParamInfo<kiv::KeySet> &info) {
                             // The returned word becomes the last part of the test name, so a
                             // failure shows which set it came from. Test names allow only
                             // letters, digits and underscores.
                             return info.param == kiv::KeySet::Common ? "Common" : "Classic";
                         });

// Needs no window, as it only compares rows of the table. The match is by command and not by key:
// a command may have different keys in the two sets, as Close has Ctrl+C and Ctrl+W.
TEST(KeySetTable, EveryCommandOfTheClassicSetHasAKeyInTheCommonSet)
{
    for (const kiv::Accelerator &row : kiv::AcceleratorTable()) {
        if (row.classic == kiv::KeyUse::None)
            continue;
        // The begin and end iterators come from two separate calls, which is valid only as long as
        // AcceleratorTable returns the same container each time.
        EXPECT_TRUE(std::any_of(kiv::AcceleratorTable().begin(), kiv::AcceleratorTable().end(),
                                [&](const kiv::Accelerator &other) {
                                    return other.command == row.command && other.common != kiv::KeyUse::None;
                                }))
            << row.key << " (" << row.command << ") has no key in the common set";
    }
}

// The common set, chosen from the Options menu: the keys do what they do elsewhere, the menus
// show them, the choice is stored and comes back at the next start.
TEST_F(KeysTest, CommonKeysCopyPasteAndFindWithoutClosingOrEnding)
{
    Document *doc = FocusedDocument("mail.txt");
    MleWindow *mle = doc->Mle();
    editor->Action(kiv::KeySetCommand)->trigger();
    EXPECT_TRUE(editor->Action(kiv::KeySetCommand)->isChecked());
    // A newly built wIni is used for the check, so the value comes from the settings file and not
    // from the editor's own state.
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::KEYSET), 1);
    // Emptied first, so that text left by an earlier copy cannot satisfy the clipboard check
    // below.
    QApplication::clipboard()->clear();

    Press("Ctrl+A");
    Press("Ctrl+C");
    EXPECT_EQ(QApplication::clipboard()->text(), "some text");
    // In the classic set Ctrl+C closes the document, so finding it still open shows that the key
    // has changed its meaning.
    EXPECT_EQ(editor->Documents(), QList<Document *>{doc});
    // Ctrl+A left everything selected. Moving the cursor to the end drops the selection, so the
    // paste adds to the text instead of replacing it.
    mle->SetCursorPosition(mle->GetNumChars());
    Press("Ctrl+V");
    EXPECT_EQ(mle->AllText(), "some textsome text");
    // A single undo has to take back the whole paste, not one character of it.
    Press("Ctrl+Z");
    EXPECT_EQ(mle->AllText(), "some text");
    // The end of a selection is exclusive: 0 to 4 covers "some" and leaves the space, so the cut
    // gives " text".
    mle->SetSelection(0, 4);
    Press("Ctrl+X");
    EXPECT_EQ(mle->AllText(), " text");
    EXPECT_EQ(QApplication::clipboard()->text(), "some");

    QList<int> reached;
    editor->commandWatcher = [&](int command) {
        reached.append(command);
        // Returning true keeps a command from being carried out. Only Exit is held back here; the
        // find command of F3 really runs.
        return command == kiv::ExitCommand; // the key is followed, the run goes on
    };
    Press("F3");
    Press("F10");
    EXPECT_EQ(reached, QList<int>{209}) << "F3 finds the next match; F10 does nothing";
    EXPECT_FALSE(editor->QuitPosted());
    reached.clear();
    Press("Ctrl+Q");
    EXPECT_EQ(reached, QList<int>{kiv::ExitCommand});
    // From here on commands are neither recorded nor held back.
    editor->commandWatcher = nullptr;

    // Each pair is a command and its full menu text. The part after the tab is the key shown at
    // the right; Save As has none in this set, so its text has no tab.
    const QList<std::pair<int, QString>> shown = {
        {101, "&New\tCtrl+N"},
        {103, "&Close\tCtrl+W"},
        {104, "&View...\tCtrl+Shift+O"},
        {113, "E&xit\tCtrl+Q"},
        {201, "&Undo\tCtrl+Z"},
        {202, "Cu&t\tCtrl+X"},
        {203, "&Copy\tCtrl+C"},
        {205, "&Paste\tCtrl+V"},
        {209, "Find &Next\tF3"},
        {211, "&Write to file\tCtrl+Shift+W"},
        {106, "Save &As..."},
        {107, "Save a&ll && exit\tAlt+X"},
    };
    for (const auto &[command, text] : shown)
        EXPECT_EQ(editor->Action(command)->text(), text) << command;

    // The editor starts again on the same settings file, so the mark and the key texts below can
    // only come from the stored choice.
    Restart();
    EXPECT_TRUE(editor->Action(kiv::KeySetCommand)->isChecked());
    EXPECT_EQ(editor->Action(203)->text(), "&Copy\tCtrl+C");
    // A second trigger switches back: the stored value returns to 0 and the menus show the classic
    // keys again.
    editor->Action(kiv::KeySetCommand)->trigger();
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::KEYSET), 0);
    EXPECT_EQ(editor->Action(203)->text(), "&Copy\tCtrl+Insert");
    EXPECT_EQ(editor->Action(103)->text(), "&Close\tCtrl+C");
    EXPECT_EQ(editor->Action(209)->text(), "Find &Next");
    FocusedDocument("again.txt");
    // A restart and a new document came in between, so the watcher is set anew. It returns true,
    // which keeps Ctrl+C from closing the document.
    editor->commandWatcher = [&](int command) {
        reached.append(command);
        return true;
    };
    reached.clear();
    Press("Ctrl+C");
    EXPECT_EQ(reached, QList<int>{103}) << "back in the classic set Ctrl+C closes";
}

// Alt (or Meta) with a key that no menu and no accelerator takes types nothing, and leaves the
// selection alone.
TEST_F(KeysTest, AltOrMetaWithALetterTypesNothing)
{
    MleWindow *mle = FocusedDocument()->Mle();
    const QList<QKeyCombination> keys = {Qt::ALT | Qt::Key_Q,
                                         Qt::ALT | Qt::Key_J,
                                         Qt::ALT | Qt::Key_K,
                                         Qt::ALT | Qt::Key_Z,
                                         Qt::ALT | Qt::Key_Y,
                                         Qt::ALT | Qt::Key_S,
                                         Qt::ALT | Qt::SHIFT | Qt::Key_Q,
                                         Qt::META | Qt::Key_Q,
                                         Qt::ALT | Qt::Key_Comma};
    for (const QKeyCombination key : keys) {
        // Characters 5 to 9 of "some text". The selection is set again for each key, so a letter
        // that was typed would replace it and show up in the text as well as in the selection.
        mle->SetSelection(5, 9); // "text"
        QTest::keyClick(mle, key.key(), key.keyboardModifiers());
        EXPECT_EQ(mle->AllText(), "some text") << key.toCombined();
        EXPECT_EQ(mle->GetSelection(), std::make_pair(5, 9)) << key.toCombined();
    }
    EXPECT_FALSE(mle->GetModified());
    mle->SetCursorPosition(9);
    // The counterpart of the loop: plain characters sent the same way do arrive, so the unchanged
    // text above is not due to a control that takes no keys at all.
    QTest::keyClicks(mle, "!Q");
    EXPECT_EQ(mle->AllText(), "some text!Q") << "keys without Alt still type";
}

// The unsaved mark: in the document's title bar and its Window menu line, never in the captions
// others find the editor and its documents by.
TEST_F(KeysTest, AChangedDocumentIsMarkedUntilSaved)
{
    Document *doc = FocusedDocument("mail.txt");
    // Kept from before the edit, to show below that typing changes the document's title but not
    // the main window's.
    const QString mainTitle = editor->windowTitle();
    EXPECT_EQ(doc->windowTitle(), "mail.txt");
    QTest::keyClicks(doc->Mle(), "x");
    EXPECT_EQ(doc->windowTitle(), "*mail.txt");
    EXPECT_EQ(doc->Caption(), "mail.txt");
    EXPECT_EQ(editor->windowTitle(), mainTitle);
    EXPECT_EQ(mainTitle, "Kivet Editor v0.99C - mail.txt");
    // Acts as the opening of the Window menu, which brings its document lines up to date. It is
    // repeated after the save, before the line is read again.
    editor->MenuAction(800);
    EXPECT_EQ(editor->Action(804)->text(), "&1. *mail.txt");

    Press("Ctrl+S");
    EXPECT_EQ(doc->windowTitle(), "mail.txt");
    editor->MenuAction(800);
    EXPECT_EQ(editor->Action(804)->text(), "&1. mail.txt");

    QTest::keyClicks(doc->Mle(), "y");
    EXPECT_EQ(doc->windowTitle(), "*mail.txt");
    Press("Alt+Backspace"); // undone back to the saved text
    EXPECT_EQ(doc->windowTitle(), "mail.txt");
}

// Goes through a cursor set by code, a mouse click, the closing of the last document and the
// opening of a new one; the position text has to follow each of them.
TEST_F(KeysTest, TheStatusBarFollowsMouseClicksAndClearsWithTheLastDocument)
{
    Document *doc = Open("lines.txt", "one\ntwo\nthree\nfour\nfive is longer\n");
    Focus(doc);
    MleWindow *mle = doc->Mle();
    mle->SetCursorPosition(mle->CharFromLine(4) + 4);
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 5   C5");
    QTest::mouseClick(mle->viewport(), Qt::LeftButton, {},
                      mle->PointOf(mle->CharFromLine(1) + 2) + QPoint(1, 3));
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 2   C3");
    Press("Ctrl+C"); // Close
    QApplication::processEvents();
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "");
    Focus(Open("again.txt", "x"));
    EXPECT_EQ(editor->StatusBarWidget()->PositionText(), "L 1   C1");
}

// The Format menu opened with nothing selected selects the paragraph for its commands; closed
// without one, it puts the cursor back.
TEST_F(KeysTest, TheFormatMenuClosedWithoutACommandLeavesNoSelection)
{
    Document *doc = Open("para.txt", "first line\nsecond line\n\nother\n");
    Focus(doc);
    MleWindow *mle = doc->Mle();
    QMenu *format = editor->Menu(500);
    // "first line" and its line end take 11 characters, so position 13 is behind the "se" of
    // "second"; the X typed later makes it "seXcond".
    mle->SetCursorPosition(13);
    format->popup(editor->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    EXPECT_NE(mle->GetSelection().first, mle->GetSelection().second) << "no paragraph selected";
    // Sent to the menu itself, since the open popup and not the edit control has to take the key.
    QTest::keyClick(format, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(mle->GetSelection(), std::make_pair(13, 13));
    QTest::keyClicks(mle, "X");
    EXPECT_EQ(mle->AllText(), "first line\nseXcond line\n\nother\n");

    format->popup(editor->mapToGlobal(QPoint(40, 40)));
    QApplication::processEvents();
    QTest::keyClick(format, Qt::Key_U); // Upper case
    QApplication::processEvents();
    EXPECT_EQ(mle->AllText(), "FIRST LINE\nSEXCOND LINE\n\nother\n");
    // A command, unlike Escape, leaves the paragraph selected. The selection covers both lines but
    // not the line end after the second.
    EXPECT_EQ(mle->SelectedText(MleWindow::Format::Lf), "FIRST LINE\nSEXCOND LINE");
}

// Compares the same menu item in two situations without documents: disabled in ordinary use,
// enabled once remote mode is on.
TEST_F(KeysTest, WhileACallerWaitsSaveAllAndExitStaysEnabledWithoutDocuments)
{
    editor->MenuAction(100);
    EXPECT_FALSE(editor->Action(kiv::SaveAllAndExitCommand)->isEnabled());
    kiv::EnterRemoteMode();
    FocusedDocument("reply.txt");
    // The enabled state of menu items is worked out when their menu opens, so this call has to
    // come after the document was opened and before Close is triggered.
    editor->MenuAction(100); // the File menu opens with the document there, so Close is enabled
    ASSERT_TRUE(editor->Action(103)->isEnabled());
    editor->Action(103)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a closed document goes later
    QApplication::processEvents();
    ASSERT_TRUE(editor->Documents().isEmpty());
    // Opened once more after the document is gone, so that the state is worked out for an empty
    // editor in remote mode.
    editor->MenuAction(100);
    EXPECT_TRUE(editor->Action(kiv::SaveAllAndExitCommand)->isEnabled());
    EXPECT_EQ(editor->StatusBarWidget()->MessageText(),
              "Alt+X (Save all & exit) hands the edit back to the caller");
}

// Runs in the classic set, where Ctrl+W writes to a file; in the common set the same key closes
// the document. Nothing is selected, hence the question.
TEST_F(KeysTest, CtrlWAsksToWriteTheWholeText)
{
    FocusedDocument();
    Press("Ctrl+W");
    ASSERT_FALSE(prompter.asked.isEmpty()) << "Ctrl+W did nothing";
    EXPECT_EQ(prompter.asked.last().text, "No text selected.  Write the entire file?");
}

TEST_F(KeysTest, TabInsertsSpacesWhateverModifierIsHeld)
{
    // A second document has to be open, or a Ctrl+Tab that switches documents would have nowhere
    // to go and the check on the active document would prove nothing.
    Document *first = Open("one.txt", "");
    Document *second = FocusedDocument("two.txt");
    ASSERT_NE(first, second);
    MleWindow *mle = second->Mle();
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier),
          Qt::ControlModifier | Qt::AltModifier}) {
        // Each modifier starts from the same text with the cursor behind it, so one Tab has to
        // turn "ab" into "ab  ", two spaces longer.
        mle->LoadText("ab");
        mle->SetCursorPosition(2);
        // Holding Ctrl down and letting it go again is part of the key as a user presses it.
        if (modifiers & Qt::ControlModifier)
            QTest::keyPress(mle, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(mle, Qt::Key_Tab, modifiers);
        if (modifiers & Qt::ControlModifier)
            QTest::keyRelease(mle, Qt::Key_Control);
        QApplication::processEvents();
        EXPECT_EQ(mle->AllText(), "ab  ") << modifiers.toInt();
        EXPECT_EQ(editor->TopDocument(), second) << modifiers.toInt() << ": the key switched documents";
        EXPECT_EQ(QApplication::focusWidget(), mle) << modifiers.toInt();
    }
}

// The third and the ninth document have the same name (from two folders): the list picks by row.
TEST_F(KeysTest, WithNineDocumentsTheNinthItemAndAlt9OpenTheWindowList)
{
    QList<Document *> docs;
    for (int i = 1; i <= 8; ++i)
        docs.append(Open(QStringLiteral("d%1.txt").arg(i), "x"));
    // The folder has to exist before the second d3.txt is written into it. That gives docs[8] the
    // caption of docs[2], which makes a choice by name ambiguous.
    ASSERT_TRUE(QDir(dir.Path({})).mkdir("other"));
    docs.append(FocusedDocument("other/d3.txt"));
    ASSERT_EQ(docs[8]->Caption(), docs[2]->Caption());
    editor->MenuAction(800);
    EXPECT_EQ(editor->Action(812)->text(), "&9. More");

    // Builds an answer for AnswerModal: it checks that the list has nine rows and opens on the
    // last, then picks row `index` and confirms with Return.
    const auto choose = [](int index) {
        return [index](QWidget *modal) {
            auto *list = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(list, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(list->comboBoxItems().size(), 9);
            auto *rows = list->findChild<QComboBox *>();
            ASSERT_NE(rows, nullptr);
            // Row 8 is the ninth document, which is why docs[8] gets the focus again before every
            // use of the list.
            EXPECT_EQ(rows->currentIndex(), 8) << "the list opens on the active document";
            rows->setCurrentIndex(index);
            QTest::keyClick(rows, Qt::Key_Return);
        };
    };
    // Row 2 has the same text as the preselected row 8, so arriving at docs[2] proves that the row
    // and not the name was used.
    AnswerModal([&] { Press("Alt+9"); }, choose(2));
    EXPECT_EQ(editor->TopDocument(), docs[2]);
    Focus(docs[8]);
    editor->MenuAction(800);
    AnswerModal([&] { editor->Action(812)->trigger(); }, choose(8));
    EXPECT_EQ(editor->TopDocument(), docs[8]);
    Focus(docs[8]);
    AnswerModal([&] { Press("Alt+9"); }, choose(2));
    EXPECT_EQ(editor->TopDocument(), docs[2]) << "the first of the two names";
}

// With only eight documents each has its own digit, and Alt+9 has to do nothing: the active
// document stays and no dialog opens.
TEST_F(KeysTest, WithEightDocumentsAltDigitsActivateThem)
{
    QList<Document *> docs;
    for (int i = 1; i <= 8; ++i)
        docs.append(Open(QStringLiteral("d%1.txt").arg(i), "x"));
    Focus(docs[7]);
    Press("Alt+1");
    EXPECT_EQ(editor->TopDocument(), docs[0]);
    Press("Alt+8");
    EXPECT_EQ(editor->TopDocument(), docs[7]);
    Press("Alt+9"); // no ninth document, no window list
    EXPECT_EQ(editor->TopDocument(), docs[7]);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// What each checkable item shows, read back from the settings file (or, for the window list,
// from the desktop): the check mark must agree with it after every trigger.
struct CheckedState {
    // Both ends of the range belong to it. One row can serve several commands because `shown` gets
    // the command and works out from it what the stored value has to be.
    int first;
    int last;
    std::function<bool(const wIni &stored, Editor &editor, int command)> shown;
};

// VIEWMODE holds one bit per item: 1 for 705, 2 for 320, 4 for 302 and 8 for 706. The ranges
// compare a number instead: TILEMODE 1 marks 304 (304 - 303), and TBLOC 2 marks 321 (321 - 319).
const CheckedState kCheckedStates[] = {
    {302, 302, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 4) != 0; }},
    {303, 305, [](const wIni &s, Editor &, int n) { return s.Get(kiv::Settings::TILEMODE) == n - 303; }},
    {320, 320, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 2) != 0; }},
    {321, 324, [](const wIni &s, Editor &, int n) { return s.Get(kiv::Settings::TBLOC) == n - 319; }},
    {704, 704, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::WWRAP) != 0; }},
    {705, 705, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 1) != 0; }},
    {706, 706, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 8) != 0; }},
    {kiv::KeySetCommand, kiv::KeySetCommand,
     [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::KEYSET) == 1; }},
    {710, 710, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::QUOTECOLOR) != 0; }},
    {711, 711, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::SPELLMARK) != 0; }},
    {804, 811,
     [](const wIni &, Editor &e, int n) {
         // The size is tested first, as `at` must not be given an index past the end. With two
         // documents, item 806 stands for index 2, so it is expected to be unmarked.
         return n - 804 < e.Documents().size() && e.Documents().at(n - 804) == e.TopDocument();
     }},
};

// Goes down into submenus and returns their checkable items in menu order. An entry that opens a
// submenu is not counted itself, only searched.
QList<QAction *> CheckableItems(QMenu *menu)
{
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        if (a->menu())
            items += CheckableItems(a->menu());
        else if (a->isCheckable())
            items.append(a);
    }
    return items;
}

// Finds the items by walking the menu bar, so a new checkable item is tested too, and fails the
// test until kCheckedStates has a row for it.
TEST_F(KeysTest, EveryCheckableItemTriggeredEndsWithItsMarkEqualToTheStoredState)
{
    Open("a.txt", "a");
    FocusedDocument("b.txt");
    editor->MenuAction(800); // the window list items
    QList<QAction *> items;
    for (QAction *top : editor->menuBar()->actions())
        items += CheckableItems(top->menu());
    // A lower bound that catches a walk that misses menus; with too few items the loop would pass
    // without testing much.
    ASSERT_GE(items.size(), 14);
    for (QAction *item : items) {
        const int command = item->data().toInt();
        const auto rule =
            std::find_if(std::begin(kCheckedStates), std::end(kCheckedStates),
                         [&](const CheckedState &c) { return command >= c.first && command <= c.last; });
        ASSERT_NE(rule, std::end(kCheckedStates)) << "no known state for checkable item " << command;
        // Two rounds, because an on/off item takes both states that way, while an item that is one
        // choice of a group has to keep its mark when it is chosen again.
        for (int round = 1; round <= 2; ++round) {
            item->trigger();
            // Read from the file after each trigger, so a setting that changed only in memory
            // counts as a mismatch.
            const wIni stored(dir.Path("KIV.INI"));
            EXPECT_EQ(item->isChecked(), rule->shown(stored, *editor, command))
                << "item " << command << " after trigger " << round;
        }
    }
}

// Follows the bits of the stored view mode: 11 is 8 + 2 + 1, with the status bar's 4 gone.
// Switching off 705 (1) and 706 (8) leaves 2, and showing the bar again gives 2 + 4 = 6.
TEST_F(KeysTest, StatusbarFromTheMenuHidesTheBarAndStoresViewMode11)
{
    editor->Action(302)->trigger();
    EXPECT_FALSE(editor->StatusBarWidget()->isVisible());
    EXPECT_FALSE(editor->Action(302)->isChecked());
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::VIEWMODE), 11);
    editor->Action(705)->trigger();
    editor->Action(706)->trigger();
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::VIEWMODE), 2);
    EXPECT_FALSE(editor->Action(705)->isChecked());
    EXPECT_FALSE(editor->Action(706)->isChecked());
    // The hidden bar and its missing mark have to survive a restart, so from here they come from
    // the file and not from the triggers above.
    Restart();
    EXPECT_FALSE(editor->StatusBarWidget()->isVisible());
    EXPECT_FALSE(editor->Action(302)->isChecked());
    editor->Action(302)->trigger();
    EXPECT_TRUE(editor->StatusBarWidget()->isVisible());
    EXPECT_TRUE(editor->Action(302)->isChecked());
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::VIEWMODE), 6);
}

TEST_F(KeysTest, EveryDateTimeItemHasAKeyOfItsOwnAndTheKeyInsertsItsFormat)
{
    Document *doc = FocusedDocument();
    // Reaches the submenu through one of its items: the first object the action was added to. With
    // no such object value(0) gives null, the cast keeps it null, and the assertion below stops
    // the test.
    auto *dates = qobject_cast<QMenu *>(editor->Action(425)->associatedObjects().value(0));
    ASSERT_NE(dates, nullptr);
    QStringList keys;
    for (QAction *item : dates->actions())
        if (!item->isSeparator())
            keys << QKeySequence::mnemonic(item->text()).toString(QKeySequence::PortableText);
    // The exact list shows that all twelve items have a key and that no key is used twice.
    EXPECT_EQ(keys, (QStringList{"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5", "Alt+6", "Alt+7", "Alt+8",
                                 "Alt+9", "Alt+A", "Alt+B", "Alt+C"}));

    // C in the open submenu picks item 12, the time on the 24-hour clock.
    dates->popup(editor->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    QTest::keyClick(dates, Qt::Key_C);
    QApplication::processEvents();
    // The cursor of the new document is at the start, so the time comes before "some text". The
    // separator may be any non-digit, which leaves room for regional formats.
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\D\\d\\dsome text$").match(doc->Mle()->AllText()).hasMatch())
        << doc->Mle()->AllText().toStdString();
}

TEST_F(KeysTest, TheViewMenuSpellsItsItemsRight)
{
    EXPECT_EQ(editor->Action(304)->text(), "&Vertical tiles");
    EXPECT_EQ(editor->Action(705)->text(), "Bottom &Scrollbars");
}

// Needs the real message box, because the test prompter only records questions and has no window
// whose position could be measured.
TEST_F(KeysTest, AnOpenErrorIsCentredOnTheMainWindow)
{
    // Gives the window a known place, with its centre near 620, 440.
    editor->setGeometry(300, 200, 640, 480);
    QApplication::processEvents();
    editor->AddRecentFile(dir.Path("gone.txt")); // a recent file that has since been removed
    Prompter::Install(nullptr);                  // the real message box
    QPoint boxCentre;
    QString boxText;
    AnswerModal([&] { editor->Action(109)->trigger(); },
                [&](QWidget *modal) {
                    // Position and text are copied out while the box is still open, since they are
                    // checked only after it has closed.
                    boxCentre = modal->frameGeometry().center();
                    if (auto *box = qobject_cast<QMessageBox *>(modal))
                        boxText = box->text();
                    modal->close();
                });
    // The recording prompter goes back in before the checks, so that anything asked from here on
    // is answered without a dialog waiting for a user.
    Prompter::Install(&prompter);
    EXPECT_EQ(boxText, "File " + dir.Path("gone.txt") + " does not exist - cannot open.");
    const QPoint offset = boxCentre - editor->frameGeometry().center();
    // The length is the horizontal plus the vertical distance: 25 and 10 pass, 30 and 20 do not.
    // The margin leaves room for rounding and window frames.
    EXPECT_LE(offset.manhattanLength(), 40) << boxCentre.x() << "," << boxCentre.y();
    EXPECT_TRUE(editor->Documents().isEmpty());
}

} // namespace
