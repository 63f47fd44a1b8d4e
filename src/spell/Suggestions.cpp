/*
 * Shows the words of the dictionaries to a finder built on the word's key, then copies its ranked
 * result into the one shared table, replacing the previous suggestions.
 */
#include "spell/Suggestions.h"

#include "spell/Dictionary.h"
#include "spell/SuggestionFinder.h"
#include "spell/WordKey.h"

namespace kiv
{

SuggestionTable &TheSuggestionTable()
{
    static SuggestionTable table;
    return table;
}

void BuildSuggestions(Dictionary &dictionary, std::string &word)
{
    dictionary.ResetPreviousWord();
    NormalizeWord(word);
    if (word.size() <= 2)
        return;
    SuggestionFinder finder(word);
    dictionary.ForEachWord([&finder](std::string_view candidate) {
        // Only a damaged file holds longer words, and no slot can show them.
        if (candidate.size() <= kMaxWordLength)
            finder.Consider(candidate);
    });
    const std::vector<std::string> best = finder.Best(dictionary.Frequencies(), kSuggestionSlots);
    SuggestionTable &table = TheSuggestionTable();
    // Every slot is written, so three results leave slots 3 to 9 empty instead of keeping words
    // from an earlier call.
    for (std::size_t i = 0; i < kSuggestionSlots; ++i)
        table.words[i] = i < best.size() ? best[i] : std::string();
}

} // namespace kiv
