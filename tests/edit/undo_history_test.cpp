#include "edit/TextBuffer.h"
#include "edit/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Join = kiv::UndoHistory::Join;

// A buffer and its history, edited the way the text store edits them: record, then change.
struct Edited {
    kiv::TextBuffer buffer;
    kiv::UndoHistory history;

    explicit Edited(std::u16string_view text) { buffer.SetText(text); }
    void Replace(size_t at, size_t removed, std::u16string_view text, Join join = Join::None)
    {
        history.Record(at, buffer.Text(at, at + removed), text.size(), join);
        buffer.Replace(at, removed, text);
    }
};

TEST(UndoHistoryTest, EachUndoTakesBackOneStep)
{
    Edited e(u"one two three");
    e.Replace(4, 3, u"2"); // one 2 three
    e.history.BeginStep();
    e.Replace(0, 3, u"1");        // 1 2 three
    e.Replace(4, 5, u"3\nlines"); // 1 2 3\nlines
    e.history.EndStep();
    e.Replace(0, 0, u">");
    EXPECT_EQ(e.buffer.Text(), u">1 2 3\nlines");
    const std::u16string expected[] = {u"1 2 3\nlines", u"one 2 three", u"one two three"};
    for (const auto &text : expected) {
        ASSERT_TRUE(e.history.CanUndo());
        e.history.Undo(e.buffer);
        EXPECT_EQ(e.buffer.Text(), text);
    }
    EXPECT_FALSE(e.history.CanUndo());
    EXPECT_EQ(e.buffer.LineCount(), 1u);
}

TEST(UndoHistoryTest, RunsOfTypingAndDeletingJoin)
{
    const struct {
        const char *name;
        int undos; // how many Undo calls bring back "abc def"
    } cases[] = {{"typing", 1},
                 {"typing elsewhere", 2},
                 {"backspaces", 1},
                 {"deletes", 1},
                 {"typing then deleting", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Edited e(u"abc def");
        const std::string name = c.name;
        if (name == "typing") {
            for (size_t i = 0; i < 3; ++i)
                e.Replace(3 + i, 0, u"x", Join::Typing);
        } else if (name == "typing elsewhere") {
            e.Replace(3, 0, u"x", Join::Typing);
            e.Replace(0, 0, u"y", Join::Typing);
        } else if (name == "backspaces") {
            for (size_t at : {2u, 1u, 0u})
                e.Replace(at, 1, u"", Join::Deleting);
        } else if (name == "deletes") {
            for (int i = 0; i < 3; ++i)
                e.Replace(4, 1, u"", Join::Deleting);
        } else {
            e.Replace(3, 0, u"x", Join::Typing);
            e.Replace(3, 1, u"", Join::Deleting);
        }
        for (int i = 0; i < c.undos; ++i)
            e.history.Undo(e.buffer);
        EXPECT_EQ(e.buffer.Text(), u"abc def");
        EXPECT_FALSE(e.history.CanUndo());
    }
}

TEST(UndoHistoryTest, SavePointIsReachedAgainByUndoOnly)
{
    Edited e(u"text");
    e.Replace(0, 0, u"a");
    e.history.SetSavePoint();
    EXPECT_TRUE(e.history.AtSavePoint());
    e.Replace(0, 0, u"b", Join::Typing); // typing after a save does not join the saved step
    EXPECT_FALSE(e.history.AtSavePoint());
    e.history.Undo(e.buffer);
    EXPECT_TRUE(e.history.AtSavePoint());
    EXPECT_EQ(e.buffer.Text(), u"atext");
    e.history.Undo(e.buffer);
    EXPECT_FALSE(e.history.AtSavePoint());
    e.Replace(0, 0, u"c"); // the saved state can no longer come back
    e.history.Undo(e.buffer);
    EXPECT_FALSE(e.history.AtSavePoint());
}

// Undoing many replacements is one walk of the list, and brings back every removed character.
TEST(UndoHistoryTest, ThousandsOfReplacementsInOneStep)
{
    std::u16string text;
    for (int i = 0; i < 5000; ++i)
        text += u"cat and dog\n";
    Edited e(text);
    e.history.BeginStep();
    for (size_t at = text.size() - 12; at != size_t(-12); at -= 12)
        e.Replace(at, 3, u"tiger");
    e.history.EndStep();
    EXPECT_EQ(e.buffer.Length(), text.size() + 5000 * 2);
    const auto undone = e.history.Undo(e.buffer);
    EXPECT_EQ(e.buffer.Text(), text);
    EXPECT_EQ(undone.position, text.size() - 12); // the step's first edit, made at the end
    EXPECT_EQ(undone.restored, 3u);
    EXPECT_EQ(e.buffer.LineCount(), 5001u);
}

// A Replace All kept as one edit of many ranges: its Undo brings back each range's own text
// (matches found without regard to case differ), in one notice, and leaves the steps around it
// as they were.
TEST(UndoHistoryTest, ManyRangesAsOneEdit)
{
    const struct {
        const char *name;
        std::u16string replacement;
    } cases[] = {{"growing", u"tiger\n"}, {"shrinking", u"-"}, {"to nothing", u""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string text = u"Cat and cat\nCAT!";
        Edited e(text);
        e.Replace(0, 0, u">", Join::Typing);
        const std::vector<size_t> at{1, 9, 13};
        std::u16string removed;
        for (const size_t p : at)
            removed += e.buffer.Text(p, p + 3);
        e.history.RecordEach(at, removed, 3, c.replacement.size());
        e.buffer.ReplaceEach(at, 3, [&](size_t) { return std::u16string_view(c.replacement); });
        e.Replace(e.buffer.Length(), 0, u"<", Join::Typing);
        int notices = 0;
        e.buffer.AddListener([&](const kiv::TextChange &) { ++notices; });
        e.history.Undo(e.buffer); // the typing after it
        notices = 0;
        const auto undone = e.history.Undo(e.buffer);
        EXPECT_EQ(e.buffer.Text(), u">" + text);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(e.buffer.LineCount(), 2u);
        EXPECT_EQ(undone.position, 13u); // the last range, as if undone one by one
        EXPECT_EQ(undone.restored, 3u);
        e.history.Undo(e.buffer);
        EXPECT_EQ(e.buffer.Text(), text);
        EXPECT_FALSE(e.history.CanUndo());
    }
}

} // namespace
