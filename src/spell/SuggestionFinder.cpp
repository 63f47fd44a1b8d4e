#include "spell/SuggestionFinder.h"

#include "spell/SoundKey.h"
#include "spell/TypingCost.h"
#include "spell/WordFrequencies.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <tuple>

namespace kiv
{

namespace
{

// Words further than this (in TypingCost's tenths of an edit) are not offered: two ordinary
// edits and a cheap slip at most ...
constexpr int kMostCost = 26;
// ... unless they sound like the word, when up to about four edits are forgiven (FIZIKS).
constexpr int kMostCostSoundingAlike = 45;
// Sounding alike takes this much off a candidate's cost.
constexpr int kSoundBonus = 4;
// The letter counts of a word within two edits differ by at most 4 (each edit changes them by 2
// at most); a little more lets cheap slips through. Words further apart are not weighed at all.
constexpr int kMostLetterDifference = 6;
constexpr int kMostLetterDifferenceSoundingAlike = 10;
// The same for the sets of letters the words have (each edit changes the set by two at most).
constexpr int kMostSetDifference = 8;
// A possessive or contraction for a word typed without an apostrophe costs this much more, so that
// TOMATOES comes before TOMATO'S.
constexpr int kApostropheExtra = 1;
// A sound key of a single code (TEH, TEA) says too little to count.
constexpr std::size_t kLeastSoundKey = 2;
// A pair of words for a run-together misspelling costs this, plus the rarer word's commonness.
constexpr int kSplitCost = 9;
// Both words of a pair must be this common at least, so that rare short words do not pair up.
constexpr int kMostSplitSize = 35;

int LetterIndex(char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' : 26;
}

// What rarity adds to a candidate's cost: less than one edit from the commonest words to the
// rarest, so that it orders words about as far from the typed word, and seldom more.
int RarityCost(int size)
{
    struct Step {
        int size;
        int cost;
    };
    // The sizes of the word lists, with what a word first found in each costs.
    constexpr Step steps[] = {{10, 0}, {20, 1}, {35, 2}, {40, 3}, {50, 4}, {55, 5}, {60, 6}, {70, 7}};
    for (const Step &step : steps)
        if (size <= step.size)
            return step.cost;
    return 9;
}

bool IsLoneLetterWord(std::string_view part)
{
    return part == "A" || part == "I";
}

} // namespace

SuggestionFinder::SuggestionFinder(std::string_view key)
    : key_(key), soundKey_(SoundKey(key)), prefixFound_(key.size() + 1), suffixFound_(key.size() + 1)
{
    for (const char c : key_) {
        ++letterCounts_[static_cast<std::size_t>(LetterIndex(c))];
        letterSet_ |= 1u << LetterIndex(c);
    }
}

void SuggestionFinder::Consider(std::string_view word)
{
    const std::size_t n = key_.size();
    if (word.empty() || word == key_)
        return;
    if (word.size() < n) {
        if (key_.compare(0, word.size(), word) == 0)
            prefixFound_[word.size()] = true;
        if (key_.compare(n - word.size(), word.size(), word) == 0)
            suffixFound_[word.size()] = true;
    }
    const std::size_t lengthDifference = word.size() > n ? word.size() - n : n - word.size();
    if (lengthDifference > 3)
        return;
    // A quick look first: each edit adds or removes at most one letter of the set of letters a
    // word has, and most words of the dictionary differ in many.
    uint32_t letters = 0;
    for (const char c : word)
        letters |= 1u << LetterIndex(c);
    if (std::popcount(letters ^ letterSet_) > kMostSetDifference)
        return;
    std::array<int, 27> counts = letterCounts_;
    for (const char c : word)
        --counts[static_cast<std::size_t>(LetterIndex(c))];
    int difference = 0;
    for (const int count : counts)
        difference += std::abs(count);
    const bool near = difference <= kMostLetterDifference;
    if (!near && (difference > kMostLetterDifferenceSoundingAlike || lengthDifference > 2))
        return;
    const bool soundsAlike = soundKey_.size() >= kLeastSoundKey && SoundKey(word) == soundKey_;
    if (!near && !soundsAlike)
        return;
    int cost = TypingCost(key_, word);
    if (word.find('\'') != std::string_view::npos && key_.find('\'') == std::string::npos)
        cost += kApostropheExtra;
    if (cost <= kMostCost || (soundsAlike && cost <= kMostCostSoundingAlike))
        candidates_.push_back(Candidate{std::string(word), cost, soundsAlike});
}

std::vector<std::string> SuggestionFinder::Best(const WordFrequencies &frequencies, std::size_t count) const
{
    // Equal scores: the word fewer slips away first, then the commoner, then in byte order.
    struct Ranked {
        int score;
        int cost;
        int size;
        std::string word;
        bool operator<(const Ranked &other) const
        {
            return std::tie(score, cost, size, word) <
                   std::tie(other.score, other.cost, other.size, other.word);
        }
    };
    std::vector<Ranked> ranked;
    for (const Candidate &candidate : candidates_) {
        const int size = frequencies.SizeOf(candidate.word);
        ranked.push_back(Ranked{candidate.cost + RarityCost(size) - (candidate.soundsAlike ? kSoundBonus : 0),
                                candidate.cost, size, candidate.word});
    }
    const std::size_t n = key_.size();
    for (std::size_t i = 1; i < n; ++i) {
        const std::string_view left = std::string_view(key_).substr(0, i);
        const std::string_view right = std::string_view(key_).substr(i);
        if (!(prefixFound_[i] || IsLoneLetterWord(left)) || !(suffixFound_[n - i] || IsLoneLetterWord(right)))
            continue;
        const int size = std::max(IsLoneLetterWord(left) ? 10 : frequencies.SizeOf(left),
                                  IsLoneLetterWord(right) ? 10 : frequencies.SizeOf(right));
        if (size <= kMostSplitSize)
            ranked.push_back(Ranked{kSplitCost + RarityCost(size), kSplitCost, size,
                                    std::string(left) + ' ' + std::string(right)});
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> best;
    for (const Ranked &r : ranked) {
        if (best.size() == count)
            break;
        // The user dictionary may repeat a word of the main one.
        if (std::find(best.begin(), best.end(), r.word) == best.end())
            best.push_back(r.word);
    }
    return best;
}

} // namespace kiv
