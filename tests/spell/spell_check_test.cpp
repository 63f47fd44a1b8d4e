// The spelling commands of the Tools menu on a real main window, with a small dictionary found
// through KIVDATA and the suggestion form answered by the test.
#include "CommandFixture.h"
#include "chrome/StatusBar.h"
#include "platform/DataFiles.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryWriter.h"
#include "spell/PickWordForm.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QTest>
#include <QTextLayout>
#include <deque>

namespace
{

namespace Button = kiv::PickButton;

// Runs the spelling commands with a scripted answerer in place of the form. A test fills answers
// in the order the pass will ask, starts a command with Choose, then reads what asked recorded at
// each form.
class SpellCommandTest : public CommandFixture
{
  protected:
    struct Asked {
        QString word;
        QString status;
        std::pair<int, int> selection;
    };

    void SetUp() override
    {
        // The dictionary, KIVDATA and the answerer are in place before the base SetUp runs, so
        // whatever that sets up already finds them.
        QDir().mkpath(dir.Path("data"));
        dir.Write("data/TOVDICT.BIN",
                  QByteArray::fromStdString(kiv::WriteDictionary(
                      {"THE", "QUICK", "BROWN", "FOX", "AND", "CAT", "SEND", "ADDRESS", "ADDLESS"})));
        savedData_ = qgetenv("KIVDATA");
        qputenv("KIVDATA", dir.Path("data").toLocal8Bit());
        // The answerer is static and captures this, so it must not outlive the fixture; TearDown
        // clears it.
        PickWordForm::SetAnswerer([this](QWidget *, const QString &word, const kiv::SuggestionTable &) {
            MleWindow *mle = editor->TopDocument()->Mle();
            asked.push_back({word, editor->StatusBarWidget()->MessageText(), mle->GetSelection()});
            // Calling front() on an empty deque is undefined, so one form too many is reported as
            // a failure and gets a default answer.
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected form for " << word.toStdString();
                return kiv::PickAnswer{};
            }
            kiv::PickAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        CommandFixture::SetUp();
    }
    void TearDown() override
    {
        CommandFixture::TearDown();
        PickWordForm::SetAnswerer({});
        qputenv("KIVDATA", savedData_);
    }

    // Opens the Tools menu (which sets the items' states) and chooses the item.
    void Choose(int command)
    {
        editor->MenuAction(600);
        QAction *item = editor->Action(command);
        // ASSERT_TRUE leaves only Choose, not the test that called it: after a disabled item the
        // rest of the test still runs.
        ASSERT_TRUE(item->isEnabled()) << command;
        item->trigger();
    }
    QStringList AskedWords() const
    {
        QStringList words;
        for (const Asked &a : asked)
            words << a.word;
        return words;
    }
    static kiv::PickAnswer Replace(const std::u16string &text) { return {Button::Replace, text}; }
    static kiv::PickAnswer Press(int button) { return {button, {}}; }

    std::deque<kiv::PickAnswer> answers;
    // Not cleared between passes: a second pass in the same test adds its entries to those of the
    // first.
    std::vector<Asked> asked;

  private:
    QByteArray savedData_;
};

TEST_F(SpellCommandTest, FileFromBeginningCorrectsTheTextAndOneUndoTakesThePassBack)
{
    Document *doc = OpenText("note.txt", "Teh quick brown fox.\n> teh quoted adn\nadn teh cta\n");
    MleWindow &mle = Mle(doc);
    mle.SetCursorPosition(20);
    QTest::keyClicks(&mle, "!");
    // A replacement takes on the case of the typed word: THE for "Teh" gives "The", and CAT for
    // "cta" gives "cat".
    answers = {Replace(u"THE"), Replace(u"and"), Replace(u"the"), Replace(u"CAT")};

    Choose(603);

    EXPECT_EQ(AskedWords(), (QStringList{"Teh", "adn", "teh", "cta"})) << "the quoted line raises no form";
    EXPECT_EQ(mle.AllText(), "The quick brown fox.!\n> teh quoted adn\nand the cat\n");
    // Each word stands selected, and is shown in the status bar, while the form asks about it.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].status, "Teh");
    EXPECT_EQ(asked[0].selection, (std::pair{0, 3}));
    EXPECT_EQ(asked[3].status, "cta");
    // The typed "!" puts the second line at 22 and the third at 39, so "cta", eight characters in,
    // spans 47 to 50. The earlier replacements kept their words' lengths and shifted nothing.
    EXPECT_EQ(asked[3].selection, (std::pair{47, 50}));
    EXPECT_EQ(editor->StatusBarWidget()->MessageText(), "Spelling check done: 4 words changed");
    EXPECT_EQ(mle.GetSelection(), (std::pair{21, 21})) << "the cursor goes back where it was";
    EXPECT_EQ(QApplication::focusWidget(), &mle);

    QTest::keyClick(&mle, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(mle.AllText(), "Teh quick brown fox.!\n> teh quoted adn\nadn teh cta\n")
        << "one undo takes back the whole pass, and only the pass";
}

TEST_F(SpellCommandTest, APassThatChangedNothingLeavesNoUndoStep)
{
    struct Case {
        const char *why;
        std::deque<kiv::PickAnswer> answers;
        QString message;
    };
    const Case cases[] = {
        {"cancel on the first form", {Press(Button::Cancel)}, "Spelling check done: 0 words changed"},
        {"a word replaced by itself, then cancel",
         {Replace(u"teh"), Press(Button::Cancel)},
         "Spelling check done: 0 words changed"},
        {"every word skipped",
         {Press(Button::Skip), Press(Button::Skip)},
         "Spelling check done: 0 words changed"},
    };
    for (const Case &c : cases) {
        Document *doc = OpenText(QString(c.why) + ".txt", "teh fox\nadn\n");
        MleWindow &mle = Mle(doc);
        mle.SetCursorPosition(7);
        // This edit gives Undo something to take back; without it an empty step left by the pass
        // would go unnoticed.
        QTest::keyClicks(&mle, "!");
        answers = c.answers;

        Choose(603);

        EXPECT_EQ(mle.AllText(), "teh fox!\nadn\n") << c.why;
        EXPECT_EQ(editor->StatusBarWidget()->MessageText(), c.message) << c.why;
        // The first Undo takes back what the user typed before the pass.
        QTest::keyClick(&mle, Qt::Key_Backspace, Qt::AltModifier);
        EXPECT_EQ(mle.AllText(), "teh fox\nadn\n") << c.why;
    }
}

TEST_F(SpellCommandTest, TheStatusBarCountsTheWordsAPassChanged)
{
    Document *doc = OpenText("note.txt", "teh fox adn\ncta\n");
    // "fox" is in the dictionary, so the answers go to "teh", "adn" and "cta". The skipped "adn"
    // is not counted, which leaves 2.
    answers = {Replace(u"the"), Press(Button::Skip), Replace(u"cat")};
    Choose(603);
    EXPECT_EQ(Mle(doc).AllText(), "the fox adn\ncat\n");
    EXPECT_EQ(editor->StatusBarWidget()->MessageText(), "Spelling check done: 2 words changed");

    answers = {Replace(u"and"), Press(Button::Cancel)};
    Choose(603);
    EXPECT_EQ(editor->StatusBarWidget()->MessageText(), "Spelling check done: 1 word changed")
        << "a cancelled pass tells what it changed before";
}

TEST_F(SpellCommandTest, CancelEndsThePassAndRestoresTheSelection)
{
    Document *doc = OpenText("note.txt", "aaa teh fox\nadn brown\ncta\n");
    MleWindow &mle = Mle(doc);
    mle.SetSelection(21, 16); // "brown", selected backwards
    answers = {Press(Button::Skip), Replace(u"the"), Press(Button::Cancel)};

    Choose(603);

    // The third answer ends the pass, so "cta" on the last line raises no form, while the change
    // already made to "teh" stays.
    EXPECT_EQ(AskedWords(), (QStringList{"aaa", "teh", "adn"}));
    EXPECT_EQ(mle.AllText(), "aaa the fox\nadn brown\ncta\n");
    // Anchor and cursor are checked one by one because the direction of the selection has to come
    // back too, not just its range.
    EXPECT_EQ(mle.GetAnchor(), 21);
    EXPECT_EQ(mle.GetCursorPosition(), 16);
}

TEST_F(SpellCommandTest, BlockChecksFromTheSelectionStartToItsEnd)
{
    Document *doc = OpenText("note.txt", "aaa teh\nadn bbb\ncta\n");
    // The end is exclusive: "cta" begins at 16 and stays out, as does "aaa", which lies before
    // position 4.
    Mle(doc).SetSelection(4, 16); // from "teh" to the start of the last line
    answers = {Press(Button::Skip), Press(Button::Skip), Press(Button::Skip)};
    Choose(605);
    EXPECT_EQ(AskedWords(), (QStringList{"teh", "adn", "bbb"}));
}

TEST_F(SpellCommandTest, WordChecksTheWordAtTheCursorBeyondPosition32767)
{
    QString text;
    while (text.size() < 40000)
        text += "the quick brown fox\n";
    // A line has 20 characters, so the loop stops at exactly 40000 and "teh" begins at 40006,
    // beyond the range of a signed 16-bit number.
    const int at = static_cast<int>(text.size()) + 6;
    text += "brown teh fox adn\n";
    Document *doc = OpenText("long.txt", text);
    MleWindow &mle = Mle(doc);
    mle.SetCursorPosition(at);
    // One answer is enough: "adn" further along the line is misspelled too, but this command looks
    // at a single word.
    answers = {Replace(u"THE")};

    Choose(606);

    EXPECT_EQ(AskedWords(), (QStringList{"teh"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].selection, (std::pair{at, at + 3}));
    EXPECT_EQ(mle.AllText().mid(at - 6), "brown the fox adn\n");
    EXPECT_EQ(mle.GetSelection(), (std::pair{at, at}));
}

TEST_F(SpellCommandTest, AReadOnlyTextIsAskedAboutButNeverChanged)
{
    Document *doc = OpenText("view.txt", "teh fox\n", true);
    // The form still comes up for a read-only text, but its replacement must be dropped without
    // marking the text as modified.
    answers = {Replace(u"the")};
    Choose(603);
    EXPECT_EQ(AskedWords(), (QStringList{"teh"}));
    EXPECT_EQ(Mle(doc).AllText(), "teh fox\n");
    EXPECT_FALSE(Mle(doc).GetModified());
}

TEST_F(SpellCommandTest, AUserDictionaryThatCannotBeRewrittenIsReportedOnce)
{
    // This dictionary serves only to learn where the user dictionary lies. It is closed before the
    // pass, and its UserPath is still used afterwards.
    kiv::Dictionary dictionary;
    ASSERT_EQ(dictionary.Open(kiv::ProgramDirectory()), 0);
    // A directory in the user dictionary's place can never be replaced, not even by root.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dictionary.UserPath())));
    dictionary.Close();
    Document *doc = OpenText("note.txt", "kivet fox kivet\n");
    // Adding fails, so "kivet" is still unknown when the pass meets it again: two forms, but a
    // single error message.
    answers = {Press(Button::AddToDictionary), Press(Button::AddToDictionary)};

    Choose(603);

    EXPECT_EQ(AskedWords(), (QStringList{"kivet", "kivet"})) << "the word was not added";
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].title, "Error");
    EXPECT_TRUE(prompter.asked[0].text.contains("KIVET")) << prompter.asked[0].text.toStdString();
    EXPECT_TRUE(prompter.asked[0].text.contains(QString::fromStdString(dictionary.UserPath())));
    EXPECT_EQ(Mle(doc).AllText(), "kivet fox kivet\n");
}

// Misspelling marks come from dictionaries shared by every document: a word added in a pass
// loses its mark in all of them.
TEST_F(SpellCommandTest, AWordAddedToTheDictionaryLosesItsMarkInEveryDocument)
{
    Document *other = OpenText("other.txt", "the kivet\n");
    Document *doc = OpenText("note.txt", "kivet fox\n");
    // Activates the document and repaints it to bring its marks up to date, then looks for a wavy
    // underline at position 4 of the first line. That position suits both texts: "kivet" covers 4
    // to 8 in other.txt and 0 to 4 in note.txt.
    const auto marked = [this](Document *d) {
        editor->Desktop()->setActiveSubWindow(d);
        QApplication::processEvents();
        d->Mle()->viewport()->repaint();
        QApplication::processEvents();
        for (const auto &f : d->Mle()->ShownFormats(0))
            if (f.format.underlineStyle() == QTextCharFormat::WaveUnderline && f.start <= 4 &&
                f.start + f.length >= 4)
                return true;
        return false;
    };
    // Both marks have to be there first, or their absence after the pass would prove nothing.
    ASSERT_TRUE(marked(doc));
    ASSERT_TRUE(marked(other));
    answers = {Press(Button::AddToDictionary)};

    Choose(603);

    EXPECT_EQ(AskedWords(), (QStringList{"kivet"}));
    EXPECT_FALSE(marked(doc));
    EXPECT_FALSE(marked(other));
}

TEST_F(SpellCommandTest, WithoutADocumentNothingHappens)
{
    // This goes past the menu item and its enabled state, so the command itself has to cope with
    // having no document.
    editor->MenuCommand(603); // as the tool bar's button sends it
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(prompter.alarms, 0);
}

TEST_F(SpellCommandTest, TheRealFormIsAnsweredWithTheKeyboard)
{
    PickWordForm::SetAnswerer({});
    Document *doc = OpenText("note.txt", "Send the adress.\n");
    QString caption;
    QString status;
    QString focus;
    // Set up before Choose, which does not return until the form is answered. The strings are
    // copied out here because the form is no longer open when they are checked.
    WhenOpen<PickWordForm>([&](PickWordForm &form) {
        caption = form.windowTitle();
        status = editor->StatusBarWidget()->MessageText();
        // The list has the focus when the form is active (the offscreen platform does not always
        // activate it in time; the end-to-end test types into the real one).
        auto *list = form.findChild<QListWidget *>("5001");
        focus = form.focusWidget() ? form.focusWidget()->metaObject()->className() : "none";
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });

    Choose(603);

    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(caption, "Suggested Spellings for \"adress\"");
    EXPECT_EQ(status, "adress");
    EXPECT_EQ(focus, "QListWidget");
    // The dictionary holds ADDRESS in capitals; the replacement is in lower case because "adress"
    // was.
    EXPECT_EQ(Mle(doc).AllText(), "Send the address.\n");
}

} // namespace
