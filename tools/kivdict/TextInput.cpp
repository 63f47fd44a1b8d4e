/*
 * Reads a stream to its end and turns the bytes into UTF-16, falling back to one character per
 * byte as soon as a sequence is not valid UTF-8.
 */
#include "TextInput.h"

#include "platform/Utf8.h"

#include <cstdio>

namespace kiv
{

std::optional<std::string> ReadAllBytes(std::FILE *stream)
{
    std::string bytes;
    char chunk[65536];
    for (;;) {
        // A short count means either the end or an error; ferror tells them apart after the loop.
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
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(bytes, i, c);
        if (length == 0) {
            // Drops what was decoded so far, so that one text never mixes two encodings. The cast
            // keeps byte 0xE9 at 0x00E9 where char is signed.
            text.clear();
            for (const char b : bytes)
                text.push_back(static_cast<unsigned char>(b));
            return text;
        }
        AppendUtf16(text, c);
        i += length;
    }
    return text;
}

} // namespace kiv
