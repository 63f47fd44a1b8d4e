// The edit control on its own text engine (TextView) against the one on QTextDocument (MleWindow):
// the same sequences of keys and calls on both, then text, cursor, selection, lines, undo state
// and both export formats compared.
#include "edit/FormatHighlighter.h"
#include "edit/JoinLines.h"
#include "edit/LineFormatProvider.h"
#include "edit/MleWindow.h"
#include "edit/ParagraphFormat.h"
#include "edit/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <vector>

namespace
{

// The calls a sequence can make. The notes say which Step fields an operation reads; Apply is
// where they are turned into calls on a control.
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
    // Undo of a step made through ReplaceText or Replace All: the old control put the cursor at the
    // start of the text, the new one puts it at the change (x), where the user was working.
    UndoToChange,
    Find,       // text, x flags
    ReplaceAll, // text -> text2 from x to y
    Rewrap,     // the paragraph at the cursor, to 20 columns
    DeleteLine,
    Paragraph,
    CutPaste, // cut the selection, move the cursor to x, paste
    Saved,
};

struct Step {
    // Not explicit and with defaults, so that a table entry can be as short as {Op::Undo}, or pass
    // {} for the text to reach the numbers.
    Step(Op o, QString t = {}, int a = 0, int b = 0, QString t2 = {})
        : op(o), text(std::move(t)), x(a), y(b), text2(std::move(t2))
    {
    }
    Op op;
    QString text;
    int x;
    int y;
    QString text2;
};

struct Sequence {
    const char *name;
    std::vector<Step> steps;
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
Step At(int p)
{
    return {Op::Cursor, {}, p};
}
Step Select(int a, int c)
{
    return {Op::Select, {}, a, c};
}

// Replaces the paragraph at the cursor by one wrapped to 20 columns and leaves the result
// selected; if no paragraph can be selected, nothing changes. JoinLines runs first so that old
// line breaks do not survive as short lines in the new wrapping.
template <class W> void Rewrap(W &w)
{
    if (!w.SelectParagraph())
        return;
    std::u16string text = w.SelectedText(W::Format::CrLf).toStdU16String();
    kiv::JoinLines(text);
    kiv::WrapText(text, 20);
    const auto [first, last] = w.GetSelection();
    QString replacement = QString::fromStdU16String(text);
    // The text was fetched in the CrLf format, but ReplaceText is given bare LF breaks, so the CRs
    // are dropped first.
    replacement.remove(QLatin1Char('\r'));
    // The new text may be longer or shorter than the old, so the selection is set with the
    // returned end and not with last.
    const int end = w.ReplaceText(first, last, replacement);
    w.SetSelection(first, end);
}

// Carries out one step on either control. The calls are bound by name at compile time, so
// MleWindow and TextView must both offer these methods, a Format type and a ReplaceAll flag.
template <class W> void Apply(W &w, const Step &s)
{
    switch (s.op) {
    case Op::Load:
        w.LoadText(s.text);
        w.FinishLoading();
        break;
    case Op::Type:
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
        w.DeleteString(s.x, s.y);
        break;
    case Op::Add:
        w.AddString(s.text);
        break;
    case Op::ImportCrLf:
    case Op::ImportLf: {
        // A local copy, because s is const and the same step is applied to both controls. Whatever
        // position Import leaves in p becomes the cursor.
        int p = s.x;
        w.Import(s.text, p, s.op == Op::ImportLf ? W::Format::Lf : W::Format::CrLf);
        w.SetCursorPosition(p);
        break;
    }
    case Op::Replace:
        w.ReplaceText(s.x, s.y, s.text);
        break;
    case Op::Undo:
    case Op::UndoToChange:
        w.Undo();
        break;
    case Op::Find:
        // The sequences fill s.x with MleWindow's flags as a plain int, and TextView gets the same
        // number, so both classes must give these flags the same values.
        w.Search({s.text, {}, -1, -1, s.x});
        break;
    case Op::ReplaceAll:
        w.Search({s.text, s.text2, s.x, s.y, W::ReplaceAll});
        break;
    case Op::Rewrap:
        Rewrap(w);
        break;
    case Op::DeleteLine:
        w.DeleteCurrentLine();
        break;
    case Op::Paragraph:
        w.SelectParagraph();
        break;
    case Op::CutPaste:
        // Cut and paste form one step because the two controls share one clipboard. As separate
        // steps, the second control would cut before the first had pasted, and the first would
        // paste the other's text.
        w.CutSelection();
        w.SetCursorPosition(s.x);
        w.PasteSelection();
        break;
    case Op::Saved:
        w.SetModified(false);
        break;
    }
}

// Everything the rest of the program can read out of the control, as one readable text.
template <class W> QString State(W &w, bool withCursor = true)
{
    QString state;
    QTextStream out(&state);
    out << "text [" << w.AllText() << "]\n";
    const auto [first, last] = w.GetSelection();
    // Without the cursor, its position, the selection range and the cursor's line are left out,
    // for the one kind of step where the controls differ on purpose. The selected text further
    // down is still compared.
    if (withCursor)
        out << "cursor " << w.GetCursorPosition() << " selection " << first << ".." << last << "\n";
    out << "chars " << w.GetNumChars() << " lines " << w.GetNumLines() << " undo " << w.GetUndoStatus()
        << " modified " << w.GetModified() << "\n";
    // LineText takes a line number but GetLineLength takes a character position, hence the detour
    // through CharFromLine. The loop therefore also checks that the two ways of naming a line
    // agree between the controls.
    for (int n = 0; n < w.GetNumLines(); ++n) {
        QString line;
        w.LineText(line, n);
        out << "line " << n << " at " << w.CharFromLine(n) << " length " << w.GetLineLength(w.CharFromLine(n))
            << " [" << line << "]\n";
    }
    if (withCursor)
        out << "from char " << w.LineFromChar(w.GetCursorPosition()) << "\n";
    // Asks for the line just past the last one: both controls must give the same answer for a line
    // that does not exist.
    out << "missing " << w.CharFromLine(w.GetNumLines()) << "\n";
    int p = 0;
    // The operands of << are evaluated from left to right, so the p printed at the end is read
    // after Export has returned. CR is spelled out to make a wrong line break visible in a failure
    // message.
    out << "crlf ["
        << w.Export(p, w.GetNumChars(), W::Format::CrLf).replace(QLatin1Char('\r'), QLatin1String("<CR>"))
        << "] to " << p << "\n";
    // The second export starts inside the text, at 1, so p must be set again after the first.
    p = 1;
    out << "lf [" << w.Export(p, 5, W::Format::Lf) << "]\n";
    out << "selected [" << w.SelectedText(W::Format::CrLf) << "]\n";
    return state;
}

class TextViewEquivalence : public ::testing::TestWithParam<Sequence>
{
};

// Gives each step to the old control and then to the new one, and compares their states before the
// next step, so a failure names the first step that made them differ. Steps count from 0, which is
// the Load in these sequences.
TEST_P(TextViewEquivalence, SameStateAsTheOldControl)
{
    MleWindow old;
    TextView view;
    // The casts give the list a single element type, without which the loop would not compile.
    // Both widgets get the same size, so that the width does not make their layouts differ.
    for (QWidget *w : {static_cast<QWidget *>(&old), static_cast<QWidget *>(&view)}) {
        w->resize(300, 200);
        w->show();
    }
    // The clipboard belongs to the whole process, so text from an earlier sequence could otherwise
    // still be there.
    QGuiApplication::clipboard()->clear();
    int step = 0;
    for (const Step &s : GetParam().steps) {
        Apply(old, s);
        Apply(view, s);
        // The cursors are known to differ here, so they are left out of the comparison and checked
        // one by one: 0 for the old control, s.x for the new one. The old cursor is then moved to
        // s.x, or the following steps would start from different places.
        if (s.op == Op::UndoToChange) {
            ASSERT_EQ(State(view, false).toStdString(), State(old, false).toStdString())
                << "after step " << step;
            EXPECT_EQ(old.GetCursorPosition(), 0);
            EXPECT_EQ(view.GetCursorPosition(), s.x) << "after step " << step;
            Apply(old, At(s.x)); // the same place again for what follows
        } else {
            // Stops the sequence at the first difference, since later steps would work on texts
            // that no longer match.
            ASSERT_EQ(State(view).toStdString(), State(old).toStdString()) << "after step " << step;
        }
        ++step;
    }
}

// Positions count UTF-16 units from 0 and may lie outside the text on purpose, as in At(99) or a
// Delete from -3. The position in UndoToChange depends on the edit undone. In SearchAndReplace the
// last match, "CAT", covers 20 to 23, so the cursor belongs at 23. In RewrapAndParagraphs the
// paragraph runs from 7 to 90, and 85 is the start of its last word, "line.". In SurrogatePairs
// the emoji takes 1 and 2, so the Backspace at 3 comes right after the pair.
const Sequence kSequences[] = {
    {"TypingAndUndo",
     {Load("first line\nsecond"),
      At(5),
      Type("abc def"),
      {Op::Undo},
      Type("xy"),
      Key(Qt::Key_Return),
      Type("z"),
      {Op::Undo}}},
    {"BackspaceAndDelete",
     {Load("hello world\nline two"),
      At(5),
      Key(Qt::Key_Backspace),
      Key(Qt::Key_Backspace),
      Key(Qt::Key_Delete),
      {Op::Undo},
      At(11),
      Key(Qt::Key_Delete),
      {Op::Undo},
      Key(Qt::Key_End),
      Key(Qt::Key_Delete)}},
    {"KeysMoveAndSelect",
     {Load("alpha beta\ngamma\n\ndelta epsilon"), At(2), Key(Qt::Key_Right, Qt::ShiftModifier),
      Key(Qt::Key_Right, Qt::ShiftModifier), Key(Qt::Key_Down, Qt::ShiftModifier), Key(Qt::Key_Right),
      Key(Qt::Key_Down), Key(Qt::Key_Down), Key(Qt::Key_Home), Key(Qt::Key_End, Qt::ShiftModifier),
      Key(Qt::Key_Right, Qt::ControlModifier), Key(Qt::Key_Left, Qt::ControlModifier),
      Key(Qt::Key_End, Qt::ControlModifier), Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier)}},
    {"TypingReplacesTheSelection",
     {Load("one two three"),
      Select(4, 7),
      Type("2"),
      Select(0, 3),
      Key(Qt::Key_Delete),
      {Op::Undo},
      {Op::Undo}}},
    {"TabAndDeleteLineKeys",
     {Load("ab\ncdefg\nlast"),
      At(1),
      Key(Qt::Key_Tab),
      At(8),
      Key(Qt::Key_Tab),
      Key(Qt::Key_X, Qt::ControlModifier),
      Key(Qt::Key_End, Qt::ControlModifier),
      Key(Qt::Key_Y, Qt::ControlModifier),
      {Op::Undo}}},
    {"DeleteStringAddStringReplaceText",
     {Load("0123456789\nabcdefghij"),
      Select(2, 6),
      {Op::Delete, {}, 8, 12},
      {Op::Add, "new\ntext"},
      {Op::Replace, "0123XY6", 0, 7},
      {Op::UndoToChange, {}, 7},
      {Op::Delete, {}, -3, 2},
      {Op::Delete, {}, 15, 99}}},
    {"ImportInBothFormats",
     {Load("[]"),
      {Op::ImportCrLf, "a\r\nb\rc\r\n", 1},
      {Op::ImportLf, "x\r\ny\rz", -1},
      {Op::ImportLf, "\r\n", 0},
      {Op::Undo}}},
    {"StandIns",
     {Load(QStringLiteral("cr\rhere\npara\u2029graph\n\uFEFFbom \uFDD0\uFDD1")),
      At(3),
      Type("x"),
      {Op::ImportCrLf, QStringLiteral("\u2029\r"), 1},
      Select(0, 9)}},
    {"SearchAndReplace",
     {Load("Cat cat\nthe cat sat\nCAT"),
      At(1),
      {Op::Find, "cat", MleWindow::SelectMatch},
      {Op::Find, "cat", MleWindow::SelectMatch},
      {Op::Find, "CAT", MleWindow::SelectMatch | MleWindow::CaseSensitive},
      At(2),
      {Op::ReplaceAll, "cat", 1, -1, "dog"},
      {Op::UndoToChange, {}, 23},
      {Op::ReplaceAll, "at", 4, 15, "\u00E4t!"},
      {Op::ReplaceAll, "t\nt", 0, -1, "X"}}},
    {"RewrapAndParagraphs",
     {Load("short\n\nThis paragraph has a line that is far longer than twenty columns\nand a second "
           "line.\n\nend"),
      At(20),
      {Op::Rewrap},
      {Op::UndoToChange, {}, 85},
      At(1),
      {Op::Paragraph},
      At(6),
      {Op::Rewrap},
      At(99),
      {Op::Paragraph}}},
    {"DeleteCurrentLine",
     {Load("a\nbb\n\nlast"),
      At(3),
      {Op::DeleteLine},
      {Op::DeleteLine},
      At(99),
      {Op::DeleteLine},
      {Op::Undo}}},
    {"CutAndPaste", {Load("one two\nthree"), Select(4, 10), {Op::CutPaste, {}, 0}, {Op::Undo}, {Op::Undo}}},
    {"ModifiedFollowsUndo",
     {Load("text"), At(4), Type("s"), {Op::Saved}, Type("!"), {Op::Undo}, {Op::Undo}, Type("?")}},
    {"SurrogatePairs",
     {Load(QStringLiteral("a\U0001F600b")),
      At(1),
      Key(Qt::Key_Right),
      Key(Qt::Key_Right, Qt::ShiftModifier),
      Key(Qt::Key_Left),
      Key(Qt::Key_Delete),
      {Op::Undo},
      At(3),
      Key(Qt::Key_Backspace)}},
};

// The sequence names become part of the test names, so they must be unique and, as GoogleTest
// requires, made of letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(Sequences, TextViewEquivalence, ::testing::ValuesIn(kSequences),
                         [](const auto &info) { return std::string(info.param.name); });

// Both controls take the per-line formats (quote colours, misspelling marks) from one provider.
TEST(TextViewFormats, OneProviderServesBothControls)
{
    // Colours a line that starts with '>' over its full length and returns no ranges for other
    // lines. The object is declared before the highlighter and the cache that use it, so it is
    // destroyed after them.
    struct Quotes : LineFormatProvider {
        QList<QTextLayout::FormatRange> FormatsForLine(int, const QString &text) const override
        {
            if (!text.startsWith(QLatin1Char('>')))
                return {};
            QTextLayout::FormatRange range{0, static_cast<int>(text.size()), {}};
            range.format.setForeground(Qt::darkGreen);
            return {range};
        }
    } quotes;
    MleWindow old;
    // Attached before the text is loaded, so the formats checked below must come from the load
    // itself. Blocks count from 0: block 1 is "> quoted", whose 8 characters give the expected
    // range length.
    FormatHighlighter highlighter(quotes, old.document());
    old.LoadText("plain\n> quoted\nplain");
    const QList<QTextLayout::FormatRange> shown = old.document()->findBlockByNumber(1).layout()->formats();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].length, 8);
    EXPECT_EQ(shown[0].format.foreground().color(), QColor(Qt::darkGreen));
    EXPECT_TRUE(old.document()->findBlockByNumber(0).layout()->formats().isEmpty());

    kiv::TextBuffer buffer;
    buffer.SetText(u"plain\n> quoted\nplain");
    TextLayoutCache cache(buffer);
    cache.SetFormatProvider(&quotes);
    cache.SetWidth(300);
    // The provider and the width are set before this first request, so the layout is built with
    // both in place.
    const TextLayoutCache::Visual quoted = cache.VisualAt(1, 0);
    ASSERT_EQ(quoted.layout->formats().size(), 1);
    EXPECT_EQ(quoted.layout->formats()[0].length, 8);
    EXPECT_TRUE(cache.VisualAt(0, 0).layout->formats().isEmpty());
}

} // namespace
