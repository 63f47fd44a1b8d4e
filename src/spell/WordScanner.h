#pragma once
// Finding the words that the spelling pass checks: runs of ASCII letters and digits of 3 to 32
// characters; every other character (apostrophes and non-ASCII ones included) separates words.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

inline constexpr std::size_t kMinCheckedWordLength = 3;
inline constexpr std::size_t kMaxCheckedWordLength = 32;

// A word's place: offset and length in the text it was found in.
struct WordSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const WordSpan &) const = default;
};

bool IsWordCharacter(char16_t c);

// The next word of a line to check, starting at `from`; shorter and longer runs are passed over.
std::optional<WordSpan> NextCheckableWord(std::u16string_view line, std::size_t from);

// The quote-prefix test of a line: non-zero when the line is quoted and must not be checked.
using QuotePrefixTest = std::function<std::size_t(std::u16string_view line)>;

// Calls `visit` with every word to check in a text, in order, line by line (lines end at LF),
// skipping the lines that the quote-prefix test marks. Offsets count from the start of the text.
void ForEachCheckableWord(std::u16string_view text, const QuotePrefixTest &quotePrefixLength,
                          const std::function<void(WordSpan)> &visit);

// A found word in upper case, as IsMisspelled and BuildSuggestions take it.
std::string UpperCaseWord(std::u16string_view word);

} // namespace kiv
