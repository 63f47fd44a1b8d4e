#include "spell/WordScanner.h"

#include <algorithm>

namespace kiv
{

namespace
{

constexpr std::size_t kAddressReach = 512;

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Spaces end the runs in which addresses are looked for.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

char16_t LowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

bool IsWordCharacter(char16_t c)
{
    if (c < 0x80)
        return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
    if (c < 0x100) // the letters of Latin-1, ª and º and µ among them; not × and ÷
        return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    // Punctuation, quotation marks, symbols and arrows; CJK punctuation; private use; surrogates
    // (mostly pictographs); the byte-order mark. Everything else counts as a letter of some script:
    // at worst a mark joins two words, which are then passed over, never flagged.
    if ((c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xD800 && c <= 0xF8FF) ||
        c == 0xFEFF)
        return false;
    return true;
}

bool IsAddress(std::u16string_view run)
{
    if (run.find(u"://") != std::u16string_view::npos)
        return true;
    for (std::size_t i = 1; i + 1 < run.size(); ++i) {
        const bool between = IsWordCharacter(run[i - 1]) && IsWordCharacter(run[i + 1]);
        if (run[i] == u'@' && between)
            return true;
        if (run[i] == u'.' && between && IsAsciiLetter(run[i + 1]))
            return true;
    }
    std::size_t start = 0;
    while (start < run.size() && !IsWordCharacter(run[start]))
        ++start;
    const std::u16string_view www = u"www.";
    if (run.size() - start < www.size())
        return false;
    for (std::size_t k = 0; k < www.size(); ++k)
        if (LowerAscii(run[start + k]) != www[k])
            return false;
    return true;
}

std::optional<WordSpan> NextCheckableWord(std::u16string_view line, std::size_t from, std::size_t to)
{
    to = std::min(to, line.size());
    std::size_t i = std::min(from, line.size());
    // A range that starts inside a word starts after it.
    while (i > 0 && i < line.size() && IsWordCharacter(line[i - 1]) && IsWordCharacter(line[i]))
        ++i;
    while (i < to) {
        while (i < to && !IsWordCharacter(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && IsWordCharacter(line[i]))
            ++i;
        if (start >= to || i > to)
            return std::nullopt;
        const std::u16string_view word = line.substr(start, i - start);
        if (word.size() < kMinCheckedWordLength || word.size() > kMaxCheckedWordLength ||
            !std::all_of(word.begin(), word.end(), IsAsciiLetter))
            continue;
        // The run is looked at within a reach of the word only, so that a long line without spaces
        // (encoded data) costs time in proportion to its length, not to its square.
        const std::size_t reachStart = start > kAddressReach ? start - kAddressReach : 0;
        const std::size_t reachEnd = std::min(line.size(), i + kAddressReach);
        std::size_t runStart = start;
        while (runStart > reachStart && !IsSpace(line[runStart - 1]))
            --runStart;
        std::size_t runEnd = i;
        while (runEnd < reachEnd && !IsSpace(line[runEnd]))
            ++runEnd;
        if (IsAddress(line.substr(runStart, runEnd - runStart))) {
            i = std::min(runEnd, to); // the rest of the address holds no word to check
            continue;
        }
        return WordSpan{start, word.size()};
    }
    return std::nullopt;
}

void ForEachCheckableWord(std::u16string_view text, const QuotePrefixTest &quotePrefixLength,
                          const std::function<void(WordSpan)> &visit)
{
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find(u'\n', lineStart);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = text.size();
        const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
        if (!quotePrefixLength || quotePrefixLength(line) == 0) {
            for (auto word = NextCheckableWord(line, 0); word;
                 word = NextCheckableWord(line, word->offset + word->length))
                visit(WordSpan{lineStart + word->offset, word->length});
        }
        lineStart = lineEnd + 1;
    }
}

std::string UpperCaseWord(std::u16string_view word)
{
    std::string out;
    out.reserve(word.size());
    for (const char16_t c : word) {
        const char16_t upper = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
        out.push_back(upper < 0x80 ? static_cast<char>(upper) : '?');
    }
    return out;
}

} // namespace kiv
