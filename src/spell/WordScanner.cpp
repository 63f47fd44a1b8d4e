#include "spell/WordScanner.h"

namespace kiv
{

bool IsWordCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

std::optional<WordSpan> NextCheckableWord(std::u16string_view line, std::size_t from)
{
    std::size_t i = from;
    while (i < line.size()) {
        while (i < line.size() && !IsWordCharacter(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && IsWordCharacter(line[i]))
            ++i;
        const std::size_t length = i - start;
        if (length >= kMinCheckedWordLength && length <= kMaxCheckedWordLength)
            return WordSpan{start, length};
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
