/*
 * Keeps one read-only file handle and reads numbered blocks from it by absolute offset, so reads
 * need no order among themselves.
 */
#include "thesaurus/ThesaurusFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

ThesaurusFile::~ThesaurusFile()
{
    Close();
}

bool ThesaurusFile::Open(const std::string &path)
{
    Close();
    const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle == -1)
        return false;
    struct stat info {
    };
    // Opening a directory for reading succeeds, so it is turned away here; errno is set after
    // close, which may overwrite it.
    if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(handle);
        errno = EISDIR;
        return false;
    }
    handle_ = handle;
    path_ = path;
    return true;
}

void ThesaurusFile::Close()
{
    if (handle_ != -1)
        ::close(handle_);
    handle_ = -1;
    path_.clear();
}

std::size_t ThesaurusFile::ReadBlock(unsigned n, ThesaurusBlock &block) const
{
    block.fill(0);
    if (handle_ == -1)
        return 0;
    const off_t start = static_cast<off_t>(n) * static_cast<off_t>(ThesaurusBlockSize);
    std::size_t got = 0;
    while (got < block.size()) {
        const ssize_t r =
            ::pread(handle_, block.data() + got, block.size() - got, start + static_cast<off_t>(got));
        // An interrupted read is tried again and a partial one continued, so a short count means
        // the end of the file or an error.
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

} // namespace kiv
