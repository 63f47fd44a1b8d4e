#include "spell/WordScanner.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

std::vector<std::u16string> WordsOf(std::u16string_view text, const kiv::QuotePrefixTest &quoted = nullptr)
{
    std::vector<std::u16string> words;
    kiv::ForEachCheckableWord(
        text, quoted, [&](kiv::WordSpan span) { words.emplace_back(text.substr(span.offset, span.length)); });
    return words;
}

TEST(WordScannerTest, ChecksRunsOfThreeToThirtyTwoAsciiLetters)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> words;
    };
    const std::u16string long32(32, u'a');
    const std::u16string long33(33, u'b');
    const Case cases[] = {
        {u"I don't know", {u"don", u"know"}}, // the apostrophe separates; T is too short
        {u"I don\u2019t know", {u"don", u"know"}},
        {u"an ox ran", {u"ran"}},
        {long32 + u" " + long33 + u" end", {long32, u"end"}},
        {u"e-mail \u201cquoted\u201d (round) end.", {u"mail", u"quoted", u"round", u"end"}},
        {u"one\r\ntwo\rthree", {u"one", u"two", u"three"}},
        {u"", {}},
        {u"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordsOf(c.text), c.words);
}

// Mail text: none of these is checked, and no piece of them either.
TEST(WordScannerTest, PassesOverAddressesAndWordsWithDigitsOrOtherLetters)
{
    struct Case {
        const char *name;
        std::u16string text;
        std::vector<std::u16string> words;
    };
    const Case cases[] = {
        {"digits", u"x2y abc123 2nd 1st0ne and", {u"and"}},
        {"underscore", u"snake_case word", {u"word"}},
        {"accented", u"caf\u00e9 na\u00efve Fran\u00e7ois Z\u00fcrich \u00e9t\u00e9 word", {u"word"}},
        {"decomposed accent", u"cafe\u0301 word", {u"word"}},
        {"other scripts", u"\u041c\u043e\u0441\u043a\u0432\u0430 word", {u"word"}},
        {"mail address", u"Anna Smith <anna.smith@example.org> wrote:", {u"Anna", u"Smith", u"wrote"}},
        {"bare mail address", u"mail annasmith@exmaple.com now", {u"mail", u"now"}},
        {"web address", u"see https://www.exmaple.org/some/pathh?q=wrods ok", {u"see"}},
        {"www", u"at www.exmaple.org, or (www.exmaple.org)", {}},
        {"host and file names", u"read notes.txt from exmaple.com today", {u"read", u"from", u"today"}},
        {"sentence end", u"end. Next", {u"end", u"Next"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordsOf(c.text), c.words) << c.name;
}

TEST(WordScannerTest, QuotedLinesAreSkippedWhole)
{
    const std::u16string text = u"first line\n> quoted words\nmiddle\nab> also quoted\nlast";
    const auto quoted = [](std::u16string_view line) -> std::size_t {
        const auto mark = line.substr(0, 6).find(u'>');
        return mark == std::u16string_view::npos ? 0 : mark + 1;
    };
    EXPECT_EQ(WordsOf(text, quoted), (std::vector<std::u16string>{u"first", u"line", u"middle", u"last"}));
    EXPECT_EQ(WordsOf(text).size(), 8u); // without a test every line is checked
}

TEST(WordScannerTest, OffsetsCountFromTheStartOfTheText)
{
    const std::u16string text = u"ab cde\nfgh ij";
    std::vector<kiv::WordSpan> spans;
    kiv::ForEachCheckableWord(text, nullptr, [&](kiv::WordSpan span) { spans.push_back(span); });
    EXPECT_EQ(spans, (std::vector<kiv::WordSpan>{{3, 3}, {7, 3}}));
    // The pass scans one line at a time and goes on after a replacement.
    EXPECT_EQ(kiv::NextCheckableWord(u"ab cde fgh", 3), (kiv::WordSpan{3, 3}));
    EXPECT_EQ(kiv::NextCheckableWord(u"ab cde fgh", 6), (kiv::WordSpan{7, 3}));
}

// A range that begins or ends inside a word or an address never makes a piece of it a word.
TEST(WordScannerTest, RangesTakeWholeWordsOnly)
{
    const std::u16string line = u"abcd efgh www.exmaple.org ijkl";
    EXPECT_EQ(kiv::NextCheckableWord(line, 1), (kiv::WordSpan{5, 4}));    // not "bcd"
    EXPECT_EQ(kiv::NextCheckableWord(line, 0, 7), (kiv::WordSpan{0, 4})); // "abcd" lies within
    EXPECT_EQ(kiv::NextCheckableWord(line, 5, 7), std::nullopt);          // not "ef"
    EXPECT_EQ(kiv::NextCheckableWord(line, 14, 21), std::nullopt);        // "exmaple" of the address
    EXPECT_EQ(kiv::NextCheckableWord(line, 14), (kiv::WordSpan{26, 4}));
}

TEST(WordScannerTest, LongLinesWithoutSpacesTakeLinearTime)
{
    // Encoded data: a megabyte without a space, full of letter runs, passes quickly.
    std::u16string line;
    while (line.size() < 1000000)
        line += u"abcdefg+hij/";
    std::size_t words = 0;
    kiv::ForEachCheckableWord(line, nullptr, [&](kiv::WordSpan) { ++words; });
    EXPECT_GT(words, 0u);
}

TEST(WordScannerTest, UpperCaseWordForLookup)
{
    EXPECT_EQ(kiv::UpperCaseWord(u"Recieve2x"), "RECIEVE2X");
}

} // namespace
