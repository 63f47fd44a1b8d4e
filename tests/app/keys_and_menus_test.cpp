// Keys pressed on the focused edit control and menu items triggered as a user does, in a real main
// window: every accelerator reaches its command, check marks follow the stored state, Tab stays in
// the text, and the window list's "9. More".
#include "EditorFixture.h"
#include "chrome/StatusBar.h"
#include "ui/AcceleratorTable.h"
#include "ui/wIni.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace
{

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
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        doc->Mle()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), doc->Mle());
    }

    // The key as the accelerator table writes it, pressed on the focused widget.
    static void Press(const char *key)
    {
        const QKeyCombination combination =
            QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText)[0];
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }

    // Runs `answer` on the first modal dialog that opens while `action` runs.
    static void AnswerModal(const std::function<void()> &action, const std::function<void(QWidget *)> &answer)
    {
        bool answered = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && !answered) {
                answered = true;
                answer(modal);
            }
        });
        poll.start();
        action();
        poll.stop();
        EXPECT_TRUE(answered) << "no dialog opened";
    }
};

TEST_F(KeysTest, EveryAcceleratorPressedOnTheEditControlReachesItsCommand)
{
    FocusedDocument();
    QList<int> reached;
    editor->commandWatcher = [&](int command) {
        reached.append(command);
        return true; // only follow the key, so that F3 does not end the run
    };
    for (const kiv::Accelerator &row : kiv::AcceleratorTable()) {
        reached.clear();
        Press(row.key);
        EXPECT_EQ(reached, QList<int>{row.command}) << row.key;
    }
}

TEST_F(KeysTest, CtrlWAsksToWriteTheWholeText)
{
    FocusedDocument();
    Press("Ctrl+W");
    ASSERT_FALSE(prompter.asked.isEmpty()) << "Ctrl+W did nothing";
    EXPECT_EQ(prompter.asked.last().text, "No text selected.  Write the entire file?");
}

TEST_F(KeysTest, TabInsertsSpacesWhateverModifierIsHeld)
{
    Document *first = Open("one.txt", "");
    Document *second = FocusedDocument("two.txt");
    ASSERT_NE(first, second);
    MleWindow *mle = second->Mle();
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier),
          Qt::ControlModifier | Qt::AltModifier}) {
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

TEST_F(KeysTest, WithNineDocumentsTheNinthItemAndAlt9OpenTheWindowList)
{
    QList<Document *> docs;
    for (int i = 1; i <= 8; ++i)
        docs.append(Open(QStringLiteral("d%1.txt").arg(i), "x"));
    docs.append(FocusedDocument("d9.txt"));
    editor->MenuAction(800);
    EXPECT_EQ(editor->Action(812)->text(), "&9. More");

    const auto choose = [](int index) {
        return [index](QWidget *modal) {
            auto *list = qobject_cast<QInputDialog *>(modal);
            ASSERT_NE(list, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(list->comboBoxItems().size(), 9);
            list->setTextValue(list->comboBoxItems().at(index));
            list->accept();
        };
    };
    AnswerModal([&] { Press("Alt+9"); }, choose(2));
    EXPECT_EQ(editor->TopDocument(), docs[2]);
    editor->MenuAction(800);
    AnswerModal([&] { editor->Action(812)->trigger(); }, choose(8));
    EXPECT_EQ(editor->TopDocument(), docs[8]);
}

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
    int first;
    int last;
    std::function<bool(const wIni &stored, Editor &editor, int command)> shown;
};

const CheckedState kCheckedStates[] = {
    {302, 302, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 4) != 0; }},
    {303, 305, [](const wIni &s, Editor &, int n) { return s.Get(kiv::Settings::TILEMODE) == n - 303; }},
    {320, 320, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 2) != 0; }},
    {321, 324, [](const wIni &s, Editor &, int n) { return s.Get(kiv::Settings::TBLOC) == n - 319; }},
    {704, 704, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::WWRAP) != 0; }},
    {705, 705, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 1) != 0; }},
    {706, 706, [](const wIni &s, Editor &, int) { return (s.Get(kiv::Settings::VIEWMODE) & 8) != 0; }},
    {710, 710, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::QUOTECOLOR) != 0; }},
    {711, 711, [](const wIni &s, Editor &, int) { return s.Get(kiv::Settings::SPELLMARK) != 0; }},
    {804, 811,
     [](const wIni &, Editor &e, int n) {
         return n - 804 < e.Documents().size() && e.Documents().at(n - 804) == e.TopDocument();
     }},
};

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

TEST_F(KeysTest, EveryCheckableItemTriggeredEndsWithItsMarkEqualToTheStoredState)
{
    Open("a.txt", "a");
    FocusedDocument("b.txt");
    editor->MenuAction(800); // the window list items
    QList<QAction *> items;
    for (QAction *top : editor->menuBar()->actions())
        items += CheckableItems(top->menu());
    ASSERT_GE(items.size(), 14);
    for (QAction *item : items) {
        const int command = item->data().toInt();
        const auto rule =
            std::find_if(std::begin(kCheckedStates), std::end(kCheckedStates),
                         [&](const CheckedState &c) { return command >= c.first && command <= c.last; });
        ASSERT_NE(rule, std::end(kCheckedStates)) << "no known state for checkable item " << command;
        for (int round = 1; round <= 2; ++round) {
            item->trigger();
            const wIni stored(dir.Path("KIV.INI"));
            EXPECT_EQ(item->isChecked(), rule->shown(stored, *editor, command))
                << "item " << command << " after trigger " << round;
        }
    }
}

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
    Restart();
    EXPECT_FALSE(editor->StatusBarWidget()->isVisible());
    EXPECT_FALSE(editor->Action(302)->isChecked());
    editor->Action(302)->trigger();
    EXPECT_TRUE(editor->StatusBarWidget()->isVisible());
    EXPECT_TRUE(editor->Action(302)->isChecked());
    EXPECT_EQ(wIni(dir.Path("KIV.INI")).Get(kiv::Settings::VIEWMODE), 6);
}

TEST_F(KeysTest, AnOpenErrorIsCentredOnTheMainWindow)
{
    editor->setGeometry(300, 200, 640, 480);
    QApplication::processEvents();
    editor->AddRecentFile(dir.Path("gone.txt")); // a recent file that has since been removed
    Prompter::Install(nullptr);                  // the real message box
    QPoint boxCentre;
    QString boxText;
    AnswerModal([&] { editor->Action(109)->trigger(); },
                [&](QWidget *modal) {
                    boxCentre = modal->frameGeometry().center();
                    if (auto *box = qobject_cast<QMessageBox *>(modal))
                        boxText = box->text();
                    modal->close();
                });
    Prompter::Install(&prompter);
    EXPECT_EQ(boxText, "File " + dir.Path("gone.txt") + " does not exist - cannot open.");
    const QPoint offset = boxCentre - editor->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 40) << boxCentre.x() << "," << boxCentre.y();
    EXPECT_TRUE(editor->Documents().isEmpty());
}

} // namespace
