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

enum class LineEnds {
    AsTheyAre,
    CrLf, // as the editor reads a selection: every LF, CR LF or lone CR (which the edit control
          // also takes for a line end) becomes CR LF
};

// The characters of `bytes`, with their line ends as asked.
StreamText DecodeStreamBytes(std::string_view bytes, LineEnds lineEnds = LineEnds::AsTheyAre);

// `text` written into `out` (which is cleared first, its memory kept) as UTF-8, or as ISO 8859-1
// when `utf8` is false, with every CR dropped, so that each line end is one LF: what the editor
// inserts. A character that ISO 8859-1 cannot hold (from a quote prefix given on the command
// line) makes the whole text UTF-8, as the editor saves such a file, rather than be lost.
void EncodeWithLfLineEnds(std::u16string_view text, bool utf8, std::string &out);

} // namespace kiv
