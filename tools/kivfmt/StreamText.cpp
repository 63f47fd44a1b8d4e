#include "StreamText.h"

#include <algorithm>
#include <optional>

namespace kiv
{
namespace
{

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The code point of the UTF-8 sequence at `i` and its length, or nothing when the sequence is
// not valid UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<std::pair<char32_t, size_t>> DecodeSequence(std::string_view bytes, size_t i)
{
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    const unsigned char b0 = at(0);
    if (b0 < 0x80)
        return std::pair<char32_t, size_t>{b0, 1};
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + length > bytes.size())
        return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
        if (!IsContinuation(at(k)))
            return std::nullopt;
        value = (value << 6) | (at(k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return std::pair<char32_t, size_t>{value, length};
}

void AppendCodePoint(std::u16string &out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Appends `c`, or CR LF for a line end when asked; `skipLf` is set after a CR, whose LF is then
// part of the same line end.
void AppendChar(std::u16string &out, char32_t c, LineEnds lineEnds, bool &skipLf)
{
    if (lineEnds == LineEnds::CrLf && (c == U'\r' || c == U'\n')) {
        if (c == U'\n' && skipLf) {
            skipLf = false; // the LF of a CR LF already written
            return;
        }
        out.append(u"\r\n");
        skipLf = c == U'\r';
        return;
    }
    skipLf = false;
    AppendCodePoint(out, c);
}

} // namespace

StreamText DecodeStreamBytes(std::string_view bytes, LineEnds lineEnds)
{
    StreamText result;
    const size_t lineEndCount =
        lineEnds == LineEnds::CrLf ? static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) : 0;
    result.text.reserve(bytes.size() + lineEndCount);
    bool skipLf = false;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 && b != '\r' && b != '\n') { // the common case, taken quickly
            result.text.push_back(b);
            skipLf = false;
            ++i;
            continue;
        }
        const auto sequence = DecodeSequence(bytes, i);
        if (!sequence)
            break;
        AppendChar(result.text, sequence->first, lineEnds, skipLf);
        i += sequence->second;
    }
    if (i == bytes.size())
        return result;
    // Not UTF-8: every byte is one character.
    result.utf8 = false;
    result.text.clear();
    skipLf = false;
    for (char b : bytes)
        AppendChar(result.text, static_cast<unsigned char>(b), lineEnds, skipLf);
    return result;
}

void EncodeWithLfLineEnds(std::u16string_view text, bool utf8, std::string &out)
{
    out.clear();
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80 || (!utf8 && c <= 0xFF)) {
            if (c != U'\r')
                out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // half a pair cannot be written as UTF-8
        AppendUtf8(out, c);
    }
}

} // namespace kiv
