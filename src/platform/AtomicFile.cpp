#include "platform/AtomicFile.h"
#include "platform/DataFiles.h"
#include "platform/InPlaceBackup.h"
#include "platform/FolderEntry.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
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

// Removes the temporary files of saves that crashed in this folder: ours by name and owner,
// unlocked, and unchanged for a while.
void RemoveStaleTemporaries(int folder)
{
    const int dirFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// Creates a new temporary file in the folder, never through a link; answers the descriptor or
// -errno and its name.
int CreateTemporary(int folder, std::string &name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = kTempPrefix;
        for (size_t i = kTempPrefix.size(); i < kTempNameLength; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        const int fd =
            ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd >= 0 ? fd : -errno;
    }
    return -EEXIST;
}

// Rewrites the file itself. The room for the new bytes is reserved before anything is written,
// and the old bytes are kept until the new ones are all on disk, so a failure puts them back.
int RewriteInPlace(const FolderEntry &entry, const struct stat &checked, std::string_view bytes)
{
    const int fd = entry.OpenChecked(O_RDWR | O_NONBLOCK, checked);
    if (fd < 0)
        return -fd;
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
    // Without a recovery folder of the user's own (another user's save, a full disk) the save goes
    // on as before: the old bytes are still held here to put back if the rewrite fails.
    InPlaceBackup backup;
    if (err == 0)
        backup.Keep(JoinPath(entry.FolderPath(), entry.Name()), old);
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

bool WritableDespiteReadOnly(const std::string &path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace
{

using Producer = std::function<int(const ByteStream &)>;

// A rewrite in place needs the whole of the new bytes first: a producer's are gathered for it.
int RewriteInPlace(const FolderEntry &entry, const struct stat &checked, const Producer &produce)
{
    std::string bytes;
    const ByteStream gather{[&bytes](std::string_view piece) {
                                bytes.append(piece);
                                return 0;
                            },
                            [&bytes] {
                                bytes.clear();
                                return 0;
                            }};
    if (const int err = produce(gather); err != 0)
        return err;
    return RewriteInPlace(entry, checked, std::string_view(bytes));
}

// The save itself, for bytes held whole (`whole`) or written by `produce`.
int Replace(const std::string &path, const std::string_view *whole, const Producer &produce, bool followLink)
{
    const auto rewriteInPlace = [&](const FolderEntry &entry, const struct stat &checked) {
        return whole ? RewriteInPlace(entry, checked, *whole) : RewriteInPlace(entry, checked, produce);
    };
    FolderEntry entry;
    if (const int err =
            entry.Resolve(path, followLink ? FolderEntry::Links::Follow : FolderEntry::Links::Replace);
        err != 0)
        return err;

    struct stat old {
    };
    bool exists = entry.Stat(old);
    if (exists && S_ISLNK(old.st_mode))
        exists = false; // a link replaced by the file itself
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(old.st_mode))
        return EINVAL; // a device, a pipe or a socket is no text file to replace
    // Never through a link: whatever the name holds when the new file takes its place is checked
    // again then.
    if (exists &&
        ::faccessat(entry.Folder(), entry.Name().c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return errno;

    if (exists && old.st_nlink > 1)
        return rewriteInPlace(entry, old);

    RemoveStaleTemporaries(entry.Folder());
    std::string temp;
    const int fd = CreateTemporary(entry.Folder(), temp);
    if (fd < 0) {
        const int err = -fd;
        if (exists && (err == EACCES || err == EPERM || err == EROFS))
            return rewriteInPlace(entry, old);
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
    const int folder = entry.Folder();
    if (exists) {
        struct stat made {
        };
        ::fstat(fd, &made);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // The owner or group cannot be kept: rewrite the file itself instead.
            ::close(fd);
            ::unlinkat(folder, temp.c_str(), 0);
            return rewriteInPlace(entry, old);
        }
    }
    bool renamed = false;
    int err = 0;
    if (whole) {
        err = WriteAll(fd, *whole);
    } else {
        const ByteStream toTemporary{[fd](std::string_view piece) { return WriteAll(fd, piece); },
                                     [fd] {
                                         if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
                                             return errno;
                                         return 0;
                                     }};
        err = produce(toTemporary);
    }
    if (err == 0 && ::fchmod(fd, mode) != 0)
        err = errno;
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err == 0) {
        // The name must still hold what was checked; a new file takes a name nobody has taken
        // meanwhile. Either way the entry itself is replaced, never what a link there leads to.
        struct stat now {
        };
        const bool held = entry.Stat(now);
        if (exists && (!held || now.st_dev != old.st_dev || now.st_ino != old.st_ino))
            err = ESTALE;
        else if (exists || (held && S_ISLNK(now.st_mode) && !followLink))
            err = (renamed = ::renameat(folder, temp.c_str(), folder, entry.Name().c_str()) == 0) ? 0 : errno;
        else if (::linkat(folder, temp.c_str(), folder, entry.Name().c_str(), 0) != 0)
            err = errno;
    }
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (!renamed)
        ::unlinkat(folder, temp.c_str(), 0); // after a link or a failure

    if (err == 0)
        ::fsync(folder);
    return err;
}

} // namespace

int WriteFileAtomically(const std::string &path, std::string_view bytes, bool followLink)
{
    return Replace(path, &bytes, {}, followLink);
}

int WriteFileAtomically(const std::string &path, const std::function<int(const ByteStream &)> &produce,
                        bool followLink)
{
    return Replace(path, nullptr, produce, followLink);
}

int AppendToFile(const std::string &path, std::string_view bytes)
{
    FolderEntry entry;
    if (const int err = entry.Resolve(path, FolderEntry::Links::Follow); err != 0)
        return err;
    const int fd = ::openat(entry.Folder(), entry.Name().c_str(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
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
