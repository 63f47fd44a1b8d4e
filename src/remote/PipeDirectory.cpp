/*
 * Picks the directory for the command pipe and passes its checks to the three-argument overloads
 * with the text "pipe directory".
 */
#include "remote/PipeDirectory.h"

#include "platform/PrivateDirectory.h"

#include <cstdlib>
#include <unistd.h>

namespace kiv
{

std::string DefaultPipeDirectory()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the /tmp name.
    if (runtime != nullptr && runtime[0] == '/')
        return runtime;
    return "/tmp/kivet-" + std::to_string(geteuid());
}

std::string CheckPrivateDirectory(const std::string &dir, unsigned uid)
{
    return CheckPrivateDirectory(dir, uid, "pipe directory");
}

std::string PreparePrivateDirectory(const std::string &dir, unsigned uid)
{
    return PreparePrivateDirectory(dir, uid, "pipe directory");
}

} // namespace kiv
