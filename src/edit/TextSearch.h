#pragma once
// Finding and replacing a search text in a document's text, with or without regard to case.
// Positions are indexes into the text as given; with the editor's plain text (one LF a line end)
// they are the edit control's positions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

// The character that case-insensitive matching compares: lower case for the letters of ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic; every other character as it is.
char16_t FoldCase(char16_t c);

// The position of the first occurrence of `needle` that starts at or after `from`, or nothing
// (also for an empty needle or a start past the end).
std::optional<size_t> FindText(std::u16string_view text, std::u16string_view needle, size_t from,
                               bool caseSensitive);

// Replaces every occurrence of `needle` that starts at or after `from`, left to right without
// overlaps, by `replacement`; the text before `from` stays as it is. Answers the number of
// replacements (0 for an empty needle). Time is linear in the text's length for a fixed needle.
size_t ReplaceAll(std::u16string &text, size_t from, std::u16string_view needle,
                  std::u16string_view replacement, bool caseSensitive);

} // namespace kiv
