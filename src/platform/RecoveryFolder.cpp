/*
 * Builds the recovery paths under the user's state directory, creates and checks those folders,
 * and moves, ages out, names and writes the files in them. Discarded records are aged by their
 * modification time, which MoveToDiscarded sets and PruneDiscarded compares.
 */
#include "platform/RecoveryFolder.h"

#include "platform/DataFiles.h"
#include "platform/PrivateDirectory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

namespace
{

const std::string kWhat = "recovery folder";

// mkdir -p with mode 0700 for every folder made; existing folders are left as they are.
void MakeParents(const std::string &dir)
{
    // Starts past the root's slash and makes each folder before a later slash, not the last one.
    // Results are ignored, since a real failure shows when the last folder is made.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        ::mkdir(dir.substr(0, slash).c_str(), 0700);
}

// With a slash at the end, lstat would follow a symbolic link, and the private directory check
// would not see it.
std::string WithoutSlash(const std::string &dir)
{
    return dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
}

} // namespace

std::string RecoveryDirectory()
{
    return JoinPath(UserStateDirectory(), "kivet/recovery/");
}

std::string DiscardedDirectory()
{
    return RecoveryDirectory() + "discarded/";
}

std::string PrepareRecoveryDirectory()
{
    const std::string dir = WithoutSlash(RecoveryDirectory());
    MakeParents(dir);
    return PreparePrivateDirectory(dir, ::geteuid(), kWhat);
}

std::string MoveToDiscarded(const std::string &path, std::string &error)
{
    // Only discarded/ itself is created here, so the recovery folder must already exist.
    const std::string dir = DiscardedDirectory();
    if (error = PreparePrivateDirectory(WithoutSlash(dir), ::geteuid(), "folder of discarded records");
        !error.empty())
        return {};
    const auto slash = path.rfind('/');
    const std::string target = dir + (slash == std::string::npos ? path : path.substr(slash + 1));
    // rename replaces a record of the same name that is already in discarded/.
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot move " + path + " to " + dir + ": " + std::strerror(errno);
        return {};
    }
    ::utimensat(AT_FDCWD, target.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    return target;
}

void PruneDiscarded(time_t now)
{
    const std::string dir = DiscardedDirectory();
    if (!CheckPrivateDirectory(WithoutSlash(dir), ::geteuid(), kWhat).empty())
        return;
    // The folder was found to be the user's own and no link just now.
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        struct stat st {
        };
        // The lookup goes through the open folder, not its path again. Names with a leading dot
        // are passed over, "." and ".." among them.
        if (e->d_name[0] == '.' || ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // A record exactly a week old stays; it goes one second later. Links and folders are left
        // alone.
        if (S_ISREG(st.st_mode) && now - st.st_mtime > kDiscardedKeepSeconds)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

int GiveName(const std::string &hidden, const std::string &name)
{
    // link fails with EEXIST when the name is taken, which leaves the other file untouched.
    int err = ::link(hidden.c_str(), name.c_str()) == 0 ? 0 : errno;
    if (err == EPERM || err == EOPNOTSUPP) // no hard links here: the random name is as good as new
        err = ::rename(hidden.c_str(), name.c_str()) == 0 ? 0 : errno;
    ::unlink(hidden.c_str());
    // The hidden name is gone by now on failure too, so a caller cannot try again with it.
    return err;
}

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take only part: if 4 of 10 bytes went out, the next round offers the other 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

} // namespace kiv
