#pragma once
// Suggestions for a misspelled word: up to ten words of its bucket that look most like it.
#include <array>
#include <string>
#include <string_view>

namespace kiv
{

class Dictionary;

inline constexpr std::size_t kSuggestionSlots = 10;

// The suggestion list in display order; an empty slot holds an empty word and only follows filled ones.
struct SuggestionTable {
    std::array<std::string, kSuggestionSlots> words;
};

// The program's one suggestion table, which BuildSuggestions fills and the suggestion form reads.
SuggestionTable &TheSuggestionTable();

// How much a dictionary word looks like a misspelled word (both upper case): 0 when their last two
// characters differ, else the equal characters over all pairs of positions plus the equal
// characters at the same position.
int ScoreCandidate(std::string_view candidate, std::string_view word);

// Fills the suggestion table from the word's bucket (upper case in, key on return). A key of two
// characters or fewer leaves the table as it was.
void BuildSuggestions(Dictionary &dictionary, std::string &word);

} // namespace kiv
