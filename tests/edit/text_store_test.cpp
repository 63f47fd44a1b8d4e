/*
 * Checks TextStore without any window: positions and lines, selection, import and export, search
 * and replace, editing commands and undo. Most tests run a table of cases, each on a newly loaded
 * store so that no selection or undo step carries over. The store holds line ends as a single LF,
 * and positions count UTF-16 units of that held text. Other line end formats appear only when text
 * is imported or exported.
 */
#include "edit/TextStore.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using kiv::TextStore;
using Format = TextStore::Format;

// Cuts each UTF-16 unit down to one char, so it suits ASCII text only. The import cases, which
// hold characters such as U+2029, are compared without it.
std::string Narrow(const std::u16string &s)
{
    return std::string(s.begin(), s.end());
}

// A line's length includes one place for its end, even on the last line, which has no line end:
// "cde" starts at 4 and counts 4. GetLineLength takes a character position, not a line number.
TEST(TextStoreTest, LinesCountAsTheEditControlCountsThem)
{
    TextStore store;
    store.Load(u"ab\n\ncde");
    EXPECT_EQ(store.GetNumLines(), 3);
    EXPECT_EQ(store.GetNumChars(), 7);
    const struct {
        int position, line, lineStart, lineLength;
    } cases[] = {{0, 0, 0, 3}, {2, 0, 0, 3},  {3, 1, 3, 1}, {4, 2, 4, 4},
                 {7, 2, 4, 4}, {99, 2, 4, 4}, {-5, 0, 0, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(store.LineFromChar(c.position), c.line) << c.position;
        EXPECT_EQ(store.CharFromLine(c.line), c.lineStart) << c.position;
        EXPECT_EQ(store.GetLineLength(c.position), c.lineLength) << c.position;
    }
    // Line numbers, unlike positions, are not clamped: one outside 0 to 2 gives -1.
    EXPECT_EQ(store.CharFromLine(3), -1);
    EXPECT_EQ(store.CharFromLine(-1), -1);
}

// The cursor and the anchor ride along with changes made elsewhere, as they did in the old control.
TEST(TextStoreTest, SelectionIsCarriedAcrossEdits)
{
    // The last position is deleted too, so 0 to 1 removes two characters and a selection of 4 to 6
    // becomes 2 to 4. An end inside the deleted stretch moves to its start: deleting 1 to 3 turns
    // 2 to 6 into 1 to 3. If both ends lie inside, the selection collapses there.
    const struct {
        const char *name;
        int anchor, cursor;
        int first, last; // DeleteString, inclusive
        int wantFirst, wantLast;
    } cases[] = {
        {"edit after the selection", 1, 3, 5, 6, 1, 3},
        {"edit before it", 4, 6, 0, 1, 2, 4},
        {"edit over its start", 2, 6, 1, 3, 1, 3},
        {"edit covering it", 3, 4, 1, 7, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store;
        store.Load(u"0123456789");
        store.SetSelection(c.anchor, c.cursor);
        store.DeleteString(c.first, c.last);
        EXPECT_EQ(store.GetSelection(), std::make_pair(c.wantFirst, c.wantLast));
    }
}

TEST(TextStoreTest, ImportAndExportInBothFormats)
{
    // The format decides what happens to a CR on the way in: CrLf turns only the pair CR LF into
    // LF, while Lf drops every CR. On the way out, CrLf writes a CR before each held LF.
    const struct {
        const char *name;
        std::u16string in;
        Format format;
        std::u16string held, outCrLf, outLf;
    } cases[] = {
        {"CR LF in CR LF format", u"a\r\nb\r\n", Format::CrLf, u"a\nb\n", u"a\r\nb\r\n", u"a\nb\n"},
        {"a lone CR stays in CR LF format", u"a\rb\n", Format::CrLf, u"a\rb\n", u"a\rb\r\n", u"a\rb\n"},
        {"every CR goes in LF format", u"a\r\nb\rc", Format::Lf, u"a\nbc", u"a\r\nbc", u"a\nbc"},
        {"characters a plain control took for line ends", u"x\u2029y\uFEFF", Format::Lf, u"x\u2029y\uFEFF",
         u"x\u2029y\uFEFF", u"x\u2029y\uFEFF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store;
        store.Load(u"[]");
        int p = 1;
        store.Import(c.in, p, c.format);
        // Import moves the position past what it inserted, counted in held characters and not in
        // those passed in: "a\r\nb\r\n" has 6 but moves it by 4.
        EXPECT_EQ(p, 1 + static_cast<int>(c.held.size()));
        EXPECT_EQ(store.AllText(), u"[" + c.held + u"]");
        int from = 1;
        // The count, too, is of held characters. Four of them give six characters here in the
        // first case, and the position still advances by four.
        EXPECT_EQ(store.Export(from, static_cast<int>(c.held.size()), Format::CrLf), c.outCrLf);
        EXPECT_EQ(from, p);
        from = 1;
        EXPECT_EQ(store.Export(from, static_cast<int>(c.held.size()), Format::Lf), c.outLf);
    }
    TextStore store;
    // A position of -1 stands for the end of the text. Import then updates the variable, so the
    // second call carries on after "tail".
    int end = -1;
    store.Import(u"tail", end, Format::Lf);
    store.Import(u"more", end, Format::Lf);
    EXPECT_EQ(store.AllText(), u"tailmore");
}

TEST(TextStoreTest, SearchAndReplace)
{
    // The text has matches at 0, 4 and 8, and the cursor stands at 2. A start of -1 means the
    // cursor and a stop of -1 the end of the text. The answer is the length of the match, not a
    // count or a position: it is 3 for one match and for three replaced, and 0 when nothing is
    // found. A match must end by the stop, so the one at 4 to 7 is missed with a stop of 6 but
    // replaced with a stop of 7.
    const struct {
        const char *name;
        std::u16string find, replace;
        int start, stop, flags;
        int answer;
        std::u16string text;
        std::pair<int, int> selection;
    } cases[] = {
        {"first match from the cursor",
         u"cat",
         u"",
         -1,
         -1,
         TextStore::SelectMatch,
         3,
         u"Cat cat\ncat",
         {4, 7}},
        {"case-insensitive", u"CAT", u"", 0, -1, TextStore::SelectMatch, 3, u"Cat cat\ncat", {0, 3}},
        {"case-sensitive",
         u"CAT",
         u"",
         0,
         -1,
         TextStore::SelectMatch | TextStore::CaseSensitive,
         0,
         u"Cat cat\ncat",
         {2, 2}},
        {"not past the stop", u"cat", u"", 3, 6, TextStore::SelectMatch, 0, u"Cat cat\ncat", {2, 2}},
        {"never across a line end", u"t\nc", u"", 0, -1, TextStore::SelectMatch, 0, u"Cat cat\ncat", {2, 2}},
        {"replace all from the cursor",
         u"cat",
         u"dog",
         -1,
         -1,
         TextStore::ReplaceAll,
         3,
         u"Cat dog\ndog",
         {2, 2}},
        {"replace all in a range",
         u"cat",
         u"tiger",
         0,
         7,
         TextStore::ReplaceAll,
         3,
         u"tiger tiger\ncat",
         {5, 5}},
        {"replace all by nothing", u"cat", u"", 0, -1, TextStore::ReplaceAll, 3, u" \n", {0, 0}},
        // The cursor inside a match goes after its replacement; Undo brings back each match's case.
        {"replace all without regard to case",
         u"CAT",
         u"dog",
         0,
         -1,
         TextStore::ReplaceAll,
         3,
         u"dog dog\ndog",
         {3, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextStore store;
        store.Load(u"Cat cat\ncat");
        // Puts the cursor inside the first "Cat", so a search from the cursor skips that match,
        // and a failed search must leave the selection at 2, 2.
        store.SetCursorPosition(2);
        EXPECT_EQ(store.Search(c.find, c.replace, c.start, c.stop, c.flags), c.answer);
        EXPECT_EQ(Narrow(store.AllText()), Narrow(c.text));
        EXPECT_EQ(store.GetSelection(), c.selection);
        if (c.flags & TextStore::ReplaceAll) {
            EXPECT_TRUE(store.Undo()); // every replacement in one step
            EXPECT_EQ(store.AllText(), u"Cat cat\ncat");
            EXPECT_FALSE(store.GetUndoStatus());
        }
    }
}

TEST(TextStoreTest, ReplaceTextTouchesOnlyWhatDiffers)
{
    TextStore store;
    store.Load(u"keep this and that");
    std::vector<kiv::TextChange> changes;
    // Records each change the buffer reports, which shows how much was really replaced; the
    // resulting text would be the same either way.
    store.Buffer().AddListener([&](const kiv::TextChange &c) { changes.push_back(c); });
    // The answer is the end of the new text: 5 plus the 14 characters of "these and that". Between
    // the shared "th" and "s and that" or " and that", only the differing middle is exchanged.
    EXPECT_EQ(store.ReplaceText(5, 18, u"these and that"), 19);
    EXPECT_EQ(store.AllText(), u"keep these and that");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].position, 7u); // "keep th" and " and that" stay
    EXPECT_EQ(changes[0].removed, 2u);
    EXPECT_EQ(changes[0].inserted, 3u);
    // A surrogate pair is never cut in two.
    store.Load(u"\U0001F600\U0001F601");
    // Each of these characters takes two units, and the two second ones share their first unit,
    // D83D. A comparison unit by unit would therefore find the difference in the middle of a pair.
    store.ReplaceText(0, 4, u"\U0001F600\U0001F602");
    EXPECT_EQ(store.AllText(), u"\U0001F600\U0001F602");
    EXPECT_TRUE(store.Undo());
    EXPECT_EQ(store.AllText(), u"\U0001F600\U0001F601");
}

TEST(TextStoreTest, ParagraphLineAndTabCommands)
{
    const struct {
        const char *name;
        std::u16string text;
        int cursor;
        bool selects;
        std::pair<int, int> selection;
    } paragraphs[] = {
        {"paragraph in the middle", u"one\n\ntwo\nlines\n\nthree", 6, true, {5, 14}},
        {"runs to the end", u"one\n\ntwo\nlines", 10, true, {5, 14}},
        {"cursor on an empty line takes the one below", u"one\n\ntwo", 4, true, {5, 8}},
        {"one character selects nothing", u"\nx\n", 1, false, {1, 1}},
        {"empty last line", u"one\n", 4, false, {4, 4}},
    };
    for (const auto &c : paragraphs) {
        SCOPED_TRACE(c.name);
        TextStore store;
        store.Load(c.text);
        store.SetCursorPosition(c.cursor);
        EXPECT_EQ(store.SelectParagraph(), c.selects);
        EXPECT_EQ(store.GetSelection(), c.selection);
    }

    // The line goes together with its own line end. The last line has none, so deleting "bb" there
    // leaves the LF before it and an empty last line.
    const struct {
        std::u16string text;
        int cursor;
        std::u16string after;
    } lines[] = {{u"a\nbb\nc", 3, u"a\nc"}, {u"a\nbb", 4, u"a\n"}, {u"a\n\nc", 2, u"a\nc"}};
    for (const auto &c : lines) {
        TextStore store;
        store.Load(c.text);
        store.SetCursorPosition(c.cursor);
        store.DeleteCurrentLine();
        EXPECT_EQ(Narrow(store.AllText()), Narrow(c.after));
    }

    // Spaces fill up to the next multiple of 4: from 5 it takes 3 to reach 8, and from 0 a full 4.
    // In the last case the selected text is not replaced; the spaces go in at the cursor and the
    // selection collapses after them.
    const struct {
        int anchor, cursor, spaces;
    } tabs[] = {{0, 0, 4}, {5, 5, 3}, {7, 7, 1}, {1, 6, 2}};
    for (const auto &c : tabs) {
        TextStore store;
        store.Load(u"abcdefgh");
        store.SetSelection(c.anchor, c.cursor);
        store.InsertTabSpaces();
        EXPECT_EQ(store.GetNumChars(), 8 + c.spaces) << c.cursor;
        EXPECT_EQ(store.GetSelection(), std::make_pair(c.cursor + c.spaces, c.cursor + c.spaces));
    }
}

TEST(TextStoreTest, UndoAndModified)
{
    TextStore store;
    store.Load(u"hello world");
    EXPECT_FALSE(store.GetModified());
    EXPECT_FALSE(store.GetUndoStatus());
    store.SetCursorPosition(5);
    // Each comma is a separate call, but Join::Typing merges them into one undo step, which the
    // second Undo below relies on.
    for (char16_t c : std::u16string(u",,,"))
        store.AddString(std::u16string(1, c), kiv::UndoHistory::Join::Typing);
    EXPECT_TRUE(store.GetModified());
    store.SetSelection(0, 5);
    // Replaces the selected "hello" as a step of its own, so that undoing it leaves the typed
    // commas in place.
    store.AddString(u"Hi");
    EXPECT_EQ(store.AllText(), u"Hi,,, world");
    EXPECT_EQ(store.GetCursorPosition(), 2);
    // Marks the present text as unmodified. Undoing from here moves away from that state, so the
    // flag must come back on.
    store.SetModified(false);
    EXPECT_TRUE(store.Undo());
    EXPECT_EQ(store.AllText(), u"hello,,, world");
    EXPECT_EQ(store.GetCursorPosition(), 5); // after what came back
    EXPECT_TRUE(store.GetModified());
    EXPECT_TRUE(store.Undo()); // the typed run in one step
    EXPECT_EQ(store.AllText(), u"hello world");
    EXPECT_EQ(store.GetCursorPosition(), 5);
    // Both steps are used up, so Undo reports false.
    EXPECT_FALSE(store.Undo());

    // A file coming in piece by piece is not a change and leaves nothing to undo.
    store.Load(u"first\n");
    store.Append(u"second\n");
    EXPECT_EQ(store.AllText(), u"first\nsecond\n");
    EXPECT_FALSE(store.GetModified());
    EXPECT_FALSE(store.GetUndoStatus());
}

} // namespace
