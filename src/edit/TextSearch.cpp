#include "edit/TextSearch.h"

#include <algorithm>
#include <functional>

namespace kiv
{
namespace
{

struct FoldedEqual {
    bool operator()(char16_t a, char16_t b) const { return FoldCase(a) == FoldCase(b); }
};

struct FoldedHash {
    size_t operator()(char16_t c) const { return std::hash<char16_t>{}(FoldCase(c)); }
};

std::u16string_view::const_iterator Search(std::u16string_view::const_iterator first,
                                           std::u16string_view::const_iterator last,
                                           std::u16string_view needle, bool caseSensitive)
{
    if (caseSensitive)
        return std::search(first, last, std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return std::search(
        first, last,
        std::boyer_moore_horspool_searcher(needle.begin(), needle.end(), FoldedHash{}, FoldedEqual{}));
}

} // namespace

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals, not the multiplication sign
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x178) // Y with diaeresis, whose small letter lives in Latin-1
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capital and small letter: capital at the even code, except in
        // the stretches 0x139-0x148 and 0x179-0x17E where the capital is odd.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c; // dotted/dotless i, kra, apostrophe n and long s have no simple pair
        const bool isCapital = oddCapitals ? (c % 2 == 1) : (c % 2 == 0);
        return isCapital ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) // Greek capitals
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) // Cyrillic capitals
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

std::optional<size_t> FindText(std::u16string_view text, std::u16string_view needle, size_t from,
                               bool caseSensitive)
{
    if (needle.empty() || from > text.size())
        return std::nullopt;
    const auto it = Search(text.begin() + static_cast<long>(from), text.end(), needle, caseSensitive);
    if (it == text.end())
        return std::nullopt;
    return static_cast<size_t>(it - text.begin());
}

size_t ReplaceAll(std::u16string &text, size_t from, std::u16string_view needle,
                  std::u16string_view replacement, bool caseSensitive)
{
    if (needle.empty() || from > text.size())
        return 0;
    const std::u16string_view view = text;
    std::u16string out(view.substr(0, from));
    size_t replaced = 0;
    auto pos = view.begin() + static_cast<long>(from);
    for (;;) {
        const auto match = Search(pos, view.end(), needle, caseSensitive);
        out.append(pos, match);
        if (match == view.end())
            break;
        out.append(replacement);
        ++replaced;
        pos = match + static_cast<long>(needle.size());
    }
    if (replaced > 0)
        text = std::move(out);
    return replaced;
}

} // namespace kiv
