#pragma once
// Searches in the thesaurus file: the record of a headword (LookUp) and, one after another, the
// records in which a word occurs as a synonym or headword (FindMore).
#include "thesaurus/ThesaurusFile.h"
#include "thesaurus/ThesaurusFormat.h"

#include <functional>
#include <string>

namespace kiv
{

class Thesaurus
{
  public:
    // Asked before every block that FindMore reads; true stops the search as interrupted.
    using EscapeCheck = std::function<bool()>;

    // Not open; OpenFile opens a given file.
    Thesaurus() = default;
    // Opens TOVTHSRS.BIN by the data-file search order, programDir as the program directory.
    explicit Thesaurus(const std::string &programDir, EscapeCheck escapePressed = {});

    // Opens the first candidate of the data-file search order that opens.
    bool Open(const std::string &programDir);
    // Opens this file and reads its index block. A short index is reported on standard output and
    // the file stays open: the searches go on with what was read.
    bool OpenFile(const std::string &path);
    bool IsOpen() const { return file_.IsOpen(); }
    // The file that is open, empty when none.
    const std::string &Path() const { return file_.Path(); }

    void SetEscapeCheck(EscapeCheck escapePressed) { escapePressed_ = std::move(escapePressed); }

    // Finds the first record whose headword begins with word (the exact headword sorts first).
    // Converts word to upper case in place; makes the next FindMore start at block 1.
    bool LookUp(std::u16string &word);

    // Finds the next record in which word occurs as a synonym or as a headword, continuing behind
    // the last record found while the previous FindMore succeeded. Converts word to upper case in
    // place. Not found at the end of the file, or when the Escape check says so.
    bool FindMore(std::u16string &word);

    // The record of the last successful search without its leading "." (headword, ",",
    // synonyms ...); empty after a search that found nothing.
    const std::u16string &Record() const { return record_; }

  private:
    unsigned StartBlock(std::u16string_view word) const;
    bool ReadNextBlock();
    void TakeRecordAround(std::size_t match);

    ThesaurusFile file_;
    ThesaurusBlock index_{};
    ThesaurusBlock block_{};
    std::u16string text_; // the decoded text of the last block read
    std::u16string record_;
    EscapeCheck escapePressed_;
    unsigned nextBlock_ = 1; // the block FindMore reads next
    std::size_t cursor_ = 0; // where FindMore goes on in text_
    bool needBlock_ = true;  // FindMore has used up text_
    bool continue_ = false;  // the last FindMore succeeded
};

} // namespace kiv
