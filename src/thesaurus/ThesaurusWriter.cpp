/*
 * Builds a thesaurus file in memory and then saves it. Add checks a record completely before it
 * touches a member, then appends its text to the last block or opens a new one; Bytes packs the
 * blocks and fills the index from their keys. The searches in Thesaurus depend on the ascending
 * order that Add enforces and on each record lying within one block.
 */
#include "thesaurus/ThesaurusWriter.h"
#include "thesaurus/ThesaurusFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kiv
{

namespace
{

bool IsStorableWord(const std::string &word)
{
    if (word.empty())
        return false;
    for (const char c : word)
        if (!IsWordChar(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::u16string Widen(const std::string &ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace

std::string ThesaurusWriter::RecordText(const ThesaurusRecord &record)
{
    std::string text = "." + AsciiUpperCase(record.headword);
    for (const std::string &synonym : record.synonyms)
        text += "," + AsciiUpperCase(synonym);
    return text;
}

ThesaurusWriter::AddResult ThesaurusWriter::Add(const ThesaurusRecord &record)
{
    const std::string headword = AsciiUpperCase(record.headword);
    if (!IsStorableWord(headword))
        return AddResult::BadWord;
    for (const std::string &synonym : record.synonyms)
        if (!IsStorableWord(AsciiUpperCase(synonym)))
            return AddResult::BadWord;
    // Equal headwords are refused as well. The order is by byte, with space, "-" and "/" below the
    // letters: CAT, CAT-NAP, CATTLE is ascending.
    if (records_ > 0 && headword <= lastHeadword_)
        return AddResult::NotAscending;
    const std::string text = RecordText(record);
    if (text.size() > ThesaurusBlockChars)
        return AddResult::TooLong;
    // A block may be filled exactly: 1620 characters take a record of 10, while one of 15 would
    // make 1635 and opens a new block.
    if (blocks_.empty() || blocks_.back().text.size() + text.size() > ThesaurusBlockChars) {
        if (blocks_.size() == ThesaurusMaxDataBlocks)
            return AddResult::FileFull;
        Block block;
        block.key[0] = headword[0];
        block.key[1] = headword.size() > 1 ? headword[1] : '\0';
        blocks_.push_back(block);
    }
    blocks_.back().text += text;
    lastHeadword_ = headword;
    ++records_;
    return AddResult::Added;
}

std::string ThesaurusWriter::Bytes() const
{
    // One block more than the data needs, for the index. Its unused entries stay 0, which ends the
    // key list for the search.
    std::string file((blocks_.size() + 1) * ThesaurusBlockSize, '\0');
    for (std::size_t n = 1; n <= blocks_.size(); ++n) {
        const Block &source = blocks_[n - 1];
        ThesaurusBlock block{};
        block[0] = static_cast<unsigned char>(source.key[0]);
        block[1] = static_cast<unsigned char>(source.key[1]);
        EncodeBlockText(Widen(source.text), block);
        file.replace(n * ThesaurusBlockSize, ThesaurusBlockSize, reinterpret_cast<const char *>(block.data()),
                     block.size());
        // The key stands both in the block and in the index; that of block 3 goes to bytes 134 and
        // 135.
        file[ThesaurusIndexOffset + 2 * n] = source.key[0];
        file[ThesaurusIndexOffset + 2 * n + 1] = source.key[1];
    }
    return file;
}

bool ThesaurusWriter::WriteFile(const std::string &path, std::string &error) const
{
    const std::string temporary = path + ".tmp";
    const std::string bytes = Bytes();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a late write error shows only in the test
        // after it; a failed open is caught there too.
        out.close();
        if (!out) {
            error = "Error " + std::to_string(errno) + " writing " + temporary + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The temporary lies in the same directory as the target, so the rename replaces the old file
    // in one step, without copying.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "Error " + std::to_string(errno) + " renaming " + temporary + " to " + path + ": " +
                std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

const char *ThesaurusWriter::Describe(AddResult result)
{
    switch (result) {
    case AddResult::Added:
        return "added";
    case AddResult::FileFull:
        return "the file is full";
    case AddResult::NotAscending:
        return "its headword does not sort above the one before";
    case AddResult::BadWord:
        return "an empty word or a character other than A-Z, space, '-' and '/'";
    case AddResult::TooLong:
        return "it is longer than a block";
    }
    return "unknown";
}

} // namespace kiv
