/*
 * Hands out a file's bytes from a buffer that pread fills at an offset kept in the object. Seek
 * only records the place; the next Refill does the reading.
 */
#include "spell/BufferedReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kiv
{

BufferedReader::~BufferedReader()
{
    Close();
}

bool BufferedReader::Open(const std::string &path)
{
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // Clears the end mark that Close has just set; without this Refill would never read.
    Seek(0);
    return true;
}

void BufferedReader::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    next_ = filled_ = 0;
    position_ = 0;
    atEnd_ = true;
}

void BufferedReader::Seek(int64_t offset)
{
    next_ = filled_ = 0;
    position_ = offset;
    atEnd_ = fd_ < 0 || offset < 0;
}

bool BufferedReader::Refill()
{
    next_ = filled_ = 0;
    while (!atEnd_) {
        const ssize_t got = ::pread(fd_, buffer_.data(), buffer_.size(), position_);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a read error both set the mark, which stays until the next Seek.
        if (got <= 0) {
            atEnd_ = true;
            break;
        }
        filled_ = static_cast<std::size_t>(got);
        position_ += got;
        return true;
    }
    return false;
}

std::size_t BufferedReader::Read(unsigned char *out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const int byte = ReadByte();
        // A result smaller than size therefore means the end or an error.
        if (byte < 0)
            break;
        out[done++] = static_cast<unsigned char>(byte);
    }
    return done;
}

} // namespace kiv
