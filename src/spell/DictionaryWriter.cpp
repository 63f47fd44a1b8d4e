#include "spell/DictionaryWriter.h"

#include "platform/DataFiles.h"
#include "spell/BufferedReader.h"
#include "spell/Dictionary.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

namespace
{

// The longest prefix the prefix form can take over: its count is a code below the end code.
constexpr std::size_t kMaxPrefixCount = 26;

bool IsUpperLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

std::string UpperCased(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// Six-bit codes packed most significant bit first, without gaps.
class CodePacker
{
  public:
    void Put(int code)
    {
        for (int bit = 5; bit >= 0; --bit) {
            if (bits_ % 8 == 0)
                bytes_.push_back(0);
            if ((code >> bit) & 1)
                bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bits_ % 8)));
            ++bits_;
        }
    }
    int64_t CodeCount() const { return bits_ / 6; }
    const std::string &Bytes() const { return bytes_; }

  private:
    std::string bytes_;
    int64_t bits_ = 0;
};

int CodeOf(char c)
{
    return c == '\'' ? kApostropheCode : c - 'A';
}

void PutRecord(CodePacker &packer, const std::string &word, const std::string &previous)
{
    std::size_t shared = 0;
    while (shared < word.size() && shared < previous.size() && word[shared] == previous[shared])
        ++shared;
    shared = std::min(shared, kMaxPrefixCount);
    std::size_t from = 0;
    if (shared >= 2) {
        packer.Put(kPrefixCode);
        packer.Put(static_cast<int>(shared));
        from = shared;
    }
    for (std::size_t i = from; i < word.size(); ++i)
        packer.Put(CodeOf(word[i]));
    packer.Put(kEndOfWordCode);
}

void PutInt32(std::string &out, std::size_t offset, int64_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The directory part of a path, up to and including its last "/" (empty when it has none).
std::string DirectoryOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes all of `text`; 0 or the errno of a failed write (ENOSPC for a write that stops short).
int WriteAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates `path` afresh (a stale file of that name is removed first, a link is never followed),
// writes the text, flushes it to the disk and closes it. 0, or the errno with the file removed.
int WriteNewFile(const std::string &path, const std::string &text, mode_t mode)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, text);
    if (error == 0 && mode != 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}

// The dictionary's lines with the word inserted before the first line that sorts after it.
std::string LinesWith(BufferedReader *file, const std::string &word)
{
    std::string text;
    bool pending = true;
    if (file != nullptr) {
        std::string line;
        for (ReadUserLine(*file, line); !line.empty(); ReadUserLine(*file, line)) {
            if (pending && line > word) {
                text += word + '\n';
                pending = false;
            }
            text += line + '\n';
        }
    }
    if (pending)
        text += word + '\n';
    return text;
}

// An exclusive lock on a folder for as long as the object lives.
class FolderLock
{
  public:
    explicit FolderLock(const std::string &folder)
    {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                return;
            }
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // also lets the lock go
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

} // namespace

int InsertUserWord(const std::string &userPath, const std::string &word)
{
    const std::string target = LinkTarget(userPath);
    const std::string folder = DirectoryOf(target);
    // The user's data folder is made by the first word added.
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
    const FolderLock lock(folder);
    if (lock.Error() != 0)
        return lock.Error();

    // Read under the lock: a copy read before it may miss a word another program just added.
    struct stat old {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    BufferedReader file;
    if (exists && !file.Open(target))
        return errno != 0 ? errno : EIO;
    const std::string text = LinesWith(exists ? &file : nullptr, word);
    file.Close();

    // Complete on the disk before it takes the dictionary's name, so a crash or a full disk
    // leaves either the old or the new dictionary, never neither.
    const std::string tempPath = folder + kUserTempName;
    if (const int error = WriteNewFile(tempPath, text, exists ? (old.st_mode & 07777) : 0))
        return error;
    if (std::rename(tempPath.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return error;
    }
    return 0;
}

bool CanHoldWord(std::string_view word)
{
    if (word.size() < 2 || word.size() > kMaxWordLength)
        return false;
    if (!IsUpperLetter(word[0]) || !IsUpperLetter(word[1]))
        return false;
    return std::all_of(word.begin() + 2, word.end(), [](char c) { return IsUpperLetter(c) || c == '\''; });
}

PreparedWords PrepareWordList(const std::vector<std::string> &lines, bool addApostropheStems)
{
    PreparedWords prepared;
    for (const std::string &line : lines) {
        const std::string_view text = WithoutLineEnd(line);
        if (text.empty())
            continue;
        const std::string word = UpperCased(text);
        if (CanHoldWord(word))
            prepared.words.push_back(word);
        else
            ++prepared.skipped;
        const auto apostrophe = word.find('\'');
        if (addApostropheStems && apostrophe != std::string::npos && apostrophe >= 3 &&
            CanHoldWord(word.substr(0, apostrophe)))
            prepared.words.push_back(word.substr(0, apostrophe));
    }
    std::sort(prepared.words.begin(), prepared.words.end());
    prepared.words.erase(std::unique(prepared.words.begin(), prepared.words.end()), prepared.words.end());
    return prepared;
}

std::string WriteDictionary(const std::vector<std::string> &wordList)
{
    // Bucket order and the prefix form both need the words sorted, unique and holdable.
    std::vector<std::string> words;
    std::copy_if(wordList.begin(), wordList.end(), std::back_inserter(words), CanHoldWord);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());

    std::string header(kHeaderSize, '\0');
    CodePacker packer;
    std::size_t next = 0;
    int64_t total = 0;
    for (int a = 0; a < kLetterCount; ++a) {
        for (int b = 0; b < kLetterCount; ++b) {
            const std::size_t entry = 4 * static_cast<std::size_t>(a * kLetterCount + b);
            PutInt32(header, entry, packer.CodeCount());
            const char first = static_cast<char>('A' + a);
            const char second = static_cast<char>('A' + b);
            // A bucket's first word is written in full: a reader starts there with no previous word.
            std::string previous;
            while (next < words.size() && words[next][0] == first && words[next][1] == second) {
                PutRecord(packer, words[next], previous);
                previous = words[next];
                ++next;
                ++total;
            }
            PutInt32(header, kTableSize + entry, total);
        }
    }
    return header + packer.Bytes();
}

} // namespace kiv
