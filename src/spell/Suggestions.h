#pragma once
// Suggestions for a misspelled word: the ten words of the main and user dictionaries that the
// writer most likely meant (see SuggestionFinder), likeliest first.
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

// Fills the suggestion table for the word (upper case in, key on return) from every word of both
// dictionaries, ranked with the commonness file beside the main dictionary. A key of two
// characters or fewer leaves the table as it was.
void BuildSuggestions(Dictionary &dictionary, std::string &word);

} // namespace kiv
