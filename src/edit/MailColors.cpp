#include "edit/MailColors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kiv
{

namespace
{

// Quote colours in the order they are tried: dark ones for light backgrounds, light ones for
// dark backgrounds, varied in hue so that three of them always stand apart. To add one, add it
// where it should be tried.
constexpr std::array<uint32_t, 20> kQuoteCandidates = {
    0x0040C0, 0x007000, 0xA0008C, 0x9A4A00, 0x006A6A, 0x5A2CC8, 0x404040, 0x000000, 0xFFFF00, 0x00FFFF,
    0x80FF80, 0xFFB0FF, 0xFFC864, 0xC8C8FF, 0xFFFFFF, 0x202020, 0x0000C0, 0x600060, 0x703000, 0x600000};

// Reds for the misspelling mark, from the plain red to lighter and darker ones.
constexpr std::array<uint32_t, 9> kMarkCandidates = {0xFF0000, 0xE00000, 0xFF6060, 0xFF8080, 0xFFA8A8,
                                                     0xB00000, 0x800000, 0x600000, 0x400000};

double Channel(uint32_t value)
{
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb)
{
    return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

uint32_t Blend(uint32_t from, uint32_t to, double toShare)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(a + (b - a) * toShare)) << shift;
    }
    return out;
}

// The first candidates that reach the contrast and stand apart from the text and each other.
std::vector<uint32_t> PickQuotes(uint32_t text, uint32_t background, double contrast)
{
    std::vector<uint32_t> picked;
    for (const uint32_t c : kQuoteCandidates) {
        if (ContrastRatio(c, background) < contrast || ColorDistance(c, text) < kMinMailDistance)
            continue;
        if (std::all_of(picked.begin(), picked.end(),
                        [c](uint32_t p) { return ColorDistance(c, p) >= kMinMailDistance; }))
            picked.push_back(c);
        if (picked.size() == 3)
            break;
    }
    return picked;
}

} // namespace

double ContrastRatio(uint32_t a, uint32_t b)
{
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

int ColorDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

MailColors ChooseMailColors(uint32_t text, uint32_t background)
{
    MailColors colors;
    // Comfortable contrast where the background allows it, the readable minimum where it does not.
    std::vector<uint32_t> quotes = PickQuotes(text, background, 4.5);
    if (quotes.size() < 3)
        quotes = PickQuotes(text, background, kMinMailContrast);
    while (quotes.size() < 3) // cannot happen with the candidates above; stays defined all the same
        quotes.push_back(quotes.empty() ? text : quotes.back());
    colors.quote1 = quotes[0];
    colors.quote2 = quotes[1];
    colors.quote3 = quotes[2];

    // Quiet: the text colour moved towards the background as far as it stays readable. Text that
    // is itself hard to read on the background starts from black or white instead.
    uint32_t base = text;
    if (ContrastRatio(text, background) < kMinMailContrast)
        base =
            ContrastRatio(0x000000, background) > ContrastRatio(0xFFFFFF, background) ? 0x000000 : 0xFFFFFF;
    colors.quiet = base;
    for (const double share : {0.5, 0.4, 0.3, 0.2, 0.1}) {
        const uint32_t c = Blend(base, background, share);
        if (ContrastRatio(c, background) >= kMinMailContrast) {
            colors.quiet = c;
            break;
        }
    }

    colors.misspelled = kMarkCandidates[0];
    double best = 0;
    for (const uint32_t c : kMarkCandidates) {
        const double ratio = ContrastRatio(c, background);
        if (ratio >= kMinMailContrast) {
            colors.misspelled = c;
            break;
        }
        if (ratio > best) {
            best = ratio;
            colors.misspelled = c;
        }
    }
    return colors;
}

} // namespace kiv
