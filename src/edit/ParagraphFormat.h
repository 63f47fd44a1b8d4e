#pragma once
// Re-wrapping and indenting of paragraphs that JoinLines has made into single lines.
#include <string>
#include <string_view>

namespace kiv
{

// The width the wrap pass uses for a given width: 0 or less means 76 plus the width
// (0 wraps at 76, -4 at 72); a positive width is used as it is.
int EffectiveWrapWidth(int width);

// The wrap pass, in place. `text` is what JoinLines gives: LF line ends, each of them part of a
// paragraph break. Lines are filled greedily with whole words up to the effective width in
// columns (one column a character, a tab too); a line is broken at the last space of the run of
// spaces between two words, the other spaces of the run stay at the end of the line. A word longer
// than the width stands alone on a line that runs past it. A line that begins with a quote prefix
// (QuotePrefixLength) is left as it is, up to its line end. A paragraph of at least width - 12
// characters that ends in a tilde before a line end gets a space for the tilde.
void WrapText(std::u16string &text, int width);

// `indent` spaces at the start of every line that is not empty: first, unless the text begins
// with a line end, and after every line end not followed by another one (so a text that ends with
// a line end ends with the spaces). CRs are dropped, so the result has LF line ends. An indent of
// 0 or less adds nothing.
std::u16string IndentText(std::u16string_view text, int indent);

} // namespace kiv
