#pragma once
// What the mail view asks of the spelling checker, declared here so that the edit control can
// mark misspelled words without reaching up into the spelling folder; the spelling checker
// implements it over its shared dictionaries.
#include <cstddef>
#include <string_view>
#include <vector>

namespace kiv
{

// A word's place in a line: offset and length in characters.
struct TextRange {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const TextRange &) const = default;
};

class MisspellingFinder
{
  public:
    virtual ~MisspellingFinder() = default;
    // Appends the misspelled words of one line of body text, in order, by the pass's own rules
    // (its word scanner and IsMisspelled). No dictionary: no words.
    virtual void FindMisspelled(std::u16string_view line, std::vector<TextRange> &out) = 0;
};

} // namespace kiv
