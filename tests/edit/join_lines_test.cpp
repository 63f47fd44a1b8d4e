/*
 * Feeds short texts to JoinLines, which works in place, and compares them with the expected joined
 * text. The table covers line ends within a paragraph, breaks between paragraphs, indentation and
 * stray carriage returns. A second test checks on a long text that joining does not make it grow.
 */
#include "edit/JoinLines.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(JoinLinesTest, JoinsLinesAndKeepsParagraphBreaks)
{
    const struct {
        const char *why;
        std::u16string input, expected;
    } cases[] = {
        {"lines of a paragraph, two spaces after a period before an indented line",
         u"one\r\ntwo.\r\n  three\r\n\r\nfour", u"one two.  three\n\nfour"},
        {"spaces at the start of the selection go", u"   abc\r\ndef", u"abc def"},
        {"a final line end becomes a space", u"abc\r\n", u"abc "},
        {"spaces at the end of a line stay", u"abc \r\ndef", u"abc  def"},
        {"every line end of a break stays", u"a\r\n\r\n\r\nb", u"a\n\n\nb"},
        {"indentation after a break goes, without a second space", u"a.\r\n\r\n   b", u"a.\n\nb"},
        {"a period before an unindented line gets one space", u"end.\r\nnext", u"end. next"},
        {"plain LF line ends", u"one\ntwo\n\nthree", u"one two\n\nthree"},
        {"a CR anywhere is dropped", u"a\rb\r\nc", u"ab c"},
        {"nothing", u"", u""},
        {"only spaces", u"    ", u""},
    };
    for (const auto &c : cases) {
        std::u16string text = c.input;
        kiv::JoinLines(text);
        EXPECT_EQ(text, c.expected) << c.why;
    }
}

TEST(JoinLinesTest, ResultIsNeverLongerThanTheInput)
{
    // Every line end that turns into two spaces pays with an indentation space.
    std::u16string text;
    // Each round adds 13 characters: "Sentence.", a CR, an LF and two spaces of indentation.
    // Joined to the next it takes 11, as the period is followed by two spaces.
    for (int i = 0; i < 1000; ++i)
        text += u"Sentence.\r\n  ";
    const size_t before = text.size();
    kiv::JoinLines(text);
    EXPECT_LE(text.size(), before);
    // The input has no blank line, so no line end counts as a paragraph break and none may remain.
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
    // Two joined sentences take 22 characters, and the two left over are the "Se" of the third.
    EXPECT_EQ(text.substr(0, 24), u"Sentence.  Sentence.  Se");
}

} // namespace
