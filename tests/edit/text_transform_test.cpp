/*
 * Calls kiv::TransformText on short UTF-16 strings, which it changes in place, and checks both the
 * returned bool and the text left behind. Known operations on non-empty text must return true;
 * unknown numbers and empty text must return false and change nothing.
 */
#include "edit/TextTransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

TEST(TextTransformTest, EachOperationOnOneSelection)
{
    // No line here comes near the width of 78, so RemoveCr and Rewrap must give the same text: the
    // single break joins two lines, the empty line stays as \n\n, and the final \r\n becomes one
    // space. The case operations keep spaces and breaks as they are.
    const std::u16string selection = u"  hello WORLD.\r\n  again o'neil\r\n\r\nEnd~\r\n";
    const struct {
        int operation;
        std::u16string expected;
    } cases[] = {
        {kiv::RemoveCrOperation, u"hello WORLD.  again o'neil\n\nEnd~ "},
        {kiv::RewrapOperation, u"hello WORLD.  again o'neil\n\nEnd~ "},
        {kiv::IndentOperation, u"    hello WORLD.  again o'neil\n\n    End~ "},
        {kiv::UpperCaseOperation, u"  HELLO WORLD.\r\n  AGAIN O'NEIL\r\n\r\nEND~\r\n"},
        {kiv::LowerCaseOperation, u"  hello world.\r\n  again o'neil\r\n\r\nend~\r\n"},
        {kiv::MixedCaseOperation, u"  Hello World.\r\n  Again O'neil\r\n\r\nend~\r\n"},
        {kiv::ToggleCaseOperation, u"  HELLO world.\r\n  AGAIN O'NEIL\r\n\r\neND~\r\n"},
        {kiv::Rot13Operation, u"  uryyb JBEYQ.\r\n  ntnva b'arvy\r\n\r\nRaq~\r\n"},
    };
    for (const auto &c : cases) {
        std::u16string text = selection;
        EXPECT_TRUE(kiv::TransformText(text, c.operation, 78, 4)) << c.operation;
        EXPECT_EQ(text, c.expected) << c.operation;
    }
}

TEST(TextTransformTest, UnknownOperationsAndEmptyTextChangeNothing)
{
    for (int operation : {-1, 1, 3, 5, 9, 15, 501}) {
        std::u16string text = u"Some Text\r\n";
        EXPECT_FALSE(kiv::TransformText(text, operation, 78, 4)) << operation;
        EXPECT_EQ(text, u"Some Text\r\n");
    }
    std::u16string empty;
    EXPECT_FALSE(kiv::TransformText(empty, kiv::UpperCaseOperation, 78, 4));
    EXPECT_TRUE(empty.empty());
}

TEST(TextTransformTest, ExtremeWidthsAndIndentsStayDefined)
{
    const struct {
        int width, indent;
    } cases[] = {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-200, 0}, {1, 1}, {0, 100}, {32767, 32767}};
    for (const auto &c : cases) {
        std::u16string text = u"one two three\r\nfour five\r\n\r\nsix";
        // INT_MIN less INT_MAX does not fit in an int, so these rows ask only for a normal return
        // and a last word that is still in one piece.
        EXPECT_TRUE(kiv::TransformText(text, kiv::IndentOperation, c.width, c.indent));
        EXPECT_NE(text.find(u"six"), std::u16string::npos);
    }
    // A width that comes out at zero or less puts every word on its own line.
    std::u16string text = u"one two three";
    EXPECT_TRUE(kiv::TransformText(text, kiv::RewrapOperation, -200, 4));
    EXPECT_EQ(text, u"one\ntwo\nthree");
}

} // namespace
