#pragma once
// A read-only file read byte by byte through a buffer, with seeking: the dictionaries are read
// sequentially after one seek, so a lookup costs one system call for most buckets.
#include <array>
#include <cstdint>
#include <string>

namespace kiv
{

class BufferedReader final
{
  public:
    BufferedReader() = default;
    ~BufferedReader();
    BufferedReader(const BufferedReader &) = delete;
    BufferedReader &operator=(const BufferedReader &) = delete;

    // Opens the file for reading; false (and nothing open) when it cannot be opened.
    bool Open(const std::string &path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Next byte 0..255, or -1 at the end of the file or on a read error. Never reads past the end.
    int ReadByte()
    {
        if (next_ < filled_)
            return buffer_[next_++];
        return Refill() ? buffer_[next_++] : -1;
    }

    // Moves to an absolute offset; a negative offset reads as the end of the file. The buffer is
    // dropped, so nothing read before the seek is reused after it.
    void Seek(int64_t offset);
    void Rewind() { Seek(0); }

    // Reads up to `size` bytes from the current position; answers how many were read.
    std::size_t Read(unsigned char *out, std::size_t size);

  private:
    bool Refill();

    int fd_ = -1;
    int64_t position_ = 0; // file offset of buffer_[filled_]
    bool atEnd_ = false;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::array<unsigned char, 8192> buffer_{};
};

} // namespace kiv
