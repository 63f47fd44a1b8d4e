#include "edit/QuotePrefix.h"

#include "edit/CodePage437.h"

#include <algorithm>

namespace kiv
{
namespace
{

constexpr size_t MaxPrefixLength = 6;
constexpr size_t RulerRepeatOffset = 10;

bool IsRulerCharacter(char16_t c)
{
    const auto byte = UnicodeToCodePage437(c);
    return byte && (*byte == 0x16 || *byte >= 0xA6);
}

// The letters among the quote-mark bytes: the ordinal indicators and the Greek letters, ß and µ
// among them. They begin and fill words ("Straße", "µm", "π r²"), so they never mark a quote.
bool IsLetterByte(unsigned char byte)
{
    return byte == 0xA6 || byte == 0xA7 || (byte >= 0xE0 && byte <= 0xEE && byte != 0xEC);
}

bool IsBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

// The end of the line that starts at `start`: the index of its CR LF or LF, or the text's end.
size_t LineContentEnd(std::u16string_view text, size_t start)
{
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos)
        return text.size();
    if (end > start && text[end - 1] == u'\r')
        --end;
    return end;
}

// The index after the line end that follows `contentEnd`, or the text's end.
size_t NextLineStart(std::u16string_view text, size_t contentEnd)
{
    const size_t lf = text.find(u'\n', contentEnd);
    return lf == std::u16string_view::npos ? text.size() : lf + 1;
}

} // namespace

bool IsQuoteMarkCharacter(char16_t c)
{
    const auto byte = UnicodeToCodePage437(c);
    return byte && !IsLetterByte(*byte) &&
           ((*byte >= 0x10 && *byte <= 0x1F) || (*byte >= 0xA6 && *byte <= 0xFB));
}

size_t QuotePrefixLength(std::u16string_view text)
{
    if (text.size() > RulerRepeatOffset && text[RulerRepeatOffset] == text[0] && IsRulerCharacter(text[0]))
        return 0;
    bool openBracketSeen = false;
    const size_t limit = std::min(text.size(), MaxPrefixLength);
    for (size_t i = 0; i < limit && text[i] != u'\n'; ++i) {
        const char16_t c = text[i];
        if (c == u'>' || c == u'|')
            return i + 1;
        if ((c == u'}' || c == u']') && openBracketSeen)
            return i + 1;
        if (IsQuoteMarkCharacter(c))
            return i + 1;
        if (c == u'{' || c == u'[')
            openBracketSeen = true;
    }
    return 0;
}

std::u16string AddQuoting(std::u16string_view text, std::u16string_view prefix)
{
    std::u16string out;
    out.reserve(text.size() +
                prefix.size() * (static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1));
    size_t start = 0;
    do {
        const size_t next = NextLineStart(text, start);
        out.append(prefix);
        out.append(text.substr(start, next - start));
        start = next;
    } while (start < text.size());
    return out;
}

std::u16string RemoveQuoting(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        const size_t contentEnd = LineContentEnd(text, start);
        const size_t next = NextLineStart(text, contentEnd);
        const std::u16string_view line = text.substr(start, contentEnd - start);
        size_t cut = QuotePrefixLength(line);
        // The space after the mark belongs to the quoting: "> text" gives "text", and a "> " line
        // becomes empty again, a paragraph break that Rewrap keeps.
        if (cut > 0 && cut < line.size() && line[cut] == u' ')
            ++cut;
        if (cut > 0 && IsBlank(line.substr(cut)))
            cut = line.size();
        out.append(line.substr(cut));
        out.append(text.substr(contentEnd, next - contentEnd));
        start = next;
    }
    return out;
}

} // namespace kiv
