#pragma once
// Finding the words that the spelling pass and `kivdict list` check. A word is a maximal run of
// letters of any script, digits and underscores; apostrophes, punctuation and spaces separate
// words. A word is checked only when it has 3 to 32 characters and all of them are letters the
// dictionary can hold (A-Z in either case): a word with a digit or a letter beyond ASCII is passed
// over whole, never cut into pieces. So is every word of a web or mail address or of a host or
// file name (see IsAddress).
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

// Whether a run of characters without spaces is an address rather than words: it holds "://",
// an "@" between word characters, begins with "www.", or has a dot between a word character and
// a letter (example.org, notes.txt).
bool IsAddress(std::u16string_view run);

// The next word to check of a line that lies wholly within from..to (to: the line end when npos).
// Words and addresses are found in the whole line, so a range that starts or ends inside a word
// or an address never makes a piece of it a word.
std::optional<WordSpan> NextCheckableWord(std::u16string_view line, std::size_t from,
                                          std::size_t to = std::u16string_view::npos);

// The quote-prefix test of a line: non-zero when the line is quoted and must not be checked.
using QuotePrefixTest = std::function<std::size_t(std::u16string_view line)>;

// Calls `visit` with every word to check in a text, in order, line by line (lines end at LF),
// skipping the lines that the quote-prefix test marks. Offsets count from the start of the text.
void ForEachCheckableWord(std::u16string_view text, const QuotePrefixTest &quotePrefixLength,
                          const std::function<void(WordSpan)> &visit);

// A found word in upper case, as IsMisspelled and BuildSuggestions take it.
std::string UpperCaseWord(std::u16string_view word);

} // namespace kiv
