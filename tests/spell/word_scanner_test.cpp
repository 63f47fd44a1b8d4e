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

TEST(WordScannerTest, FindsRunsOfThreeToThirtyTwoLettersAndDigits)
{
    struct Case {
        std::u16string text;
        std::vector<std::u16string> words;
    };
    const std::u16string long32(32, u'a');
    const std::u16string long33(33, u'b');
    const Case cases[] = {
        {u"x2y is a word", {u"x2y", u"word"}},
        {u"I don't know", {u"don", u"know"}}, // the apostrophe separates; T is too short
        {u"an ox ran", {u"ran"}},
        {long32 + u" " + long33 + u" end", {long32, u"end"}},
        {u"caf\u00e9s na\u00efve", {u"caf"}}, // non-ASCII characters separate words
        {u"e-mail_address@example.org", {u"mail", u"address", u"example", u"org"}},
        {u"one\r\ntwo\rthree", {u"one", u"two", u"three"}},
        {u"", {}},
        {u"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WordsOf(c.text), c.words);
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
    EXPECT_EQ(kiv::NextCheckableWord(u"ab cde fgh", 4), (kiv::WordSpan{7, 3}));
    EXPECT_EQ(kiv::NextCheckableWord(u"ab cde fgh", 8), std::nullopt); // "gh" is too short
}

TEST(WordScannerTest, UpperCaseWordForLookup)
{
    EXPECT_EQ(kiv::UpperCaseWord(u"Recieve2x"), "RECIEVE2X");
}

} // namespace
