/*
 * Reads files as bytes and converts between bytes and UTF-16 text. DecodeText first settles one
 * encoding and one line-end form for the whole input, then converts. EncodeText needs both again
 * to produce bytes, so a caller has to keep them beside the text.
 */
#include "document/TextFile.h"

#include "document/Utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

namespace
{

LineEnd DetectLineEnd(std::string_view bytes)
{
    // Without an LF the answer is CR LF. One CR LF pair anywhere also decides for the whole text,
    // so a file with one bare LF and one CR LF is written back with two CR LF.
    const size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos)
        return LineEnd::CrLf;
    return bytes.find("\r\n") == std::string_view::npos ? LineEnd::Lf : LineEnd::CrLf;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    char32_t cp;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = DecodeUtf8(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

DecodedText DecodeText(std::string_view bytes)
{
    DecodedText out;
    out.encoding = IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Latin1;
    out.lineEnd = DetectLineEnd(bytes);
    // Enough for any input, as no character takes more UTF-16 units than it took bytes.
    out.text.reserve(bytes.size());
    auto p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto end = p + bytes.size();
    while (p < end) {
        // A CR without an LF after it is not a line end here and stays in the text.
        if (*p == '\r' && p + 1 < end && p[1] == '\n') {
            out.text.push_back(u'\n');
            p += 2;
        } else if (*p < 0x80 || out.encoding == Encoding::Latin1) {
            out.text.push_back(*p++);
        } else {
            char32_t cp = 0;
            const size_t at = static_cast<size_t>(p - reinterpret_cast<const unsigned char *>(bytes.data()));
            // IsValidUtf8 has already stepped through these bytes the same way, so the length is
            // not 0; a 0 would leave p in place and the loop would not end.
            p += DecodeUtf8(bytes, at, cp);
            AppendUtf16(out.text, cp);
        }
    }
    return out;
}

std::string EncodeText(std::u16string_view text, Encoding encoding, LineEnd lineEnd, Encoding *used)
{
    if (encoding == Encoding::Latin1) {
        // Settled before any output, so the result cannot mix two encodings.
        for (char16_t c : text)
            if (c > 0xFF) {
                encoding = Encoding::Utf8;
                break;
            }
    }
    if (used)
        *used = encoding;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == u'\n') {
            if (lineEnd == LineEnd::CrLf)
                out.push_back('\r');
            out.push_back('\n');
        } else if (encoding == Encoding::Latin1) {
            out.push_back(static_cast<char>(c));
        } else {
            // Joins a surrogate pair into one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The ++i skips the second half.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            AppendUtf8(out, c);
        }
    }
    return out;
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

int ReadWholeFile(const std::string &path, std::string &bytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int err = errno;
        if (err != ENOENT)
            return err;
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        const bool dirExists = parent.empty() || std::filesystem::is_directory(parent, ec);
        return dirExists ? ErrorFileNotFound : ErrorPathNotFound;
    }
    struct stat st {
    };
    // Opening a directory for reading succeeds, so it has to be caught here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    // The size is just a hint for the allocation; the loop reads until read gives 0, so a file
    // that grows or reports size 0 is still read whole.
    if (st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            // A failed read leaves no partial content behind for the caller.
            bytes.clear();
            return err;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
}

bool FileExists(const std::string &path)
{
    struct stat st {
    };
    // A directory counts too, and a symbolic link is followed to its target.
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace kiv
