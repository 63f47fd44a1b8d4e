#pragma once
// Text files as the editor reads and writes them: the bytes of a file become text with one
// '\n' per line end, and go back to the same bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

// Valid UTF-8 is read as UTF-8, anything else as ISO 8859-1 (every byte one character).
enum class Encoding { Utf8, Latin1 };
// A file whose every line end is a bare LF keeps LF; all others are written with CR LF.
enum class LineEnd { CrLf, Lf };

struct DecodedText {
    std::u16string text; // line ends as '\n'
    Encoding encoding = Encoding::Utf8;
    LineEnd lineEnd = LineEnd::CrLf;
};

bool IsValidUtf8(std::string_view bytes);
DecodedText DecodeText(std::string_view bytes);
// Turns text with '\n' line ends back into bytes. A Latin-1 text holding a character that
// Latin-1 cannot carry is written as UTF-8 instead, so that nothing is lost; `used` tells which.
std::string EncodeText(std::u16string_view text, Encoding encoding, LineEnd lineEnd,
                       Encoding *used = nullptr);

// Text with '\n' line ends in the given line-end form (and back).
std::u16string WithLineEnds(std::u16string_view text, LineEnd lineEnd);

// How opening a file for reading failed, in the codes the messages show.
inline constexpr int ErrorFileNotFound = 110; // the file is missing in an existing directory
inline constexpr int ErrorPathNotFound = 3;   // the directory is missing

// Reads a whole file. Answers 0, or ErrorFileNotFound, ErrorPathNotFound, or the errno of the
// failure (a directory gives EISDIR).
int ReadWholeFile(const std::string &path, std::string &bytes);

// True when something with that name exists.
bool FileExists(const std::string &path);

} // namespace kiv
