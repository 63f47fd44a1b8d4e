/*
 * Turns a word into its key, searches one bucket of the main dictionary and, only when that fails,
 * reads the user dictionary from its start; both scans count on ascending order to stop early.
 */
#include "spell/SpellLookup.h"

#include "spell/Dictionary.h"
#include "spell/WordKey.h"

namespace kiv
{

namespace
{

// Reads the key's bucket in order until the key is found or a word sorts after it.
bool InMainDictionary(Dictionary &dictionary, const std::string &key)
{
    // The first two letters choose the bucket, so a key CAT gives 2 and 0; IsMisspelled has
    // already turned away keys too short for this.
    const int a = key[0] - 'A';
    const int b = key[1] - 'A';
    dictionary.SeekBucket(dictionary.BucketStart(a, b));
    std::string word;
    for (int32_t left = dictionary.BucketCount(a, b); left > 0 && dictionary.ReadWord(word); --left) {
        dictionary.ExpandWord(word);
        const int order = key.compare(word);
        if (order == 0)
            return true;
        if (order < 0)
            return false;
    }
    return false;
}

bool InUserDictionary(Dictionary &dictionary, const std::string &key)
{
    BufferedReader *file = dictionary.UserFile();
    if (file == nullptr)
        return false;
    file->Rewind();
    std::string line;
    // An empty line ends the scan, so words after one are not found.
    for (ReadUserLine(*file, line); !line.empty(); ReadUserLine(*file, line)) {
        const int order = key.compare(line);
        if (order == 0)
            return true;
        if (order < 0)
            return false;
    }
    return false;
}

} // namespace

bool IsMisspelled(Dictionary &dictionary, std::string &word)
{
    dictionary.ResetPreviousWord();
    NormalizeWord(word);
    if (word.size() <= 2)
        return false;
    return !InMainDictionary(dictionary, word) && !InUserDictionary(dictionary, word);
}

} // namespace kiv
