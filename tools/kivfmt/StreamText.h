#pragma once
// The bytes of a stream as editor text and back: UTF-8 when the whole input is valid UTF-8,
// otherwise ISO 8859-1 (every byte one character), as the editor reads files. The text goes out
// in the encoding it came in, so bytes pass through unchanged.
#include <string>
#include <string_view>

namespace kiv
{

struct StreamText {
    std::u16string text;
    bool utf8 = true; // false: ISO 8859-1
};

// The characters of `bytes`.
StreamText DecodeStreamBytes(std::string_view bytes);

// `text` written as UTF-8, or as ISO 8859-1 when `utf8` is false. A character that ISO 8859-1
// cannot hold (from a quote prefix given on the command line) is written as UTF-8 rather than lost.
std::string EncodeStreamText(std::u16string_view text, bool utf8);

// The text as the editor reads a selection: every line end (LF, CR LF, or a CR alone, which the
// edit control also takes for a line end) as CR LF.
std::u16string ToCrLfLineEnds(std::u16string_view text);

// The text with every CR dropped, so each line end is one LF: what the editor inserts.
std::u16string DropCarriageReturns(std::u16string_view text);

} // namespace kiv
