#pragma once
// File names are bytes on Linux and not always UTF-8. A name's valid UTF-8 becomes its characters;
// every other byte b becomes the lone surrogate U+DC00 + b, which turns back into the same byte.
// So a name like "caf\xE9.txt" opens, saves and is stored with its bytes unchanged.
#include <string>
#include <string_view>

namespace kiv
{

std::u16string DecodeFileName(std::string_view bytes);
std::string EncodeFileName(std::u16string_view name);

} // namespace kiv
