#pragma once
// The sixteen document colours offered everywhere (switch /C, the colour form, FCOLOR/BCOLOR),
// as the colour indexes stored in the settings file.
#include <array>
#include <cstdint>
#include <string_view>

namespace kiv
{

inline constexpr std::array<int32_t, 16> ColorTable = {-2, -1, 1,  2,  3,  4,  5,  6,
                                                       8,  9,  10, 11, 12, 13, 14, 15};

// 0xRRGGBB of a colour index; unknown indexes give black.
uint32_t ColorIndexToRgb(int32_t index);

// A hexadecimal digit picks a ColorTable position; any other character (and none) counts as 0.
int32_t ColorFromHexDigit(char c);

// The two colours of a /C value: text colour from the first character, background from the second.
struct ColorPair {
    int32_t text = 0;
    int32_t background = 0;
};
ColorPair ColorsFromSwitch(std::string_view value);

// A decimal number as the command line and the pipe read it: leading blanks, an optional sign,
// digits up to the first other character; no digits give 0.
long ReadDecimal(std::string_view text);

} // namespace kiv
