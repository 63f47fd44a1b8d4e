#include "RewrapStream.h"

#include "document/Utf8.h"
#include "edit/TextTransform.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace kiv
{
namespace
{

// A piece of about this many bytes fits the processor's caches as text of two bytes a character.
constexpr size_t PieceTarget = 128 * 1024;
constexpr size_t ReadBlock = 1024 * 1024;
// A line that starts within this many characters of a piece's end may be told apart from a
// ruler by the character this far from its start, which can lie in the next piece.
constexpr size_t RulerReach = 11;

bool IsAsciiRun(std::string_view bytes)
{
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

// Whether a piece may end at `end` (see NextPieceEnd). The rewrap joins the lines of a paragraph
// and keeps a run of two or more line ends as they are, after which it skips the spaces that
// begin the next paragraph: so what comes after `end` cannot change what comes before. The only
// look beyond a line's end is the test for a ruler (a line of one repeated symbol), which reads
// the character 10 places after a line's start: the last RulerReach visible characters before the
// break must be plain ASCII other than 0x16, which no ruler starts with.
bool IsPieceEnd(std::string_view bytes, size_t end)
{
    if (end == 0 || end >= bytes.size() || IsBlankByte(bytes[end]))
        return false;
    size_t k = end;
    while (k > 0 && bytes[k - 1] == ' ')
        --k;
    const auto endsWith = [&](std::string_view tail) {
        return k >= tail.size() && bytes.substr(k - tail.size(), tail.size()) == tail;
    };
    if (!endsWith("\n\n") && !endsWith("\r\r") && !endsWith("\n\r\n"))
        return false;
    size_t visible = 0;
    for (size_t i = k; i > 0 && visible < RulerReach; --i) {
        const auto b = static_cast<unsigned char>(bytes[i - 1]);
        if (b >= 0x80 || b == 0x16)
            return false;
        if (!IsBlankByte(static_cast<char>(b)))
            ++visible;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

// Rewraps pieces and writes them out, keeping its buffers from one piece to the next.
class PieceWriter
{
  public:
    PieceWriter(int outFd, int width) : outFd_(outFd), width_(width) {}

    bool Piece(std::string_view bytes, bool utf8)
    {
        DecodeLfText(bytes, utf8, text_);
        TransformText(text_, RewrapOperation, width_, 0);
        out_.clear();
        AppendEncoded(text_, utf8, out_);
        return WriteAll(outFd_, out_);
    }

    // All of `bytes`, a piece at a time.
    bool Whole(std::string_view bytes, bool utf8)
    {
        while (!bytes.empty()) {
            size_t end = NextPieceEnd(bytes, PieceTarget);
            if (end == std::string_view::npos)
                end = bytes.size();
            if (!Piece(bytes.substr(0, end), utf8))
                return false;
            bytes.remove_prefix(end);
        }
        return true;
    }

  private:
    int outFd_;
    int width_;
    std::u16string text_;
    std::string out_;
};

// A regular file, mapped: read once to decide the encoding and once to rewrap.
std::optional<StreamError> RewrapMappedFile(int inFd, PieceWriter &writer)
{
    struct stat info {
    };
    if (fstat(inFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return std::nullopt;
    const auto size = static_cast<size_t>(info.st_size);
    void *map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, inFd, 0);
    if (map == MAP_FAILED)
        return std::nullopt;
    const std::string_view bytes(static_cast<const char *>(map), size);
    const bool done = writer.Whole(bytes, IsUtf8(bytes));
    munmap(map, size);
    return done ? StreamError::None : StreamError::Write;
}

} // namespace

size_t NextPieceEnd(std::string_view bytes, size_t from)
{
    for (size_t i = from; i < bytes.size(); ++i)
        if (IsPieceEnd(bytes, i))
            return i;
    return std::string_view::npos;
}

size_t LastPieceEnd(std::string_view bytes, size_t from)
{
    for (size_t i = bytes.size(); i > from; --i)
        if (IsPieceEnd(bytes, i - 1))
            return i - 1;
    return std::string_view::npos;
}

bool IsUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t run = std::min<size_t>(64, bytes.size() - i);
        if (IsAsciiRun(bytes.substr(i, run))) {
            i += run;
            continue;
        }
        char32_t cp = 0;
        const size_t length = DecodeUtf8(bytes, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

void DecodeLfText(std::string_view bytes, bool utf8, std::u16string &out)
{
    // At most one character a byte: a sequence of 4 bytes gives 2, CR LF gives 1.
    out.resize(bytes.size());
    char16_t *p = out.data();
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            *p++ = u'\n';
            i += i + 1 < n && bytes[i + 1] == '\n' ? 2 : 1;
        } else if (b < 0x80 || !utf8) {
            *p++ = b;
            ++i;
        } else {
            char32_t cp = b;
            const size_t length = DecodeUtf8(bytes, i, cp);
            i += length ? length : 1; // the caller has checked the bytes; a stray one stays a byte
            if (cp >= 0x10000) {
                cp -= 0x10000;
                *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
                *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            } else {
                *p++ = static_cast<char16_t>(cp);
            }
        }
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

void AppendEncoded(std::u16string_view text, bool utf8, std::string &out)
{
    const char16_t limit = utf8 ? 0x80 : 0x100;
    size_t i = 0;
    while (i < text.size()) {
        // A run written a byte a character.
        size_t end = i;
        while (end < text.size() && text[end] < limit && text[end] != u'\r')
            ++end;
        if (end > i) {
            const size_t at = out.size();
            out.resize(at + (end - i));
            char *p = out.data() + at;
            for (size_t k = i; k < end; ++k)
                *p++ = static_cast<char>(text[k]);
            i = end;
            continue;
        }
        char32_t c = text[i++];
        if (c == U'\r')
            continue;
        if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // half a pair cannot be written as UTF-8
        AppendUtf8(out, c);
    }
}

StreamError RewrapStream(int inFd, int outFd, int width)
{
    PieceWriter writer(outFd, width);
    if (const auto mapped = RewrapMappedFile(inFd, writer))
        return *mapped;

    std::string pending;
    bool ascii = true;
    for (;;) {
        const size_t had = pending.size();
        pending.resize(had + ReadBlock);
        const ssize_t got = read(inFd, pending.data() + had, ReadBlock);
        if (got < 0 && errno == EINTR) {
            pending.resize(had);
            continue;
        }
        if (got < 0)
            return StreamError::Read;
        pending.resize(had + static_cast<size_t>(got));
        if (got == 0)
            break;
        ascii = ascii && IsAsciiRun(std::string_view(pending).substr(had));
        if (!ascii)
            continue; // held to the end: a byte still to come decides the encoding
        const size_t end = LastPieceEnd(pending, 0);
        if (end == std::string_view::npos)
            continue;
        if (!writer.Whole(std::string_view(pending).substr(0, end), true))
            return StreamError::Write;
        pending.erase(0, end);
    }
    return writer.Whole(pending, ascii || IsUtf8(pending)) ? StreamError::None : StreamError::Write;
}

} // namespace kiv
