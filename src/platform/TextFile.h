#pragma once
// Text files as the editor reads and writes them: the bytes of a file become text with one
// '\n' per line end, and go back to the same bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

// Valid UTF-8 is read as UTF-8, anything else as ISO 8859-1 (every byte one character).
enum class Encoding { Utf8, Latin1 };
// A file that holds a CR LF keeps CR LF; a file whose every line end is a bare LF, or that has no
// line end at all, is written with LF.
enum class LineEnd { CrLf, Lf };

// The byte-order mark that may start a UTF-8 file; kept as a property of the text, not in it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct DecodedText {
    std::u16string text; // line ends as '\n'; a CR that is not part of a CR LF stays a '\r'
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::Lf;
    bool byteOrderMark = false;
};

bool IsValidUtf8(std::string_view bytes);
DecodedText DecodeText(std::string_view bytes);
// The same into a buffer of at least bytes.size() units; answers the number of units written and
// leaves info.text empty.
size_t DecodeTextTo(std::string_view bytes, char16_t *out, DecodedText &info);
// The encoding, line end and byte-order mark of the bytes, without decoding them.
DecodedText DecodeInfo(std::string_view bytes);
// Bytes without a byte-order mark in the given encoding into a buffer of at least bytes.size()
// units; answers the number of units written.
size_t DecodeBytesTo(std::string_view bytes, bool latin1, char16_t *out);
// Turns text with '\n' line ends back into bytes. A Latin-1 text holding a character that
// Latin-1 cannot carry is written as UTF-8 instead, so that nothing is lost; `used` tells which.
// The byte-order mark is written only before UTF-8.
std::string EncodeText(std::u16string_view text, Encoding encoding, LineEnd lineEnd, Encoding *used = nullptr,
                       bool byteOrderMark = false);
// The most bytes EncodeTextTo writes for a text of this many UTF-16 units.
constexpr size_t EncodedSizeLimit(size_t units)
{
    return 3 * units;
}
// The same bytes, without a byte-order mark, into `out` (room for EncodedSizeLimit bytes): a save
// encodes its pieces into one buffer. Answers how many bytes it wrote, or nothing when a Latin-1
// text holds a character Latin-1 cannot carry (the caller turns the whole file into UTF-8).
std::optional<size_t> EncodeTextTo(std::u16string_view text, Encoding encoding, LineEnd lineEnd, char *out);

// Text with '\n' line ends in the given line-end form (and back).
std::u16string WithLineEnds(std::u16string_view text, LineEnd lineEnd);

// How opening a file for reading failed, in the codes the messages show.
inline constexpr int ErrorFileNotFound = 110; // the file is missing in an existing directory
inline constexpr int ErrorPathNotFound = 3;   // the directory is missing

inline constexpr int ErrorNotAFile = -2; // a pipe, a device or a socket: reading it could wait forever
inline constexpr int ErrorTooLarge = -3; // more than the memory can hold as text

// How many bytes of file the memory can hold as edit-control text, at most: by what the system
// has free and what the process's and its control group's limits leave (see MemoryLimit).
size_t LargestReadableFile();
// The same for the given headroom in bytes (MemoryLimit::kNoLimit when nothing limits it).
size_t LargestReadableFile(uint64_t headroom);

// Reads a whole regular file of at most maxBytes. Answers 0, or ErrorFileNotFound,
// ErrorPathNotFound, ErrorNotAFile, ErrorTooLarge, or the errno of the failure (a directory gives
// EISDIR). Never waits for a writer and never aborts for want of memory.
int ReadWholeFile(const std::string &path, std::string &bytes, size_t maxBytes = LargestReadableFile());

// True when something with that name exists.
bool FileExists(const std::string &path);

} // namespace kiv
