#pragma once
// The text that Paste quoted inserts: the pasted text cut into quoted lines.
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr std::u16string_view DefaultQuotePrefix = u"QZ>";
inline constexpr int DefaultQuoteWidth = 70;

// `pasted` (the clipboard text as pasted and read back with CR LF line ends) cut into pieces of
// at most width - prefix length characters (67 for "QZ>" and 70), each put after `prefix`, the
// lines joined with CR LF ("\r\n"); nothing after the last line. A piece ends after the last space
// that fits, or, when the character just past the room is a space, just before it (that run of
// spaces is dropped); a word longer than the room is cut. Line ends inside the pasted text are
// not break points and stay inside the pieces. A cut never falls between a CR and its LF or
// between the two halves of a surrogate pair. The room is at least one character, whatever the
// width. An empty text gives an empty result.
std::u16string QuotedPasteText(std::u16string_view pasted, std::u16string_view prefix = DefaultQuotePrefix,
                               int width = DefaultQuoteWidth);

} // namespace kiv
