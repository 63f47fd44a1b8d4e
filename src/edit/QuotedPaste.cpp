#include "edit/QuotedPaste.h"

#include <algorithm>

namespace kiv
{
namespace
{

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// True when ending a piece at `end` would part a CR from its LF or split a surrogate pair.
bool SplitsPair(std::u16string_view text, size_t end)
{
    if (end == 0 || end >= text.size())
        return false;
    return (text[end - 1] == u'\r' && text[end] == u'\n') ||
           (IsHighSurrogate(text[end - 1]) && IsLowSurrogate(text[end]));
}

} // namespace

std::u16string QuotedPasteText(std::u16string_view pasted, std::u16string_view prefix, int width)
{
    // A room of 0 would cut empty pieces for ever.
    const size_t room =
        static_cast<size_t>(std::max(1L, static_cast<long>(width) - static_cast<long>(prefix.size())));
    const size_t n = pasted.size();
    std::u16string out;
    out.reserve(n + (n / room + 1) * (prefix.size() + 2));
    size_t pos = 0;
    while (pos < n) {
        size_t length = 0; // of this piece
        size_t next = 0;   // where the next piece begins
        if (n - pos <= room) {
            length = n - pos;
            next = n;
        } else if (pasted[pos + room] == u' ') {
            length = room;
            next = pos + room;
            while (next < n && pasted[next] == u' ')
                ++next;
        } else {
            size_t k = room;
            while (k > 0 && pasted[pos + k] != u' ')
                --k;
            length = k > 0 ? k + 1 : room;
            if (k == 0 && SplitsPair(pasted, pos + length))
                length = length > 1 ? length - 1 : length + 1;
            next = pos + length;
        }
        if (pos > 0)
            out.append(u"\r\n");
        out.append(prefix);
        out.append(pasted.substr(pos, length));
        pos = next;
    }
    return out;
}

} // namespace kiv
