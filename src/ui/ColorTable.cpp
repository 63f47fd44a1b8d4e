/*
 * Turns colour digits into stored colour indexes and those into RGB values, and reads decimal
 * numbers from text. No function reports an error: malformed input ends in a default value.
 */
#include "ui/ColorTable.h"

#include <cctype>
#include <climits>

namespace kiv
{

uint32_t ColorIndexToRgb(int32_t index)
{
    // Indexes 0 and 7 are not in ColorTable, so they reach the default like any unknown one.
    switch (index) {
    case -2:
        return 0xFFFFFF;
    case -1:
        return 0x000000;
    case 1:
        return 0x0000FF;
    case 2:
        return 0xFF0000;
    case 3:
        return 0xFF00FF;
    case 4:
        return 0x00FF00;
    case 5:
        return 0x00FFFF;
    case 6:
        return 0xFFFF00;
    case 8:
        return 0x808080;
    case 9:
        return 0x000080;
    case 10:
        return 0x800000;
    case 11:
        return 0x800080;
    case 12:
        return 0x008000;
    case 13:
        return 0x008080;
    case 14:
        return 0x808000;
    case 15:
        return 0xCCCCCC;
    default:
        return 0x000000;
    }
}

int32_t ColorFromHexDigit(char c)
{
    int digit = 0;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    // The digit is within 0..15, so the lookup stays in the table. '3' picks position 3, index 2,
    // which is 0xFF0000.
    return ColorTable[static_cast<size_t>(digit)];
}

ColorPair ColorsFromSwitch(std::string_view value)
{
    ColorPair pair;
    // "1F" gives text -1 (black) and background 15 (0xCCCCCC); a missing character gives index -2.
    pair.text = ColorFromHexDigit(!value.empty() ? value[0] : '\0');
    pair.background = ColorFromHexDigit(value.size() > 1 ? value[1] : '\0');
    return pair;
}

long ReadDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Up to this bound value * 10 + 9 still fits in a long; beyond it the remaining digits are
        // dropped.
        if (value > (LONG_MAX - 9) / 10)
            break; // an absurdly long number stops growing instead of overflowing
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace kiv
