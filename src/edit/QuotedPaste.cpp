#include "edit/QuotedPaste.h"

#include "edit/QuotePrefix.h"

#include <algorithm>
#include <utility>

namespace kiv
{
namespace
{

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

std::u16string_view WithoutTrailingSpaces(std::u16string_view text)
{
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

size_t Room(int width, size_t lead)
{
    // A room of 0 would cut empty pieces for ever.
    return static_cast<size_t>(std::max(1L, static_cast<long>(width) - static_cast<long>(lead)));
}

// The length of the piece that begins `rest` when at most `room` characters fit, and where the
// next piece begins: after the last space that fits (the spaces at the break belong to neither
// piece), else a cut at the room that never parts a surrogate pair.
std::pair<size_t, size_t> NextPiece(std::u16string_view rest, size_t room)
{
    if (rest.size() <= room)
        return {rest.size(), rest.size()};
    size_t k = room; // a space just past the room breaks as well as one inside it
    while (k > 0 && rest[k] != u' ')
        --k;
    size_t end = k;
    while (end > 0 && rest[end - 1] == u' ')
        --end;
    if (end > 0) {
        size_t next = k;
        while (next < rest.size() && rest[next] == u' ')
            ++next;
        return {end, next};
    }
    size_t cut = room;
    if (IsHighSurrogate(rest[cut - 1]))
        cut = cut > 1 ? cut - 1 : cut + 1;
    return {cut, cut};
}

// One line of the pasted text, without its line end, as quoted lines.
void QuoteLine(std::u16string_view line, std::u16string_view prefix, int width, std::u16string &out)
{
    if (line.empty()) {
        out.append(WithoutTrailingSpaces(prefix));
        return;
    }
    // The lines a quoted line is broken into keep its own quote mark and the space after it.
    std::u16string lead(prefix);
    if (const size_t own = QuotePrefixLength(line); own != 0)
        lead.append(line.substr(0, own < line.size() && line[own] == u' ' ? own + 1 : own));
    std::u16string_view rest = line;
    size_t room = Room(width, prefix.size());
    bool first = true;
    while (!rest.empty()) {
        const auto [length, next] = NextPiece(rest, room);
        if (!first)
            out.append(u"\r\n");
        out.append(first ? prefix : std::u16string_view(lead));
        out.append(rest.substr(0, length));
        rest.remove_prefix(next);
        if (first) {
            first = false;
            room = Room(width, lead.size());
        }
    }
}

} // namespace

std::u16string QuotedPasteText(std::u16string_view pasted, std::u16string_view prefix, int width)
{
    std::u16string out;
    out.reserve(pasted.size() + pasted.size() / 8 + prefix.size() + 2);
    size_t pos = 0;
    while (pos < pasted.size()) {
        size_t end = pos;
        while (end < pasted.size() && !IsLineEnd(pasted[end]))
            ++end;
        if (pos > 0)
            out.append(u"\r\n");
        QuoteLine(pasted.substr(pos, end - pos), prefix, width, out);
        // CR LF, LF and a lone CR each end one line.
        pos = end;
        if (pos < pasted.size())
            pos += pasted[pos] == u'\r' && pos + 1 < pasted.size() && pasted[pos + 1] == u'\n' ? 2 : 1;
    }
    if (!pasted.empty() && IsLineEnd(pasted.back()))
        out.append(u"\r\n");
    return out;
}

} // namespace kiv
