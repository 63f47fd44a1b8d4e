#pragma once
// The colours of the mail view for a document's text and background colour: three quote levels
// that differ from the text and from each other, a quiet colour for headers and signature, and a
// red for the misspelling marks; each chosen by contrast so that it stays readable on the
// background.
#include <cstdint>

namespace kiv
{

struct MailColors {
    uint32_t quote1 = 0; // 0xRRGGBB
    uint32_t quote2 = 0;
    uint32_t quote3 = 0;
    uint32_t quiet = 0;
    uint32_t misspelled = 0;
};

// Contrast ratio of two colours, 1 to 21 (relative luminance, as for legible text on screen).
double ContrastRatio(uint32_t a, uint32_t b);
// A distance of two colours that the eye tells apart: 0 (equal) up to about 765.
int ColorDistance(uint32_t a, uint32_t b);

// Quote and quiet colours reach at least this contrast on any of the sixteen backgrounds.
inline constexpr double kMinMailContrast = 3.0;
// Quote colours lie at least this far from the text colour and from each other.
inline constexpr int kMinMailDistance = 150;

MailColors ChooseMailColors(uint32_t text, uint32_t background);

} // namespace kiv
