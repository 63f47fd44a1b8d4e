/*
 * Checks kiv::QuotedPasteText, which takes pasted text, a quote prefix and a line width and
 * returns the text wrapped and prefixed, with CR LF between lines. The first tests compare exact
 * results. The surrogate test instead scans the output of many widths with two helper predicates,
 * one for split pairs and lone CRs, one for spaces before a break. The last test checks only the
 * length of a very long result.
 */
#include "edit/QuotedPaste.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

bool HasBrokenPairs(const std::u16string &text)
{
    // A missing neighbour counts as 0, so a CR or a high surrogate at the very end of the text is
    // reported as broken too. A low surrogate is checked against the unit before it.
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t next = i + 1 < text.size() ? text[i + 1] : 0;
        if (c == u'\r' && next != u'\n')
            return true;
        if (c >= 0xD800 && c <= 0xDBFF && !(next >= 0xDC00 && next <= 0xDFFF))
            return true;
        if (c >= 0xDC00 && c <= 0xDFFF && !(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF))
            return true;
    }
    return false;
}

// No line of the result ends in a space.
bool HasTrailingSpace(const std::u16string &text)
{
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == u'\r' && text[i - 1] == u' ')
            return true;
    return !text.empty() && text.back() == u' ';
}

TEST(QuotedPasteTest, SentenceOf150CharactersBreaksAfterSpacesAndKeepsNoSpaceAtABreak)
{
    const std::u16string sentence =
        u"The quick brown fox jumps over the lazy dog while the cat sleeps on the warm mat "
        u"near the kitchen door, and a small bird sings a song of summer rains.";
    ASSERT_EQ(sentence.size(), 150u);
    // The width includes the prefix: 70 less the 3 units of "QZ>" leaves room for 67. The first
    // line's text is exactly 67 long, so the space after "on" falls at the break and is dropped.
    // The second stops at 65, because " of" would make it 68.
    EXPECT_EQ(kiv::QuotedPasteText(sentence, u"QZ>", 70),
              u"QZ>The quick brown fox jumps over the lazy dog while the cat sleeps on\r\n"
              u"QZ>the warm mat near the kitchen door, and a small bird sings a song\r\n"
              u"QZ>of summer rains.");
}

TEST(QuotedPasteTest, EveryLineOfThePastedTextIsQuoted)
{
    const std::u16string x67(67, u'x'), x33(33, u'x');
    const struct {
        const char *why;
        std::u16string pasted, prefix;
        int width;
        std::u16string expected;
    } cases[] = {
        {"each line its own quoted line", u"one\r\ntwo", u"> ", 70, u"> one\r\n> two"},
        {"LF and a lone CR end lines too", u"one\ntwo\rthree", u"> ", 70, u"> one\r\n> two\r\n> three"},
        {"a line end at the end stays", u"one\r\ntwo\r\n", u"> ", 70, u"> one\r\n> two\r\n"},
        {"empty lines become the bare prefix", u"one\r\n\r\ntwo", u"> ", 70, u"> one\r\n>\r\n> two"},
        {"a quoted line gets the prefix with nothing between", u"> said\r\n>> older\r\nmine", u"> ", 70,
         u"> > said\r\n> >> older\r\n> mine"},
        {"a long line wraps within its own lines", u"aaaa bbbb cccc\r\ndd", u"> ", 10,
         u"> aaaa\r\n> bbbb\r\n> cccc\r\n> dd"},
        {"the broken lines of a quoted line keep its quote mark", u"> aaa bbb ccc", u"> ", 9,
         u"> > aaa\r\n> > bbb\r\n> > ccc"},
        {"a word of 100 characters is cut", x67 + x33, u"QZ>", 70, u"QZ>" + x67 + u"\r\nQZ>" + x33},
        {"a run of spaces at the break is dropped", x67 + u"   next", u"QZ>", 70,
         u"QZ>" + x67 + u"\r\nQZ>next"},
        {"a prefix wider than the width still makes progress", u"abc", u"QZ>", 2, u"QZ>a\r\nQZ>b\r\nQZ>c"},
        {"an empty prefix", u"ab cd", u"", 3, u"ab\r\ncd"},
        {"nothing pasted", u"", u"QZ>", 70, u""},
        {"only a line end", u"\r\n", u"> ", 70, u">\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::QuotedPasteText(c.pasted, c.prefix, c.width), c.expected) << c.why;
}

TEST(QuotedPasteTest, CutsNeverPartASurrogatePairAndLeaveNoTrailingSpace)
{
    // Each face takes two UTF-16 units, so odd widths would put a plain cut inside a pair, and
    // width 1 cannot hold even one whole pair.
    const std::u16string faces = u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
    for (int width = 1; width <= 6; ++width)
        EXPECT_FALSE(HasBrokenPairs(kiv::QuotedPasteText(faces, u"", width))) << width;
    const std::u16string mail = u"a\r\nb\r\n\r\nc d  e\r\n> f g\r\n";
    for (int width = 1; width <= 8; ++width) {
        const std::u16string quoted = kiv::QuotedPasteText(mail, u"> ", width);
        EXPECT_FALSE(HasBrokenPairs(quoted)) << width;
        EXPECT_FALSE(HasTrailingSpace(quoted)) << width;
    }
}

TEST(QuotedPasteTest, LongWordIsCutIntoFullPieces)
{
    // Every piece but the last is a full room of 67 characters.
    const std::u16string word(200000, u'w');
    const std::u16string quoted = kiv::QuotedPasteText(word, u"QZ>", 70);
    // 200000 / 67 is 2985 with 5 characters left over, so there are 2986 lines with a 3-unit
    // prefix and 2985 breaks of 2 units: 200000 + 8958 + 5970 = 214928. The + 1 holds only because
    // the division leaves a remainder.
    EXPECT_EQ(quoted.size(), word.size() + (word.size() / 67 + 1) * 3 + (word.size() / 67) * 2);
}

} // namespace
