/*
 * Checks the code page 437 table in both directions: chosen bytes against their Unicode
 * characters, then all 256 bytes there and back, then characters that no byte shows as its
 * picture. The reverse lookup gives an optional, which is empty for a character the code page
 * lacks.
 */
#include "edit/CodePage437.h"

#include <gtest/gtest.h>

namespace
{

TEST(CodePage437Test, BytesShowTheirCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t ch;
    } cases[] = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x10, 0x25BA}, {0x14, 0x00B6}, {0x1F, 0x25BC},
        {0x41, u'A'},   {0x7F, 0x2302}, {0x80, 0x00C7}, {0x82, 0x00E9}, {0xA6, 0x00AA},
        {0xB3, 0x2502}, {0xC4, 0x2500}, {0xE1, 0x00DF}, {0xFB, 0x221A}, {0xFF, 0x00A0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::CodePage437ToUnicode(c.byte), c.ch) << int(c.byte);
}

TEST(CodePage437Test, EveryByteComesBackFromItsCharacter)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        const auto byte = kiv::UnicodeToCodePage437(kiv::CodePage437ToUnicode(static_cast<unsigned char>(b)));
        // The assertion leaves the test before the next line can read an empty optional.
        ASSERT_TRUE(byte.has_value()) << b;
        EXPECT_EQ(*byte, b);
    }
}

TEST(CodePage437Test, ReverseLookupOfOtherCharacters)
{
    EXPECT_EQ(kiv::UnicodeToCodePage437(0x0010), 0x10); // the control character as well as its picture
    EXPECT_EQ(kiv::UnicodeToCodePage437(0x007F), 0x7F);
    EXPECT_EQ(kiv::UnicodeToCodePage437(0x00C0), std::nullopt); // A grave is not in the code page
    EXPECT_EQ(kiv::UnicodeToCodePage437(0x20AC), std::nullopt); // nor the euro sign
    EXPECT_EQ(kiv::UnicodeToCodePage437(0xFFFF), std::nullopt);
}

} // namespace
