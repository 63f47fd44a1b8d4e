/*
 * Changes the case of ASCII letters in place, one UTF-16 unit at a time, so the length of the text
 * stays the same. The public functions share small helpers that return other characters unchanged.
 */
#include "edit/CaseTransform.h"

namespace kiv
{
namespace
{

bool IsUpper(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

bool IsLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

char16_t Upper(char16_t c)
{
    return IsLower(c) ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

char16_t Lower(char16_t c)
{
    return IsUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

void ToUpperCase(std::u16string &text)
{
    for (char16_t &c : text)
        c = Upper(c);
}

void ToLowerCase(std::u16string &text)
{
    for (char16_t &c : text)
        c = Lower(c);
}

void ToMixedCase(std::u16string &text)
{
    // Starting with a space makes the first letter count as the start of a word: "ab cD" gives "Ab
    // Cd".
    char16_t previous = u' ';
    for (char16_t &c : text) {
        const char16_t original = c;
        c = previous == u' ' ? Upper(c) : Lower(c);
        previous = original;
    }
}

void ToggleCase(std::u16string &text)
{
    for (char16_t &c : text)
        c = IsUpper(c) ? Lower(c) : Upper(c);
}

void Rot13(std::u16string &text)
{
    for (char16_t &c : text) {
        // The remainder wraps the second half of the alphabet round: T is 19, 19 + 13 = 32, 32 %
        // 26 = 6, which is G.
        if (IsUpper(c))
            c = static_cast<char16_t>(u'A' + (c - u'A' + 13) % 26);
        else if (IsLower(c))
            c = static_cast<char16_t>(u'a' + (c - u'a' + 13) % 26);
    }
}

} // namespace kiv
