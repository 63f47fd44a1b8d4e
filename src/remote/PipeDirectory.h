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

// Checks that dir is a real directory (not a symlink) owned by uid with no access for others.
// Answers an empty text when it is, else what is wrong with it, naming the directory.
std::string CheckPrivateDirectory(const std::string &dir, unsigned uid);

// Creates dir with mode 0700 when it does not exist, then checks it as above.
std::string PreparePrivateDirectory(const std::string &dir, unsigned uid);

} // namespace kiv
