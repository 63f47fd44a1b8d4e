#pragma once
// One open pair of spelling dictionaries: the packed main dictionary TOVDICT.BIN, of which only
// the start and count tables are held, and the plain-text user dictionary TOVUSER.BIN beside it.
#include "spell/BufferedReader.h"
#include "spell/WordFrequencies.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv
{

inline constexpr const char *kMainDictionaryName = "TOVDICT.BIN";
inline constexpr const char *kUserDictionaryName = "TOVUSER.BIN";
inline constexpr const char *kUserTempName = "dict$$$$.tmp";

inline constexpr int kLetterCount = 26;
// Start table (26 x 26 code positions) followed by the count table (26 x 26 running totals).
inline constexpr std::size_t kTableSize = 4 * kLetterCount * kLetterCount;
inline constexpr std::size_t kHeaderSize = 2 * kTableSize;

// Six-bit codes of the packed word stream that are not plain letters.
inline constexpr int kEndOfWordCode = 27;
inline constexpr int kPrefixCode = 28;
inline constexpr int kApostropheCode = 29;

// The longest word the format holds (a suggestion slot's size).
inline constexpr std::size_t kMaxWordLength = 29;
// A record or expanded word is cut to this many characters; longer ones only come from damaged files.
inline constexpr std::size_t kMaxRecordLength = 79;
// A user dictionary line is cut to this many characters; the rest of the line is skipped.
inline constexpr std::size_t kMaxUserLineLength = 79;

class Dictionary final
{
  public:
    Dictionary() = default;
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // Finds TOVDICT.BIN by the data-file search order; 0 when it is open, -1 when none opens.
    int Open(const std::string &programDirectory);
    // Opens exactly this main dictionary (and TOVUSER.BIN in its directory); 0 or -1 as Open.
    int OpenFile(const std::string &mainPath);
    void Close();

    bool IsOpen() const { return mainFile_.IsOpen(); }
    // False when the main dictionary is shorter than its tables; the missing entries read as 0.
    bool HeaderComplete() const { return headerComplete_; }
    const std::string &MainPath() const { return mainPath_; }
    const std::string &UserPath() const { return userPath_; }

    // Positions the stream at a code position taken from the start table.
    void SeekBucket(int32_t position);
    // Reads the next record, raw (possibly in prefix form), without its end code. False when the
    // file ends before the record does; the record is then not usable.
    bool ReadWord(std::string &record);
    // Expands a prefix-form record in place and makes the result the previous word.
    void ExpandWord(std::string &word);
    void ResetPreviousWord() { previousWord_.clear(); }

    // Start-table entry and word count of bucket (a, b), letter indexes 0..25. A count table that
    // goes down gives 0 words, never a negative count.
    int32_t BucketStart(int a, int b) const;
    int32_t BucketCount(int a, int b) const;

    // Inserts an upper-case word into the user dictionary: 0 when written, 1 when the dictionary
    // was left as it was (no dictionary open, a word without key, or the new file not written whole).
    int AddUserWord(std::string word);

    // The user dictionary reader, or nullptr when there is none.
    BufferedReader *UserFile() { return userFile_.IsOpen() ? &userFile_ : nullptr; }

    // Calls `visit` with every word of the main dictionary, bucket by bucket in table order, then
    // with every line of the user dictionary. The main dictionary's words are decoded at the
    // first call and kept while the dictionary is open: suggestions read every word, and a pass
    // asks for many. Leaves the previous word reset.
    void ForEachWord(const std::function<void(std::string_view word)> &visit);

    // How common words are, from TOVFREQ.TXT beside the main dictionary (read at the first call;
    // every word is unlisted when the file is missing).
    const WordFrequencies &Frequencies();

  private:
    int ReadCode();
    void DecodeMainWords();
    int32_t HeaderEntry(std::size_t offset) const;

    BufferedReader mainFile_;
    BufferedReader userFile_;
    std::array<unsigned char, kHeaderSize> header_{};
    bool headerComplete_ = false;
    int bitPhase_ = 0;     // 0, 2, 4 or 6: where in currentByte_ the next code begins
    int currentByte_ = -1; // -1 once the stream has ended
    std::string mainPath_;
    std::string userPath_;
    std::string previousWord_;
    // Every word of the main dictionary, each followed by a NUL, decoded at the first ForEachWord.
    std::string mainWords_;
    bool mainWordsRead_ = false;
    WordFrequencies frequencies_;
    bool frequenciesRead_ = false;
};

// Reads the next non-empty line of a user dictionary, upper-cased; empty only at the end of the file.
void ReadUserLine(BufferedReader &file, std::string &buffer);

} // namespace kiv
