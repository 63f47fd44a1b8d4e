/*
 * Compares the complete byte string that PrintPass produces for a document, a set of options, an
 * encoding and a selection. One parameterised test serves the tables of cases, which are grouped
 * by pages, numbers and margins, source, width, and characters. Small helpers build the long
 * documents and their expected output, so a table entry states just what differs from the initial
 * options. A separate test covers line numbers of six digits, whose document is too long to spell
 * out as a table entry.
 */
#include "print/PrintPass.h"

#include <gtest/gtest.h>

namespace
{

using kiv::Encoding;
using kiv::PrintOptions;

// "line a" .. "line b" (from 1), one per line, as the document holds them.
std::u16string Document(int count)
{
    std::u16string text;
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        // The last line gets no line end, so Document(70) holds 69 of them; a case that wants a
        // final one adds it itself.
        text += u"line " + std::u16string(number.begin(), number.end()) + (n < count ? u"\n" : u"");
    }
    return text;
}

// The same lines a .. b as a printer receives them, without margins or numbers.
std::string Printed(int a, int b)
{
    std::string bytes;
    for (int n = a; n <= b; ++n)
        bytes += "line " + std::to_string(n) + "\r\n";
    return bytes;
}

// The form feed sits on a line of its own between two pages. None follows the last page, so an
// expected text never ends with it.
const std::string FormFeed = "\f\r\n";
const std::string ThreeTopLines = "\r\n\r\n\r\n";

// Starts from the initial options, page length 66 and width 80, and overwrites the fields named by
// member pointer. A case that leaves width out therefore still wraps at 80 columns.
PrintOptions With(std::initializer_list<std::pair<uint16_t PrintOptions::*, uint16_t>> fields)
{
    PrintOptions o;
    for (const auto &[field, value] : fields)
        o.*field = value;
    return o;
}

// The cases fill this by position, so a new member belongs at the end with a default. Equal
// selection offsets, as in the defaults, mean that nothing is selected.
struct PassCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters
    // and digits.
    const char *name;
    std::u16string text;
    PrintOptions options;
    std::string expected;
    size_t selectionStart = 0;
    size_t selectionEnd = 0;
    Encoding encoding = Encoding::Utf8;
};

class PrintPassTest : public ::testing::TestWithParam<PassCase>
{
};

TEST_P(PrintPassTest, SendsTheseBytes)
{
    const PassCase &c = GetParam();
    EXPECT_EQ(kiv::PrintPass(c.text, c.options, c.encoding, c.selectionStart, c.selectionEnd), c.expected);
}

// The lines begin at offsets 0, 2, 5, 9 and 14. The selections of the Source cases are offsets
// into this text, with the end not included, so changing a line here shifts them.
const std::u16string FiveLines = u"a\nbb\nccc\ndddd\ne";

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintPassTest,
    ::testing::Values(
        PassCase{
            "SeventyLinesFillSixtySixAndFour", Document(70), {}, Printed(1, 66) + FormFeed + Printed(67, 70)},
        PassCase{
            "AFinalLineEndAddsNoLine", Document(70) + u"\n", {}, Printed(1, 66) + FormFeed + Printed(67, 70)},
        PassCase{"TopMarginIsEmptyLinesOnEveryPage", Document(70), With({{&PrintOptions::topMargin, 3}}),
                 ThreeTopLines + Printed(1, 63) + FormFeed + ThreeTopLines + Printed(64, 70)},
        PassCase{"PageLengthZeroPutsEachLineOnAPage", Document(3), With({{&PrintOptions::pageLength, 0}}),
                 Printed(1, 1) + FormFeed + Printed(2, 2) + FormFeed + Printed(3, 3)},
        PassCase{"ATopMarginAsLongAsThePageLeavesOneLine", Document(2),
                 With({{&PrintOptions::topMargin, 5}, {&PrintOptions::pageLength, 3}}),
                 "\r\n\r\n\r\n\r\n\r\n" + Printed(1, 1) + FormFeed + "\r\n\r\n\r\n\r\n\r\n" + Printed(2, 2)},
        PassCase{"AnEmptyDocumentIsOneEmptyLine", u"", {}, "\r\n"},
        PassCase{"WrappedPiecesCountAsLinesOfThePage", u"aaaaabbbbb\nc",
                 With({{&PrintOptions::pageLength, 2}, {&PrintOptions::width, 5}}),
                 "aaaaa\r\nbbbbb\r\n" + FormFeed + "c\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    NumbersAndMargins, PrintPassTest,
    ::testing::Values(PassCase{"NumberedWithLeftMarginTwo", Document(7),
                               With({{&PrintOptions::numberLines, 1}, {&PrintOptions::leftMargin, 2}}),
                               "      1 line 1\r\n      2 line 2\r\n      3 line 3\r\n      4 line 4\r\n"
                               "      5 line 5\r\n      6 line 6\r\n      7 line 7\r\n"},
                      PassCase{"LeftMarginWithoutNumbers", u"x\n\ny", With({{&PrintOptions::leftMargin, 3}}),
                               "   x\r\n   \r\n   y\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Source, PrintPassTest,
    ::testing::Values(
        // From inside "bb" to inside "dddd": the three lines it touches, with their own numbers.
        PassCase{"BlockPrintsTheSelectedLines", FiveLines,
                 With({{&PrintOptions::source, 1}, {&PrintOptions::numberLines, 1}}),
                 "    2 bb\r\n    3 ccc\r\n    4 dddd\r\n", 3, 11},
        // Whole lines selected by dragging to the start of the next line.
        PassCase{"BlockEndingWhereALineBeginsLeavesThatLineOut", FiveLines,
                 With({{&PrintOptions::source, 1}}), "bb\r\nccc\r\n", 2, 9},
        PassCase{"BlockWithinOneLine", FiveLines, With({{&PrintOptions::source, 1}}), "ccc\r\n", 6, 7},
        PassCase{"AllIgnoresTheSelection", FiveLines, {}, "a\r\nbb\r\nccc\r\ndddd\r\ne\r\n", 3, 11},
        PassCase{"BlockWithoutASelectionPrintsAll", u"a\nb", With({{&PrintOptions::source, 1}}),
                 "a\r\nb\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The space at a break is dropped: "the quick" and "brown fox" take nine columns each. In the
// numbered case 14 - 8 leaves six columns, too few for "one two" with its seven. The surrogate
// pair fills both columns of width 2, so "a" and "b" each stand alone.
INSTANTIATE_TEST_SUITE_P(
    Width, PrintPassTest,
    ::testing::Values(
        PassCase{"BreaksAtTheLastSpaceThatFits", u"the quick brown fox", With({{&PrintOptions::width, 10}}),
                 "the quick\r\nbrown fox\r\n"},
        PassCase{"ALineOfExactlyTheWidthStaysWhole", u"0123456789", With({{&PrintOptions::width, 10}}),
                 "0123456789\r\n"},
        PassCase{"AWordLongerThanTheWidthIsCutNotLost", u"abcdefghijkl", With({{&PrintOptions::width, 5}}),
                 "abcde\r\nfghij\r\nkl\r\n"},
        // Margin and number take 2 + 6 of the 14 columns; the continuation lines up under the text.
        PassCase{"ContinuationsAreIndentedAsTheNumber", u"one two three",
                 With({{&PrintOptions::width, 14},
                       {&PrintOptions::numberLines, 1},
                       {&PrintOptions::leftMargin, 2}}),
                 "      1 one\r\n        two\r\n        three\r\n"},
        PassCase{"WidthZeroNeverWraps", u"a long line of text", With({{&PrintOptions::width, 0}}),
                 "a long line of text\r\n"},
        PassCase{"AWidthWithNoRoomForTextWrapsNothing", u"abc def",
                 With({{&PrintOptions::width, 4}, {&PrintOptions::leftMargin, 4}}), "    abc def\r\n"},
        PassCase{"ASurrogatePairIsNeverSplit", u"a\U0001F600b", With({{&PrintOptions::width, 2}}),
                 "a\r\n\xF0\x9F\x98\x80\r\nb\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Characters, PrintPassTest,
    ::testing::Values(PassCase{"Utf8Document", u"caf\u00E9", {}, "caf\xC3\xA9\r\n"},
                      PassCase{"Latin1Document", u"caf\u00E9", {}, "caf\xE9\r\n", 0, 0, Encoding::Latin1},
                      // One character Latin-1 cannot hold makes every line UTF-8, as saving does.
                      PassCase{"Latin1DocumentWithTheEuroSign",
                               u"\u00E9\n\u20AC",
                               {},
                               "\xC3\xA9\r\n\xE2\x82\xAC\r\n",
                               0,
                               0,
                               Encoding::Latin1}),
    [](const auto &info) { return std::string(info.param.name); });

// The number 100000 and its space take seven columns, which leaves 10 - 7 = 3 for text: "abc",
// then "def" indented by seven.
TEST(PrintPassLongTest, TheNumberWidensPastFiveDigitsAndItsContinuationFollows)
{
    std::u16string text;
    for (int n = 1; n < 100000; ++n)
        text += u"x\n";
    text += u"abcdef";
    PrintOptions o = With({{&PrintOptions::numberLines, 1}, {&PrintOptions::width, 10}});
    const std::string bytes = kiv::PrintPass(text, o, Encoding::Utf8);
    // 99999 is the ninth line of its page, so no form feed comes between the last two lines.
    EXPECT_TRUE(bytes.ends_with("\r\n99999 x\r\n100000 abc\r\n       def\r\n"))
        << bytes.substr(bytes.size() - 60);
    EXPECT_TRUE(bytes.starts_with("    1 x\r\n    2 x\r\n"));
}

} // namespace
