/*
 * Checks the conversion of PrintOptions to a 14-byte record and back, including records of the
 * wrong length and numbers beyond their limits, which are clamped to the nearest allowed value.
 */
#include "print/PrintOptions.h"

#include <gtest/gtest.h>

namespace
{

using kiv::PrintOptions;

TEST(PrintOptionsTest, TheRecordIsSevenLittleEndianWords)
{
    PrintOptions o;
    // The explicit length 14 is needed because the bytes contain zeros, at which a plain literal
    // would end. 0x42 is a page length of 66, 0x50 a width of 80.
    EXPECT_EQ(o.Record(), std::string("\0\0\0\0\0\0\0\0\x42\0\0\0\x50\0", 14)) << "the initial options";
    o = {2, 1, 1, 100, 255, 7, 200};
    const std::string record = o.Record();
    EXPECT_EQ(record, std::string("\2\0\1\0\1\0\x64\0\xFF\0\7\0\xC8\0", 14));
    EXPECT_EQ(PrintOptions::FromRecord(record), o);
}

TEST(PrintOptionsTest, ARecordOfAnotherSizeGivesTheInitialOptions)
{
    EXPECT_EQ(PrintOptions::FromRecord(""), PrintOptions{});
    EXPECT_EQ(PrintOptions::FromRecord(std::string(13, '\1')), PrintOptions{});
    EXPECT_EQ(PrintOptions::FromRecord(std::string(16, '\1')), PrintOptions{});
}

TEST(PrintOptionsTest, FieldsOutsideTheirRangesAreBroughtIntoThem)
{
    // port 9, source 5, numbering 7, top 500, length 1000, left 0xFFFF, width 256
    const std::string record("\x09\0\x05\0\x07\0\xF4\x01\xE8\x03\xFF\xFF\x00\x01", 14);
    const PrintOptions o = PrintOptions::FromRecord(record);
    EXPECT_EQ(o.port, 2);
    EXPECT_EQ(o.source, 1);
    EXPECT_EQ(o.numberLines, 1);
    EXPECT_EQ(o.topMargin, 100);
    EXPECT_EQ(o.pageLength, 255);
    EXPECT_EQ(o.leftMargin, 100);
    EXPECT_EQ(o.width, 255);
}

} // namespace
