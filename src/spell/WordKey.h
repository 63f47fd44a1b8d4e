#pragma once
// The key form to which every word is reduced before it is compared with a dictionary.
#include <string>

namespace kiv
{

// The longest key; longer words are cut.
inline constexpr std::size_t kMaxKeyLength = 30;

// Reduces an upper-case word in place to its key: the leading run of letters, apostrophes and
// digits, cut to 30 characters; empty when the run holds no letter or apostrophe, or when its
// first or second character is not a letter.
void NormalizeWord(std::string &word);

} // namespace kiv
