#include "remote/PipeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv
{

std::string DefaultPipeDirectory()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return runtime;
    return "/tmp/kivet-" + std::to_string(geteuid());
}

std::string CheckPrivateDirectory(const std::string &dir, unsigned uid)
{
    struct stat st {
    };
    if (lstat(dir.c_str(), &st) != 0)
        return "cannot examine the pipe directory " + dir + ": " + std::strerror(errno);
    if (S_ISLNK(st.st_mode))
        return "the pipe directory " + dir + " is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "the pipe directory " + dir + " is not a directory";
    if (st.st_uid != uid)
        return "the pipe directory " + dir + " belongs to another user";
    if ((st.st_mode & 077) != 0)
        return "the pipe directory " + dir + " is open to other users";
    return {};
}

std::string PreparePrivateDirectory(const std::string &dir, unsigned uid)
{
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create the pipe directory " + dir + ": " + std::strerror(errno);
    return CheckPrivateDirectory(dir, uid);
}

} // namespace kiv
