#include "RewrapStream.h"

#include "platform/ByteScan.h"

#include "edit/CodePage437.h"
#include "edit/TextTransform.h"
#include "platform/Utf8.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kiv
{
namespace
{

constexpr size_t NotFound = std::string_view::npos;
// The rewrap tells a ruler line (one symbol repeated) from a quoted line by the character ten
// places after the line's start, which for a line near a piece's end lies in the next piece; one
// more than that is checked, and the two line ends of the break stand between.
constexpr size_t RulerReach = 11;
constexpr size_t LongestUtf8Sequence = 4;

bool IsLineEndByte(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlankByte(char c)
{
    return c == ' ' || IsLineEndByte(c);
}

// How much of `bytes` is known to be whole UTF-8 characters as the editor reads them (the same
// DecodeUtf8), stopping at an invalid sequence (`invalid` set) or, unless `atEnd`, where a
// sequence may be cut by the end of what has been read so far.
size_t CheckUtf8(std::string_view bytes, bool atEnd, bool &invalid)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t nonAscii = FirstNonAscii(bytes, i);
        if (nonAscii == NotFound)
            return bytes.size();
        i = nonAscii;
        if (!atEnd && bytes.size() - i < LongestUtf8Sequence)
            return i;
        char32_t cp = 0;
        const size_t length = DecodeUtf8(bytes, i, cp);
        if (length == 0) {
            invalid = true;
            return i;
        }
        i += length;
    }
    return i;
}

// Whether a line that starts with `c` could be a ruler. Every graphic character of code page 437
// is taken for one, which is more than the rewrap's own test and so never too few.
bool MayStartRuler(char32_t c)
{
    if (c == U'\t' || (c >= 0x20 && c < 0x7F) || c >= 0x10000)
        return false; // a character beyond U+FFFF is two UTF-16 units, neither in code page 437
    return UnicodeToCodePage437(static_cast<char16_t>(c)).has_value();
}

// Whether a piece may end at `end`: `bytes` begins where a piece may begin, and `end` is the first
// character of a paragraph, after two or more line ends in a row and any spaces. The rewrap keeps
// such a break as it is, skips the spaces after it and starts afresh, so what comes after cannot
// change what comes before, except through the ruler test (see RulerReach): the last visible
// characters before the break must not be able to start a ruler.
bool IsPieceEnd(std::string_view bytes, size_t end, bool utf8)
{
    if (end == 0 || end >= bytes.size() || IsBlankByte(bytes[end]))
        return false;
    size_t k = end;
    while (k > 0 && bytes[k - 1] == ' ')
        --k;
    size_t j = k;
    while (j > 0 && k - j < 3 && IsLineEndByte(bytes[j - 1]))
        --j;
    // Three line-end bytes hold at least two line ends; two do unless they are one CR LF.
    const size_t run = k - j;
    if (run < 2 || (run == 2 && bytes[j] == '\r' && bytes[j + 1] == '\n'))
        return false;
    size_t visible = 0;
    for (size_t i = j; i > 0 && visible < RulerReach;) {
        const auto b = static_cast<unsigned char>(bytes[i - 1]);
        if (IsBlankByte(static_cast<char>(b))) {
            --i;
            continue;
        }
        char32_t c = b;
        if (b < 0x80 || !utf8) {
            --i;
        } else {
            size_t start = i - 1;
            while (start > 0 && i - start < LongestUtf8Sequence &&
                   (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80)
                --start;
            if (DecodeUtf8(bytes, start, c) != i - start)
                return false;
            i = start;
        }
        if (MayStartRuler(c))
            return false;
        ++visible;
    }
    return true;
}

// The first piece end at or after `from`, or NotFound. Piece ends follow line ends, so the search
// goes from one line end to the next.
size_t NextPieceEnd(std::string_view bytes, size_t from, bool utf8)
{
    const size_t n = bytes.size();
    size_t i = std::max<size_t>(from, 1);
    if (i >= n)
        return NotFound;
    if (!IsBlankByte(bytes[i - 1]))
        i = FindLineEnd(bytes, i);
    for (;;) {
        while (i < n && IsBlankByte(bytes[i]))
            ++i;
        if (i >= n)
            return NotFound;
        if (IsPieceEnd(bytes, i, utf8))
            return i;
        i = FindLineEnd(bytes, i);
    }
}

// The last piece end at or after `from`, or NotFound.
size_t LastPieceEnd(std::string_view bytes, size_t from, bool utf8)
{
    for (size_t i = bytes.size(); i > std::max<size_t>(from, 1); --i)
        if (IsBlankByte(bytes[i - 2]) && IsPieceEnd(bytes, i - 1, utf8))
            return i - 1;
    return NotFound;
}

// `bytes` (whole characters) as editor text with each line end (CR LF, LF or a lone CR) one LF,
// which the rewrap treats as it treats CR LF. Every byte of ISO 8859-1 is one character.
void DecodeLfText(std::string_view bytes, bool utf8, std::u16string &out)
{
    // At most one UTF-16 unit a byte: four bytes give two, CR LF gives one.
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
            char32_t cp = 0;
            const size_t length = DecodeUtf8(bytes, i, cp);
            if (length == 0) { // checked before; kept as its byte rather than lost
                cp = b;
                i += 1;
            } else {
                i += length;
            }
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

// `text` as bytes in `out` (overwritten), as EncodeWithLfLineEnds writes it: UTF-8, or ISO 8859-1
// when `utf8` is false, CRs dropped. Text decoded from ISO 8859-1 holds nothing beyond it.
void EncodeText(std::u16string_view text, bool utf8, std::string &out)
{
    out.resize(text.size() * 3); // a unit takes at most three bytes, a surrogate pair four
    char *p = out.data();
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c < 0x80 || (!utf8 && c <= 0xFF)) {
            if (c != U'\r')
                *p++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // half a pair cannot be written as UTF-8
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            if (c < 0x10000) {
                *p++ = static_cast<char>(0xE0 | (c >> 12));
            } else {
                *p++ = static_cast<char>(0xF0 | (c >> 18));
                *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            }
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return errno;
        if (wrote == 0)
            return EIO;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return 0;
}

// What read or pread gives, retried when a signal interrupts it.
template <typename Read> ssize_t Retrying(Read read)
{
    ssize_t got;
    do
        got = read();
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

RewrapStream::RewrapStream(int width, size_t chunkSize)
    : width_(width), chunkSize_(std::max<size_t>(chunkSize, 1)), asciiRewrap_(width)
{
}

StreamResult RewrapStream::Run(int inFd, int outFd)
{
    outFd_ = outFd;
    errorNumber_ = 0;
    encoding_ = Encoding::AsciiSoFar;
    pending_.clear();
    heldChecked_ = 0;
    struct stat info {
    };
    const bool regularFile = fstat(inFd, &info) == 0 && S_ISREG(info.st_mode);
    const auto failed = [this](StreamError error) { return StreamResult{error, errorNumber_}; };

    for (;;) {
        const size_t had = pending_.size();
        pending_.resize(had + chunkSize_);
        const ssize_t got = Retrying([&] { return read(inFd, pending_.data() + had, chunkSize_); });
        if (got < 0) {
            errorNumber_ = errno;
            return failed(StreamError::Read);
        }
        pending_.resize(had + static_cast<size_t>(got));
        if (got == 0)
            break;
        size_t searchFrom = had;
        if (encoding_ == Encoding::AsciiSoFar) {
            const size_t nonAscii = FirstNonAscii(pending_, had);
            if (nonAscii == NotFound) {
                if (!WriteSettledPieces(searchFrom, pending_.size()))
                    return failed(StreamError::Write);
                continue;
            }
            // What lies before the first other byte reads the same in either encoding.
            if (!WriteSettledPieces(searchFrom, nonAscii))
                return failed(StreamError::Write);
            searchFrom = 0;
            if (regularFile) {
                if (!ScanRestOfFile(inFd))
                    return failed(StreamError::Read);
            } else {
                encoding_ = Encoding::Held;
                heldChecked_ = 0;
            }
        }
        if (encoding_ == Encoding::Held) {
            bool invalid = false;
            heldChecked_ += CheckUtf8(std::string_view(pending_).substr(heldChecked_), false, invalid);
            if (!invalid)
                continue;
            encoding_ = Encoding::Latin1; // whatever follows
            searchFrom = 0;
        }
        if (!WriteSettledPieces(searchFrom, pending_.size()))
            return failed(StreamError::Write);
    }

    if (encoding_ == Encoding::Held) {
        bool invalid = false;
        CheckUtf8(std::string_view(pending_).substr(heldChecked_), true, invalid);
        encoding_ = invalid ? Encoding::Latin1 : Encoding::Utf8;
    }
    if (!WritePieces(pending_))
        return failed(StreamError::Write);
    pending_.clear();
    return {};
}

bool RewrapStream::WriteSettledPieces(size_t searchFrom, size_t limit)
{
    // A piece end at `limit` itself is settled: only the bytes before it are read to decide it.
    const std::string_view bytes = std::string_view(pending_).substr(0, std::min(limit + 1, pending_.size()));
    const size_t end = LastPieceEnd(bytes, searchFrom, Utf8Mode());
    if (end == NotFound)
        return true;
    if (!WritePieces(bytes.substr(0, end)))
        return false;
    pending_.erase(0, end);
    return true;
}

bool RewrapStream::WritePieces(std::string_view bytes)
{
    // Stretches of ASCII go through the byte rewrap, a piece at a time; a paragraph with any other
    // byte goes through the engine, with the paragraphs up to the next place a piece may end.
    const bool utf8 = Utf8Mode();
    size_t other = FirstNonAscii(bytes, 0);
    while (!bytes.empty()) {
        size_t end = NotFound;
        if (other != 0) {
            const std::string_view ascii = bytes.substr(0, other == NotFound ? bytes.size() : other + 1);
            end = NextPieceEnd(ascii, chunkSize_, utf8);
            if (end == NotFound)
                end = other == NotFound ? bytes.size() : LastPieceEnd(ascii, 0, utf8);
        }
        if (end != NotFound) {
            errorNumber_ = WriteAll(outFd_, asciiRewrap_.Rewrap(bytes.substr(0, end)));
            if (errorNumber_ != 0)
                return false;
        } else {
            end = NextPieceEnd(bytes, other + 1, utf8);
            if (end == NotFound)
                end = bytes.size();
            if (!WritePiece(bytes.substr(0, end)))
                return false;
        }
        bytes.remove_prefix(end);
        if (other != NotFound)
            other = other >= end ? other - end : FirstNonAscii(bytes, 0);
    }
    return true;
}

bool RewrapStream::WritePiece(std::string_view bytes)
{
    const bool utf8 = Utf8Mode();
    DecodeLfText(bytes, utf8, text_);
    if (!TransformText(text_, RewrapOperation, width_, 0))
        return true; // nothing to write
    EncodeText(text_, utf8, out_);
    errorNumber_ = WriteAll(outFd_, out_);
    return errorNumber_ == 0;
}

bool RewrapStream::ScanRestOfFile(int inFd)
{
    bool invalid = false;
    std::string carry(pending_.substr(CheckUtf8(pending_, false, invalid)));
    off_t at = lseek(inFd, 0, SEEK_CUR);
    if (at < 0) {
        errorNumber_ = errno;
        return false;
    }
    while (!invalid) {
        const size_t had = carry.size();
        carry.resize(had + chunkSize_);
        const ssize_t got = Retrying([&] { return pread(inFd, carry.data() + had, chunkSize_, at); });
        if (got < 0) {
            errorNumber_ = errno;
            return false;
        }
        carry.resize(had + static_cast<size_t>(got));
        at += got;
        const size_t checked = CheckUtf8(carry, got == 0, invalid);
        if (got == 0)
            break;
        carry.erase(0, checked);
    }
    encoding_ = invalid ? Encoding::Latin1 : Encoding::Utf8;
    return true;
}

} // namespace kiv
