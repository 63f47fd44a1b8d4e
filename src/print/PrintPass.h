#pragma once
// The print pass: the text of a document as the bytes a printer port receives. Lines end in
// CR LF; pages are separated by a form feed, CR and LF; every page begins with the top margin as
// empty lines and holds page length minus top margin lines (at least one) in all.
#include "platform/TextFile.h"
#include "print/PrintOptions.h"

#include <string>
#include <string_view>

namespace kiv
{

// `text` is the document with '\n' line ends; [selectionStart, selectionEnd) its selection.
// Source Block prints the lines from the selection's start to its end (a selection that ends
// where a line begins leaves that line out); without a selection, or with Source All, every line
// is printed, but not the empty line after a final line end. Numbers are those of the whole
// document. A line longer than Width (margin and number included) goes on in continuation lines,
// broken at a space where there is one; a Width that leaves no room for text wraps nothing.
// Characters are written in `encoding`; a Latin-1 text with a character Latin-1 cannot hold is
// written as UTF-8, as saving it would be.
std::string PrintPass(std::u16string_view text, const PrintOptions &options, Encoding encoding,
                      size_t selectionStart = 0, size_t selectionEnd = 0);

} // namespace kiv
