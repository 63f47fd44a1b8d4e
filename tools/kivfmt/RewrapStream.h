#pragma once
// `kivfmt rewrap` over input of any size, with the same bytes out as rewrapping the whole input
// at once. Paragraphs are independent, so the text goes through the editor's rewrap a large piece
// at a time, each piece cut after a paragraph break. Whether the input is UTF-8 or ISO 8859-1 is
// decided by all of it; pure ASCII reads the same either way, so a stream is processed as it
// arrives while it is ASCII and held from its first other byte on. A regular file is mapped and
// read twice instead: once to decide the encoding, once to rewrap.
#include <cstddef>
#include <string>
#include <string_view>

namespace kiv
{

enum class StreamError { None, Read, Write };

// Reads `inFd` to its end and writes it rewrapped at `width` to `outFd`.
StreamError RewrapStream(int inFd, int outFd, int width);

// Where a piece of `bytes` may end: the first position at or after `from` that follows a
// paragraph break (two line ends in a row, then any spaces) and holds the next paragraph's first
// character, with the last characters before the break plain ASCII (see the .cpp). npos: none.
size_t NextPieceEnd(std::string_view bytes, size_t from);
// The same, searching backwards from the end of `bytes` down to `from`.
size_t LastPieceEnd(std::string_view bytes, size_t from);

// Whether every byte sequence in `bytes` is UTF-8 as the editor reads it.
bool IsUtf8(std::string_view bytes);

// `bytes` (whole characters) as edit-control text with every line end (CR LF, LF, lone CR) one
// LF, decoded as UTF-8 or, when `utf8` is false, as ISO 8859-1. `out` is overwritten.
void DecodeLfText(std::string_view bytes, bool utf8, std::u16string &out);

// `text` appended to `out` as UTF-8, or as ISO 8859-1 when `utf8` is false (a character beyond
// it as UTF-8, rather than lost); CRs are dropped.
void AppendEncoded(std::u16string_view text, bool utf8, std::string &out);

} // namespace kiv
