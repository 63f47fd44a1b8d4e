#pragma once
// Searches over bytes made on every byte of a file or a stream, eight bytes at a time: in plain
// text the bytes they look for are rare, and most of the time goes to skipping.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kiv
{

// The index of the first byte at or after `from` that is not ASCII, or npos.
inline size_t FirstNonAscii(std::string_view bytes, size_t from)
{
    size_t i = from;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return std::string_view::npos;
}

// The index of the first CR or LF at or after `from`, or the size of `bytes`.
inline size_t FindLineEnd(std::string_view bytes, size_t from)
{
    const char *p = bytes.data();
    const size_t n = bytes.size();
    size_t i = from;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        // Nonzero when one of the eight bytes is below 0x0E (CR is 0x0D): a tab or a line end.
        if (((word - 0x0E0E0E0E0E0E0E0Eull) & ~word & 0x8080808080808080ull) == 0)
            continue;
        for (size_t k = i; k < i + 8; ++k)
            if (p[k] == '\n' || p[k] == '\r')
                return k;
    }
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    return n;
}

} // namespace kiv
