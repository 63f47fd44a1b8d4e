#pragma once
// The case commands and Rot13 of the Format menu. Only the ASCII letters A-Z and a-z change;
// every other character (digits, punctuation, line ends, anything from U+0080 up) stays as it is,
// so the text may hold line ends in any form. All work in place in one pass.
#include <string>

namespace kiv
{

// Every letter to upper case.
void ToUpperCase(std::u16string &text);

// Every letter to lower case.
void ToLowerCase(std::u16string &text);

// A letter after a space (0x20), or at the very start, to upper case; every other letter to lower
// case. Only a space counts: o'neil gives O'neil, WORLD-WIDE gives World-wide, and a word at the
// start of any line but the first is lowered.
void ToMixedCase(std::u16string &text);

// Lower case to upper and upper to lower.
void ToggleCase(std::u16string &text);

// A-M and N-Z swap places by 13 letters, a-m and n-z likewise; applied twice it gives the text back.
void Rot13(std::u16string &text);

} // namespace kiv
