/*
 * Drives the editor's text commands by menu number or action and checks the resulting text,
 * selection and undo state. A test opens documents through the fixture, places the cursor or
 * selection in the MleWindow, runs a command, then reads the window back. Commands that open a
 * form need a WhenOpen handler set beforehand, because the form opens and closes inside the
 * command call. The document opened last is the top one and the one before it is the previous one,
 * so the order of OpenText calls decides which text a command reads and which it changes.
 */
#include "CommandFixture.h"
#include "edit/DateTimeFormat.h"
#include "edit/FormatForm.h"
#include "edit/LocaleSeparators.h"
#include "edit/SymbolForm.h"
#include "edit/TextCommands.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <ctime>

namespace
{

using TextCommandsTest = CommandFixture;

// One transform: the menu command, the text selected before it and the text that must replace it.
// The two texts may differ in length, so the test works out the selection's end from expected.
struct TransformCase {
    int command;
    QString selected;
    QString expected;
};

// Joins the command fixture with a parameter, so that each case runs as a test of its own with a
// fresh editor.
class TransformTest : public CommandFixture, public ::testing::WithParamInterface<TransformCase>
{
};

// Puts the selection between two fixed lines, so that a transform reaching past either end of it
// shows up as a changed neighbour.
TEST_P(TransformTest, ResultStaysSelectedAndUndoesInOneStep)
{
    const TransformCase &c = GetParam();
    const QString original = "before\n" + c.selected + "\nafter";
    Document *doc = OpenText("t.txt", original);
    MleWindow &mle = Mle(doc);
    // "before\n" is seven characters long, so the selected text starts at 7. Changing that prefix
    // means changing this number too.
    const int start = 7;
    mle.SetSelection(start, start + c.selected.size());

    editor->MenuCommand(c.command);

    EXPECT_EQ(mle.AllText(), "before\n" + c.expected + "\nafter");
    // The selection must follow the new length. In the 501 case 22 characters become 21, so a
    // selection of 7 to 29 ends as 7 to 28.
    EXPECT_EQ(mle.GetSelection(), std::make_pair(start, start + int(c.expected.size())));
    EXPECT_EQ(mle.GetCursorPosition(), start + c.expected.size()); // anchor at the start
    EXPECT_EQ(mle.SelectedText(MleWindow::Format::Lf), c.expected);

    // Command 201 is Undo. Opening the text leaves nothing to undo, so after this single call the
    // undo status must be false again.
    editor->MenuCommand(201);
    EXPECT_EQ(mle.AllText(), original);
    EXPECT_FALSE(mle.GetUndoStatus()) << "more than one undo step";
}

// Case 501 joins lines: a line end becomes a space, adds none before a line that is already
// indented, and stays where an empty line parts two paragraphs. Cases 511 and 512 change only the
// letters A to Z, so the umlauts keep their case. Case 513 leaves the letter after an apostrophe,
// a hyphen or a line end small. Case 515 moves letters 13 places, H to U and Z to M, and leaves
// punctuation alone.
INSTANTIATE_TEST_SUITE_P(
    FormatMenu, TransformTest,
    ::testing::Values(TransformCase{501, "one\ntwo.\n  three\n\nfour", "one two.  three\n\nfour"},
                      TransformCase{511, "o'neil \u00e4b 7x", "O'NEIL \u00e4B 7X"},
                      TransformCase{512, "\u00c4BC Def", "\u00c4bc def"},
                      TransformCase{513, "hello  o'neil WORLD-WIDE\nnext", "Hello  O'neil World-wide\nnext"},
                      TransformCase{514, "aBc", "AbC"}, TransformCase{515, "Hello, Zz!", "Uryyb, Mm!"}));

// Each command works on what the one before left selected, so a transform that dropped the
// selection would make the next one do nothing.
TEST_F(TextCommandsTest, TransformsFollowOneAnotherOnTheSameSelection)
{
    Document *doc = OpenText("t.txt", "x\nhello\nworld\ny");
    MleWindow &mle = Mle(doc);
    // "x\n" takes positions 0 and 1, and "hello\nworld" is 11 characters long, which gives 2 to
    // 13.
    mle.SetSelection(2, 13);
    editor->MenuCommand(501); // "hello world"
    editor->MenuCommand(511);
    editor->MenuCommand(515);
    EXPECT_EQ(mle.AllText(), "x\nURYYB JBEYQ\ny");
    EXPECT_EQ(mle.SelectedText(), "URYYB JBEYQ");
}

TEST_F(TextCommandsTest, TransformChangesNothingWithoutSelectionOrInAReadOnlyText)
{
    Document *doc = OpenText("t.txt", "hello world");
    Mle(doc).SetCursorPosition(3);
    editor->MenuCommand(511);
    EXPECT_EQ(Mle(doc).AllText(), "hello world");
    // The unchanged text alone would not reveal an undo step that changes nothing, so the status
    // is checked as well.
    EXPECT_FALSE(Mle(doc).GetUndoStatus());

    Document *view = OpenText("v.txt", "hello world", true);
    Mle(view).SetSelection(0, 5);
    editor->MenuCommand(511);
    EXPECT_EQ(Mle(view).AllText(), "hello world");
}

// With no document open, the commands must neither create one nor ask the user anything. No
// WhenOpen handler is set, so nothing here would close a form opened by 402 or 502.
TEST_F(TextCommandsTest, CommandsWithoutADocumentDoNothing)
{
    QApplication::clipboard()->setText("text");
    for (int command : {206, 208, 209, 402, 404, 425, 436, 501, 502, 511, 515, 851, 852})
        editor->MenuCommand(command);
    EXPECT_TRUE(editor->Documents().isEmpty());
    EXPECT_TRUE(prompter.asked.isEmpty());
}

// The length is chosen to break exactly: 68 characters, a space, 68 characters, a space and the 12
// of "wet seasons.", 150 in all. Rewording it changes the line breaks expected below.
const QString sentence150 = "The quick brown fox jumps over the lazy dog while the farmer watches from "
                            "the porch and wonders whether the old fence will hold until the wet seasons.";

TEST_F(TextCommandsTest, PasteQuotedQuotesEveryLineOfTheClipboardAndEndsTheBlockAtALineStart)
{
    ASSERT_EQ(sentence150.size(), 150);
    Document *doc = OpenText("t.txt", "Hi\n\nBye");
    MleWindow &mle = Mle(doc);
    mle.SetCursorPosition(3); // at the start of the empty line
    QApplication::clipboard()->setText(sentence150 + "\n\n> earlier words\nlast line");

    editor->Action(206)->trigger();

    // A quoted line holds at most 70 characters including the quote string, so "> " leaves 68 for
    // text. An empty line gets ">" without the trailing space, and a line already quoted gets a
    // second mark. The clipboard does not end in a line end, but the block does, because it went
    // in at the start of a line.
    const QString block = "> The quick brown fox jumps over the lazy dog while the farmer watches\n"
                          "> from the porch and wonders whether the old fence will hold until the\n"
                          "> wet seasons.\n"
                          ">\n"
                          "> > earlier words\n"
                          "> last line\n";
    EXPECT_EQ(mle.AllText(), "Hi\n" + block + "\nBye");
    // The quoted block is selected, and one Undo takes the whole paste back.
    EXPECT_EQ(mle.SelectedText(MleWindow::Format::Lf), block);
    EXPECT_EQ(mle.GetCursorPosition(), mle.GetSelection().second);
    mle.Undo();
    EXPECT_EQ(mle.AllText(), "Hi\n\nBye");
}

// Away from a line start the block gets no closing line end, so " keep" follows directly on the
// last quoted characters.
TEST_F(TextCommandsTest, PasteQuotedInsideALineReplacesTheSelectionAndAddsNoLineEnd)
{
    Document *doc = OpenText("t.txt", "keep DROP keep");
    MleWindow &mle = Mle(doc);
    mle.SetSelection(5, 9); // cursor at the selection's end
    QApplication::clipboard()->setText(QString(100, 'w'));
    editor->Action(206)->trigger();
    EXPECT_EQ(mle.AllText(), "keep > " + QString(68, 'w') + "\n> " + QString(32, 'w') + " keep");
    // The first line is 70 characters with its quote string, the line end is 1 and the second line
    // is 2 + 32 = 34, so the selection runs from 5 to 110.
    EXPECT_EQ(mle.GetSelection(), std::make_pair(5, 5 + 70 + 1 + 34));
}

TEST_F(TextCommandsTest, PasteQuotedUsesTheQuoteStringOfTheParagraphForm)
{
    Document *doc = OpenText("t.txt", "");
    // The handler must be in place before the action is triggered, since the form is already
    // closed again when trigger() returns.
    WhenOpen<FormatForm>([](FormatForm &form) {
        auto *quote = form.findChild<QComboBox *>("10507");
        EXPECT_EQ(quote->currentText(), "> ") << "the default quote string";
        quote->setCurrentText("QZ>");
        // In this form button "2" accepts and stores the string, while in the symbol form below
        // "2" cancels and "1" accepts.
        form.findChild<QPushButton *>("2")->click();
    });
    editor->Action(502)->trigger();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(QSettings(dir.Path("KIV.INI"), QSettings::IniFormat).value("QUOTE/.").toString(), "QZ>");

    // This clipboard text ends in a line end of its own, and the paste must not add a second one
    // or quote an empty line after it.
    QApplication::clipboard()->setText("one\ntwo\n");
    editor->Action(206)->trigger();
    EXPECT_EQ(Mle(doc).AllText(), "QZ>one\nQZ>two\n");

    // The next run opens the form with the string stored.
    Restart();
    OpenText("u.txt", "");
    WhenOpen<FormatForm>([](FormatForm &form) {
        EXPECT_EQ(form.findChild<QComboBox *>("10507")->currentText(), "QZ>");
        // Rejecting closes the form, which would otherwise keep the trigger below from returning.
        form.reject();
    });
    editor->Action(502)->trigger();
    EXPECT_TRUE(dialogSeen);
}

TEST_F(TextCommandsTest, PasteQuotedWithAnEmptyClipboardOrReadOnlyTextChangesNothing)
{
    Document *doc = OpenText("t.txt", "text");
    QApplication::clipboard()->clear();
    editor->MenuCommand(206);
    EXPECT_EQ(Mle(doc).AllText(), "text");

    Document *view = OpenText("v.txt", "view", true);
    QApplication::clipboard()->setText("pasted");
    editor->MenuCommand(206);
    EXPECT_EQ(Mle(view).AllText(), "view");
}

// Command 851 copies the previous document's selection to the cursor of the top document, and 852
// also removes it from its source. The copy must leave the source selection standing, since the
// move that follows uses it again.
TEST_F(TextCommandsTest, CopyAndMoveFromThePreviousDocument)
{
    Document *first = OpenText("a.txt", "alpha beta gamma");
    Mle(first).SetSelection(6, 11); // "beta "
    Document *second = OpenText("b.txt", "<>");
    ASSERT_EQ(editor->TopDocument(), second);
    ASSERT_EQ(editor->PreviousDocument(), first);
    Mle(second).SetCursorPosition(1);

    editor->MenuCommand(851);
    EXPECT_EQ(Mle(second).AllText(), "<beta >");
    EXPECT_EQ(Mle(first).AllText(), "alpha beta gamma");

    editor->MenuCommand(852);
    EXPECT_EQ(Mle(second).AllText(), "<beta beta >");
    EXPECT_EQ(Mle(first).AllText(), "alpha gamma");
    // The selection is gone with its text: moving again moves nothing.
    editor->MenuCommand(852);
    EXPECT_EQ(Mle(second).AllText(), "<beta beta >");
}

// Checks a read-only text on either side of a move: as the source it is copied from and stays
// whole, as the target it takes nothing.
TEST_F(TextCommandsTest, CopyFromPreviousKeepsLineEndsAndNeverChangesAReadOnlyText)
{
    Document *view = OpenText("v.txt", "one\ntwo\nthree", true);
    Mle(view).SetSelection(0, 8); // "one\ntwo\n"
    Document *doc = OpenText("d.txt", "");
    ASSERT_EQ(editor->PreviousDocument(), view);
    editor->MenuCommand(852); // moving out of a read-only text copies
    EXPECT_EQ(Mle(doc).AllText(), "one\ntwo\n");
    EXPECT_EQ(Mle(view).AllText(), "one\ntwo\nthree");

    Document *target = OpenText("r.txt", "fixed", true);
    ASSERT_EQ(editor->PreviousDocument(), doc);
    Mle(doc).SetSelection(0, 3);
    editor->MenuCommand(852);
    EXPECT_EQ(Mle(target).AllText(), "fixed");
    // The source must be left alone when the target refuses the text, or a move into a read-only
    // document would lose it.
    EXPECT_EQ(Mle(doc).AllText(), "one\ntwo\n") << "nothing moved into a read-only text";
}

TEST_F(TextCommandsTest, FieldInsertsEverythingAfterTheFirstEquals)
{
    Document *doc = OpenText("t.txt", "[]");
    // Command 404 + i inserts field i, counted from 0. The first field has a second "=" that must
    // survive, the second has none, and the third is 100 characters long.
    doc->Fields() = QStringList{"Subject=Re: lunch = soon", "NoEquals", "Long=" + QString(95, 'x')};
    MleWindow &mle = Mle(doc);
    mle.SetCursorPosition(1);

    editor->MenuCommand(404);
    EXPECT_EQ(mle.AllText(), "[Re: lunch = soon]");
    editor->MenuCommand(405);     // no "="
    editor->MenuCommand(404 + 5); // only three fields
    EXPECT_EQ(mle.AllText(), "[Re: lunch = soon]");
    mle.SetCursorPosition(0);
    editor->MenuCommand(406); // only the first 80 characters count
    // The limit covers the whole field, name included: 80 characters less the 5 of "Long=" leave
    // 75.
    EXPECT_EQ(mle.AllText(), QString(75, 'x') + "[Re: lunch = soon]");

    Document *view = OpenText("v.txt", "view", true);
    view->Fields() = QStringList{"A=b"};
    editor->MenuCommand(404);
    EXPECT_EQ(Mle(view).AllText(), "view");
}

TEST_F(TextCommandsTest, DateTimeGoesInAtTheCursorInTheChosenFormat)
{
    Document *doc = OpenText("t.txt", "<>");
    MleWindow &mle = Mle(doc);
    // Builds the expected text with the same formatter and locale separators as the test's
    // reference, so the check does not depend on the machine's locale.
    const auto formatted = [](int n) {
        const std::time_t now = std::time(nullptr);
        std::tm when{};
        localtime_r(&now, &when);
        return QString::fromStdU16String(kiv::FormatDateTime(n, when, LocaleDateSeparator().toStdU16String(),
                                                             LocaleTimeSeparator().toStdU16String()));
    };
    // Command 424 + n inserts format n, so these are 430 and 436. The text is loaded anew each
    // time so that the first result does not stay for the second check.
    for (int n : {6, 12}) {
        mle.LoadText("<>");
        mle.SetCursorPosition(1);
        const QString before = formatted(n);
        editor->MenuCommand(424 + n);
        const QString after = formatted(n); // the minute may turn meanwhile
        const QString text = mle.AllText();
        EXPECT_TRUE(text == "<" + before + ">" || text == "<" + after + ">") << text.toStdString();
        // The brackets account for 2 characters; format 6 gives 8 more and format 12 gives 5.
        EXPECT_EQ(text.size(), 2 + (n == 6 ? 8 : 5));
    }
}

TEST_F(TextCommandsTest, SymbolFormInsertsAUntouchedAndNothingForCodeZeroOrCancel)
{
    Document *doc = OpenText("t.txt", "[]");
    MleWindow &mle = Mle(doc);
    mle.SetCursorPosition(1);

    // Accepting the form without choosing anything inserts "A", the symbol it starts with.
    WhenOpen<SymbolForm>([](SymbolForm &form) { form.findChild<QPushButton *>("1")->click(); });
    editor->MenuCommand(402);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(mle.AllText(), "[A]");

    WhenOpen<SymbolForm>([](SymbolForm &form) {
        // Code 0 is accepted with the same button as any symbol but inserts nothing, so the text
        // stays "[A]" after this form and the cancelled one.
        form.Choose(0);
        form.findChild<QPushButton *>("1")->click();
    });
    editor->MenuCommand(402);
    WhenOpen<SymbolForm>([](SymbolForm &form) {
        form.Choose('B');
        form.findChild<QPushButton *>("2")->click();
    });
    editor->MenuCommand(402);
    EXPECT_EQ(mle.AllText(), "[A]");

    // A double click chooses and closes: code 16, the right-pointing triangle of code page 437.
    mle.SetCursorPosition(0);
    WhenOpen<SymbolForm>([](SymbolForm &form) {
        auto *table = form.findChild<QTableWidget *>("601");
        // Codes start at 1 in the first cell, so column 15 holds code 16. The rectangle is in
        // viewport coordinates, which is why the clicks go to the viewport and not to the table.
        const QRect cell = table->visualItemRect(table->item(0, 15));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    });
    editor->MenuCommand(402);
    EXPECT_EQ(mle.AllText(), QString(QChar(0x25BA)) + "[A]");
}

} // namespace
