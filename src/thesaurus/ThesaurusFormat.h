#pragma once
// The layout of the thesaurus file TOVTHSRS.BIN: 1024-byte blocks, block 0 the index of the data
// blocks' keys, each data block a key and 1630 characters packed five bits each.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

inline constexpr char ThesaurusFileName[] = "TOVTHSRS.BIN";

inline constexpr std::size_t ThesaurusBlockSize = 1024;
// Data blocks are 1 ... ThesaurusMaxDataBlocks; the index has room for exactly that many keys.
inline constexpr unsigned ThesaurusMaxDataBlocks = 447;
// Entry n of the index (the key of data block n) sits at ThesaurusIndexOffset + 2 * n.
inline constexpr std::size_t ThesaurusIndexOffset = 128;
// The packed text of a data block starts behind its 2-byte key and 3 unused bytes.
inline constexpr std::size_t ThesaurusTextOffset = 5;
inline constexpr std::size_t ThesaurusBlockChars = 1630;

using ThesaurusBlock = std::array<unsigned char, ThesaurusBlockSize>;

// A record starts with this character; the headword and its synonyms are separated by the other.
inline constexpr char16_t RecordStart = u'.';
inline constexpr char16_t SynonymSeparator = u',';

// The character of a 5-bit code; code 0 (end of the text) gives u'\0'.
char16_t CharFromCode(unsigned code);

// The 5-bit code of a character; every character the format cannot store gives 0.
unsigned CodeFromChar(char16_t c);

// True for the characters a headword or synonym may hold: A-Z, space, "-" and "/".
bool IsWordChar(char16_t c);

// The text of a data block: its 1630 characters up to the first end-of-text code.
std::u16string DecodeBlock(const ThesaurusBlock &block);

// Packs up to 1630 characters of text into the text area of a block (its key is left alone);
// the rest of the area becomes end-of-text codes.
void EncodeBlockText(std::u16string_view text, ThesaurusBlock &block);

// The records of a block's text in order, each without its leading ".".
std::vector<std::u16string> RecordsOfText(std::u16string_view text);

// The headword and the synonyms of a record text ("HEAD,SYN,SYN").
std::vector<std::u16string> SplitRecord(std::u16string_view record);

// The word with its ASCII letters in upper case, as the file stores words.
std::string AsciiUpperCase(std::string word);

} // namespace kiv
