#pragma once
// UTF-8 one code point at a time, shared by everything that turns bytes into edit-control text.
#include <string>
#include <string_view>

namespace kiv
{

// The code point of the UTF-8 sequence at bytes[i] in cp, and the sequence's length; 0 when it is
// not valid UTF-8 (overlong forms, surrogates, values past U+10FFFF and cut sequences included).
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t &cp);

// A code point as one or two UTF-16 units (the edit control's positions).
void AppendUtf16(std::u16string &out, char32_t cp);

// A code point as UTF-8.
void AppendUtf8(std::string &out, char32_t cp);

} // namespace kiv
