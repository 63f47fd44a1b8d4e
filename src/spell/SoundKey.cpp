/*
 * Turns an upper-case word into a short string of sound codes, so that words spelled differently
 * but sounding alike compare equal. SoundKey first keeps only the letters A-Z and drops a silent
 * first letter, then walks the rest, looking up to two letters ahead to choose each code. Dots
 * stand for vowels during the walk and are removed at the end. FIZIKS becomes F.S.KS and PHYSICS
 * becomes FS.KS, and both give FSKS.
 */
#include "spell/SoundKey.h"

namespace kiv
{

namespace
{

bool IsSoftener(char c)
{
    return c == 'E' || c == 'I' || c == 'Y';
}

} // namespace

std::string SoundKey(std::string_view word)
{
    std::string letters;
    letters.reserve(word.size());
    for (const char c : word)
        if (c >= 'A' && c <= 'Z')
            letters.push_back(c);
    // Silent first letters: KNOW, GNAW, PNEUMATIC, WRITE.
    if (letters.size() >= 2 &&
        ((letters[0] == 'K' && letters[1] == 'N') || (letters[0] == 'G' && letters[1] == 'N') ||
         (letters[0] == 'P' && letters[1] == 'N') || (letters[0] == 'W' && letters[1] == 'R')))
        letters.erase(0, 1);

    std::string key;
    // Past either end this answers '\0', which matches no letter. That covers at(i - 1) for i = 0
    // too, where the unsigned index wraps round to a huge one.
    const auto at = [&](std::size_t i) { return i < letters.size() ? letters[i] : '\0'; };
    // Adds a code unless it repeats the last one. A dot in between prevents the merging: EBB gives
    // AB, but BABE gives B.B and so BB.
    const auto put = [&](char code) {
        if (key.empty() || key.back() != code)
            key.push_back(code);
    };
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char c = letters[i];
        const char next = at(i + 1);
        if (IsVowel(c)) {
            // All first vowels share the code A, so words that differ only in which vowel they
            // start with still match.
            if (i == 0)
                put('A');
            else if (!key.empty() && key.back() != '.')
                key.push_back('.'); // a vowel keeps apart the consonants around it, as in ACCESS and ACES
            continue;
        }
        switch (c) {
        case 'B':
            // Only a final B after M is silent; CLIMBER keeps its B.
            if (!(i + 1 == letters.size() && at(i - 1) == 'M')) // the B of CLIMB
                put('B');
            break;
        case 'C':
            if (next == 'H') {
                put('X');
                ++i;
            } else if (IsSoftener(next)) {
                put('S');
            } else if (next == 'K' || next == 'Q') {
                // CK and CQ sound as one K
            } else {
                put('K');
            }
            break;
        case 'D':
            // In EDGE the D gives J and the G then gives J again, which put merges: AJ.
            put(next == 'G' && IsSoftener(at(i + 2)) ? 'J' : 'T');
            break;
        case 'G':
            // The order of the tests matters: GH before a consonant is silent, GH at the end is F,
            // and GH before a vowel falls through to K. NIGHT gives NT like NITE, and ROUGH gives
            // RF like RUFF.
            if (next == 'H' && i + 2 < letters.size() && !IsVowel(at(i + 2))) {
                ++i; // the silent GH of NIGHT
            } else if (next == 'H' && i + 2 >= letters.size()) {
                put('F'); // ROUGH, ENOUGH
                ++i;
            } else if (next == 'N' && i + 2 >= letters.size()) {
                // the silent G of SIGN
            } else {
                put(IsSoftener(next) ? 'J' : 'K');
            }
            break;
        case 'H':
            if (IsVowel(next))
                put('H');
            break;
        case 'K':
            put('K');
            break;
        case 'P':
            if (next == 'H') {
                put('F');
                ++i;
            } else {
                put('P');
            }
            break;
        case 'Q':
            put('K');
            break;
        case 'S':
            if (next == 'H' || (next == 'I' && (at(i + 2) == 'O' || at(i + 2) == 'A'))) {
                put('X');
                if (next == 'H')
                    ++i;
            } else if (next == 'C' && at(i + 2) == 'H') {
                // SCH is taken whole as S and K, so SCHOOL and SKULL both give SKL.
                put('S');
                put('K');
                i += 2;
            } else {
                put('S');
            }
            break;
        case 'T':
            if (next == 'H') {
                put('0');
                ++i;
            } else if (next == 'I' && (at(i + 2) == 'O' || at(i + 2) == 'A')) {
                // The T of TCH adds no code, because the CH after it gives the X: MATCH is MX.
                put('X');
            } else if (!(next == 'C' && at(i + 2) == 'H')) {
                put('T');
            }
            break;
        case 'V':
            put('F');
            break;
        case 'W':
            if (next == 'H') { // WHICH sounds as WICH
                put('W');
                ++i;
            } else if (IsVowel(next)) {
                put('W');
            }
            break;
        case 'Y':
            // Y counts only before a vowel. Elsewhere it adds neither a code nor a dot, as IsVowel
            // leaves it out.
            if (IsVowel(next))
                put(c);
            break;
        case 'X':
            // Two codes for one letter, so TAX and TACKS both give TKS.
            put('K');
            put('S');
            break;
        case 'Z':
            put('S');
            break;
        default:
            // F, J, L, M, N and R stand for themselves; F and J are also the codes other spellings
            // lead to, such as PH and a soft G.
            put(c);
            break;
        }
    }
    while (!key.empty() && key.back() == '.')
        key.pop_back();
    // The separators only serve to keep codes apart; a doubled code across a dropped vowel stays two.
    std::string out;
    for (const char c : key)
        if (c != '.')
            out.push_back(c);
    return out;
}

} // namespace kiv
