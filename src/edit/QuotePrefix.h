#pragma once
// Quoted lines of mail text: the test that recognises them, and adding or removing one level.
// A character counts as a quote mark of the 0x10-0x1F and 0xA6-0xFB ranges through its
// code-page-437 byte: box drawing, arrows and symbols do; letters (the accented ones of 0x80-0xA5,
// and the Greek letters, ß, µ, ª and º in the upper range) never do, and characters without a
// code-page-437 byte never do.
#include <cstddef>
#include <string>
#include <string_view>

namespace kiv
{

// The quote string of the Paragraph form and Paste quoted until the user picks another: mail
// programs here quote with "> ".
inline constexpr std::u16string_view DefaultQuoteString = u"> ";

// The length (1 to 6) of the quote prefix `text` begins with, or 0 when it begins with none.
// `text` is a line, or the rest of a text from a line start. Only the first six characters
// before an LF are examined: the prefix ends at the first >, |, a } or ] after a { or [, or a
// quote-mark character. A line whose 11th character repeats its first, when that is 0x16 or
// from 0xA6 up (a ruler of box-drawing characters), is not quoted.
// ">text" gives 1, "ab>text" 3, "abcdefg>" 0, " | x" 2, "{Tom} hi" 5.
size_t QuotePrefixLength(std::u16string_view text);

// Whether `c` is a quote mark by its code-page-437 byte (the ranges above, letters excepted).
bool IsQuoteMarkCharacter(char16_t c);

// `prefix` in front of every line of `text` (CR LF or LF line ends), blank lines included. A line
// end at the very end of the text does not start a new line, so nothing follows it.
std::u16string AddQuoting(std::u16string_view text, std::u16string_view prefix);

// One quote prefix, as QuotePrefixLength finds it in the line, taken off every line that has one,
// with the one space that follows it; a quoted line left blank becomes empty.
std::u16string RemoveQuoting(std::u16string_view text);

} // namespace kiv
