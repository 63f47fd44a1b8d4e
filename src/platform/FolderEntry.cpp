/*
 * Resolves a path into an open folder and a name in it, then reaches the name through that
 * folder's descriptor. Resolve has to succeed first, since Stat and OpenChecked use the folder_
 * and name_ it sets. A status taken with Stat can be handed to OpenChecked, which compares it with
 * the file it really opened. The object owns the descriptor, with -1 for none.
 */
#include "platform/FolderEntry.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kiv
{

namespace
{

// As the kernel allows: at most 40 links on the way.
constexpr int kMaxLinks = 40;

// The slash stays with the folder, so "/a" gives "/" and "a", while "a" gives an empty folder,
// which OpenFolder takes as the current one.
std::pair<std::string, std::string> SplitPath(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

} // namespace

FolderEntry::~FolderEntry()
{
    if (folder_ >= 0)
        ::close(folder_);
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
FolderEntry::FolderEntry(FolderEntry &&other) noexcept
    : folder_(std::exchange(other.folder_, -1)), name_(std::move(other.name_)),
      folderPath_(std::move(other.folderPath_))
{
}

FolderEntry &FolderEntry::operator=(FolderEntry &&other) noexcept
{
    if (this != &other) {
        if (folder_ >= 0)
            ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
        name_ = std::move(other.name_);
        folderPath_ = std::move(other.folderPath_);
    }
    return *this;
}

bool FolderEntry::MayFollow(const struct stat &folder, uid_t linkOwner, uid_t user)
{
    // Both bits are needed for the rule to apply, as in a folder of mode 1777; elsewhere the
    // link's owner does not matter.
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkOwner == user || linkOwner == folder.st_uid;
}

int FolderEntry::OpenFolder(const std::string &path)
{
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The old folder is closed only once the new one is open, so a failure leaves the entry
    // unchanged.
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = fd;
    folderPath_ = path;
    return 0;
}

int FolderEntry::Resolve(const std::string &path, Links links)
{
    auto [dir, name] = SplitPath(path);
    // These endings name a folder, not an entry that can be written as a file.
    if (name.empty() || name == "." || name == "..")
        return EISDIR;
    if (const int err = OpenFolder(dir); err != 0)
        return err;
    name_ = name;
    if (links == Links::Replace)
        return 0;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        // The link itself is held open, so that the owner checked is the owner of the link read.
        const int link = ::openat(folder_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        // A free name counts as success: a new file, or the end of a link that leads nowhere,
        // stops here with name_ set.
        if (link < 0)
            return errno == ENOENT ? 0 : errno;
        struct stat st {
        };
        struct stat folder {
        };
        if (::fstat(link, &st) != 0 || !S_ISLNK(st.st_mode)) {
            ::close(link);
            return 0;
        }
        if (::fstat(folder_, &folder) != 0 || !MayFollow(folder, st.st_uid, ::geteuid())) {
            ::close(link);
            return EACCES;
        }
        std::vector<char> buf(PATH_MAX + 1);
        // The empty path makes readlinkat read the link held by the descriptor, even if its name
        // has been given to something else meanwhile.
        const ssize_t n = ::readlinkat(link, "", buf.data(), PATH_MAX);
        ::close(link);
        if (n <= 0)
            return n < 0 ? errno : ENOENT;
        const std::string target(buf.data(), static_cast<size_t>(n));
        auto [linkDir, linkName] = SplitPath(target);
        if (linkName.empty() || linkName == "." || linkName == "..")
            return EISDIR;
        // A target without a slash, such as "b", is a neighbour of the link, so the open folder
        // stays and only the name changes.
        if (!linkDir.empty()) {
            // Relative to the folder the link is in: opened from its descriptor.
            const int fd = ::openat(folder_, linkDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return errno;
            ::close(folder_);
            folder_ = fd;
            // "/a/" with the target folder "../b/" becomes "/a/../b/"; an absolute target folder
            // replaces the path, just as openat ignores the descriptor for it.
            folderPath_ = linkDir.front() == '/' ? linkDir : folderPath_ + linkDir;
        }
        name_ = linkName;
    }
    return ELOOP;
}

bool FolderEntry::Stat(struct stat &st) const
{
    return ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int FolderEntry::OpenChecked(int flags, const struct stat &checked) const
{
    const int fd = ::openat(folder_, name_.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat st {
    };
    // Device and inode together identify a file, so a different file under the same name is
    // refused before the caller gets a descriptor.
    if (::fstat(fd, &st) != 0 || st.st_dev != checked.st_dev || st.st_ino != checked.st_ino) {
        ::close(fd);
        return -ESTALE;
    }
    return fd;
}

} // namespace kiv
