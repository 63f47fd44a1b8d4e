/*
 * Checks the colours chosen for mail text against the limits kMinMailContrast, measured from the
 * background, and kMinMailDistance, measured between colours. The background comes from the test
 * parameter, an index into kiv::ColorTable, and the parameterised tests loop over the same table
 * for the text colour. Failure messages name the pair through Hex.
 */
#include "edit/MailColors.h"
#include "ui/ColorTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{

std::string Hex(uint32_t rgb)
{
    // Six digits and the terminating null take seven of the eight bytes.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", rgb);
    return buf;
}

TEST(MailColorsTest, ContrastRatioMatchesKnownValues)
{
    EXPECT_NEAR(kiv::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    // Pure blue has a relative luminance of 0.0722, so the ratio is (1 + 0.05) / (0.0722 + 0.05),
    // about 8.59.
    EXPECT_NEAR(kiv::ContrastRatio(0xFFFFFF, 0x0000FF), 8.59, 0.01);
    EXPECT_NEAR(kiv::ContrastRatio(0x808080, 0x808080), 1.0, 1e-9);
}

// Every text colour on every background the colour form offers, the same one included.
class EveryColourPair : public testing::TestWithParam<int>
{
};

TEST_P(EveryColourPair, QuoteLevelsAreReadableAndApartFromTheTextAndEachOther)
{
    const uint32_t background = kiv::ColorIndexToRgb(kiv::ColorTable[static_cast<size_t>(GetParam())]);
    for (const int32_t textIndex : kiv::ColorTable) {
        const uint32_t text = kiv::ColorIndexToRgb(textIndex);
        const kiv::MailColors c = kiv::ChooseMailColors(text, background);
        const std::string pair = Hex(text) + " on " + Hex(background);
        for (const uint32_t quote : {c.quote1, c.quote2, c.quote3}) {
            EXPECT_GE(kiv::ContrastRatio(quote, background), kiv::kMinMailContrast)
                << pair << " " << Hex(quote);
            EXPECT_GE(kiv::ColorDistance(quote, text), kiv::kMinMailDistance) << pair << " " << Hex(quote);
        }
        EXPECT_GE(kiv::ColorDistance(c.quote1, c.quote2), kiv::kMinMailDistance) << pair;
        EXPECT_GE(kiv::ColorDistance(c.quote1, c.quote3), kiv::kMinMailDistance) << pair;
        EXPECT_GE(kiv::ColorDistance(c.quote2, c.quote3), kiv::kMinMailDistance) << pair;
        EXPECT_GE(kiv::ContrastRatio(c.quiet, background), kiv::kMinMailContrast)
            << pair << " " << Hex(c.quiet);
        EXPECT_GE(kiv::ContrastRatio(c.misspelled, background), kiv::kMinMailContrast) << pair;
        // The mark is a red: red leads the other two channels clearly.
        const int r = (c.misspelled >> 16) & 0xFF, g = (c.misspelled >> 8) & 0xFF, b = c.misspelled & 0xFF;
        // 0x40 is 64 of 255: with red at 0xC0, neither green nor blue may exceed 0x80.
        EXPECT_GE(r - std::max(g, b), 0x40) << pair << " " << Hex(c.misspelled);
    }
}

TEST_P(EveryColourPair, TheQuietColourIsQuieterThanReadableText)
{
    const uint32_t background = kiv::ColorIndexToRgb(kiv::ColorTable[static_cast<size_t>(GetParam())]);
    for (const int32_t textIndex : kiv::ColorTable) {
        const uint32_t text = kiv::ColorIndexToRgb(textIndex);
        if (kiv::ContrastRatio(text, background) < kiv::kMinMailContrast)
            continue; // unreadable text: the quiet colour is readable instead
        const kiv::MailColors c = kiv::ChooseMailColors(text, background);
        // Equality must pass, because text that only just reaches the minimum contrast leaves no
        // room for a quieter colour that is still readable.
        EXPECT_LE(kiv::ContrastRatio(c.quiet, background), kiv::ContrastRatio(text, background))
            << Hex(text) << " on " << Hex(background);
    }
}

// The end of the range is exclusive, so the indexes run from 0 to 15. GoogleTest needs a distinct
// name for each parameter, so two table entries of the same colour would clash here.
INSTANTIATE_TEST_SUITE_P(Backgrounds, EveryColourPair, testing::Range(0, 16),
                         [](const testing::TestParamInfo<int> &info) {
                             return "Background" + Hex(kiv::ColorIndexToRgb(
                                                       kiv::ColorTable[static_cast<size_t>(info.param)]));
                         });

} // namespace
