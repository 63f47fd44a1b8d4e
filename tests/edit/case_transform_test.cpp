/*
 * Runs the letter-case functions and Rot13 over small tables of UTF-16 text and compares each
 * result with a fixed expected string. The functions change their argument in place, so every case
 * works on a copy of its table entry. Upper, lower, toggle and Rot13 share one table through a
 * function field, while mixed case has its own table because its result depends on the character
 * before a letter. A last test applies Rot13 twice to a run of code units.
 */
#include "edit/CaseTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

struct Case {
    const char *name;
    std::function<void(std::u16string &)> operation;
    std::u16string input, expected;
};

TEST(CaseTransformTest, OnlyAsciiLettersChange)
{
    const Case cases[] = {
        // Letters of the upper half (in code page 437 or Latin-1) are not letters here.
        {"upper", kiv::ToUpperCase, u"abc xyz 123,.!? \u00E9\u00E4\u00FF\u00DF",
         u"ABC XYZ 123,.!? \u00E9\u00E4\u00FF\u00DF"},
        {"lower", kiv::ToLowerCase, u"ABC Xyz\r\n\u00C9\u00C4 9", u"abc xyz\r\n\u00C9\u00C4 9"},
        {"toggle", kiv::ToggleCase, u"aBc", u"AbC"},
        {"toggle", kiv::ToggleCase, u"\u00C4a1Z\u00E4", u"\u00C4A1z\u00E4"},
        {"rot13", kiv::Rot13, u"Hello, World!", u"Uryyb, Jbeyq!"},
        {"rot13", kiv::Rot13, u"AMNZ amnz @[`{ \u00E9", u"NZAM nzam @[`{ \u00E9"},
    };
    for (const auto &c : cases) {
        std::u16string text = c.input;
        c.operation(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(CaseTransformTest, MixedCaseCapitalisesOnlyAfterASpace)
{
    const struct {
        std::u16string input, expected;
    } cases[] = {
        {u"hello  WORLD", u"Hello  World"},
        {u"hello\r\nworld", u"Hello\r\nworld"}, // a line start is not a space
        {u"o'neil", u"O'neil"},
        {u"WORLD-WIDE web", u"World-wide Web"},
        {u"\tTAB and\tTAB", u"\ttab And\ttab"},
        {u"\u00C9COLE normale", u"\u00C9cole Normale"}, // the accented capital stays, the rest is lowered
        {u" (ONE) two", u" (one) Two"},
    };
    for (const auto &c : cases) {
        std::u16string text = c.input;
        kiv::ToMixedCase(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(CaseTransformTest, Rot13TwiceGivesTheTextBack)
{
    std::u16string text;
    // Starts at 1 and ends at 0x1FF, so both passes meet the control characters, ASCII and letters
    // beyond it.
    for (char16_t c = 1; c < 0x200; ++c)
        text.push_back(c);
    const std::u16string original = text;
    kiv::Rot13(text);
    // Without this check, a Rot13 that did nothing would pass the test as well.
    EXPECT_NE(text, original);
    kiv::Rot13(text);
    EXPECT_EQ(text, original);
}

} // namespace
