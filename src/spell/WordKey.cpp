/*
 * Cuts a word to its dictionary key: find the leading run, reject it unless two letters open it,
 * then limit its length. Lower-case letters end the run, so the word must already be in upper
 * case.
 */
#include "spell/WordKey.h"

namespace kiv
{

namespace
{

bool IsKeyLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool IsKeyDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void NormalizeWord(std::string &word)
{
    std::size_t kept = 0;
    std::size_t lettersAndApostrophes = 0;
    while (kept < word.size() && (IsKeyLetter(word[kept]) || word[kept] == '\'' || IsKeyDigit(word[kept]))) {
        if (!IsKeyDigit(word[kept]))
            ++lettersAndApostrophes;
        ++kept;
    }
    word.resize(kept);
    // A key needs two leading letters: they select the bucket.
    if (lettersAndApostrophes == 0 || word.size() < 2 || !IsKeyLetter(word[0]) || !IsKeyLetter(word[1])) {
        // O'NEIL ends here: its second character is an apostrophe.
        word.clear();
        return;
    }
    if (word.size() > kMaxKeyLength)
        word.resize(kMaxKeyLength);
}

} // namespace kiv
