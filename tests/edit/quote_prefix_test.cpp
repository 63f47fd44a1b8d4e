#include "edit/QuotePrefix.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(QuotePrefixTest, PrefixLengths)
{
    const struct {
        std::u16string line;
        size_t length;
    } cases[] = {
        {u">text", 1},
        {u"ab>text", 3},
        {u"abcdefg> text", 0}, // the > is the eighth character
        {u"abcde> text", 6},
        {u"abcdef> text", 0},
        {u" | text", 2},
        {u"{Tom} hello", 5},
        {u"[x] y", 3},
        {u"Tom} hello", 0}, // a closing brace without an opening one
        {u"QZ>quoted", 3},
        {u"plain text line", 0},
        {u"", 0},
        {u"ab\n>", 0},             // the examination stops at the line end
        {u"\u2502 boxed", 1},      // box drawing (0xB3)
        {u"\u00BB quoted", 1},     // guillemet (0xAF)
        {u"\u25BA arrow", 1},      // arrow (0x10)
        {u"\u0010 raw", 1},        // the control character of the same byte
        {u"\u00A7 5 of", 1},       // section sign (0x15)
        {u"\u00E9t\u00E9 > x", 5}, // accented letters (0x82) are no quote marks, the > is
        {u"\u00E9l\u00E8ve", 0},
        {u"\u00C0 la carte", 0}, // not in the code page at all
        {u"\u20AC 5", 0},
        // Letters of the upper range begin and fill words; the symbols there stay quote marks.
        {u"Stra\u00DFe 5", 0},            // sharp s (0xE1)
        {u"Gr\u00FC\u00DFe", 0},          // u umlaut (0x81), then sharp s
        {u"\u00B5m wide", 0},             // micro sign (0xE6)
        {u"\u03C0r\u00B2", 0},            // pi (0xE3); the superscript two is past 0xFB
        {u"\u03B1\u03B4\u03B5\u03C6", 0}, // alpha, delta, epsilon, phi (0xE0, 0xEB, 0xEE, 0xED)
        {u"\u0393\u03A3\u03A9", 0},       // capital gamma, sigma, omega
        {u"1\u00AA 2\u00BA", 0},          // ordinal indicators (0xA6, 0xA7)
        {u"\u221E loop", 1},              // infinity (0xEC) between the Greek letters is a symbol
        {u"\u2229 x", 1},                 // intersection (0xEF)
        {u"ab\u00B1c", 3},                // plus-minus (0xF1)
        {u"\u221A x", 1},                 // square root (0xFB), the last byte of the range
        {u"\u00BF x", 1},                 // inverted question mark (0xA8)
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::QuotePrefixLength(c.line), c.length) << std::string(c.line.begin(), c.line.end());
}

TEST(QuotePrefixTest, RulersOfOneGraphicCharacterAreNotQuoted)
{
    const struct {
        std::u16string line;
        size_t length;
    } cases[] = {
        {std::u16string(20, u'\u2550'), 0},                                    // double line (0xCD)
        {std::u16string(11, u'\u2500'), 0},                                    // just long enough
        {std::u16string(10, u'\u2500'), 1},                                    // one short: a quote mark
        {std::u16string(20, u'\u25AC'), 0},                                    // 0x16
        {u"\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500x", 1}, // 11th differs
        {std::u16string(20, u'>'), 1},                                         // > is not a graphic character
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::QuotePrefixLength(c.line), c.length) << c.line.size();
}

TEST(QuotePrefixTest, AddQuotingPrefixesEveryLine)
{
    EXPECT_EQ(kiv::AddQuoting(u"a\r\n\r\nb", u"> "), u"> a\r\n> \r\n> b");
    EXPECT_EQ(kiv::AddQuoting(u"a\r\nb\r\n", u">"), u">a\r\n>b\r\n"); // nothing after the final line end
    EXPECT_EQ(kiv::AddQuoting(u"one", u"QZ>"), u"QZ>one");
}

TEST(QuotePrefixTest, RemoveQuotingTakesOneLevelOff)
{
    EXPECT_EQ(kiv::RemoveQuoting(u">a\r\n>>b\r\nc\r\n"), u"a\r\n>b\r\nc\r\n");
    EXPECT_EQ(kiv::RemoveQuoting(u"QZ>one\r\nQZ>two"), u"one\r\ntwo");
    EXPECT_EQ(kiv::RemoveQuoting(u"\u00E9t\u00E9\r\n\u2502 x\r\n"), u"\u00E9t\u00E9\r\nx\r\n");
    const std::u16string text = u"Hello,\r\n\r\nsee you.\r\n";
    EXPECT_EQ(kiv::RemoveQuoting(kiv::AddQuoting(text, u"QZ>")), text);
    EXPECT_EQ(kiv::RemoveQuoting(kiv::AddQuoting(text, u"> ")), text);
}

TEST(QuotePrefixTest, RemoveQuotingTakesTheSpaceAfterTheMark)
{
    const struct {
        std::u16string text;
        std::u16string unquoted;
    } cases[] = {
        {u"> text", u"text"},
        {u">  two spaces", u" two spaces"},  // only one space goes with the mark
        {u">> deeper", u"> deeper"},         // one level, and no space follows the first >
        {u"> a\n> \n> b\n", u"a\n\nb\n"},    // a "> " line becomes a paragraph break
        {u"> a\r\n>\r\n> b", u"a\r\n\r\nb"}, // a bare ">" too
        {u">   \t\r\nx", u"\r\nx"},          // a quoted line left blank becomes empty
        {u"   \n> x", u"   \nx"},            // a blank line that was not quoted stays
        {u"Tom> hi there", u"hi there"},
        {u"Gr\u00FC\u00DF> x", u"x"}, // the mark is the >, not the letter
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::RemoveQuoting(c.text), c.unquoted) << std::string(c.text.begin(), c.text.end());
}

} // namespace
