#pragma once
// Writes a thesaurus file that Thesaurus reads: records in ascending headword order, packed into
// data blocks that no record crosses, and the index of the blocks' keys.
#include "thesaurus/ThesaurusFormat.h"

#include <string>
#include <vector>

namespace kiv
{

// One record in the file's own characters (A-Z, space, "-", "/"; lower case is raised).
struct ThesaurusRecord {
    std::string headword;
    std::vector<std::string> synonyms;
};

class ThesaurusWriter
{
  public:
    enum class AddResult {
        Added,
        FileFull,     // it would need a data block beyond the last one the index can hold
        NotAscending, // its headword does not sort above the previous one
        BadWord,      // an empty headword or synonym, or a character the file cannot store
        TooLong,      // longer than one block's text
    };

    // Appends a record behind the ones added before; anything but Added leaves the file as it was.
    AddResult Add(const ThesaurusRecord &record);

    std::size_t DataBlocks() const { return blocks_.size(); }
    std::size_t Records() const { return records_; }

    // The whole file: the index block and the data blocks.
    std::string Bytes() const;

    // Writes the file through a temporary beside it, so that a failed write leaves no half file;
    // on failure error says what failed on which file.
    bool WriteFile(const std::string &path, std::string &error) const;

    // The record as it stands in a block: ".HEAD,SYN,SYN" in upper case.
    static std::string RecordText(const ThesaurusRecord &record);

    // Why a record was refused, for a message.
    static const char *Describe(AddResult result);

  private:
    struct Block {
        char key[2] = {}; // the first two characters of its first headword, 0 for a missing one
        std::string text;
    };
    std::vector<Block> blocks_;
    std::string lastHeadword_;
    std::size_t records_ = 0;
};

} // namespace kiv
