/*
 * Tests a folder's type, owner and mode in turn and answers with the first thing wrong; preparing
 * one is a mkdir followed by the same tests.
 */
#include "platform/PrivateDirectory.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kiv
{

std::string CheckPrivateDirectory(const std::string &dir, unsigned uid, const std::string &what)
{
    struct stat st {
    };
    // lstat looks at a link itself; stat would follow it and the link test below could never hit.
    if (lstat(dir.c_str(), &st) != 0)
        return "cannot examine the " + what + " " + dir + ": " + std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "the " + what + " " + dir + " is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "the " + what + " " + dir + " is not a directory";
    if (st.st_uid != uid)
        return "the " + what + " " + dir + " belongs to another user";
    // Any group or other bit counts: 0750 leaves 050 and is refused.
    if ((st.st_mode & 077) != 0)
        return "the " + what + " " + dir + " is open to other users";
    return {};
}

std::string PreparePrivateDirectory(const std::string &dir, unsigned uid, const std::string &what)
{
    // An existing entry of any kind passes here; the check below judges it.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create the " + what + " " + dir + ": " + std::strerror(errno);
    return CheckPrivateDirectory(dir, uid, what);
}

} // namespace kiv
