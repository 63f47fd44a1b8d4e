// The Thesaurus command in a real main window: the word at the cursor, the synonym form worked
// with the keyboard, and the change it makes to the text.
#include "EditorFixture.h"
#include "RawThesaurus.h"
#include "chrome/StatusBar.h"
#include "thesaurus/PickSynonymForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

namespace
{

// HAPPY is a headword of block 2 and a synonym in one record of each block.
const std::vector<kivtest::RawBlock> Fixture = {
    {"CH", ".CHEERFUL,BRIGHT,HAPPY.CONTENT,PLEASED,SATISFIED"},
    {"GL", ".GLAD,HAPPY,PLEASED.HAPPY,GLAD,CONTENT,CHEERFUL,IN HIGH SPIRITS"},
    {"JO", ".JOYFUL,HAPPY,ELATED.PLEASED,GLAD,CONTENT"},
};

// Puts a small thesaurus in the editor's own temporary directory and points KIVDATA at it. A test
// opens a text with Text(), runs the command with Thesaurus(), works the form inside the callback
// through the key helpers, and checks the text afterwards.
class PickSynonymFormTest : public EditorFixture
{
  protected:
    void SetUp() override
    {
        // The main window exists before the variable and the file do, so the tests count on the
        // thesaurus being looked for when the command runs, not when the editor starts.
        EditorFixture::SetUp();
        setenv("KIVDATA", QFile::encodeName(dir.Path("")).constData(), 1);
        dir.Write("TOVTHSRS.BIN", QByteArray::fromStdString(kivtest::PackFile(Fixture)));
    }
    void TearDown() override
    {
        // The hook is static and holds a pointer to this fixture, so it must be cleared before the
        // fixture goes away.
        PickSynonymForm::SetRunHook({});
        unsetenv("KIVDATA");
        EditorFixture::TearDown();
    }

    // A document holding `text` with the cursor at `cursor`.
    MleWindow &Text(const QString &text, int cursor, bool readOnly = false)
    {
        // The file is written anew for each call, so a test may open several texts in turn. The
        // cursor is an offset into the whole text with a line break counted as one: in "one\n
        // happy" offset 6 is the h.
        Document *doc = Open(readOnly ? "view.txt" : "note.txt", text.toUtf8(), readOnly);
        doc->Mle()->SetCursorPosition(cursor);
        return *doc->Mle();
    }

    // Runs the Thesaurus menu item; `work` gets the form, shown and active, to work with keys.
    void Thesaurus(std::function<void(PickSynonymForm &)> work)
    {
        // Starting again from 0 makes the count belong to this one command, also when a test calls
        // Thesaurus() repeatedly.
        formsShown = 0;
        // work is captured by value because the hook stays installed after this method returns.
        PickSynonymForm::SetRunHook([this, work](PickSynonymForm &form) {
            ++formsShown;
            form.activateWindow();
            // A failed ASSERT leaves just this lambda: work is skipped and the test is marked as
            // failed, but the code after Thesaurus() still runs.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            work(form);
        });
        // The callers check the text as soon as this returns, so they rely on the form being
        // finished by then.
        editor->Action(602)->trigger();
    }

    // Asks the form rather than the application, so the answer is the form's own focus child even
    // if another window is active.
    static QWidget *Focus(PickSynonymForm &form) { return form.focusWidget(); }
    // The button whose mnemonic is `letter`, pressed from the keyboard: Space on the button, as
    // after tabbing to it. (Alt and the letter is left to the end-to-end test under X.)
    static void Press(PickSynonymForm &form, Qt::Key letter)
    {
        // Matches the mnemonic in the button text, such as "&R" for Key_R, in either case. The key
        // goes straight to the button, so the list need not lose the focus first.
        QPushButton *button = nullptr;
        for (QPushButton *b : form.findChildren<QPushButton *>())
            if (b->text().contains(QString("&") + QChar(letter), Qt::CaseInsensitive))
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    // Runs `act` once, the moment a search shows "Searching ..." (the search lets the event loop
    // run between blocks); false when no search showed it.
    static void WhileSearching(PickSynonymForm &form, std::function<void()> act, int tries = 2000)
    {
        // Call this before the key that starts the search, because Press() comes back only after
        // the search. A timer looks at the label every millisecond and arms itself again while it
        // is empty: with tries 1 it looks twice, then gives up without running act. Since the form
        // is the timer's context, a destroyed form cancels it and the captured reference is not
        // used.
        QTimer::singleShot(1, &form, [&form, act, tries] {
            if (form.findChild<QLabel *>("5008")->text().isEmpty()) {
                if (tries > 0)
                    WhileSearching(form, act, tries - 1);
                return;
            }
            act();
        });
    }
    static void Key(PickSynonymForm &form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Goes to whatever has the focus, so a test that moved the focus to the entry field must
        // not expect the list to react.
        QTest::keyClick(Focus(form), static_cast<Qt::Key>(key), modifiers);
    }
    static void Down(PickSynonymForm &form, int rows)
    {
        for (int i = 0; i < rows; ++i)
            Key(form, Qt::Key_Down);
    }
    // The form's widgets are found by object name, which is a number written as text. The helpers
    // use the result without a null check, so an id changed in the form must be changed here as
    // well.
    static QListWidget *List(PickSynonymForm &form) { return form.findChild<QListWidget *>("5001"); }
    static QString Level(PickSynonymForm &form) { return form.findChild<QLabel *>("5006")->text(); }
    static QStringList Rows(PickSynonymForm &form)
    {
        QStringList rows;
        for (int i = 0; i < List(form)->count(); ++i)
            rows << List(form)->item(i)->text();
        return rows;
    }
    static QPushButton *Button(PickSynonymForm &form, int id)
    {
        return form.findChild<QPushButton *>(QString::number(id));
    }

    // Raised by the hook before the test's own work runs, so a form counts even if it fails to
    // become active.
    int formsShown = 0;
};

TEST_F(PickSynonymFormTest, OpensOnTheRecordOfTheWordAtTheCursor)
{
    // Offset 9 is the first p of happy: the cursor may stand inside the word.
    Text("I feel happy today", 9);
    Thesaurus([](PickSynonymForm &form) {
        EXPECT_EQ(form.windowTitle(), "Suggested Synonyms for \"HAPPY\"");
        EXPECT_EQ(Rows(form), QStringList({"HAPPY", "GLAD", "CONTENT", "CHEERFUL", "IN HIGH SPIRITS"}));
        EXPECT_EQ(List(form)->currentRow(), 0);
        EXPECT_EQ(Focus(form), List(form));
        EXPECT_EQ(form.findChild<QLineEdit *>("5005")->text(), "HAPPY");
        EXPECT_EQ(Level(form), "1");
        // On level 1 there is no earlier list to go back to.
        EXPECT_FALSE(Button(form, 5106)->isEnabled());
        EXPECT_TRUE(Button(form, 1)->isDefault());
        Key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(prompter.alarms, 0);
}

// Each case: the text and cursor, the rows moved down, the key that ends the form, the text after.
TEST_F(PickSynonymFormTest, ReplaceInsertAndAppendTakeTheWordsCapitalsInOneUndoStep)
{
    // down picks the row of HAPPY's record: 1 is GLAD, 2 CONTENT, 3 CHEERFUL, 4 IN HIGH SPIRITS.
    // The replacement copies the capitals of the word in the text, so Happy gives "In high
    // spirits" and HAPPY gives "CONTENT". Insert and append also add the space between the words.
    // In "happy, then" offset 5 is the comma right after the word, which still counts as being at
    // it.
    struct Case {
        const char *name;
        QString text;
        int cursor;
        int down;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString expected;
    } cases[] = {
        {"replace", "I feel happy today", 9, 1, Qt::Key_R, Qt::AltModifier, "I feel glad today"},
        {"insert", "I feel happy today", 9, 1, Qt::Key_I, Qt::AltModifier, "I feel glad happy today"},
        {"append", "I feel happy today", 9, 1, Qt::Key_A, Qt::AltModifier, "I feel happy glad today"},
        {"enter replaces", "Happy days", 0, 4, Qt::Key_Return, Qt::NoModifier, "In high spirits days"},
        {"all capitals", "SO HAPPY!", 4, 2, Qt::Key_Return, Qt::NoModifier, "SO CONTENT!"},
        {"comma stays", "happy, then", 5, 3, Qt::Key_R, Qt::AltModifier, "cheerful, then"},
        {"second line", "one\n  happy", 6, 1, Qt::Key_A, Qt::AltModifier, "one\n  happy glad"},
    };
    for (const Case &c : cases) {
        MleWindow &mle = Text(c.text, c.cursor);
        Thesaurus([&](PickSynonymForm &form) {
            Down(form, c.down);
            // Cases with Alt go through the button of that letter; the others send the key to the
            // list.
            if (c.modifiers == Qt::AltModifier)
                Press(form, static_cast<Qt::Key>(c.key));
            else
                Key(form, c.key, c.modifiers);
            EXPECT_FALSE(form.isVisible()) << c.name;
        });
        EXPECT_EQ(mle.AllText(), c.expected) << c.name;
        // The offset stays, not the letter under it: after the insert case offset 9 is the a of
        // glad, while happy has moved on to 12.
        EXPECT_EQ(mle.GetCursorPosition(), c.cursor) << c.name << ": the cursor stays where it was";
        EXPECT_EQ(editor->focusWidget(), &mle) << c.name;
        // One Undo must bring back the old text and leave nothing more to undo, so removing the
        // old word and putting in the new one may not be recorded separately.
        mle.Undo();
        EXPECT_EQ(mle.AllText(), c.text) << c.name;
        EXPECT_FALSE(mle.GetUndoStatus()) << c.name << ": one step";
    }
    EXPECT_EQ(prompter.alarms, 0);
}

TEST_F(PickSynonymFormTest, DoubleClickReplacesAndTypedTextIsNeverInserted)
{
    MleWindow &mle = Text("so happy", 4);
    Thesaurus([](PickSynonymForm &form) {
        QListWidget *list = List(form);
        // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport
        // and not to the list itself. Row 2 is CONTENT.
        const QRect row = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    });
    EXPECT_EQ(mle.AllText(), "so content");

    MleWindow &other = Text("so happy", 4);
    Thesaurus([](PickSynonymForm &form) {
        // GLAD is selected in the list before other text is typed into the entry field; Insert
        // must take the row and ignore the field.
        Down(form, 1);
        auto *entry = form.findChild<QLineEdit *>("5005");
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, "typed");
        Press(form, Qt::Key_I);
    });
    EXPECT_EQ(other.AllText(), "so glad happy");
}

TEST_F(PickSynonymFormTest, MoreAndPreviousListWalkThroughTheLevels)
{
    Text("happy", 0);
    Thesaurus([this](PickSynonymForm &form) {
        // More goes on searching for HAPPY, the word in the title, whatever row is selected: the
        // next list contains HAPPY but not CONTENT. The row matters for the way back, where it
        // must be selected again.
        Down(form, 2); // CONTENT on level 1
        Press(form, Qt::Key_M);
        EXPECT_EQ(Level(form), "2");
        EXPECT_EQ(Rows(form), QStringList({"CHEERFUL", "BRIGHT", "HAPPY"}));
        EXPECT_EQ(List(form)->currentRow(), 0);
        EXPECT_TRUE(Button(form, 5106)->isEnabled());
        // Leaves level 2 on row 1, which is checked after coming back.
        Down(form, 1);
        Press(form, Qt::Key_M);
        EXPECT_EQ(Level(form), "3");
        EXPECT_EQ(Rows(form), QStringList({"GLAD", "HAPPY", "PLEASED"}));
        EXPECT_EQ(form.windowTitle(), "Suggested Synonyms for \"HAPPY\"");
        Press(form, Qt::Key_M);
        EXPECT_EQ(Level(form), "4");
        EXPECT_EQ(Rows(form), QStringList({"JOYFUL", "HAPPY", "ELATED"}));
        EXPECT_EQ(prompter.alarms, 0);
        // A search that finds nothing more sounds the alarm and keeps the current level, so no
        // empty list is added.
        Press(form, Qt::Key_M); // the end of the file
        EXPECT_EQ(prompter.alarms, 1);
        EXPECT_EQ(Level(form), "4");

        // Goes from level 4 back to 2, one list at a time.
        for (const char *level : {"3", "2"}) {
            Press(form, Qt::Key_P);
            EXPECT_EQ(Level(form), level);
        }
        EXPECT_EQ(Rows(form), QStringList({"CHEERFUL", "BRIGHT", "HAPPY"}));
        EXPECT_EQ(List(form)->currentRow(), 1) << "the row selected before is selected again";
        Press(form, Qt::Key_P);
        EXPECT_EQ(Level(form), "1");
        EXPECT_EQ(List(form)->currentRow(), 2);
        EXPECT_FALSE(Button(form, 5106)->isEnabled());
        Press(form, Qt::Key_P); // disabled: nothing happens
        EXPECT_EQ(Level(form), "1");
        EXPECT_TRUE(form.isVisible());
        form.reject();
    });
}

TEST_F(PickSynonymFormTest, LookUpShowsTheRecordOfTheSelectedRow)
{
    MleWindow &mle = Text("happy", 0);
    Thesaurus([this](PickSynonymForm &form) {
        // Unlike More, Look up changes the word searched for, as the new title shows.
        Down(form, 1); // GLAD
        Press(form, Qt::Key_L);
        EXPECT_EQ(Level(form), "2");
        EXPECT_EQ(form.windowTitle(), "Suggested Synonyms for \"GLAD\"");
        EXPECT_EQ(Rows(form), QStringList({"GLAD", "HAPPY", "PLEASED"}));
        // Each new list starts on row 0, so two rows down is the third word.
        Down(form, 2); // PLEASED: a headword of the last block
        Press(form, Qt::Key_L);
        EXPECT_EQ(Rows(form), QStringList({"PLEASED", "GLAD", "CONTENT"}));
        // BRIGHT is no headword but occurs as a synonym: Look up finds its record by FindMore.
        Press(form, Qt::Key_P);
        // Two steps back from level 3 return to HAPPY's own record, so the More below searches for
        // HAPPY again and reaches the list with BRIGHT.
        Press(form, Qt::Key_P);
        EXPECT_EQ(Level(form), "1");
        Press(form, Qt::Key_M);
        Down(form, 1); // BRIGHT
        Press(form, Qt::Key_L);
        EXPECT_EQ(Rows(form), QStringList({"CHEERFUL", "BRIGHT", "HAPPY"}));
        EXPECT_EQ(Level(form), "3");
        EXPECT_EQ(prompter.alarms, 0);
        Down(form, 1);
        Press(form, Qt::Key_R);
    });
    // BRIGHT comes in small letters because happy was, although several lists were passed on the
    // way.
    EXPECT_EQ(mle.AllText(), "bright");
}

TEST_F(PickSynonymFormTest, SearchingIsShownWhileMoreRunsAndEscapeInterruptsIt)
{
    // HAPPY as a synonym only in the last of many blocks: a long search.
    std::vector<kivtest::RawBlock> blocks;
    // Makes 24 blocks without HAPPY. For B the key is "BB" and the text ".BBA,ONE,TWO.BBB,THREE".
    for (char c = 'B'; c <= 'Y'; ++c)
        blocks.push_back(
            {std::string(2, c), "." + std::string(2, c) + "A,ONE,TWO." + std::string(2, c) + "B,THREE"});
    blocks.push_back({"ZZ", ".ZZZ,HAPPY,GLAD"});
    // Position 6 lies after the blocks BB to GG and before HH, which keeps the keys in ascending
    // order. Nineteen blocks follow it, and of these just the last, ZZ, contains HAPPY.
    blocks.insert(blocks.begin() + 6, {"HA", ".HAPPY,GLAD"});
    // Replaces the file written by SetUp; this has to happen before the command runs.
    dir.Write("TOVTHSRS.BIN", QByteArray::fromStdString(kivtest::PackFile(blocks)));

    Text("happy", 0);
    Thesaurus([&](PickSynonymForm &form) {
        auto *message = form.findChild<QLabel *>("5008");
        QString duringForm, duringStatus;
        // The texts are copied while the search runs, because both are empty again once Press()
        // returns.
        WhileSearching(form, [&] {
            duringForm = message->text();
            duringStatus = editor->StatusBarWidget()->MessageText();
        });
        Press(form, Qt::Key_M);
        EXPECT_EQ(duringForm, "Searching ...");
        EXPECT_EQ(duringStatus, "Searching ...");
        EXPECT_EQ(message->text(), "");
        EXPECT_EQ(editor->StatusBarWidget()->MessageText(), "");
        EXPECT_EQ(Level(form), "2");
        EXPECT_EQ(Rows(form), QStringList({"HAPPY", "GLAD"})); // the headword's own record

        // The next More has many blocks to read: Escape in the middle stops it.
        bool escaped = false;
        WhileSearching(form, [&] {
            escaped = true;
            // Posted, not sent, so that the key arrives through the event loop while the search
            // lets it run, as a real key would. Qt takes ownership of the event and deletes it.
            QCoreApplication::postEvent(Focus(form),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        Press(form, Qt::Key_M);
        EXPECT_TRUE(escaped);
        // An interrupted search sounds the alarm like one that found nothing, and the list on
        // level 2 stays.
        EXPECT_EQ(prompter.alarms, 1);
        EXPECT_TRUE(form.isVisible()) << "Escape stopped the search, not the form";
        EXPECT_EQ(Level(form), "2");
        EXPECT_EQ(message->text(), "");
        EXPECT_EQ(Focus(form), List(form));
        // The form goes on working: a More without Escape runs to the last block.
        Press(form, Qt::Key_M);
        EXPECT_EQ(Level(form), "3");
        EXPECT_EQ(Rows(form), QStringList({"ZZZ", "HAPPY", "GLAD"}));
        EXPECT_EQ(prompter.alarms, 1);
        // With no search running, the same key closes the form.
        Key(form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(formsShown, 1);
}

TEST_F(PickSynonymFormTest, NoWordOrNoRecordSoundsTheAlarmWithoutAForm)
{
    struct Case {
        const char *name;
        QString text;
        int cursor;
    } cases[] = {
        {"end of the line", "I feel happy", 12},
        {"two separators", "feel  happy", 4},
        {"punctuation only", "so -- yes", 3},
        {"not stored", "so sad", 4},
        {"empty text", "", 0},
    };
    for (const Case &c : cases) {
        // The prompter's count runs on through the cases, so each one is measured against the
        // count before it.
        const int before = prompter.alarms;
        MleWindow &mle = Text(c.text, c.cursor);
        // The form needs no work here, but the call still installs the hook, which would count a
        // form opened by mistake.
        Thesaurus([](PickSynonymForm &) {});
        EXPECT_EQ(formsShown, 0) << c.name;
        EXPECT_EQ(prompter.alarms, before + 1) << c.name;
        EXPECT_EQ(mle.AllText(), c.text) << c.name;
        EXPECT_EQ(editor->StatusBarWidget()->MessageText(), "") << c.name;
    }
}

TEST_F(PickSynonymFormTest, AMissingThesaurusOnlySoundsTheAlarmAndAViewedTextIsNotChanged)
{
    // Without a document the command is silent, unlike a document without a word at the cursor,
    // which sounds the alarm.
    editor->Action(602)->trigger(); // no document: nothing at all
    EXPECT_EQ(prompter.alarms, 0);

    // The form opens for a read-only document too; it is Replace that must leave the text alone.
    MleWindow &view = Text("so happy", 4, true);
    Thesaurus([](PickSynonymForm &form) {
        Down(form, 1);
        Press(form, Qt::Key_R);
    });
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(view.AllText(), "so happy");

    // The file was found a moment ago, so its loss must be noticed by the next command.
    QFile::remove(dir.Path("TOVTHSRS.BIN"));
    Text("so happy", 4);
    Thesaurus([](PickSynonymForm &) {});
    EXPECT_EQ(formsShown, 0);
    // The count covers the whole test, so the Replace on the read-only text made no sound.
    EXPECT_EQ(prompter.alarms, 1);
}

} // namespace
