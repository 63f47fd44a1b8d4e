#pragma once
// Writing a main dictionary from a list of words, in the form Dictionary reads.
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

// Whether the format can hold an upper-case word: 2 to 29 characters, the first two letters
// A-Z (they name the bucket), the others letters or apostrophes.
bool CanHoldWord(std::string_view word);

// The words of a list, ready to be written: ASCII letters upper-cased, words the format cannot
// hold dropped (and counted in `skipped`), sorted in byte order without duplicates. With
// `addApostropheStems`, the part before the first apostrophe of a word is added too when it has
// three characters or more, since the spelling pass checks don't as DON and T.
struct PreparedWords {
    std::vector<std::string> words;
    std::size_t skipped = 0;
};
PreparedWords PrepareWordList(const std::vector<std::string> &lines, bool addApostropheStems);

// The whole dictionary file for a list of upper-case words (sorted here; words the format cannot
// hold and duplicates are left out): start and count tables, then the packed stream
// with buckets in table order, every bucket's first word in full and the prefix form wherever a
// word shares two or more leading characters with the word before it.
std::string WriteDictionary(const std::vector<std::string> &words);

// Inserts an upper-case word into the user dictionary at userPath (through a symbolic link: into
// its target) before the first line that sorts after it, every line rewritten in upper case with
// one LF. Several programs may add words at once: each holds a lock on the dictionary's folder
// while it reads, writes and renames, so none loses another's word. The new text goes to a
// temporary file created afresh beside it, then takes the dictionary's name and permissions. A
// dictionary that exists but cannot be read is left alone. Answers 0 or the errno of the failure;
// on failure the dictionary is as it was.
int InsertUserWord(const std::string &userPath, const std::string &word);

} // namespace kiv
