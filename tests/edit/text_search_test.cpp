#include "edit/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(TextSearchTest, FindFromAPosition)
{
    const struct {
        std::u16string text, needle;
        size_t from;
        bool caseSensitive;
        std::optional<size_t> found;
    } cases[] = {
        {u"xx ABC abc", u"abc", 0, false, 3}, // case flag off: abc finds ABC
        {u"xx ABC abc", u"abc", 0, true, 7},
        {u"abc abc", u"abc", 0, true, 0},
        {u"abc abc", u"abc", 1, true, 4}, // one past a match skips it, as Find Next does
        {u"abc abc", u"abc", 5, true, std::nullopt},
        {u"abc", u"abc", 4, true, std::nullopt}, // a start past the end
        {u"abc", u"", 0, true, std::nullopt},
        {u"line one\nline two", u"E TWO", 0, false, 12},
        {u"\u00C4RGER \u00E4rger", u"\u00E4rger", 0, false, 0},
        {u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3", 0, false, 0},
        {u"\u0141\u00F3d\u017A", u"\u0142\u00D3D\u0179", 0, false, 0}, // Latin Extended-A, odd capitals
        {u"\u0141\u00F3d\u017A", u"\u0142\u00D3D\u0179", 0, true, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::FindText(c.text, c.needle, c.from, c.caseSensitive), c.found)
            << std::string(c.needle.begin(), c.needle.end()) << " from " << c.from;
}

// What Replace All replaces: every match from the cursor to the end of the range, none overlapping.
TEST(TextSearchTest, FindAllBetweenACursorAndAnEnd)
{
    constexpr size_t all = std::u16string::npos;
    const struct {
        std::u16string text;
        size_t from, end;
        std::u16string needle;
        bool caseSensitive;
        std::vector<size_t> found;
    } cases[] = {
        {u"cat cat cat", 4, all, u"cat", true, {4, 8}}, // what stands before the cursor stays
        {u"cat cat cat", 5, all, u"cat", true, {8}},    // a match begun before it too
        {u"cat cat cat", 0, 10, u"cat", true, {0, 4}},  // a match that runs past the end is not one
        {u"Cat CAT cat", 0, all, u"cat", false, {0, 4, 8}},
        {u"Cat CAT cat", 0, all, u"cat", true, {8}},
        {u"aaaa", 0, all, u"a", true, {0, 1, 2, 3}},
        {u"aaa", 0, all, u"aa", true, {0}}, // no overlaps
        {u"x.y.z", 0, all, u".", true, {1, 3}},
        {u"abc", 0, all, u"", true, {}},
        {u"abc", 9, all, u"a", true, {}},
        // Characters sharing their low byte with a letter of the search text skip no match.
        {u"\u0161a\u0161\u0161ab a\u0161", 0, all, u"\u0161a", true, {0, 3}},
        {u"xx\u0163ab\u0162A", 0, all, u"\u0162a", false, {2, 5}},
        {u"line one\nline two\nLINE three", 0, all, u"LINE", false, {0, 9, 18}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::FindAll(c.text, c.needle, c.from, c.end, c.caseSensitive), c.found)
            << std::string(c.needle.begin(), c.needle.end()) << " in "
            << std::string(c.text.begin(), c.text.end());
}

TEST(TextSearchTest, FoldCaseKeepsCharactersWithoutAPair)
{
    for (char16_t c : {u'1', u'@', u'\u00D7', u'\u00DF', u'\u0131', u'\u0138', u'\u2500', u'\u20AC'})
        EXPECT_EQ(kiv::FoldCase(c), c) << int(c);
    EXPECT_EQ(kiv::FoldCase(u'\u0178'), u'\u00FF');
    EXPECT_EQ(kiv::FoldCase(u'\u0401'), u'\u0451');
}

} // namespace
