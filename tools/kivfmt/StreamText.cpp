#include "StreamText.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace kiv
{
namespace
{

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
    AppendUtf16(out, c);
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
        char32_t c = 0;
        const size_t length = DecodeUtf8(bytes, i, c);
        if (length == 0)
            break;
        AppendChar(result.text, c, lineEnds, skipLf);
        i += length;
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
    // One character ISO 8859-1 cannot hold makes the whole output UTF-8: a stream of two encodings
    // could be read back in neither.
    utf8 = utf8 || std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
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
