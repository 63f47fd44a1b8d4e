/*
 * Searches the thesaurus in two ways over one shared block buffer. LookUp uses the index to pick a
 * starting block and reads on until the key order rules out a match; FindMore reads from block 1
 * and keeps its place between calls in nextBlock_, cursor_ and needBlock_. Both decode a block
 * into text_ and copy one record into record_. Since LookUp overwrites text_, it also clears
 * continue_, which makes the next FindMore start afresh instead of resuming in the wrong text.
 */
#include "thesaurus/Thesaurus.h"

#include "platform/DataFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kiv
{

namespace
{

void ToUpperInPlace(std::u16string &word)
{
    for (char16_t &c : word)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
}

// Compares a two-byte key with the first two characters of a word (a missing one counts as 0),
// in byte order: negative when the key sorts below.
int CompareKey(unsigned char first, unsigned char second, std::u16string_view word)
{
    const unsigned w0 = word.empty() ? 0 : word[0];
    const unsigned w1 = word.size() < 2 ? 0 : word[1];
    if (first != w0)
        return first < w0 ? -1 : 1;
    if (second != w1)
        return second < w1 ? -1 : 1;
    return 0;
}

} // namespace

Thesaurus::Thesaurus(const std::string &programDir, EscapeCheck escapePressed)
    : escapePressed_(std::move(escapePressed))
{
    Open(programDir);
}

bool Thesaurus::Open(const std::string &programDir)
{
    for (const std::string &candidate : DataFileCandidates(ThesaurusFileName, programDir))
        if (OpenFile(candidate))
            return true;
    return false;
}

bool Thesaurus::OpenFile(const std::string &path)
{
    continue_ = false;
    record_.clear();
    index_.fill(0);
    if (!file_.Open(path))
        return false;
    // Reaching the end of the file sets no errno, so an old value left here would be printed as
    // the cause.
    errno = 0;
    const std::size_t got = file_.ReadBlock(0, index_);
    if (got < index_.size()) {
        const char *why = errno != 0 ? std::strerror(errno) : "the file ends before its index block does";
        std::printf("\nThesaurus index of %s is short (%zu of %zu bytes): %s\n", path.c_str(), got,
                    index_.size(), why);
        std::fflush(stdout);
    }
    return true;
}

// The last data block whose key sorts below the word's first two characters, else block 1.
unsigned Thesaurus::StartBlock(std::u16string_view word) const
{
    // A block whose key equals the word's first two characters is too late a start, because
    // matching records may begin at the end of the block before. With keys AA, CA, CA, DO and the
    // word CAT, the loop passes AA, stops at the first CA and answers block 1. A zero first byte
    // ends the list of keys, so an empty index also gives 1.
    unsigned start = 1;
    for (unsigned n = 1; n <= ThesaurusMaxDataBlocks; ++n) {
        const unsigned char first = index_[ThesaurusIndexOffset + 2 * n];
        const unsigned char second = index_[ThesaurusIndexOffset + 2 * n + 1];
        if (first == 0 || CompareKey(first, second, word) >= 0)
            break;
        start = n;
    }
    return start;
}

bool Thesaurus::LookUp(std::u16string &word)
{
    continue_ = false;
    record_.clear();
    if (!IsOpen() || word.empty())
        return false;
    ToUpperInPlace(word);
    const std::u16string key = RecordStart + word;
    // Blocks past the last one the format allows are never read, so a runaway file cannot hold us.
    for (unsigned n = StartBlock(word); n <= ThesaurusMaxDataBlocks; ++n) {
        // An equal key reads on; with ascending keys, only one above the word proves that no later
        // block can hold it.
        if (file_.ReadBlock(n, block_) == 0 || CompareKey(block_[0], block_[1], word) > 0)
            return false;
        text_ = DecodeBlock(block_);
        const std::size_t at = text_.find(key);
        if (at != std::u16string::npos) {
            const std::size_t end = text_.find(RecordStart, at + 1);
            record_ = text_.substr(at + 1, end == std::u16string::npos ? end : end - at - 1);
            return true;
        }
    }
    return false;
}

bool Thesaurus::ReadNextBlock()
{
    if (escapePressed_ && escapePressed_())
        return false;
    if (nextBlock_ > ThesaurusMaxDataBlocks || file_.ReadBlock(nextBlock_, block_) == 0)
        return false;
    ++nextBlock_;
    text_ = DecodeBlock(block_);
    cursor_ = 0;
    needBlock_ = false;
    return true;
}

// The record that holds the match: from behind the nearest "." at or before it (not before the
// cursor) to the next "."; that "." is consumed.
void Thesaurus::TakeRecordAround(std::size_t match)
{
    // In ".CAT,PUSS.DOG,HOUND.EEL,FISH" a match at ",HOUND" (13) gives start 10 and end 19, so the
    // record is "DOG,HOUND" and cursor_ becomes 20. A later match at ",FISH" finds the "." at 19,
    // which is before cursor_, so its record starts at cursor_ itself.
    std::size_t start = text_.rfind(RecordStart, match);
    start = (start == std::u16string::npos || start < cursor_) ? cursor_ : start + 1;
    const std::size_t end = text_.find(RecordStart, start);
    if (end == std::u16string::npos) {
        record_ = text_.substr(start);
        cursor_ = text_.size();
        needBlock_ = true;
    } else {
        record_ = text_.substr(start, end - start);
        cursor_ = end + 1;
    }
}

bool Thesaurus::FindMore(std::u16string &word)
{
    record_.clear();
    if (!IsOpen() || word.empty())
        return false;
    ToUpperInPlace(word);
    // The leading separator ties the match to the start of a word: CAT finds CATTLE but not
    // BOBCAT.
    const std::u16string asSynonym = SynonymSeparator + word;
    const std::u16string asHeadword = RecordStart + word;
    if (!continue_) {
        nextBlock_ = 1;
        needBlock_ = true;
    }
    for (;;) {
        if (needBlock_ && !ReadNextBlock())
            return false;
        std::size_t match = text_.find(asSynonym, cursor_);
        if (match == std::u16string::npos)
            match = text_.find(asHeadword, cursor_);
        if (match == std::u16string::npos) {
            needBlock_ = true;
            continue;
        }
        TakeRecordAround(match);
        continue_ = true;
        return true;
    }
}

} // namespace kiv
