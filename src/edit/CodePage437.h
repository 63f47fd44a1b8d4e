#pragma once
// Code page 437, the character set that the quote-mark test and the symbol table are defined in.
#include <optional>

namespace kiv
{

// The character code page 437 shows for a byte. Bytes 1 to 31 and 127 give their graphic forms
// (a smiling face for 1, a right-pointing triangle for 16, a house for 127), as the symbol table
// shows and inserts them; byte 0 gives U+0000.
char16_t CodePage437ToUnicode(unsigned char byte);

// The code-page-437 byte of a character, or nothing when the code page has no such character.
// Both the graphic form and the control character itself give the bytes 1 to 31 and 127, so
// U+25BA and U+0010 are both 0x10.
std::optional<unsigned char> UnicodeToCodePage437(char16_t ch);

} // namespace kiv
