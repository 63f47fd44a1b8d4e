/*
 * Checks two text readers by table: one turns a two-digit colour switch into a text and a
 * background colour, the other reads a decimal number from the start of a string.
 */
#include "ui/ColorTable.h"

#include <gtest/gtest.h>

namespace
{

TEST(ColorTableTest, SwitchValuesPickTablePositions)
{
    // The first digit picks the text colour, the second the background. In "12", position 1 gives
    // -1 and position 2 gives 1, whereas position 10 gives 10.
    struct Case {
        const char *value;
        int32_t text, background;
    } cases[] = {
        {"1E", -1, 14},                 // black on brown
        {"Z", -2, -2},                  // Z counts as 0, the missing character too: white on white
        {"12", -1, 1},  {"fa", 15, 10}, // lower-case digits
        {"", -2, -2},
    };
    for (const auto &c : cases) {
        const auto pair = kiv::ColorsFromSwitch(c.value);
        EXPECT_EQ(pair.text, c.text) << c.value;
        EXPECT_EQ(pair.background, c.background) << c.value;
    }
}

TEST(ColorTableTest, ReadDecimalLikeTheCommandLine)
{
    // Reading stops at the first character that is no digit, and no digits give 0. A number too
    // large for long must not wrap around.
    struct Case {
        const char *text;
        long value;
    } cases[] = {{"", 0},
                 {"  12x", 12},
                 {"-5", -5},
                 {"+7", 7},
                 {"abc", 0},
                 {"1234,56", 1234},
                 {"99999999999999999999999", 999999999999999999L}};
    for (const auto &c : cases)
        EXPECT_EQ(kiv::ReadDecimal(c.text), c.value) << c.text;
}

} // namespace
