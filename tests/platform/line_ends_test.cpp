/*
 * Checks that a text edited with plain LF gets the line ends of its file back. Record takes in the
 * file as read, and Apply then finds the lines that stayed and gives them their former ends.
 */
#include "platform/LineEnds.h"

#include <gtest/gtest.h>

namespace
{

struct LineEndCase {
    const char *name;
    std::string file;  // as read
    std::string saved; // the text to save, written with LF line ends
    std::string expected;
};

class LineEndsTest : public ::testing::TestWithParam<LineEndCase>
{
};

TEST_P(LineEndsTest, EveryLineKeepsItsOwnEndAndNewLinesTakeTheMainOne)
{
    kiv::LineEnds ends;
    ends.Record(GetParam().file);
    EXPECT_EQ(ends.Apply(GetParam().saved), GetParam().expected);
}

// New lines take the end most lines of the file have: in MainEndIsTheMostCommon three LF stand
// against one CR LF, so the added x gets LF while c keeps its CR LF.
const LineEndCase kCases[] = {
    {"Unchanged", "a\r\nb\nc\r\nd", "a\nb\nc\nd", "a\r\nb\nc\r\nd"},
    {"LineEdited", "a\r\nb\nc\r\n", "a\nbe\nc\n", "a\r\nbe\nc\r\n"},
    {"NewLinesTakeTheMainEnd", "a\r\nb\nc\r\n", "a\nb\nnew\nc\n", "a\r\nb\nnew\r\nc\r\n"},
    {"MainEndIsTheMostCommon", "a\nb\nc\r\nd\n", "a\nb\nc\nx\nd\n", "a\nb\nc\r\nx\nd\n"},
    {"LineDeletedInTheMiddle", "a\r\nb\nc\r\nd\ne\r\n", "a\nc\nd\ne\n", "a\r\nc\r\nd\ne\r\n"},
    {"EditsFarApartWithALineMoved", "one\r\ntwo\nthree\r\nfour\nfive\r\nsix\nseven\r\n",
     "ONE\nthree\nfour\nfive\nsix\ntwo\nseven\n", "ONE\r\nthree\r\nfour\nfive\r\nsix\ntwo\r\nseven\r\n"},
    {"RepeatedLinesPairInOrder", "\r\n\n\r\n\n", "\n\n\n\n", "\r\n\n\r\n\n"},
    {"ALoneCrInsideALineStays", "a\rb\r\nc\n", "a\rb\nc\n", "a\rb\r\nc\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineEndsTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LineEndsKeptTest, OnlyAFileThatMixesThemKeepsAnything)
{
    // With one kind of end, or none, Apply hands the text back with LF, even for a file all in CR
    // LF. A lone CR does not count as a line end.
    for (const char *file : {"a\nb\n", "a\r\nb\r\n", "no end", "a\rb\r"}) {
        kiv::LineEnds ends;
        ends.Record(file);
        EXPECT_FALSE(ends.Mixed()) << file;
        EXPECT_EQ(ends.Apply("x\ny\n"), "x\ny\n");
    }
    kiv::LineEnds mixed;
    mixed.Record("a\r\nb\n");
    EXPECT_TRUE(mixed.Mixed());
    // One line of each kind is a tie, and CR LF, the first in this file, is the main one.
    EXPECT_EQ(mixed.Main(), kiv::LineEnd::CrLf);
}

} // namespace
