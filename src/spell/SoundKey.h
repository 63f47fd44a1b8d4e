#pragma once
// A rough key of how an English word sounds, so that a misspelling written by ear (FIZIKS,
// LISENCE) finds the word it sounds like. Letters that spell the same sound get the same code,
// silent letters and vowels after the first letter are dropped, and repeated codes count once.
#include <string>
#include <string_view>

namespace kiv
{

// A, E, I, O or U: the vowels of an upper-case word, as both the sound key and the typing cost
// count them.
constexpr bool IsVowel(char c)
{
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// The key of an upper-case word; characters other than A-Z are passed over.
std::string SoundKey(std::string_view word);

} // namespace kiv
