/*
 * Converts between the packed text of a block and its records and words. Codes are five bits wide
 * and run from the lowest bit of each byte upward, so a character may straddle two bytes. The 1630
 * characters take 8150 bits, which end inside the last of the 1019 text bytes. DecodeBlock and
 * EncodeBlockText rely on the same code mapping, where 0 ends the text; RecordsOfText and then
 * SplitRecord take decoded text apart.
 */
#include "thesaurus/ThesaurusFormat.h"

#include <algorithm>

namespace kiv
{

namespace
{

// Codes 27 ... 31 in order; 1 ... 26 are the letters.
constexpr std::u16string_view PunctuationCodes = u",-./ ";
constexpr unsigned FirstPunctuationCode = 27;
constexpr std::size_t TextBytes = ThesaurusBlockSize - ThesaurusTextOffset;

} // namespace

char16_t CharFromCode(unsigned code)
{
    if (code >= 1 && code <= 26)
        return static_cast<char16_t>(u'A' + code - 1);
    if (code >= FirstPunctuationCode && code < FirstPunctuationCode + PunctuationCodes.size())
        return PunctuationCodes[code - FirstPunctuationCode];
    return u'\0';
}

unsigned CodeFromChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<unsigned>(c - u'A') + 1;
    const std::size_t at = PunctuationCodes.find(c);
    if (at == std::u16string_view::npos)
        return 0;
    return FirstPunctuationCode + static_cast<unsigned>(at);
}

// Comma and period have codes too but are refused here, since inside a word they would split the
// record.
bool IsWordChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || c == u' ' || c == u'-' || c == u'/';
}

std::u16string DecodeBlock(const ThesaurusBlock &block)
{
    static const std::array<char16_t, 32> characters = [] {
        std::array<char16_t, 32> table{};
        for (unsigned code = 0; code < table.size(); ++code)
            table[code] = CharFromCode(code);
        return table;
    }();
    const unsigned char *bits = block.data() + ThesaurusTextOffset;
    std::u16string text(ThesaurusBlockChars, u'\0');
    for (std::size_t i = 0; i < ThesaurusBlockChars; ++i) {
        // Character 3 starts at bit 15, which is bit 7 of byte 1: its code is that bit and the low
        // four bits of byte 2, so two bytes are joined before the shift.
        const std::size_t byte = 5 * i / 8;
        // The last character lies wholly in the block's last byte: never read the byte behind it.
        unsigned word = bits[byte];
        if (byte + 1 < TextBytes)
            word |= static_cast<unsigned>(bits[byte + 1]) << 8;
        const char16_t c = characters[(word >> (5 * i % 8)) & 0x1F];
        if (c == u'\0') {
            text.resize(i);
            break;
        }
        text[i] = c;
    }
    return text;
}

void EncodeBlockText(std::u16string_view text, ThesaurusBlock &block)
{
    unsigned char *bits = block.data() + ThesaurusTextOffset;
    // Codes are ORed in below, so old bits have to be cleared first.
    std::fill(bits, bits + TextBytes, 0);
    const std::size_t count = std::min(text.size(), ThesaurusBlockChars);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t byte = 5 * i / 8;
        // A character without a code is stored as 0, and decoding stops there.
        const unsigned word = CodeFromChar(text[i]) << (5 * i % 8);
        bits[byte] |= static_cast<unsigned char>(word & 0xFF);
        if (byte + 1 < TextBytes)
            bits[byte + 1] |= static_cast<unsigned char>(word >> 8);
    }
}

std::vector<std::u16string> RecordsOfText(std::u16string_view text)
{
    std::vector<std::u16string> records;
    std::size_t start = 0;
    // ".CAT,PUSS.DOG" gives an empty piece before the first ".", which is dropped, then "CAT,PUSS"
    // and "DOG".
    while (start <= text.size()) {
        std::size_t end = text.find(RecordStart, start);
        if (end == std::u16string_view::npos)
            end = text.size();
        if (end > start)
            records.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return records;
}

std::vector<std::u16string> SplitRecord(std::u16string_view record)
{
    std::vector<std::u16string> words;
    std::size_t start = 0;
    // Empty pieces are kept, unlike in RecordsOfText: "CAT,,PUSS" gives three words, and an empty
    // record gives one empty word.
    for (;;) {
        const std::size_t end = record.find(SynonymSeparator, start);
        words.emplace_back(record.substr(start, end == std::u16string_view::npos ? end : end - start));
        if (end == std::u16string_view::npos)
            return words;
        start = end + 1;
    }
}

std::string AsciiUpperCase(std::string word)
{
    for (char &c : word)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return word;
}

} // namespace kiv
