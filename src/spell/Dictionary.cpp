#include "spell/Dictionary.h"

#include "platform/DataFiles.h"
#include "spell/DictionaryWriter.h"
#include "spell/WordKey.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

namespace
{

// The directory part of a path, up to and including its last "/" (empty when it has none).
std::string DirectoryOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

char CharacterOfCode(int code)
{
    switch (code) {
    case kPrefixCode:
        return '#';
    case kApostropheCode:
        return '\'';
    default:
        return static_cast<char>('A' + code);
    }
}

char UpperCaseAscii(int byte)
{
    return (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : static_cast<char>(byte);
}

} // namespace

int Dictionary::Open(const std::string &programDirectory)
{
    for (const std::string &candidate : DataFileCandidates(kMainDictionaryName, programDirectory)) {
        if (OpenFile(candidate) == 0)
            return 0;
    }
    return -1;
}

int Dictionary::OpenFile(const std::string &mainPath)
{
    Close();
    if (!mainFile_.Open(mainPath))
        return -1;
    mainPath_ = mainPath;
    header_.fill(0);
    headerComplete_ = mainFile_.Read(header_.data(), header_.size()) == header_.size();
    currentByte_ = mainFile_.ReadByte();
    bitPhase_ = 0;
    previousWord_.clear();
    userPath_ = UserDataFolder(DirectoryOf(mainPath)) + kUserDictionaryName;
    userFile_.Open(userPath_);
    return 0;
}

void Dictionary::Close()
{
    mainWords_.clear();
    mainWordsRead_ = false;
    frequencies_.LoadText({});
    frequenciesRead_ = false;
    mainFile_.Close();
    userFile_.Close();
    mainPath_.clear();
    userPath_.clear();
    previousWord_.clear();
    currentByte_ = -1;
    bitPhase_ = 0;
    headerComplete_ = false;
}

void Dictionary::SeekBucket(int32_t position)
{
    // 64-bit arithmetic: six times a large table entry does not fit 32 bits. A negative entry
    // seeks to a negative offset, which reads as the end of the file.
    const int64_t bit = 6 * static_cast<int64_t>(position);
    mainFile_.Seek(position < 0 ? -1 : static_cast<int64_t>(kHeaderSize) + bit / 8);
    currentByte_ = mainFile_.ReadByte();
    bitPhase_ = static_cast<int>(bit % 8);
}

// The next six-bit code, most significant bit first; -1 when the stream has no more whole codes.
int Dictionary::ReadCode()
{
    if (currentByte_ < 0)
        return -1;
    const int old = currentByte_;
    switch (bitPhase_) {
    case 0:
        bitPhase_ = 6;
        return old >> 2;
    case 2:
        currentByte_ = mainFile_.ReadByte();
        bitPhase_ = 0;
        return old & 0x3F;
    default: {
        const int next = mainFile_.ReadByte();
        currentByte_ = next;
        if (next < 0)
            return -1;
        if (bitPhase_ == 6) {
            bitPhase_ = 4;
            return ((old & 0x03) << 4) | (next >> 4);
        }
        bitPhase_ = 2;
        return ((old & 0x0F) << 2) | (next >> 6);
    }
    }
}

bool Dictionary::ReadWord(std::string &record)
{
    record.clear();
    for (;;) {
        const int code = ReadCode();
        if (code < 0)
            return false;
        if (code == kEndOfWordCode)
            return true;
        // A run without an end code only costs reading; it never grows the record past its cap.
        if (record.size() < kMaxRecordLength)
            record.push_back(CharacterOfCode(code));
    }
}

void Dictionary::ExpandWord(std::string &word)
{
    if (!word.empty() && word[0] == '#') {
        // A prefix count beyond the previous word (a damaged file) takes the whole previous word.
        const int count = word.size() >= 2 ? static_cast<unsigned char>(word[1]) - 'A' : 0;
        const std::size_t taken = std::min<std::size_t>(count < 0 ? 0 : count, previousWord_.size());
        // In place: lookups expand every word of a bucket, so no allocation per word.
        word.replace(0, std::min<std::size_t>(word.size(), 2), previousWord_, 0, taken);
        if (word.size() > kMaxRecordLength)
            word.resize(kMaxRecordLength);
    }
    previousWord_.assign(word);
}

int32_t Dictionary::HeaderEntry(std::size_t offset) const
{
    const uint32_t value =
        static_cast<uint32_t>(header_[offset]) | static_cast<uint32_t>(header_[offset + 1]) << 8 |
        static_cast<uint32_t>(header_[offset + 2]) << 16 | static_cast<uint32_t>(header_[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

int32_t Dictionary::BucketStart(int a, int b) const
{
    if (a < 0 || a >= kLetterCount || b < 0 || b >= kLetterCount)
        return -1;
    return HeaderEntry(4 * static_cast<std::size_t>(a * kLetterCount + b));
}

int32_t Dictionary::BucketCount(int a, int b) const
{
    if (a < 0 || a >= kLetterCount || b < 0 || b >= kLetterCount)
        return 0;
    const std::size_t index = static_cast<std::size_t>(a * kLetterCount + b);
    const int64_t total = HeaderEntry(kTableSize + 4 * index);
    const int64_t before = index == 0 ? 0 : HeaderEntry(kTableSize + 4 * (index - 1));
    const int64_t count = total - before;
    if (count < 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

void ReadUserLine(BufferedReader &file, std::string &buffer)
{
    buffer.clear();
    for (;;) {
        const int byte = file.ReadByte();
        if (byte < 0)
            return;
        if (byte == '\n' || byte == '\r' || byte == '\0') {
            if (!buffer.empty())
                return;
            continue;
        }
        if (buffer.size() < kMaxUserLineLength)
            buffer.push_back(UpperCaseAscii(byte));
    }
}

void Dictionary::ForEachWord(const std::function<void(std::string_view word)> &visit)
{
    if (!IsOpen())
        return;
    if (!mainWordsRead_) {
        mainWordsRead_ = true;
        DecodeMainWords();
    }
    for (std::size_t start = 0; start < mainWords_.size();) {
        const std::size_t end = mainWords_.find('\0', start);
        visit(std::string_view(mainWords_).substr(start, end - start));
        start = end + 1;
    }
    std::string word;
    if (BufferedReader *user = UserFile()) {
        user->Rewind();
        for (ReadUserLine(*user, word); !word.empty(); ReadUserLine(*user, word))
            visit(word);
    }
}

void Dictionary::DecodeMainWords()
{
    std::vector<unsigned char> stream;
    stream.reserve(1 << 19); // the shipped dictionary's stream is about 400 kB
    mainFile_.Seek(static_cast<int64_t>(kHeaderSize));
    unsigned char chunk[1 << 14];
    for (std::size_t got; (got = mainFile_.Read(chunk, sizeof chunk)) > 0;)
        stream.insert(stream.end(), chunk, chunk + got);
    const int64_t streamBits = 8 * static_cast<int64_t>(stream.size());
    // The six-bit code that starts at a bit of the stream, most significant bit first; -1 past the end.
    const auto codeAt = [&](int64_t bit) {
        if (bit < 0 || bit + 6 > streamBits)
            return -1;
        const std::size_t byte = static_cast<std::size_t>(bit / 8);
        const unsigned pair =
            static_cast<unsigned>(stream[byte]) << 8 | (byte + 1 < stream.size() ? stream[byte + 1] : 0u);
        return static_cast<int>((pair >> (10 - bit % 8)) & 0x3F);
    };
    // A word takes about 2.3 bytes of the stream, and one more for its NUL here.
    mainWords_.reserve(stream.size() * 5 / 2);
    std::string word;
    for (int a = 0; a < kLetterCount; ++a) {
        for (int b = 0; b < kLetterCount; ++b) {
            ResetPreviousWord();
            int64_t bit = 6 * static_cast<int64_t>(BucketStart(a, b));
            for (int32_t left = BucketCount(a, b); left > 0; --left) {
                word.clear();
                int code = codeAt(bit);
                for (; code >= 0 && code != kEndOfWordCode; code = codeAt(bit)) {
                    bit += 6;
                    if (word.size() < kMaxRecordLength)
                        word.push_back(CharacterOfCode(code));
                }
                if (code < 0)
                    break; // the stream ends inside the record: a damaged file
                bit += 6;
                ExpandWord(word);
                mainWords_ += word;
                mainWords_ += '\0';
            }
        }
    }
    ResetPreviousWord();
}

const WordFrequencies &Dictionary::Frequencies()
{
    if (!frequenciesRead_ && IsOpen()) {
        frequenciesRead_ = true;
        frequencies_.Load(DirectoryOf(mainPath_) + kFrequencyFileName);
    }
    return frequencies_;
}

int Dictionary::AddUserWord(std::string word)
{
    if (!IsOpen())
        return 1;
    NormalizeWord(word);
    if (word.empty())
        return 1;
    if (InsertUserWord(userPath_, word) != 0)
        return 1;
    userFile_.Open(userPath_);
    return 0;
}

} // namespace kiv
