/*
 * Checks the lookup from a font number to family, size and style, and the packing of font
 * attributes into a 62-byte record and back. DecodeFontRecord reports by its result whether the
 * record was usable, so the tests look at that before the decoded attributes.
 */
#include "layout/StandardFonts.h"

#include <gtest/gtest.h>

namespace
{

using F = kiv::StandardFont::Family;

TEST(StandardFontsTest, NumbersPickTheTableRows)
{
    // Row 31 is the last one with a font of its own; 32 and -3 lie outside the table and give the
    // same as row 0.
    struct Case {
        long n;
        F family;
        int size;
        bool italic, bold;
    } cases[] = {
        {0, F::SystemFixed, 0, false, false},  {1, F::SystemProportional, 0, false, false},
        {2, F::Courier, 8, false, false},      {8, F::Courier, 12, true, true},
        {14, F::Helv, 24, false, false},       {17, F::Helv, 12, false, true},
        {26, F::TmsRmn, 12, true, false},      {30, F::SystemMonospaced, 10, false, false},
        {31, F::Symbol, 12, false, false},     {32, F::SystemFixed, 0, false, false},
        {-3, F::SystemFixed, 0, false, false},
    };
    for (const auto &c : cases) {
        const auto f = kiv::StandardFontFor(c.n);
        EXPECT_EQ(f.family, c.family) << c.n;
        EXPECT_EQ(f.pointSize, c.size) << c.n;
        EXPECT_EQ(f.italic, c.italic) << c.n;
        EXPECT_EQ(f.bold, c.bold) << c.n;
    }
}

TEST(StandardFontsTest, FontRecordRoundTripsAndKeepsItsLayout)
{
    kiv::FontAttributes font;
    font.face = "DejaVu Sans Mono";
    font.heightPixels = 17;
    font.bold = true;
    font.underline = true;
    const std::string bytes = kiv::EncodeFontRecord(font);
    ASSERT_EQ(bytes.size(), 62u);
    // The stored length is six less than the 62 bytes of the whole record; the six bytes from
    // offset 56 on are checked to be zero below.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 56);   // record length
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x22); // bold | underscore
    EXPECT_EQ(bytes.substr(8, 16), "DejaVu Sans Mono");
    EXPECT_EQ(bytes.substr(56), std::string(6, '\0'));
    kiv::FontAttributes back;
    ASSERT_TRUE(kiv::DecodeFontRecord(bytes, back));
    EXPECT_EQ(back.face, font.face);
    EXPECT_EQ(back.heightPixels, 17);
    // The styles left unset are checked too, so that a flag read from the wrong bit shows up.
    EXPECT_TRUE(back.bold && back.underline && !back.italic && !back.strikeout);
}

TEST(StandardFontsTest, DamagedRecordsAreRefused)
{
    kiv::FontAttributes font;
    EXPECT_FALSE(kiv::DecodeFontRecord("short", font));
    EXPECT_FALSE(kiv::DecodeFontRecord(std::string(62, '\0'), font)); // no face
    // The length byte is 'x' here, 120 and not 56, and the record is still accepted: the size of
    // the data and a face that is not empty are what count in these cases.
    std::string longFace(62, 'x');                                    // no NUL in the face: 31 bytes kept
    ASSERT_TRUE(kiv::DecodeFontRecord(longFace, font));
    EXPECT_EQ(font.face.size(), 31u);
}

} // namespace
