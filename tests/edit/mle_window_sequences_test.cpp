// The edit control through sequences of keys and calls, with the state the rest of the program
// reads after each step: the text, the cursor and the selection, the undo and modified states
// written out; the lines, both export formats and the selected text worked out from them.
#include "edit/JoinLines.h"
#include "edit/LineFormatProvider.h"
#include "edit/MleWindow.h"
#include "edit/ParagraphFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace
{

// Runs tables of steps against one MleWindow and compares what the control reports after each step
// with a state written out by hand. Apply turns a Step into a call or a simulated key; ExpectState
// then reads the control back and derives the rest from the expected text. The window lives
// through a whole sequence, so a row's state depends on the rows before it and rows can't be moved
// on their own. What x, y and text2 hold depends on the Op. The last test checks that a provider's
// formats reach the drawn line.
enum class Op {
    Load,       // text
    Type,       // text, typed as keys
    Key,        // key, modifiers
    Cursor,     // x
    Select,     // x anchor, y cursor
    Delete,     // x..y inclusive
    Add,        // text
    ImportCrLf, // text at x
    ImportLf,   // text at x
    Replace,    // x..y by text
    Undo,
    Find,       // text, x flags
    ReplaceAll, // text -> text2 from x to y
    Rewrap,     // the paragraph at the cursor, to 20 columns
    DeleteLine,
    Paragraph,
    CutPaste, // cut the selection, move the cursor to x, paste
    Saved,
};

// The constructor is implicit so that a row can be written as {{Op::Undo}, {...}}. Arguments an Op
// has no use for stay empty or 0.
struct Step {
    Step(Op o, QString t = {}, int a = 0, int b = 0, QString t2 = {})
        : op(o), text(std::move(t)), x(a), y(b), text2(std::move(t2))
    {
    }
    Op op;
    QString text;
    // For Key these two carry the Qt::Key and the modifiers as plain numbers, which Apply casts
    // back.
    int x;
    int y;
    QString text2;
};

// What the control holds after a step.
struct Expect {
    // UTF-16, so positions count code units: in "a\U0001F600b" the b is at 3, not 2.
    std::u16string text;
    // May be at either end of the selection: Ctrl+Shift+Home from 31 gives cursor 0 with 0 to 31
    // selected.
    int cursor;
    // The lower end; last is one past the upper end. With nothing selected both equal the cursor.
    int first; // the selection
    int last;
    bool undo;
    // Independent of undo: after Saved there is still a step to undo while this is false, and
    // undoing past the saved state makes it true again.
    bool modified;
};

struct Row {
    Step step;
    Expect after;
};

struct Sequence {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    std::vector<Row> rows;
};

Step Load(const QString &t)
{
    return {Op::Load, t};
}
Step Type(const QString &t)
{
    return {Op::Type, t};
}
Step Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return {Op::Key, {}, int(k), int(m)};
}
// A p beyond the text is brought back to its end: At(99) in "a\nlast" puts the cursor at 6.
Step At(int p)
{
    return {Op::Cursor, {}, p};
}
Step Select(int a, int c)
{
    return {Op::Select, {}, a, c};
}

// Puts the new paragraph back with a single ReplaceText, so that one Undo restores the old one.
template <class W> void Rewrap(W &w)
{
    // From the blank line at 6 the paragraph that follows is taken, 7 to 90. If none is found the
    // text stays as it is.
    if (!w.SelectParagraph())
        return;
    std::u16string text = w.SelectedText(W::Format::CrLf).toStdU16String();
    kiv::JoinLines(text);
    kiv::WrapText(text, 20);
    // Read before the replacement, while the selection still marks the old paragraph.
    const auto [first, last] = w.GetSelection();
    QString replacement = QString::fromStdU16String(text);
    // The text was taken out with CRLF ends, but the control's own lines end in \n alone.
    replacement.remove(QLatin1Char('\r'));
    // The end is taken from the result because a rewrap could change the length, and the old end
    // would then select too much or too little.
    const int end = w.ReplaceText(first, last, replacement);
    w.SetSelection(first, end);
}

// A template, so it asks of W only the names used here, the nested Format and the ReplaceAll flag
// among them.
template <class W> void Apply(W &w, const Step &s)
{
    switch (s.op) {
    case Op::Load:
        // A load starts afresh: the rows expect cursor 0, nothing to undo and an unmodified text
        // after it.
        w.LoadText(s.text);
        w.FinishLoading();
        break;
    case Op::Type:
        // Goes in as separate key events, yet a run of them is undone together: one Undo takes out
        // the whole of "abc def".
        QTest::keyClicks(&w, s.text);
        break;
    case Op::Key:
        QTest::keyClick(&w, Qt::Key(s.x), Qt::KeyboardModifiers(s.y));
        break;
    case Op::Cursor:
        w.SetCursorPosition(s.x);
        break;
    case Op::Select:
        w.SetSelection(s.x, s.y);
        break;
    case Op::Delete:
        // Ends outside the text are cut back: -3 to 2 removes three characters, and 15 to 99 in a
        // text of 17 removes the last two. A selection in front of the deleted part stays.
        w.DeleteString(s.x, s.y);
        break;
    case Op::Add:
        // Takes the place of the selection: with 2 to 6 selected, the eight characters of
        // "new\ntext" leave the cursor at 10.
        w.AddString(s.text);
        break;
    case Op::ImportCrLf:
    case Op::ImportLf: {
        // Import moves this position past what went in, counted as the control stores it.
        // "a\r\nb\rc\r\n" at 1 becomes six characters, so it ends at 7. A start of -1 means the
        // end of the text.
        int p = s.x;
        // CrLf turns a \r\n pair into one line end and keeps a lone \r as a character. Lf drops
        // the \r wherever it stands, so "x\r\ny\rz" goes in as "x\nyz".
        w.Import(s.text, p, s.op == Op::ImportLf ? W::Format::Lf : W::Format::CrLf);
        w.SetCursorPosition(p);
        break;
    }
    case Op::Replace:
        // Here y is one past the last character replaced, unlike in Delete: 0 to 7 takes seven.
        // The cursor at 10 lies behind them and stays, since the new text has seven characters
        // too.
        w.ReplaceText(s.x, s.y, s.text);
        break;
    case Op::Undo:
        // The cursor goes behind text that comes back and to the start of text that goes: when "lo
        // " returns at 3 it lands on 6, and when typing at 5 is undone it lands on 5.
        w.Undo();
        break;
    case Op::Find:
        // The two -1 give no range, so the search goes on from the cursor: from 1, "cat" is found
        // at 4 to 7 and the next time at 12 to 15.
        w.Search({s.text, {}, -1, -1, s.x});
        break;
    case Op::ReplaceAll:
        // A y of -1 means to the end. Starting at 1 passes over the "Cat" at 0. From 4 to 15, "at"
        // is replaced at 5 and 13 but not at 17; both replacements are one character longer, so
        // the cursor moves from 23 to 25.
        w.Search({s.text, s.text2, s.x, s.y, W::ReplaceAll});
        break;
    case Op::Rewrap:
        Rewrap(w);
        break;
    case Op::DeleteLine:
        // The line end goes with the line. The last line has none, so "a\nlast" becomes "a\n" with
        // the cursor on the empty line that is left.
        w.DeleteCurrentLine();
        break;
    case Op::Paragraph:
        w.SelectParagraph();
        break;
    case Op::CutPaste:
        w.CutSelection();
        // Here x is a position in the text as it is after the cut. Cut and paste are two undo
        // steps: the first Undo takes the pasted text out, the second puts the cut text back.
        w.SetCursorPosition(s.x);
        w.PasteSelection();
        break;
    case Op::Saved:
        // Makes the present text the unmodified one and keeps the undo steps. Typing after it
        // starts a new step, so Undo from "texts!" stops at "texts", unmodified again.
        w.SetModified(false);
        break;
    }
}

// Everything the rest of the program reads out of the control, against the expected state; the
// lines, the exports and the selected text are worked out from the expected text.
void ExpectState(MleWindow &w, const Expect &e, int step)
{
    // Counted from 0, so step 0 is the Load that opens the sequence.
    SCOPED_TRACE(testing::Message() << "after step " << step);
    const QString text = QString::fromStdU16String(e.text);
    // Fatal, as the checks below would only show the same difference again in other forms.
    ASSERT_EQ(w.AllText(), text);
    EXPECT_EQ(w.GetCursorPosition(), e.cursor);
    EXPECT_EQ(w.GetSelection(), std::make_pair(e.first, e.last));
    EXPECT_EQ(w.GetUndoStatus(), e.undo);
    EXPECT_EQ(w.GetModified(), e.modified);

    EXPECT_EQ(w.GetNumChars(), text.size());
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The loop asks the control for this many lines, so the counts must agree first. The empty
    // line after a final \n counts: "a\n" has two.
    ASSERT_EQ(w.GetNumLines(), lines.size());
    // The position where line n begins, added up here to check CharFromLine against.
    int start = 0;
    for (int n = 0; n < lines.size(); ++n) {
        QString line;
        EXPECT_TRUE(w.LineText(line, n));
        EXPECT_EQ(line, lines[n]) << "line " << n;
        EXPECT_EQ(w.CharFromLine(n), start) << "line " << n;
        // The length includes the line end, and the last line counts one too though it has none:
        // "text" gives 5.
        EXPECT_EQ(w.GetLineLength(start), lines[n].size() + 1) << "line " << n;
        // The place behind the last character still belongs to this line; one further is the start
        // of the next.
        if (e.cursor >= start && e.cursor <= start + lines[n].size()) {
            EXPECT_EQ(w.LineFromChar(e.cursor), n);
        }
        start += static_cast<int>(lines[n].size()) + 1;
    }
    // One past the last line has no position.
    EXPECT_EQ(w.CharFromLine(w.GetNumLines()), -1);

    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    int p = 0;
    // Count and position are in the control's characters, not the exported ones: "a\nb" comes out
    // as four characters but moves p to 3.
    EXPECT_EQ(w.Export(p, w.GetNumChars(), MleWindow::Format::CrLf), crlf);
    EXPECT_EQ(p, text.size());
    // Starts inside a line, and in a text of fewer than six characters asks for more than is left,
    // where the result must simply stop at the end.
    p = 1;
    EXPECT_EQ(w.Export(p, 5, MleWindow::Format::Lf), text.mid(1, 5));
    QString selected = text.mid(e.first, e.last - e.first);
    selected.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    EXPECT_EQ(w.SelectedText(MleWindow::Format::CrLf), selected);
}

class MleWindowSequences : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(MleWindowSequences, StateAfterEachStep)
{
    MleWindow w;
    // A fixed size, since Up, Down, Home and End go by the rows as laid out.
    w.resize(300, 200);
    w.show();
    // The clipboard outlives the window, so what an earlier sequence cut must not be there for
    // this one.
    QGuiApplication::clipboard()->clear();
    int step = 0;
    for (const Row &row : GetParam().rows) {
        Apply(w, row.step);
        ExpectState(w, row.after, step++);
        // An ASSERT in ExpectState leaves only that function. Without this stop later steps would
        // run on from a wrong state and bury the first failure.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Each step with the state after it. Undo of a step made through ReplaceText, Replace All or Rewrap
// puts the cursor where the change was, where the user was working.
// The Rewrap sequence's text before and after its paragraph is rewrapped at twenty columns.
const std::u16string kParagraph =
    u"short\n\nThis paragraph has a line that is far longer than twenty columns\nand a second line.\n\nend";
// As long as kParagraph: four spaces became line ends and the old line end a space, so the
// paragraph spans 7 to 90 in both. A line of exactly twenty, like "This paragraph has a", still
// fits. The last change is at 84, so Undo leaves the cursor at 85.
const std::u16string kRewrapped = u"short\n\nThis paragraph has a\nline that is far\nlonger than "
                                  u"twenty\ncolumns and a second\nline.\n\nend";

// Must stay below the two paragraph strings, which are initialised first and copied in here. Some
// numbers explained: Tab fills up to the next multiple of four columns, three spaces from column 1
// and two from column 2. Down goes by the drawn place, from 4 in "alpha beta" to 14, three letters
// into "gamma", and crossing the empty line at 17 doesn't lose it, so 22 follows. Right and
// Backspace take a surrogate pair as one, 1 to 3 and back.
const Sequence kSequences[] = {
    {"TypingAndUndo",
     {{Load("first line\nsecond"), {u"first line\nsecond", 0, 0, 0, false, false}},
      {At(5), {u"first line\nsecond", 5, 5, 5, false, false}},
      {Type("abc def"), {u"firstabc def line\nsecond", 12, 12, 12, true, true}},
      {{Op::Undo}, {u"first line\nsecond", 5, 5, 5, false, false}},
      {Type("xy"), {u"firstxy line\nsecond", 7, 7, 7, true, true}},
      {Key(Qt::Key_Return), {u"firstxy\n line\nsecond", 8, 8, 8, true, true}},
      {Type("z"), {u"firstxy\nz line\nsecond", 9, 9, 9, true, true}},
      {{Op::Undo}, {u"firstxy\n line\nsecond", 8, 8, 8, true, true}}}},
    {"BackspaceAndDelete",
     {{Load("hello world\nline two"), {u"hello world\nline two", 0, 0, 0, false, false}},
      {At(5), {u"hello world\nline two", 5, 5, 5, false, false}},
      {Key(Qt::Key_Backspace), {u"hell world\nline two", 4, 4, 4, true, true}},
      {Key(Qt::Key_Backspace), {u"hel world\nline two", 3, 3, 3, true, true}},
      {Key(Qt::Key_Delete), {u"helworld\nline two", 3, 3, 3, true, true}},
      {{Op::Undo}, {u"hello world\nline two", 6, 6, 6, false, false}},
      {At(11), {u"hello world\nline two", 11, 11, 11, false, false}},
      {Key(Qt::Key_Delete), {u"hello worldline two", 11, 11, 11, true, true}},
      {{Op::Undo}, {u"hello world\nline two", 12, 12, 12, false, false}},
      {Key(Qt::Key_End), {u"hello world\nline two", 20, 20, 20, false, false}},
      {Key(Qt::Key_Delete), {u"hello world\nline two", 20, 20, 20, false, false}}}},
    {"KeysMoveAndSelect",
     {{Load("alpha beta\ngamma\n\ndelta epsilon"),
       {u"alpha beta\ngamma\n\ndelta epsilon", 0, 0, 0, false, false}},
      {At(2), {u"alpha beta\ngamma\n\ndelta epsilon", 2, 2, 2, false, false}},
      {Key(Qt::Key_Right, Qt::ShiftModifier), {u"alpha beta\ngamma\n\ndelta epsilon", 3, 2, 3, false, false}},
      {Key(Qt::Key_Right, Qt::ShiftModifier), {u"alpha beta\ngamma\n\ndelta epsilon", 4, 2, 4, false, false}},
      {Key(Qt::Key_Down, Qt::ShiftModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 14, 2, 14, false, false}},
      {Key(Qt::Key_Right), {u"alpha beta\ngamma\n\ndelta epsilon", 14, 14, 14, false, false}},
      {Key(Qt::Key_Down), {u"alpha beta\ngamma\n\ndelta epsilon", 17, 17, 17, false, false}},
      {Key(Qt::Key_Down), {u"alpha beta\ngamma\n\ndelta epsilon", 22, 22, 22, false, false}},
      {Key(Qt::Key_Home), {u"alpha beta\ngamma\n\ndelta epsilon", 18, 18, 18, false, false}},
      {Key(Qt::Key_End, Qt::ShiftModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 31, 18, 31, false, false}},
      {Key(Qt::Key_Right, Qt::ControlModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 31, 31, 31, false, false}},
      {Key(Qt::Key_Left, Qt::ControlModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 24, 24, 24, false, false}},
      {Key(Qt::Key_End, Qt::ControlModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 31, 31, 31, false, false}},
      {Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier),
       {u"alpha beta\ngamma\n\ndelta epsilon", 0, 0, 31, false, false}}}},
    {"TypingReplacesTheSelection",
     {{Load("one two three"), {u"one two three", 0, 0, 0, false, false}},
      {Select(4, 7), {u"one two three", 7, 4, 7, false, false}},
      {Type("2"), {u"one 2 three", 5, 5, 5, true, true}},
      {Select(0, 3), {u"one 2 three", 3, 0, 3, true, true}},
      {Key(Qt::Key_Delete), {u" 2 three", 0, 0, 0, true, true}},
      {{Op::Undo}, {u"one 2 three", 3, 3, 3, true, true}},
      {{Op::Undo}, {u"one two three", 7, 7, 7, false, false}}}},
    {"TabAndDeleteLineKeys",
     {{Load("ab\ncdefg\nlast"), {u"ab\ncdefg\nlast", 0, 0, 0, false, false}},
      {At(1), {u"ab\ncdefg\nlast", 1, 1, 1, false, false}},
      {Key(Qt::Key_Tab), {u"a   b\ncdefg\nlast", 4, 4, 4, true, true}},
      {At(8), {u"a   b\ncdefg\nlast", 8, 8, 8, true, true}},
      {Key(Qt::Key_Tab), {u"a   b\ncd  efg\nlast", 10, 10, 10, true, true}},
      {Key(Qt::Key_X, Qt::ControlModifier), {u"a   b\nlast", 6, 6, 6, true, true}},
      {Key(Qt::Key_End, Qt::ControlModifier), {u"a   b\nlast", 10, 10, 10, true, true}},
      {Key(Qt::Key_Y, Qt::ControlModifier), {u"a   b\n", 6, 6, 6, true, true}},
      {{Op::Undo}, {u"a   b\nlast", 10, 10, 10, true, true}}}},
    {"DeleteStringAddStringReplaceText",
     {{Load("0123456789\nabcdefghij"), {u"0123456789\nabcdefghij", 0, 0, 0, false, false}},
      {Select(2, 6), {u"0123456789\nabcdefghij", 6, 2, 6, false, false}},
      {{Op::Delete, {}, 8, 12}, {u"01234567cdefghij", 6, 2, 6, true, true}},
      {{Op::Add, "new\ntext"}, {u"01new\ntext67cdefghij", 10, 10, 10, true, true}},
      {{Op::Replace, "0123XY6", 0, 7}, {u"0123XY6ext67cdefghij", 10, 10, 10, true, true}},
      {{Op::Undo}, {u"01new\ntext67cdefghij", 7, 7, 7, true, true}},
      {{Op::Delete, {}, -3, 2}, {u"ew\ntext67cdefghij", 4, 4, 4, true, true}},
      {{Op::Delete, {}, 15, 99}, {u"ew\ntext67cdefgh", 4, 4, 4, true, true}}}},
    {"ImportInBothFormats",
     {{Load("[]"), {u"[]", 0, 0, 0, false, false}},
      {{Op::ImportCrLf, "a\r\nb\rc\r\n", 1}, {u"[a\nb\rc\n]", 7, 7, 7, true, true}},
      {{Op::ImportLf, "x\r\ny\rz", -1}, {u"[a\nb\rc\n]x\nyz", 12, 12, 12, true, true}},
      {{Op::ImportLf, "\r\n", 0}, {u"\n[a\nb\rc\n]x\nyz", 1, 1, 1, true, true}},
      {{Op::Undo}, {u"[a\nb\rc\n]x\nyz", 0, 0, 0, true, true}}}},
    {"StandIns",
     {{Load(QStringLiteral("cr\rhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1")),
       {u"cr\rhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1", 0, 0, 0, false, false}},
      {At(3), {u"cr\rhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1", 3, 3, 3, false, false}},
      {Type("x"), {u"cr\rxhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1", 4, 4, 4, true, true}},
      {{Op::ImportCrLf, QStringLiteral("\u2029\r"), 1},
       {u"c\u2029\rr\rxhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1", 3, 3, 3, true, true}},
      {Select(0, 9), {u"c\u2029\rr\rxhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1", 9, 0, 9, true, true}}}},
    {"SearchAndReplace",
     {{Load("Cat cat\nthe cat sat\nCAT"), {u"Cat cat\nthe cat sat\nCAT", 0, 0, 0, false, false}},
      {At(1), {u"Cat cat\nthe cat sat\nCAT", 1, 1, 1, false, false}},
      {{Op::Find, "cat", MleWindow::SelectMatch}, {u"Cat cat\nthe cat sat\nCAT", 7, 4, 7, false, false}},
      {{Op::Find, "cat", MleWindow::SelectMatch}, {u"Cat cat\nthe cat sat\nCAT", 15, 12, 15, false, false}},
      {{Op::Find, "CAT", MleWindow::SelectMatch | MleWindow::CaseSensitive},
       {u"Cat cat\nthe cat sat\nCAT", 23, 20, 23, false, false}},
      {At(2), {u"Cat cat\nthe cat sat\nCAT", 2, 2, 2, false, false}},
      {{Op::ReplaceAll, "cat", 1, -1, "dog"}, {u"Cat dog\nthe dog sat\ndog", 2, 2, 2, true, true}},
      {{Op::Undo}, {u"Cat cat\nthe cat sat\nCAT", 23, 23, 23, false, false}},
      {{Op::ReplaceAll, "at", 4, 15, "\u00E4t!"},
       {u"Cat c\u00E4t!\nthe c\u00E4t! sat\nCAT", 25, 25, 25, true, true}},
      {{Op::ReplaceAll, "t\nt", 0, -1, "X"},
       {u"Cat c\u00E4t!\nthe c\u00E4t! sat\nCAT", 25, 25, 25, true, true}}}},
    {"RewrapAndParagraphs",
     {{Load(QString::fromStdU16String(kParagraph)), {kParagraph, 0, 0, 0, false, false}},
      {At(20), {kParagraph, 20, 20, 20, false, false}},
      {{Op::Rewrap}, {kRewrapped, 90, 7, 90, true, true}},
      {{Op::Undo}, {kParagraph, 85, 85, 85, false, false}},
      {At(1), {kParagraph, 1, 1, 1, false, false}},
      {{Op::Paragraph}, {kParagraph, 5, 0, 5, false, false}},
      {At(6), {kParagraph, 6, 6, 6, false, false}},
      {{Op::Rewrap}, {kRewrapped, 90, 7, 90, true, true}},
      {At(99), {kRewrapped, 95, 95, 95, true, true}},
      {{Op::Paragraph}, {kRewrapped, 95, 92, 95, true, true}}}},
    {"DeleteCurrentLine",
     {{Load("a\nbb\n\nlast"), {u"a\nbb\n\nlast", 0, 0, 0, false, false}},
      {At(3), {u"a\nbb\n\nlast", 3, 3, 3, false, false}},
      {{Op::DeleteLine}, {u"a\n\nlast", 2, 2, 2, true, true}},
      {{Op::DeleteLine}, {u"a\nlast", 2, 2, 2, true, true}},
      {At(99), {u"a\nlast", 6, 6, 6, true, true}},
      {{Op::DeleteLine}, {u"a\n", 2, 2, 2, true, true}},
      {{Op::Undo}, {u"a\nlast", 6, 6, 6, true, true}}}},
    {"CutAndPaste",
     {{Load("one two\nthree"), {u"one two\nthree", 0, 0, 0, false, false}},
      {Select(4, 10), {u"one two\nthree", 10, 4, 10, false, false}},
      {{Op::CutPaste, {}, 0}, {u"two\nthone ree", 6, 6, 6, true, true}},
      {{Op::Undo}, {u"one ree", 0, 0, 0, true, true}},
      {{Op::Undo}, {u"one two\nthree", 10, 10, 10, false, false}}}},
    {"ModifiedFollowsUndo",
     {{Load("text"), {u"text", 0, 0, 0, false, false}},
      {At(4), {u"text", 4, 4, 4, false, false}},
      {Type("s"), {u"texts", 5, 5, 5, true, true}},
      {{Op::Saved}, {u"texts", 5, 5, 5, true, false}},
      {Type("!"), {u"texts!", 6, 6, 6, true, true}},
      {{Op::Undo}, {u"texts", 5, 5, 5, true, false}},
      {{Op::Undo}, {u"text", 4, 4, 4, false, true}},
      {Type("?"), {u"text?", 5, 5, 5, true, true}}}},
    {"SurrogatePairs",
     {{Load(QStringLiteral("a\U0001F600b")), {u"a\U0001F600b", 0, 0, 0, false, false}},
      {At(1), {u"a\U0001F600b", 1, 1, 1, false, false}},
      {Key(Qt::Key_Right), {u"a\U0001F600b", 3, 3, 3, false, false}},
      {Key(Qt::Key_Right, Qt::ShiftModifier), {u"a\U0001F600b", 4, 3, 4, false, false}},
      {Key(Qt::Key_Left), {u"a\U0001F600b", 3, 3, 3, false, false}},
      {Key(Qt::Key_Delete), {u"a\U0001F600", 3, 3, 3, true, true}},
      {{Op::Undo}, {u"a\U0001F600b", 4, 4, 4, false, false}},
      {At(3), {u"a\U0001F600b", 3, 3, 3, false, false}},
      {Key(Qt::Key_Backspace), {u"ab", 1, 1, 1, true, true}}}},
};

// Makes a test of each sequence, so a failure names its sequence and the others still run.
INSTANTIATE_TEST_SUITE_P(Sequences, MleWindowSequences, ::testing::ValuesIn(kSequences),
                         [](const auto &info) { return std::string(info.param.name); });

// The control draws each line with the formats its provider gives it (quote colours, marks).
TEST(MleWindowFormats, TheProviderFormatsTheLinesDrawn)
{
    struct Quotes : LineFormatProvider {
        QList<QTextLayout::FormatRange> FormatsForLine(int, const QString &text) const override
        {
            if (!text.startsWith(QLatin1Char('>')))
                return {};
            // Covers the line from its first character to its last, without the line end.
            QTextLayout::FormatRange range{0, static_cast<int>(text.size()), {}};
            range.format.setForeground(Qt::darkGreen);
            return {range};
        }
    } quotes;
    MleWindow w;
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.SetFormatProvider(&quotes);
    w.LoadText("plain\n> quoted\nplain");
    // Paints before it returns, so ShownFormats below reads a line that has been drawn.
    w.viewport()->repaint();
    const QList<QTextLayout::FormatRange> shown = w.ShownFormats(1);
    ASSERT_EQ(shown.size(), 1);
    // The eight characters of "> quoted".
    EXPECT_EQ(shown[0].length, 8);
    EXPECT_EQ(shown[0].format.foreground().color(), QColor(Qt::darkGreen));
    EXPECT_TRUE(w.ShownFormats(0).isEmpty());
    // The provider belongs to the test, so the window lets go of it before both go away.
    w.SetFormatProvider(nullptr);
}

} // namespace
