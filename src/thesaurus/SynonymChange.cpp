/*
 * Finds the word under a column and rebuilds the line around a synonym. FindWordAtCursor gives a
 * span and two case flags; SearchWord cuts the text of the span for the lookup, CaseLike uses the
 * flags, and ChangeLine uses the span, so span and line must stay together.
 */
#include "thesaurus/SynonymChange.h"

namespace kiv
{

namespace
{

bool IsSeparator(char16_t c)
{
    return c <= 32 || c >= 128;
}

bool IsLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

std::optional<WordAtCursor> FindWordAtCursor(std::u16string_view line, std::size_t column)
{
    if (column >= line.size())
        return std::nullopt;
    // In "a happy, b" column 4 backs up to 2, and column 1, a space, starts at 2 as well; the run
    // ends at 8, and trimming the comma leaves 2 to 7.
    std::size_t start = column + 1;
    while (start > 0 && !IsSeparator(line[start - 1]))
        --start;
    std::size_t end = start;
    while (end < line.size() && !IsSeparator(line[end]))
        ++end;
    while (start < end && !IsLetterOrDigit(line[start]))
        ++start;
    while (end > start && !IsLetterOrDigit(line[end - 1]))
        --end;
    if (start == end)
        return std::nullopt;
    WordAtCursor word;
    word.start = start;
    word.length = end - start;
    // Digits sort below the capitals, so they pass both tests: 3RD counts as all capitals, 3rd as
    // capital first.
    word.allCapitals = true;
    for (std::size_t i = start; i < end; ++i)
        if (line[i] > u'Z')
            word.allCapitals = false;
    word.capitalFirst = line[start] < u'a';
    return word;
}

std::u16string SearchWord(std::u16string_view line, const WordAtCursor &word)
{
    // Only the search text is cut; word.length still covers the whole word for ChangeLine.
    return std::u16string(line.substr(word.start, std::min(word.length, SynonymSearchLength)));
}

std::u16string CaseLike(const WordAtCursor &word, std::u16string_view synonym)
{
    std::u16string cased(synonym);
    // GLAD for Happy becomes glad, then Glad; for HAPPY it stays as given.
    if (!word.allCapitals)
        for (char16_t &c : cased)
            c = Lower(c);
    if (word.capitalFirst && !cased.empty())
        cased[0] = Upper(cased[0]);
    return cased;
}

std::u16string ChangeLine(std::u16string_view line, const WordAtCursor &word, SynonymAction action,
                          std::u16string_view synonym)
{
    const std::u16string_view before = line.substr(0, word.start);
    const std::u16string_view text = line.substr(word.start, word.length);
    const std::u16string_view after = line.substr(word.start + word.length);
    std::u16string changed(before);
    switch (action) {
    case SynonymAction::Replace:
        changed += synonym;
        break;
    case SynonymAction::Insert:
        changed.append(synonym).append(u" ").append(text);
        break;
    case SynonymAction::Append:
        changed.append(text).append(u" ").append(synonym);
        break;
    }
    changed += after;
    return changed;
}

} // namespace kiv
