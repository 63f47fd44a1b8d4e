#include "edit/TextSearch.h"

#include <algorithm>
#include <array>

namespace kiv
{
namespace
{

char16_t Fold(char16_t c)
{
    if (c < 0x80)
        return static_cast<char16_t>(static_cast<unsigned>(c - u'A') < 26u ? c + 0x20 : c);
    return FoldCase(c);
}

// Boyer-Moore-Horspool over UTF-16, its skip table made once for a search text and indexed by a
// character's low byte: a bucket holds the smallest skip of its characters, so none is skipped.
class Finder
{
  public:
    Finder(std::u16string_view needle, bool caseSensitive) : needle_(needle), caseSensitive_(caseSensitive)
    {
        if (!caseSensitive_)
            for (char16_t &c : needle_)
                c = Fold(c);
        skip_.fill(needle_.size());
        for (size_t i = 0; i + 1 < needle_.size(); ++i)
            skip_[needle_[i] & 0xFF] = needle_.size() - 1 - i;
    }

    // The first match starting at or after `from` and ending at or before `end`, or npos.
    size_t Find(std::u16string_view text, size_t from, size_t end) const
    {
        return caseSensitive_ ? Scan<true>(text, from, end) : Scan<false>(text, from, end);
    }

  private:
    template <bool caseSensitive> size_t Scan(std::u16string_view text, size_t from, size_t end) const
    {
        const size_t m = needle_.size();
        const char16_t last = needle_[m - 1];
        for (size_t pos = from; pos + m <= end;) {
            const char16_t c = caseSensitive ? text[pos + m - 1] : Fold(text[pos + m - 1]);
            if (c == last) {
                size_t k = 0;
                while (k + 1 < m && (caseSensitive ? text[pos + k] : Fold(text[pos + k])) == needle_[k])
                    ++k;
                if (k + 1 >= m)
                    return pos;
            }
            pos += skip_[c & 0xFF];
        }
        return std::u16string_view::npos;
    }

    std::u16string needle_; // folded when case does not matter
    bool caseSensitive_;
    std::array<size_t, 256> skip_;
};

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
    const size_t at = Finder(needle, caseSensitive).Find(text, from, text.size());
    if (at == std::u16string_view::npos)
        return std::nullopt;
    return at;
}

std::vector<size_t> FindAll(std::u16string_view text, std::u16string_view needle, size_t from, size_t end,
                            bool caseSensitive)
{
    std::vector<size_t> matches;
    end = std::min(end, text.size());
    if (needle.empty() || from > end)
        return matches;
    const Finder finder(needle, caseSensitive);
    for (size_t at = finder.Find(text, from, end); at != std::u16string_view::npos;
         at = finder.Find(text, at + needle.size(), end))
        matches.push_back(at);
    return matches;
}

} // namespace kiv
