#include "edit/QuotedPaste.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

bool HasBrokenPairs(const std::u16string &text)
{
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

TEST(QuotedPasteTest, SentenceOf150CharactersBreaksAfterSpaces)
{
    const std::u16string sentence =
        u"The quick brown fox jumps over the lazy dog while the cat sleeps on the warm mat "
        u"near the kitchen door, and a small bird sings a song of summer rains.";
    ASSERT_EQ(sentence.size(), 150u);
    // The first piece ends where a space stands just past the 67 characters of room: the space goes.
    EXPECT_EQ(kiv::QuotedPasteText(sentence, u"QZ>", 70),
              u"QZ>The quick brown fox jumps over the lazy dog while the cat sleeps on\r\n"
              u"QZ>the warm mat near the kitchen door, and a small bird sings a song \r\n"
              u"QZ>of summer rains.");
}

TEST(QuotedPasteTest, Cases)
{
    const std::u16string x67(67, u'x'), x33(33, u'x');
    const struct {
        const char *why;
        std::u16string pasted, prefix;
        int width;
        std::u16string expected;
    } cases[] = {
        {"a word of 100 characters is cut", x67 + x33, u"QZ>", 70, u"QZ>" + x67 + u"\r\nQZ>" + x33},
        {"a run of spaces at the cut is dropped", x67 + u"   next", u"QZ>", 70,
         u"QZ>" + x67 + u"\r\nQZ>next"},
        {"line ends stay inside the pieces", u"one\r\ntwo\r\n", u"QZ>", 70, u"QZ>one\r\ntwo\r\n"},
        {"the space found looking back ends the piece", u"aaaa bbbb cccc", u"> ", 10,
         u"> aaaa \r\n> bbbb \r\n> cccc"},
        {"a prefix wider than the width still makes progress", u"abc", u"QZ>", 2, u"QZ>a\r\nQZ>b\r\nQZ>c"},
        {"an empty prefix", u"ab cd", u"", 3, u"ab \r\ncd"},
        {"nothing pasted", u"", u"QZ>", 70, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::QuotedPasteText(c.pasted, c.prefix, c.width), c.expected) << c.why;
}

TEST(QuotedPasteTest, CutsNeverPartALineEndOrASurrogatePair)
{
    EXPECT_EQ(kiv::QuotedPasteText(u"ab\r\ncd", u"QZ>", 6), u"QZ>ab\r\nQZ>\r\nc\r\nQZ>d");
    const std::u16string faces = u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600";
    for (int width = 1; width <= 6; ++width) {
        const std::u16string quoted = kiv::QuotedPasteText(faces, u"", width);
        EXPECT_FALSE(HasBrokenPairs(quoted)) << width;
    }
    for (int width = 1; width <= 8; ++width)
        EXPECT_FALSE(HasBrokenPairs(kiv::QuotedPasteText(u"a\r\nb\r\n\r\nc d\r\n", u">", width))) << width;
}

TEST(QuotedPasteTest, LongWordIsCutIntoFullPieces)
{
    // Every piece but the last is a full room of 67 characters.
    const std::u16string word(200000, u'w');
    const std::u16string quoted = kiv::QuotedPasteText(word, u"QZ>", 70);
    EXPECT_EQ(quoted.size(), word.size() + (word.size() / 67 + 1) * 3 + (word.size() / 67) * 2);
}

} // namespace
