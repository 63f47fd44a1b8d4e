/*
 * Feeds small and generated texts through the functions of kiv that wrap and indent, and compares
 * the results with exact strings or with properties such as line length. Words builds repeatable
 * text, AsShortLines gives it CR LF ends, Transform runs one operation on a copy, and Lines cuts
 * the result at LF. Some checks rest on the fixed sequence from Words, so a change to its word
 * list or seed can upset them.
 */
#include "edit/ParagraphFormat.h"
#include "edit/TextTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Splits at LF only, so a CR would stay in its line and show up in a comparison. A final LF gives
// one more empty entry, and an empty text gives one empty line.
std::vector<std::u16string> Lines(const std::u16string &text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find(u'\n', start)) != std::u16string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Words of varied length in no repeating order, single spaces, `length` characters or a few more.
std::u16string Words(size_t length)
{
    static const char16_t *const words[] = {
        u"mail",     u"answer", u"the",  u"quoted", u"paragraph", u"a",    u"break",     u"editor", u"lines",
        u"wrapping", u"of",     u"text", u"is",     u"never",     u"done", u"carefully", u"enough"};
    std::u16string text;
    // The fixed start value makes every call yield the same sequence, so Words(50) is the
    // beginning of Words(60).
    unsigned pick = 12345;
    while (text.size() < length) {
        if (!text.empty())
            text += u' ';
        pick = pick * 1103515245u + 12345u;
        text += words[(pick >> 16) % std::size(words)];
    }
    return text;
}

// The same text as the editor's selection: lines of about 40 characters with CR LF line ends.
std::u16string AsShortLines(const std::u16string &text)
{
    std::u16string out = text;
    // A space becomes two characters and the next search starts 40 past the CR, so later lines
    // except the last hold at least 38 characters. Only spaces are replaced, so no word is cut.
    for (size_t pos = 40; (pos = out.find(u' ', pos)) != std::u16string::npos; pos += 40)
        out.replace(pos, 1, u"\r\n");
    return out;
}

std::u16string Transform(std::u16string text, int operation, int width, int indent = 4)
{
    EXPECT_TRUE(kiv::TransformText(text, operation, width, indent));
    return text;
}

TEST(ParagraphFormatTest, WidthRule)
{
    // A width above 0 counts as given; 0 and below is added to 76, so -4 gives 72 and -76 gives 0.
    const struct {
        int width, effective;
    } cases[] = {{78, 78}, {1, 1}, {0, 76}, {-4, 72}, {-76, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(kiv::EffectiveWrapWidth(c.width), c.effective) << c.width;
}

TEST(ParagraphFormatTest, RewrapShortLinesGivesOneLine)
{
    EXPECT_EQ(Transform(u"The quick brown\r\nfox jumps over\r\nthe lazy dog.", kiv::RewrapOperation, 78),
              u"The quick brown fox jumps over the lazy dog.");
}

TEST(ParagraphFormatTest, RewrapFillsLinesGreedilyWithWholeWords)
{
    const std::u16string paragraph = Words(200);
    const auto lines = Lines(Transform(AsShortLines(paragraph), kiv::RewrapOperation, 78));
    // Two lines of 78 hold at most 157 characters with their break, so 200 need a third. Stopping
    // here keeps the loop from passing with too little to compare.
    ASSERT_GE(lines.size(), 3u);
    std::u16string rejoined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 78u) << i;
        if (i + 1 < lines.size()) {
            // The offset of the first space is the length of the next line's first word. Line,
            // space and that word must together exceed 78, or the break came too early.
            const size_t nextWord = lines[i + 1].find(u' ');
            EXPECT_GT(lines[i].size() + 1 + nextWord, 78u) << "line " << i << " had room for the next word";
        }
        rejoined += (i ? u" " : u"") + lines[i];
    }
    EXPECT_EQ(rejoined, paragraph);
}

TEST(ParagraphFormatTest, RewrapKeepsBlankLinesAndDropsIndentation)
{
    EXPECT_EQ(Transform(u"  first line\r\n  continues\r\n\r\n  second para\r\n", kiv::RewrapOperation, 78),
              u"first line continues\n\nsecond para ");
}

TEST(ParagraphFormatTest, TildeBecomesASpaceOnlyInALongEnoughParagraph)
{
    // At width 78 the joined paragraph, tilde included, must be at least 65 characters long.
    for (size_t length : {64u, 65u, 66u}) {
        std::u16string paragraph = Words(100).substr(0, length - 1) + u"~";
        const std::u16string result = Transform(paragraph + u"\r\n\r\nNext.", kiv::RewrapOperation, 78);
        if (length >= 65)
            paragraph.back() = u' ';
        EXPECT_EQ(result, paragraph + u"\n\nNext.") << length;
    }
}

TEST(ParagraphFormatTest, QuotedParagraphsAreJoinedButNotBroken)
{
    const std::u16string first = u"> " + Words(60), second = u"> " + Words(50);
    // The second line keeps its own mark when joined, so "> " also stands in the middle of the
    // long line.
    const std::u16string result =
        Transform(first + u"\r\n" + second + u"\r\n\r\n" + Words(120), kiv::RewrapOperation, 78);
    const auto lines = Lines(result);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], first + u" " + second); // one long line, past the width
    EXPECT_GT(lines[0].size(), 78u);
    EXPECT_EQ(lines[1], u"");
    for (size_t i = 2; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), 78u); // the plain paragraph after it is wrapped
}

TEST(ParagraphFormatTest, WrapPassCases)
{
    // In the tilde row the paragraph has 2 + 70 + 1 = 73 characters, beyond the 65 at which a
    // plain one loses its tilde at width 78, so the quote mark is what keeps it. In the second row
    // the break after 19 characters puts ee>e at a line start, and the remaining 29 characters
    // stay whole at width 20.
    const struct {
        const char *why;
        std::u16string input;
        int width;
        std::u16string expected;
    } cases[] = {
        {"a word longer than the width stands alone", u"short " + std::u16string(30, u'x') + u" tail", 20,
         u"short\n" + std::u16string(30, u'x') + u"\ntail"},
        {"a wrapped line that begins with a quote prefix is left alone",
         u"aaaa bbbb cccc dddd ee>e ffff gggg hhhh iiii jjjj", 20,
         u"aaaa bbbb cccc dddd\nee>e ffff gggg hhhh iiii jjjj"},
        {"the last space of a run breaks, the others stay", u"aaaa bbbb   cccc", 10, u"aaaa bbbb  \ncccc"},
        {"spaces that run into a paragraph break add no blank line", u"aaaa bbbb   \n\ncccc", 10,
         u"aaaa bbbb   \n\ncccc"},
        {"a quoted paragraph keeps its tilde", u"> " + std::u16string(70, u'q') + u"~\n\nx", 78,
         u"> " + std::u16string(70, u'q') + u"~\n\nx"},
        {"tabs are one column and no break point", u"a\tb\tc d", 3, u"a\tb\tc\nd"},
        {"nothing", u"", 78, u""},
    };
    for (const auto &c : cases) {
        std::u16string text = c.input;
        kiv::WrapText(text, c.width);
        EXPECT_EQ(text, c.expected) << c.why;
    }
}

TEST(ParagraphFormatTest, IndentAt78And4)
{
    const std::u16string text = AsShortLines(Words(200)) + u"\r\n\r\n" + AsShortLines(Words(90));
    const auto lines = Lines(Transform(text, kiv::IndentOperation, 78, 4));
    size_t longest = 0, blank = 0;
    for (const auto &line : lines) {
        if (line.empty()) {
            ++blank;
            continue;
        }
        // Has to stop the test when it fails, since line[4] below needs a fifth character.
        ASSERT_GT(line.size(), 4u);
        EXPECT_EQ(line.substr(0, 4), u"    ");
        EXPECT_NE(line[4], u' ');
        EXPECT_LE(line.size() - 4, 74u);
        longest = std::max(longest, line.size() - 4);
    }
    EXPECT_EQ(blank, 1u); // the blank line between the paragraphs stays empty
    // Rules out a wrap that takes the indent off twice, which would allow 78 - 8 = 70 at most.
    EXPECT_GT(longest, 70u);
}

TEST(ParagraphFormatTest, WidthZeroWrapsAt76)
{
    // A text long enough that widths 72, 76 and 78 all break it differently.
    const std::u16string text = AsShortLines(Words(600));
    const std::u16string at76 = Transform(text, kiv::RewrapOperation, 76);
    // Without these two checks the equality below could hold merely because the text breaks alike
    // at every width.
    ASSERT_NE(at76, Transform(text, kiv::RewrapOperation, 78));
    ASSERT_NE(at76, Transform(text, kiv::RewrapOperation, 72));
    EXPECT_EQ(Transform(text, kiv::RewrapOperation, 0), at76);
    EXPECT_EQ(Transform(text, kiv::RewrapOperation, -4), Transform(text, kiv::RewrapOperation, 72));
    // Indent with width 0 wraps at 76 minus the indent.
    EXPECT_EQ(Transform(text, kiv::IndentOperation, 0, 4), Transform(text, kiv::IndentOperation, 76, 4));
}

// Widths that work out below 0 (the form takes -32768 and up) end and wrap a word to a line.
TEST(ParagraphFormatTest, WidthsBelowZeroWrapAWordToALine)
{
    const std::u16string text = u"x \r\n\r\ny z\r\nlast words here";
    const std::u16string atZero = Transform(text, kiv::RewrapOperation, -76);
    EXPECT_EQ(atZero, u"x \n\ny\nz\nlast\nwords\nhere");
    // Added to 76 these come to -1, -124 and -32692, and each has to act like 0.
    for (int width : {-77, -200, -32768})
        EXPECT_EQ(Transform(text, kiv::RewrapOperation, width), atZero) << width;
    std::u16string indented = text;
    // Here 76 - 70 - 40 leaves -34 for the text; the check is only that the call returns and
    // reports success.
    EXPECT_TRUE(kiv::TransformText(indented, kiv::IndentOperation, -70, 40));
}

TEST(ParagraphFormatTest, IndentTextCases)
{
    // An empty line gets no indent, but the empty rest after a final LF does, as in the first row.
    // CR LF comes out as LF, and a negative indent adds nothing.
    const struct {
        std::u16string input;
        int indent;
        std::u16string expected;
    } cases[] = {
        {u"a\n\nb\n", 2, u"  a\n\n  b\n  "}, {u"\nx", 3, u"\n   x"}, {u"a\r\nb", 2, u"  a\n  b"},
        {u"a\r\n\r\nb", 1, u" a\n\n b"},     {u"abc", 0, u"abc"},    {u"a\r\nb", -3, u"a\nb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::IndentText(c.input, c.indent), c.expected);
}

} // namespace
