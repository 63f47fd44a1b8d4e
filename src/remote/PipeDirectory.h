#pragma once
// Where the command pipe lives: a socket in a directory that only the user can enter, and the
// lock file that tells a live editor from a dead one.
#include <string>

namespace kiv
{

inline constexpr const char *PipeName = "KIVcom.pip";
inline constexpr const char *PipeLockName = "KIVcom.pip.lock";

// $XDG_RUNTIME_DIR when set (an absolute path), else /tmp/kivet-<uid>.
std::string DefaultPipeDirectory();

// The pipe's directory checked, or created with mode 0700 and checked (see PrivateDirectory.h).
std::string CheckPrivateDirectory(const std::string &dir, unsigned uid);
std::string PreparePrivateDirectory(const std::string &dir, unsigned uid);

} // namespace kiv
