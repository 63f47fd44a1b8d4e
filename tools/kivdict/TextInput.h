#pragma once
// Text read from standard input or a file, as the editor reads a text file: UTF-8 when the bytes
// are valid UTF-8, otherwise ISO 8859-1 (every byte one character).
#include <cstdio>
#include <optional>
#include <string>

namespace kiv
{

// All bytes of a stream until its end; nothing when a read fails.
std::optional<std::string> ReadAllBytes(std::FILE *stream);

// The text of the bytes in the edit control's positions (UTF-16 code units).
std::u16string DecodeText(const std::string &bytes);

} // namespace kiv
