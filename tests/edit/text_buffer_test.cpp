/*
 * Tests kiv::TextBuffer, a gap buffer with a line index, by making the same edits to a plain
 * std::u16string and comparing. ExpectSame is the shared check: it derives the line starts from
 * the string and compares text, line bounds and the line of each position. Further tests cover
 * replacing many ranges at once, change notices to listeners, and reading a range that lies across
 * the gap.
 */
#include "edit/TextBuffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

using kiv::TextBuffer;
using kiv::TextChange;

// The line starts of a plain string, the way a reader counts them.
std::vector<size_t> LineStarts(const std::u16string &text)
{
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\n')
            starts.push_back(i + 1);
    return starts;
}

// A failed ASSERT in here returns from this helper only; the calling test goes on with its next
// step.
void ExpectSame(const TextBuffer &buffer, const std::u16string &text)
{
    ASSERT_EQ(buffer.Text(), text);
    const auto starts = LineStarts(text);
    ASSERT_EQ(buffer.LineCount(), starts.size());
    for (size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(buffer.LineStart(line), starts[line]) << "line " << line;
        // A line's end leaves out its line end character, hence the next start less 1; the last
        // line runs to the end of the text.
        const size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
        ASSERT_EQ(buffer.LineEnd(line), end) << "line " << line;
    }
    for (size_t p = 0; p <= text.size(); ++p) {
        const size_t line = std::upper_bound(starts.begin(), starts.end(), p) - starts.begin() - 1;
        ASSERT_EQ(buffer.LineOfPosition(p), line) << "position " << p;
    }
}

TEST(TextBufferTest, EditsKeepTextAndLineIndex)
{
    const struct {
        const char *name;
        std::u16string start;
        size_t position, removed;
        std::u16string inserted;
    } cases[] = {
        {"insert into empty", u"", 0, 0, u"ab\ncd"},
        {"insert line end at start", u"ab\ncd", 0, 0, u"\n"},
        {"insert line end at end", u"ab\ncd", 5, 0, u"\n"},
        {"join two lines", u"ab\ncd\nef", 2, 1, u""},
        {"remove several whole lines", u"a\nb\nc\nd\ne", 2, 4, u""},
        {"replace lines by lines", u"a\nb\nc\nd", 1, 4, u"\nx\ny\nz\n"},
        {"remove everything", u"a\nb\n", 0, 4, u""},
        {"removal past the end is clamped", u"abc\nd", 3, 99, u"!"},
        {"position past the end appends", u"abc", 99, 0, u"\nz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextBuffer buffer;
        buffer.SetText(c.start);
        std::u16string model = c.start;
        // The model is clamped by hand because std::u16string::replace throws for a position past
        // the end. The buffer gets the raw numbers and must clamp them itself: removing 99 at 3
        // from "abc\nd" takes 2 characters and gives "abc!".
        const size_t at = std::min(c.position, model.size());
        model.replace(at, std::min(c.removed, model.size() - at), c.inserted);
        buffer.Replace(c.position, c.removed, c.inserted);
        ExpectSame(buffer, model);
    }
}

// Edits in many places, far apart and close together, move the gap and the index's step both
// ways; after each one the buffer must agree with a plain string.
TEST(TextBufferTest, RandomEditsAgreeWithAPlainString)
{
    // The fixed seed makes each run produce the same edits, so a failure can be repeated.
    std::mt19937 random(7);
    TextBuffer buffer;
    std::u16string model;
    const std::u16string pieces[] = {u"a", u"\n", u"xy\n", u"\n\n", u"long piece of text\nwith lines\n", u""};
    for (int round = 0; round < 600; ++round) {
        const size_t at = model.empty() ? 0 : random() % (model.size() + 1);
        // About one round in three asks for a removal, of 0 to 7 characters. It may reach past the
        // end; only the model's copy is cut down, so the buffer's own clamping is exercised as
        // well.
        const size_t removed = random() % 3 == 0 ? random() % 8 : 0;
        const std::u16string &text = pieces[random() % std::size(pieces)];
        const size_t cut = std::min(removed, model.size() - at);
        model.replace(at, cut, text);
        buffer.Replace(at, removed, text);
        // The full comparison visits each line and position, so it runs every 25th round and in
        // the last 19; the cheap length and line counts are checked in every round.
        if (round % 25 == 0 || round > 580)
            ExpectSame(buffer, model);
        ASSERT_EQ(buffer.Length(), model.size());
        ASSERT_EQ(buffer.LineCount(), LineStarts(model).size());
    }
    ExpectSame(buffer, model);
}

// Many ranges replaced in one pass: the text and the line index agree with replacing them one by
// one, whether the text grows or shrinks, lines come or go, and the gap and the index's step sit
// anywhere before it; everyone hears one change that spans the ranges.
TEST(TextBufferTest, ReplaceEachAgreesWithOneByOne)
{
    const struct {
        const char *name;
        std::u16string start;
        std::vector<size_t> positions;
        size_t removed;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {"same length", u"cat a cat\ncat", {0, 6, 10}, 3, {u"dog", u"dog", u"dog"}},
        {"growing", u"cat a cat\ncat", {0, 6, 10}, 3, {u"tiger", u"tiger", u"tiger"}},
        {"shrinking to nothing", u"cat a cat\ncat", {0, 6, 10}, 3, {u"", u"", u""}},
        {"pieces bring lines", u"a;b;c;", {1, 3, 5}, 1, {u"\n\n", u"\n\n", u"\n\n"}},
        {"ranges take lines away", u"a\n\nb\n\nc", {1, 4}, 2, {u"-", u"-"}},
        {"side by side, to the end", u"xxxx", {0, 1, 2, 3}, 1, {u"ab", u"cd", u"ef", u"gh"}},
        {"inserting only", u"ab\ncd", {0, 2, 5}, 0, {u"<", u"<", u"<"}},
    };
    for (const auto &c : cases) {
        for (const size_t editAt : {size_t(0), c.start.size() / 2, c.start.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", an edit before at " + std::to_string(editAt));
            TextBuffer buffer;
            buffer.SetText(c.start);
            // An edit undone again leaves the gap and the index's step at editAt.
            buffer.Insert(editAt, u"\n?");
            buffer.Remove(editAt, 2);
            std::u16string model = c.start;
            // Going from the last range to the first keeps the earlier positions valid, since the
            // positions given to ReplaceEach refer to the text before any replacement.
            for (size_t i = c.positions.size(); i-- > 0;)
                model.replace(c.positions[i], c.removed, c.pieces[i]);
            std::vector<TextChange> heard;
            // Added only after the preparing edits, so the list holds nothing but the notice from
            // ReplaceEach.
            buffer.AddListener([&](const TextChange &change) { heard.push_back(change); });
            buffer.ReplaceEach(c.positions, c.removed,
                               [&](size_t i) { return std::u16string_view(c.pieces[i]); });
            ExpectSame(buffer, model);
            ASSERT_EQ(heard.size(), 1u);
            const size_t first = c.positions.front();
            const size_t end = c.positions.back() + c.removed;
            EXPECT_EQ(heard[0].position, first);
            EXPECT_EQ(heard[0].removed, end - first);
            // The inserted length is the old span plus the growth of the text. Written as sums, it
            // avoids a negative difference in unsigned numbers when the text shrinks: in
            // "shrinking to nothing" 13 characters become 4, and 4 + 13 equals 13 + 4.
            EXPECT_EQ(heard[0].inserted + c.start.size(), end - first + model.size());
            // Later edits still find their lines.
            buffer.Insert(buffer.Length() / 2, u"\nz");
            model.insert(model.size() / 2, u"\nz");
            ExpectSame(buffer, model);
        }
    }
}

TEST(TextBufferTest, ListenersHearEachChangeAfterItIsMade)
{
    TextBuffer buffer;
    buffer.SetText(u"hello\nworld");
    std::vector<TextChange> heard;
    std::u16string textWhenHeard;
    const int id = buffer.AddListener([&](const TextChange &change) {
        heard.push_back(change);
        // Reading the buffer inside the callback shows that the edit is already in place when
        // listeners are told. After the second change the text heard is "there!", without the
        // first line.
        textWhenHeard = buffer.Text();
    });
    buffer.Replace(6, 5, u"there!");
    buffer.Remove(0, 6);
    buffer.Replace(0, 0, u"");   // no change, no notice
    buffer.Replace(100, 3, u""); // past the end: nothing to remove
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].position, 6u);
    EXPECT_EQ(heard[0].removed, 5u);
    EXPECT_EQ(heard[0].inserted, 6u);
    EXPECT_EQ(heard[1].position, 0u);
    EXPECT_EQ(heard[1].removed, 6u);
    EXPECT_EQ(heard[1].inserted, 0u);
    EXPECT_EQ(textWhenHeard, u"there!");
    buffer.RemoveListener(id);
    buffer.Insert(0, u"x");
    EXPECT_EQ(heard.size(), 2u);
}

TEST(TextBufferTest, ContiguousSpansTheGap)
{
    TextBuffer buffer;
    buffer.SetText(u"0123456789");
    buffer.Insert(5, u"ab"); // the gap now sits after "01234ab"
    // The second argument is an end, not a length: 3 to 10 gives 7 characters, drawn from both
    // sides of the gap. An end past the text, such as 99, is cut to its length.
    EXPECT_EQ(buffer.Contiguous(3, 10), u"34ab567");
    EXPECT_EQ(buffer.Contiguous(0, 99), u"01234ab56789");
    buffer.Insert(2, u"!");
    // The text now begins "01!234ab", so positions 1 to 4, the end left out, give "1!2". Text
    // takes an end position just as Contiguous does.
    EXPECT_EQ(buffer.Text(1, 4), u"1!2");
}

} // namespace
