#include "platform/AtomicFile.h"
#include "platform/DataFiles.h"
#include "platform/InPlaceBackup.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace kiv
{

namespace
{

// Temporary files are named ".kivsave." and six random characters, whatever the target's name,
// so that a name of 255 bytes can be saved and leftovers are easy to recognise.
constexpr std::string_view kTempPrefix = ".kivsave.";
constexpr size_t kTempNameLength = kTempPrefix.size() + 6;
// A temporary file that nobody holds locked and that has not changed for this long was left by
// a save that crashed.
constexpr time_t kStaleSeconds = 10;

int WriteAllAt(int fd, std::string_view bytes, off_t at)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        at += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

int WriteAll(int fd, std::string_view bytes)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

int ReadAll(int fd, std::string &bytes, off_t size)
{
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return 0;
}

// Removes the temporary files of saves that crashed in this directory: ours by name and owner,
// unlocked, and unchanged for a while.
void RemoveStaleTemporaries(const std::string &dir)
{
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR *d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent *e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.size() != kTempNameLength || !name.starts_with(kTempPrefix))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {
        };
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Rewrites the file itself. The room for the new bytes is reserved before anything is written,
// and the old bytes are kept until the new ones are all on disk, so a failure puts them back.
int RewriteInPlace(const std::string &path, std::string_view bytes, bool followLink)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return err;
    }
    std::string old;
    int err = ReadAll(fd, old, st.st_size);
    // A crash during the rewrite would tear the file: its old bytes wait in a backup meanwhile.
    InPlaceBackup backup;
    if (err == 0)
        err = backup.Keep(path, old);
    const auto size = static_cast<off_t>(bytes.size());
    if (err == 0 && size > st.st_size) {
        err = ::posix_fallocate(fd, 0, size);
        if (err == EOPNOTSUPP || err == EINVAL) {
            // No reservation on this file system: at least make sure the room is there.
            struct statvfs fs {
            };
            err = ::fstatvfs(fd, &fs) == 0 && static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize <
                                                  static_cast<unsigned long long>(size - st.st_size)
                      ? ENOSPC
                      : 0;
        }
    }
    if (err == 0)
        err = WriteAllAt(fd, bytes, 0);
    if (err == 0 && size < st.st_size && ::ftruncate(fd, size) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    bool intact = err == 0;
    if (err != 0 && !old.empty() && WriteAllAt(fd, old, 0) == 0)
        intact = ::fsync(fd) == 0 || errno == EINVAL;
    if (err != 0)
        intact = ::ftruncate(fd, st.st_size) == 0 && (intact || old.empty());
    if (intact)
        backup.Drop();
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err;
}

} // namespace

FileIdentity IdentifyFile(const std::string &path)
{
    FileIdentity id;
    struct stat st {
    };
    if (::lstat(path.c_str(), &st) != 0)
        return id;
    id.link = S_ISLNK(st.st_mode);
    if (id.link && ::stat(path.c_str(), &st) != 0)
        return id; // a dangling link
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
}

int WriteFileAtomically(const std::string &path, std::string_view bytes, bool followLink)
{
    const std::string target = followLink ? LinkTarget(path) : path;
    const auto slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);

    struct stat old {
    };
    bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode))
        exists = false; // a link replaced by the file itself, or one that leads nowhere
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(old.st_mode))
        return EINVAL; // a device, a pipe or a socket is no text file to replace
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    if (exists && old.st_nlink > 1)
        return RewriteInPlace(target, bytes, followLink);

    RemoveStaleTemporaries(dir);
    std::string temp = dir + std::string(kTempPrefix) + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM || err == EROFS))
            return RewriteInPlace(target, bytes, followLink);
        return err;
    }
    ::flock(fd, LOCK_EX); // a save under way is not a leftover
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int err = 0;
    if (exists) {
        struct stat made {
        };
        ::fstat(fd, &made);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The owner or group cannot be kept: rewrite the file itself instead.
            ::close(fd);
            ::unlink(temp.c_str());
            return RewriteInPlace(target, bytes, followLink);
        }
    }
    err = WriteAll(fd, bytes);
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0)
        ::unlink(temp.c_str());
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err;
}

int AppendToFile(const std::string &path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat st {
    };
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    const off_t before = st.st_size;
    int err = WriteAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    // Take back a partial tail, so the file holds exactly what it held before.
    if (err != 0 && ::ftruncate(fd, before) != 0)
        err = err ? err : errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err;
}

} // namespace kiv
