#pragma once
// Finding a search text in a document's text, with or without regard to case.
// Positions are indexes into the text as given; with the editor's plain text (one LF a line end)
// they are the edit control's positions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

// The character that case-insensitive matching compares: lower case for the letters of ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic; every other character as it is.
char16_t FoldCase(char16_t c);

// The position of the first occurrence of `needle` that starts at or after `from`, or nothing
// (also for an empty needle or a start past the end).
std::optional<size_t> FindText(std::u16string_view text, std::u16string_view needle, size_t from,
                               bool caseSensitive);

// Where every occurrence of `needle` starts that lies within [from, end), left to right without
// overlaps (none for an empty needle). Time is linear in the text's length for a fixed needle.
std::vector<size_t> FindAll(std::u16string_view text, std::u16string_view needle, size_t from, size_t end,
                            bool caseSensitive);

} // namespace kiv
