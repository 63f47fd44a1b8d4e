/*
 * Tests the paragraph formatting form in two settings. Most tests put the form directly over an
 * edit control, fill its fields, click a button and compare the text, the selection and the undo
 * state. The last test opens it through the menu command of the editor window, to see that changed
 * values reach both the editor and its settings file. Widgets are found by object names that are
 * control numbers written in decimal.
 */
#include "CommandFixture.h"
#include "edit/FormatForm.h"
#include "ui/wIni.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace
{

// The form on its own, over a bare edit control.
class FormatFormTest : public ::testing::Test
{
  protected:
    // Selects the whole text before the form is made, since the buttons work on the selection.
    // Serving events afterwards lets the form finish showing before a test clicks or moves it.
    void Show(const QString &text, int wrapAt = 78, int indent = 4)
    {
        mle.LoadText(text);
        mle.SetSelection(0, mle.GetNumChars());
        form = std::make_unique<FormatForm>(mle, wrapAt, indent, ini, nullptr);
        form->show();
        QApplication::processEvents();
    }
    // The result is null when the form has no such field, and the callers use it without a check.
    QLineEdit *Field(int id) const { return form->findChild<QLineEdit *>(QString::number(id)); }
    void Click(int id) const { form->findChild<QPushButton *>(QString::number(id))->click(); }

    // The order of these members matters: the settings path comes from the folder, and the form
    // refers to the control and the settings. Members are destroyed in reverse, so the form goes
    // before everything it uses.
    TempDir dir;
    wIni ini{dir.Path("KIV.INI")};
    MleWindow mle;
    std::unique_ptr<FormatForm> form;
};

// One click on one button: the three strings go into the form's fields as if typed, then the text
// is expected to turn into the last member.
struct ButtonCase {
    const char *name;
    int button;
    QString wrapAt;
    QString spaces;
    QString quote;
    QString text;
    QString expected;
};

class FormatButtonTest : public FormatFormTest, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(FormatButtonTest, RewritesTheSelectionAndKeepsItSelected)
{
    const ButtonCase &c = GetParam();
    Show(c.text);
    Field(FormatForm::WrapField)->setText(c.wrapAt);
    Field(FormatForm::IndentField)->setText(c.spaces);
    form->findChild<QComboBox *>("10507")->setCurrentText(c.quote);

    Click(c.button);

    EXPECT_EQ(mle.AllText(), c.expected);
    // The selection has to follow the new length, or the next button would work on only a part of
    // the text or reach past its end.
    EXPECT_EQ(mle.GetSelection(), std::make_pair(0, int(c.expected.size())));
    EXPECT_TRUE(form->isVisible()) << "the form stays open";
    mle.Undo();
    EXPECT_EQ(mle.AllText(), c.text) << "one undo step";
}

// The line break after "six" falls where neither width used below would put it, so a rewrap has to
// move it.
const QString tenWords = "one two three four five six\nseven eight nine ten";

// Widths count the whole line. At 20, "one two three four" has 18 characters and " five" would
// make 23, so the line breaks there. Indent uses 24 because its 4 spaces count too: "five six
// seven eight" is 20 long and just fits. With width 0, fifteen words of "abcd" take 74 characters
// and a sixteenth would make 79, past 76. In the quoted case "> aaa bbb ccc ddd" is 17 long, and "
// eee" would make 21.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FormatButtonTest,
    ::testing::Values(
        ButtonCase{"RemoveCr", FormatForm::RemoveCrButton, "20", "4", ">", "a\n  b\n\nc", "a b\n\nc"},
        ButtonCase{"RewrapAtTheField", FormatForm::RewrapButton, "20", "9", ">", tenWords,
                   "one two three four\nfive six seven eight\nnine ten"},
        ButtonCase{"RewrapWidthZeroIs76", FormatForm::RewrapButton, "0", "4", ">",
                   QString("abcd ").repeated(19) + "xyz",
                   QString("abcd ").repeated(14) + "abcd\n" + QString("abcd ").repeated(4) + "xyz"},
        ButtonCase{"Indent", FormatForm::IndentButton, "24", "4", ">", tenWords,
                   "    one two three four\n    five six seven eight\n    nine ten"},
        ButtonCase{"AddQuotingWithTheChosenString", FormatForm::AddQuotingButton, "78", "4", ">>", "a\n\nb",
                   ">>a\n>>\n>>b"},
        ButtonCase{"AddQuotingWithATypedString", FormatForm::AddQuotingButton, "78", "4", "Tom> ", "hi",
                   "Tom> hi"},
        ButtonCase{"RemoveQuotingTakesOneLevel", FormatForm::RemoveQuotingButton, "78", "4", ">",
                   "> a\n>> b\nplain\n|c", "a\n> b\nplain\nc"},
        ButtonCase{"RewrapQuotedKeepsEachLevel", FormatForm::RewrapQuotedButton, "20", "4", ">",
                   "> aaa bbb ccc ddd eee fff\n> ggg\n>\n>> x y\n>> z",
                   "> aaa bbb ccc ddd\n> eee fff ggg\n>\n>> x y z"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormatFormTest, ButtonsFollowOneAnotherOnTheSameText)
{
    Show("one\ntwo\n\nthree");
    Click(FormatForm::RemoveCrButton);
    // Replaces the mail quote "> " that the form opens with, so no space is expected after the
    // sign.
    form->findChild<QComboBox *>("10507")->setCurrentText(">");
    Click(FormatForm::AddQuotingButton);
    EXPECT_EQ(mle.AllText(), ">one two\n>\n>three");
    Click(FormatForm::RemoveQuotingButton);
    EXPECT_EQ(mle.AllText(), "one two\n\nthree");
}

TEST_F(FormatFormTest, RemoveQuotingThenRewrapKeepsTheParagraphsOfAQuotedMail)
{
    // A quoted answer as mail programs write it: "> " before every line, the blank line too.
    Show("> Thanks for the report,\n> it helps.\n> \n> The fix is in\n> the next release.\n");
    Click(FormatForm::RemoveQuotingButton);
    EXPECT_EQ(mle.AllText(), "Thanks for the report,\nit helps.\n\nThe fix is in\nthe next release.\n");
    Click(FormatForm::RewrapButton);
    // The width is the default 78, so both paragraphs fit on one line each. The line end that
    // closes the text turns into the space at the end.
    EXPECT_EQ(mle.AllText(), "Thanks for the report, it helps.\n\nThe fix is in the next release. ");
}

TEST_F(FormatFormTest, RewrapQuotedLeavesAReadOnlyTextAlone)
{
    Show("> aaa bbb\n> ccc");
    // Set only after the form is open, so the button itself has to respect the state of the
    // control at the time of the click.
    mle.SetReadOnly(true);
    Click(FormatForm::RewrapQuotedButton);
    EXPECT_EQ(mle.AllText(), "> aaa bbb\n> ccc");
    EXPECT_FALSE(mle.GetUndoStatus());
}

TEST_F(FormatFormTest, RemoveQuotingWithoutQuotedLinesMakesNoUndoStep)
{
    Show("plain\ntext");
    Click(FormatForm::RemoveQuotingButton);
    EXPECT_EQ(mle.AllText(), "plain\ntext");
    // An unchanged text must not leave an undo step that would appear to do nothing.
    EXPECT_FALSE(mle.GetUndoStatus());
}

TEST_F(FormatFormTest, OpensWithTheValuesAndTheMailQuoteAndKeepsWhatIsTypedEvenWithoutAButton)
{
    Show("x", 70, 2);
    EXPECT_EQ(Field(FormatForm::WrapField)->text(), "70");
    EXPECT_EQ(Field(FormatForm::IndentField)->text(), "2");
    auto *quote = form->findChild<QComboBox *>("10507");
    EXPECT_EQ(quote->currentText(), "> ");
    EXPECT_EQ(quote->count(), 4);
    EXPECT_EQ(quote->itemText(0), "> ");
    EXPECT_EQ(quote->itemText(1), ">");
    EXPECT_EQ(quote->itemText(3), "QZ>");
    EXPECT_EQ(form->windowTitle(), "Paragraph Formatting Options");

    Field(FormatForm::WrapField)->setText("60");
    Field(FormatForm::IndentField)->setText(""); // not a number: the old value stays
    Click(FormatForm::DoneButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->WrapAt(), 60);
    EXPECT_EQ(form->Indent(), 2);
}

TEST_F(FormatFormTest, EveryMoveIsStoredAndTheNextFormOpensThere)
{
    Show("x");
    form->move(150, 120);
    QApplication::processEvents();
    form->close();
    EXPECT_TRUE(QSettings(ini.Path(), QSettings::IniFormat).contains("Format/POS"));

    // A second form on the same settings shows that the position was read back from the file and
    // not kept in the first form.
    FormatForm next(mle, 78, 4, ini, nullptr);
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(next.pos(), QPoint(150, 120));
}

TEST_F(FormatFormTest, OpeningAloneStoresNoPosition)
{
    // Showing a window can produce move events of its own; these must not be stored as if the user
    // had moved the form.
    Show("x");
    form->close();
    EXPECT_FALSE(QSettings(ini.Path(), QSettings::IniFormat).contains("Format/POS"));
}

using ParagraphCommandTest = CommandFixture;

TEST_F(ParagraphCommandTest, StoresTheWrapWidthOnlyWhenItChanged)
{
    Document *doc = OpenText("t.txt", tenWords);
    Mle(doc).SetSelection(0, tenWords.size());
    // Queued before the command, because the menu command runs the modal dialog and returns only
    // after it has closed. The lambda rewraps with the new width and then leaves through the
    // button named "2".
    WhenOpen<FormatForm>([](FormatForm &form) {
        EXPECT_EQ(form.findChild<QLineEdit *>("752")->text(), "78");
        form.findChild<QLineEdit *>("752")->setText("20");
        form.findChild<QPushButton *>("10503")->click();
        form.findChild<QPushButton *>("2")->click();
    });
    editor->MenuCommand(502);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(Mle(doc).AllText(), "one two three four\nfive six seven eight\nnine ten");
    EXPECT_EQ(editor->WrapAt(), 20);
    QSettings file(dir.Path("KIV.INI"), QSettings::IniFormat);
    EXPECT_EQ(file.value("WRAPAT/.").toInt(), 20);
    EXPECT_FALSE(file.contains("INDENT/.")) << "an unchanged indent is not written";

    WhenOpen<FormatForm>([](FormatForm &form) {
        EXPECT_EQ(form.findChild<QLineEdit *>("752")->text(), "20");
        form.findChild<QLineEdit *>("10506")->setText("8");
        form.reject(); // Escape, like Done, keeps what the fields hold
    });
    editor->MenuCommand(502);
    EXPECT_EQ(editor->Indent(), 8);
    // Brings this settings object up to date with what the second command wrote after the first
    // values were read.
    file.sync();
    EXPECT_EQ(file.value("INDENT/.").toInt(), 8);
}

} // namespace
