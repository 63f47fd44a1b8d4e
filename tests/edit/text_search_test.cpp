#include "edit/TextSearch.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextSearchTest, ReplaceAllFromACursor)
{
    const struct {
        std::u16string text;
        size_t from;
        std::u16string needle, replacement;
        bool caseSensitive;
        size_t count;
        std::u16string expected;
    } cases[] = {
        {u"cat cat cat", 4, u"cat", u"dog", true, 2, u"cat dog dog"}, // what stands before the cursor stays
        {u"cat cat cat", 5, u"cat", u"dog", true, 1, u"cat cat dog"}, // a match begun before it too
        {u"Cat CAT cat", 0, u"cat", u"dog", false, 3, u"dog dog dog"},
        {u"Cat CAT cat", 0, u"cat", u"dog", true, 1, u"Cat CAT dog"},
        {u"aaaa", 0, u"a", u"aa", true, 4,
         u"aaaaaaaa"},                            // a replacement holding the text is not searched again
        {u"aaa", 0, u"aa", u"b", true, 1, u"ba"}, // no overlaps
        {u"x.y.z", 0, u".", u"", true, 2, u"xyz"},
        {u"abc", 0, u"", u"x", true, 0, u"abc"},
        {u"abc", 9, u"a", u"x", true, 0, u"abc"},
    };
    for (const auto &c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(kiv::ReplaceAll(text, c.from, c.needle, c.replacement, c.caseSensitive), c.count)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(text, c.expected);
    }
}

TEST(TextSearchTest, FoldCaseKeepsCharactersWithoutAPair)
{
    for (char16_t c : {u'1', u'@', u'\u00D7', u'\u00DF', u'\u0131', u'\u0138', u'\u2500', u'\u20AC'})
        EXPECT_EQ(kiv::FoldCase(c), c) << int(c);
    EXPECT_EQ(kiv::FoldCase(u'\u0178'), u'\u00FF');
    EXPECT_EQ(kiv::FoldCase(u'\u0401'), u'\u0451');
}

} // namespace
