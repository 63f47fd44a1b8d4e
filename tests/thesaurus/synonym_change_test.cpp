/*
 * Checks the steps from a cursor column to a changed line: the word is found in the line, cut to a
 * search word, and replaced by or joined with a synonym whose capitals follow it. The tests hand
 * the result of FindWordAtCursor on to SearchWord, CaseLike and ChangeLine, so an error in the
 * word's start or length shows up in several of them. A last test covers the stack of synonym
 * lists, where each level keeps its own selected row while another list lies on top of it.
 */
#include "thesaurus/SynonymChange.h"
#include "thesaurus/SynonymLevels.h"

#include "RawThesaurus.h"

#include <gtest/gtest.h>

namespace
{

using kiv::SynonymAction;
using kivtest::Ascii;
using kivtest::U16;

// The word found at the column marked by "|" (the mark itself is not part of the line), shown
// as the line with the word in brackets; "-" when there is none.
std::string WordAt(const std::string &marked)
{
    // The mark stands just before the cursor's character, so its index is still the right column
    // once it is erased. A marked line must contain one: with npos as the position, erase would
    // throw.
    const std::size_t column = marked.find('|');
    std::string line = marked;
    line.erase(column, 1);
    const auto word = kiv::FindWordAtCursor(U16(line), column);
    if (!word)
        return "-";
    // The start and length were counted in UTF-16 units but cut bytes here. The two agree because
    // the lines in the table are plain ASCII.
    return line.substr(0, word->start) + "[" + line.substr(word->start, word->length) + "]" +
           line.substr(word->start + word->length);
}

TEST(SynonymChangeTest, TheWordAtTheCursorFollowsTheSeparatorRule)
{
    struct Case {
        const char *marked;
        const char *expected;
    } cases[] = {
        {"I feel ha|ppy today", "I feel [happy] today"},
        {"I feel |happy today", "I feel [happy] today"},
        {"I feel happ|y today", "I feel [happy] today"},
        {"I feel| happy today", "I feel [happy] today"}, // on a separator: the word that follows
        {"I feel|  happy today", "-"},                   // ... which a second separator ends at once
        {"I feel happy today|", "-"},                    // at the end of the line
        {"|happy", "[happy]"},                           // at the start of a line
        {"hap|py", "[happy]"},
        {" |happy day", " [happy] day"}, // a line that begins with a space
        {"    ha|ppy", "    [happy]"},
        {"I feel happy|, today", "I feel [happy], today"}, // punctuation stays in the text
        {"(\"Hap|py!\")", "(\"[Happy]!\")"},
        {"well-kn|own", "[well-known]"},
        {"and/|or", "[and/or]"},
        {"it'|s fine", "[it's] fine"},
        {"x ..|. y", "-"}, // a run of punctuation holds no word
        {"x |\ty", "x \t[y]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordAt(c.marked), c.expected) << c.marked;
}

TEST(SynonymChangeTest, CharactersBeyondAsciiSeparateWords)
{
    // The accented letters are at columns 3 and 7. Column 9 is the last letter, and going left
    // from there the word stops behind column 7, which leaves "me" from column 8.
    const std::u16string line = u"caf\u00e9 cr\u00e8me";
    const auto word = kiv::FindWordAtCursor(line, 9);
    ASSERT_TRUE(word);
    EXPECT_EQ(line.substr(word->start, word->length), u"me");
}

TEST(SynonymChangeTest, ALongWordIsSearchedByItsStartAndChangedWhole)
{
    const std::string longWord(50, 'x');
    const std::u16string line = U16("a " + longWord + " b");
    const auto word = kiv::FindWordAtCursor(line, 10);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->length, 50u);
    // Only the search word is cut to 34 characters. The found word keeps its length of 50, so
    // Replace takes out the whole word and leaves no tail of 16 letters.
    EXPECT_EQ(Ascii(kiv::SearchWord(line, *word)), std::string(34, 'x'));
    EXPECT_EQ(Ascii(kiv::ChangeLine(line, *word, SynonymAction::Replace, u"y")), "a y b");
}

TEST(SynonymChangeTest, TheSynonymTakesTheCapitalsOfTheWord)
{
    struct Case {
        const char *word;
        const char *synonym;
        const char *expected;
    } cases[] = {
        {"happy", "GLAD", "glad"},        {"Happy", "GLAD", "Glad"},
        {"HAPPY", "GLAD", "GLAD"},        {"hAPPY", "GLAD", "glad"},
        {"HaPPY", "GLAD", "Glad"},        {"happy", "IN HIGH SPIRITS", "in high spirits"},
        {"Know", "BE AWARE", "Be aware"}, {"I", "ME", "ME"},
    };
    for (const Case &c : cases) {
        const std::u16string line = U16(c.word);
        const auto word = kiv::FindWordAtCursor(line, 0);
        ASSERT_TRUE(word) << c.word;
        EXPECT_EQ(Ascii(kiv::CaseLike(*word, U16(c.synonym))), c.expected) << c.word;
    }
}

TEST(SynonymChangeTest, ReplaceInsertAndAppendMakeTheNewLine)
{
    // Insert and Append add one space between the two words and keep the old one. The comma case
    // shows that the text behind the word moves up unchanged.
    struct Case {
        const char *line;
        std::size_t column;
        SynonymAction action;
        const char *expected;
    } cases[] = {
        {"I feel happy today", 9, SynonymAction::Replace, "I feel glad today"},
        {"I feel happy today", 9, SynonymAction::Insert, "I feel glad happy today"},
        {"I feel happy today", 9, SynonymAction::Append, "I feel happy glad today"},
        {"I feel happy, today", 7, SynonymAction::Replace, "I feel glad, today"},
        {"happy", 0, SynonymAction::Append, "happy glad"},
        {"happy", 4, SynonymAction::Insert, "glad happy"},
    };
    for (const Case &c : cases) {
        const std::u16string line = U16(c.line);
        const auto word = kiv::FindWordAtCursor(line, c.column);
        ASSERT_TRUE(word) << c.line;
        EXPECT_EQ(Ascii(kiv::ChangeLine(line, *word, c.action, u"glad")), c.expected)
            << c.line << " " << static_cast<int>(c.action);
    }
}

TEST(SynonymLevelsTest, PreviousListReturnsToTheRowSelectedThere)
{
    kiv::SynonymLevels levels;
    levels.PushLevel(u"HAPPY", u"HAPPY,GLAD,CONTENT");
    EXPECT_FALSE(levels.CanGoBack());
    EXPECT_FALSE(levels.PopLevel()); // the first level stays
    // Rows count from 0 with the headword as row 0, so 2 is CONTENT, the word whose own list is
    // pushed next.
    levels.SetSelected(2);
    levels.PushLevel(u"CONTENT", u"CONTENT,SATISFIED");
    EXPECT_TRUE(levels.CanGoBack());
    // A new level starts at its first row and does not take over the 2 from the level below.
    EXPECT_EQ(levels.Top().selected, 0);
    EXPECT_EQ(levels.Rows(), (std::vector<std::u16string>{u"CONTENT", u"SATISFIED"}));
    EXPECT_TRUE(levels.PopLevel());
    EXPECT_EQ(levels.Count(), 1u);
    EXPECT_EQ(levels.Top().word, u"HAPPY");
    EXPECT_EQ(levels.Top().selected, 2);
}

} // namespace
