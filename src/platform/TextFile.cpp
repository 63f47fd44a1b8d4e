#include "platform/TextFile.h"

#include "platform/ByteScan.h"
#include "platform/MemoryLimit.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kiv
{

namespace
{

LineEnd DetectLineEnd(std::string_view bytes)
{
    return bytes.find("\r\n") == std::string_view::npos ? LineEnd::Lf : LineEnd::CrLf;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    char32_t cp;
    for (size_t i = 0; (i = FirstNonAscii(bytes, i)) != std::string_view::npos;) {
        const size_t n = DecodeUtf8(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

DecodedText DecodeInfo(std::string_view bytes)
{
    DecodedText info;
    info.encoding = IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Latin1;
    info.lineEnd = DetectLineEnd(bytes);
    info.byteOrderMark = info.encoding == Encoding::Utf8 && bytes.starts_with(kByteOrderMark);
    return info;
}

size_t DecodeTextTo(std::string_view bytes, char16_t *out, DecodedText &info)
{
    info = DecodeInfo(bytes);
    if (info.byteOrderMark)
        bytes.remove_prefix(kByteOrderMark.size());
    return DecodeBytesTo(bytes, info.encoding == Encoding::Latin1, out);
}

size_t DecodeBytesTo(std::string_view bytes, bool latin1, char16_t *out)
{
    const size_t n = bytes.size();
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    char16_t *o = out;
    // Stretches up to the next CR (or the next byte above ASCII in UTF-8) are widened as they
    // stand; only the bytes in between need a closer look.
    size_t nextCr = std::min(bytes.find('\r'), n);
    size_t nextHigh = latin1 ? n : std::min(FirstNonAscii(bytes, 0), n);
    for (size_t i = 0; i < n;) {
        if (nextCr < i)
            nextCr = std::min(bytes.find('\r', i), n);
        if (nextHigh < i)
            nextHigh = std::min(FirstNonAscii(bytes, i), n);
        for (const size_t stop = std::min(nextCr, nextHigh); i < stop; ++i)
            *o++ = b[i];
        if (i == n)
            break;
        if (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') {
            *o++ = u'\n';
            i += 2;
        } else if (b[i] < 0x80 || latin1) {
            *o++ = b[i];
            ++i;
        } else {
            char32_t cp = 0;
            i += DecodeUtf8(bytes, i, cp);
            if (cp >= 0x10000) {
                *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                *o++ = static_cast<char16_t>(cp);
            }
        }
    }
    return static_cast<size_t>(o - out);
}

DecodedText DecodeText(std::string_view bytes)
{
    DecodedText out;
    std::u16string text(bytes.size(), u'\0');
    text.resize(DecodeTextTo(bytes, text.data(), out));
    out.text = std::move(text);
    return out;
}

namespace
{

// The length of the run from `i` of characters that go out as one unchanged byte (ASCII other
// than a line end), looked at four at a time: most of a mail is such runs.
size_t PlainRun(std::u16string_view text, size_t i)
{
    const size_t start = i;
    constexpr uint64_t lanes = 0x0001000100010001ull;
    constexpr uint64_t notAscii = 0xFF80FF80FF80FF80ull;
    constexpr uint64_t laneTop = 0x8000800080008000ull;
    for (; i + 4 <= text.size(); i += 4) {
        uint64_t v;
        std::memcpy(&v, text.data() + i, sizeof v);
        const uint64_t lf = v ^ (lanes * u'\n'); // a lane is 0 where a line end is
        if ((v & notAscii) != 0 || ((lf - lanes) & ~lf & laneTop) != 0)
            break;
    }
    while (i < text.size() && text[i] < 0x80 && text[i] != u'\n')
        ++i;
    return i - start;
}

// Writes the text's bytes at `o` (room for EncodedSizeLimit bytes); answers where they end,
// or nullptr when a Latin-1 text meets a character Latin-1 cannot carry.
char *WriteEncoded(std::u16string_view text, bool utf8, bool crlf, char *o)
{
    for (size_t i = 0; i < text.size(); ++i) {
#if defined(__SSE2__)
        // Eight characters at a time while they are ASCII other than a line end. A block is
        // stored whole even when it stops early: every character yields a byte at least, so the
        // eight bytes still fall within the output.
        const __m128i lineEnd = _mm_set1_epi16(u'\n');
        const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        while (i + 8 <= text.size()) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
            const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, lineEnd),
                                                   _mm_cmpeq_epi16(_mm_and_si128(v, notAscii), zero));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(v, v));
            const unsigned stops = ~static_cast<unsigned>(_mm_movemask_epi8(plain)) & 0xFFFFu;
            if (stops == 0) {
                o += 8;
                i += 8;
                continue;
            }
            const unsigned run = static_cast<unsigned>(__builtin_ctz(stops)) / 2;
            o += run;
            i += run;
            break;
        }
        if (i >= text.size())
            break;
#endif
        if (const size_t run = PlainRun(text, i); run > 0) {
            for (size_t k = 0; k < run; ++k)
                o[k] = static_cast<char>(text[i + k]);
            o += run;
            i += run - 1;
            continue;
        }
        char32_t c = text[i];
        if (c == u'\n') {
            if (crlf)
                *o++ = '\r';
            *o++ = '\n';
        } else if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (!utf8) {
            if (c > 0xFF)
                return nullptr;
            *o++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
                *o++ = static_cast<char>(0xF0 | (c >> 18));
                *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            } else {
                *o++ = static_cast<char>(0xE0 | (c >> 12));
            }
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return o;
}

} // namespace

std::string EncodeText(std::u16string_view text, Encoding encoding, LineEnd lineEnd, Encoding *used,
                       bool byteOrderMark)
{
    if (encoding == Encoding::Latin1 &&
        std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; }))
        encoding = Encoding::Utf8;
    if (used)
        *used = encoding;
    const bool utf8 = encoding == Encoding::Utf8;
    const bool crlf = lineEnd == LineEnd::CrLf;
    // The exact size first, then one pass that writes every byte in place.
    size_t size = byteOrderMark && utf8 ? kByteOrderMark.size() : 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const size_t run = PlainRun(text, i); run > 0) {
            size += run;
            i += run - 1;
            continue;
        }
        const char16_t c = text[i];
        if (c == u'\n')
            size += crlf ? 2 : 1;
        else if (!utf8 || c < 0x80)
            size += 1;
        else if (c < 0x800)
            size += 2;
        else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                 text[i + 1] <= 0xDFFF)
            size += 4, ++i;
        else
            size += 3;
    }
    std::string out(size, '\0');
    char *o = out.data();
    if (byteOrderMark && utf8)
        o = std::copy(kByteOrderMark.begin(), kByteOrderMark.end(), o);
    WriteEncoded(text, utf8, crlf, o);
    return out;
}

std::optional<size_t> EncodeTextTo(std::u16string_view text, Encoding encoding, LineEnd lineEnd, char *out)
{
    char *end = WriteEncoded(text, encoding == Encoding::Utf8, lineEnd == LineEnd::CrLf, out);
    if (!end)
        return std::nullopt;
    return static_cast<size_t>(end - out);
}

std::u16string WithLineEnds(std::u16string_view text, LineEnd lineEnd)
{
    std::u16string out;
    out.reserve(text.size() + (lineEnd == LineEnd::CrLf ? text.size() / 32 : 0));
    for (char16_t c : text) {
        if (c == u'\n' && lineEnd == LineEnd::CrLf)
            out.push_back(u'\r');
        out.push_back(c);
    }
    return out;
}

size_t LargestReadableFile(uint64_t headroom)
{
    // The control's positions are int; the bytes, the decoded text and the control's copy of it
    // take about eight times the file's size on the way in.
    constexpr size_t kPositions = (size_t{1} << 31) - 2;
    constexpr size_t kBytesPerFileByte = 8;
    if (headroom == MemoryLimit::kNoLimit)
        return kPositions; // no figure to go by: only the positions limit
    return static_cast<size_t>(std::min<uint64_t>(kPositions, headroom / kBytesPerFileByte));
}

size_t LargestReadableFile()
{
    return LargestReadableFile(MemoryLimit::Headroom(MemoryLimit::Current()));
}

int ReadWholeFile(const std::string &path, std::string &bytes, size_t maxBytes)
{
    bytes.clear();
    struct stat st {
    };
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : ErrorNotAFile;
    // Without waiting: a FIFO put in place of the file must not hang the window.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err != ENOENT)
            return err;
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        const bool dirExists = parent.empty() || std::filesystem::is_directory(parent, ec);
        return dirExists ? ErrorFileNotFound : ErrorPathNotFound;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool dir = S_ISDIR(st.st_mode);
        ::close(fd);
        return dir ? EISDIR : ErrorNotAFile;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return ErrorTooLarge;
    }
    try {
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                ::close(fd);
                bytes.clear();
                return err;
            }
            if (n == 0)
                break;
            if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
                ::close(fd);
                std::string().swap(bytes);
                return ErrorTooLarge; // it grew while being read
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc &) {
        ::close(fd);
        std::string().swap(bytes);
        return ErrorTooLarge;
    }
    ::close(fd);
    return 0;
}

bool FileExists(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace kiv
