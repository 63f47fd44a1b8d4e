#include "TextInput.h"

#include <cstdio>

namespace kiv
{

namespace
{

// Appends the UTF-8 sequence at `i` to `out` and moves past it; false when it is not valid
// UTF-8 (overlong forms, surrogates and values beyond U+10FFFF included).
bool AppendUtf8Sequence(const std::string &bytes, std::size_t &i, std::u16string &out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        out.push_back(lead);
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, least = 0x10000;
    } else {
        return false;
    }
    if (i + extra >= bytes.size())
        return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    if (value >= 0x10000) {
        value -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(value));
    }
    i += extra + 1;
    return true;
}

} // namespace

std::optional<std::string> ReadAllBytes(std::FILE *stream)
{
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
        bytes.append(chunk, got);
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(stream))
        return std::nullopt;
    return bytes;
}

std::u16string DecodeText(const std::string &bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (!AppendUtf8Sequence(bytes, i, text)) {
            text.clear();
            for (const char c : bytes)
                text.push_back(static_cast<unsigned char>(c));
            return text;
        }
    }
    return text;
}

} // namespace kiv
