#pragma once
// Remove CR's: the lines of each paragraph become one line; blank lines stay as paragraph breaks.
#include <string>

namespace kiv
{

// Joins the lines of `text` in place. The text is a selection read with CR LF line ends ("\r\n");
// plain LF line ends work the same. The result has LF line ends only and never grows:
// - spaces at the very start of the text are dropped, and so is every CR;
// - a single line end becomes one space, and the spaces at the start of the next line are
//   dropped; a line that ends in a period and is followed by an indented line gets two spaces;
// - two or more line ends in a row stay, as that many LFs (a paragraph break), and the
//   indentation of the line after them is dropped;
// - spaces at the end of a line stay, and a text that ends with a line end ends with a space.
// "one\r\ntwo.\r\n  three\r\n\r\nfour" gives "one two.  three\n\nfour".
void JoinLines(std::u16string &text);

} // namespace kiv
