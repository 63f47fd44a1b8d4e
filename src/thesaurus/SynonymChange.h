#pragma once
// The text side of a synonym lookup: which word at the cursor is looked up, how the chosen
// synonym takes the word's capitals, and the line that Replace, Insert or Append makes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv
{

// What the synonym form was ended with; the values are its push buttons.
enum class SynonymAction { Replace = 1, Insert = 5101, Append = 5102 };

// The longest word a thesaurus search handles; a longer word is looked up by its start.
inline constexpr std::size_t SynonymSearchLength = 34;

struct WordAtCursor {
    std::size_t start = 0;  // in the line
    std::size_t length = 0; // the word as it is changed in the text
    bool allCapitals = false;
    bool capitalFirst = false;
};

// The word at `column` of a line without its line end. Characters of code 32 or less and of 128
// or more separate words; on a separator the word that follows is taken. Punctuation at either end
// of the run stays in the text and out of the word, so "happy," gives happy and keeps its comma.
// None when the column is at the end of the line or no letter or digit is left.
std::optional<WordAtCursor> FindWordAtCursor(std::u16string_view line, std::size_t column);

// The word as the thesaurus is asked for it: at most SynonymSearchLength characters.
std::u16string SearchWord(std::u16string_view line, const WordAtCursor &word);

// A synonym written the way the word was: in capitals when the word was, otherwise in lower case
// with its first letter a capital when the word's was.
std::u16string CaseLike(const WordAtCursor &word, std::u16string_view synonym);

// The line after the action: the synonym (already cased) in place of the word, in front of it or
// behind it, a space between the two.
std::u16string ChangeLine(std::u16string_view line, const WordAtCursor &word, SynonymAction action,
                          std::u16string_view synonym);

} // namespace kiv
