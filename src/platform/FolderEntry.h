#pragma once
// A name inside a folder that is held open, so that what is checked is what is written: every
// step after the path is resolved works relative to the folder's descriptor (openat, renameat),
// and a name that is swapped for a symbolic link between a check and a write is never followed.
#include <string>
#include <sys/stat.h>

namespace kiv
{

class FolderEntry
{
  public:
    // How the last component is treated when it is a symbolic link.
    enum class Links { Follow, Replace };

    FolderEntry() = default;
    ~FolderEntry();
    FolderEntry(FolderEntry &&other) noexcept;
    FolderEntry &operator=(FolderEntry &&other) noexcept;
    FolderEntry(const FolderEntry &) = delete;
    FolderEntry &operator=(const FolderEntry &) = delete;

    // Opens the folder of `path` and, with Links::Follow, follows a symbolic link at its last
    // component to where it leads (a link leading nowhere: to the name it would create). A link is
    // followed only as the kernel's protected-symlinks rule allows, whatever the system's own
    // setting: in a sticky folder that anyone may write, only a link owned by the user or by the
    // folder's owner; any other gives EACCES. Answers 0 or the errno of the failure.
    int Resolve(const std::string &path, Links links);

    int Folder() const { return folder_; }
    const std::string &Name() const { return name_; }
    // The folder's path as resolved, ending in '/' (empty for the current folder).
    const std::string &FolderPath() const { return folderPath_; }

    // What the name holds now, not following a link; false when it holds nothing.
    bool Stat(struct stat &st) const;
    // Opens the name with O_NOFOLLOW and checks that what was opened is the same file as `checked`
    // (ESTALE when the name was swapped since); answers the descriptor or -errno.
    int OpenChecked(int flags, const struct stat &checked) const;

    // True when a link with this owner may be followed in a folder with this status.
    static bool MayFollow(const struct stat &folder, uid_t linkOwner, uid_t user);

  private:
    int OpenFolder(const std::string &path);

    int folder_ = -1;
    std::string name_;
    std::string folderPath_;
};

} // namespace kiv
