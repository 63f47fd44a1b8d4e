#pragma once
// Whether a word is in the main or the user dictionary.
#include <string>

namespace kiv
{

class Dictionary;

// True when the word is in neither dictionary. The word comes in upper case and leaves as its key;
// a key of two characters or fewer counts as correct without reading anything.
bool IsMisspelled(Dictionary &dictionary, std::string &word);

} // namespace kiv
