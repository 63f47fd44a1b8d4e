#pragma once
// Picks the words a writer most likely meant by a misspelled word. Every dictionary word is shown
// to it once (Consider); it keeps those within about two typing slips of the word or sounding
// like it, and ranks them by the weighted slips (TypingCost), whether they sound alike, and how
// common the word is. A misspelling that runs two words together (ALOT) also gets the pair.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

class WordFrequencies;

class SuggestionFinder final
{
  public:
    // `key` is the misspelled word's key, upper case.
    explicit SuggestionFinder(std::string_view key);

    void Consider(std::string_view word);

    // At most `count` suggestions, the likeliest first.
    std::vector<std::string> Best(const WordFrequencies &frequencies, std::size_t count) const;

  private:
    struct Candidate {
        std::string word;
        int cost = 0;
        bool soundsAlike = false;
    };

    std::string key_;
    std::string soundKey_;
    std::array<int, 27> letterCounts_{}; // A-Z and the apostrophe
    uint32_t letterSet_ = 0;             // bit i: letter i of letterCounts_ is in the key
    std::vector<Candidate> candidates_;
    // A dictionary word equal to the key's first i (prefixFound_[i]) or last i characters.
    std::vector<bool> prefixFound_;
    std::vector<bool> suffixFound_;
};

} // namespace kiv
