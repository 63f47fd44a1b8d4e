#include "spell/Suggestions.h"

#include "spell/Dictionary.h"
#include "spell/WordKey.h"

#include <algorithm>

namespace kiv
{

namespace
{

// The last two characters; a word of two characters or fewer ends in "SS".
std::string_view EndingOf(std::string_view word)
{
    return word.size() <= 2 ? std::string_view("SS") : word.substr(word.size() - 2);
}

} // namespace

SuggestionTable &TheSuggestionTable()
{
    static SuggestionTable table;
    return table;
}

int ScoreCandidate(std::string_view candidate, std::string_view word)
{
    if (EndingOf(candidate) != EndingOf(word))
        return 0;
    std::array<int, 256> inCandidate{};
    for (const char c : candidate)
        ++inCandidate[static_cast<unsigned char>(c)];
    int score = 0;
    for (const char c : word)
        score += inCandidate[static_cast<unsigned char>(c)];
    const std::size_t shorter = std::min(candidate.size(), word.size());
    for (std::size_t k = 0; k < shorter; ++k)
        score += candidate[k] == word[k] ? 1 : 0;
    return score;
}

void BuildSuggestions(Dictionary &dictionary, std::string &word)
{
    std::array<int, kSuggestionSlots> scores{};
    dictionary.ResetPreviousWord();
    NormalizeWord(word);
    if (word.size() <= 2)
        return;
    SuggestionTable &table = TheSuggestionTable();
    for (std::string &slot : table.words)
        slot.clear();

    const int a = word[0] - 'A';
    const int b = word[1] - 'A';
    dictionary.SeekBucket(dictionary.BucketStart(a, b));
    std::string candidate;
    for (int32_t left = dictionary.BucketCount(a, b); left > 0 && dictionary.ReadWord(candidate); --left) {
        dictionary.ExpandWord(candidate);
        // Only a damaged file holds longer words, and no slot can show them.
        if (candidate.size() > kMaxWordLength)
            continue;
        const int score = ScoreCandidate(candidate, word);
        // The first slot that scores less takes the word; nothing moves down, so the scores stay
        // in non-increasing order and equal scores keep the order in which they were read.
        for (std::size_t i = 0; i < kSuggestionSlots; ++i) {
            if (scores[i] < score) {
                scores[i] = score;
                table.words[i] = candidate;
                break;
            }
        }
    }
}

} // namespace kiv
