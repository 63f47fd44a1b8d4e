#pragma once
// The text that Paste quoted inserts: every line of the pasted text as quoted lines.
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr int DefaultQuoteWidth = 70;

// Every line of `pasted` (CR LF, LF or CR line ends) becomes its own lines of `prefix` and at
// most width - prefix length characters, joined with CR LF. A line is broken at the last space
// that fits, the spaces at the break dropped, so no line ends in a space it was not given; a word
// longer than the room is cut (never between the halves of a surrogate pair). A line that is
// already quoted gets the prefix as it is, with nothing put between ("> " and "> hi" make
// "> > hi"), and its own quote mark is repeated on the lines it is broken into. An empty line
// becomes the bare prefix, its trailing spaces dropped (">"). The result ends with CR LF when
// `pasted` ends with a line end. The room is at least one character, whatever the width. An empty
// text gives an empty result.
std::u16string QuotedPasteText(std::u16string_view pasted, std::u16string_view prefix,
                               int width = DefaultQuoteWidth);

} // namespace kiv
