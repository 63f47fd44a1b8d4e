#pragma once
// Folders that only the user may enter: the pipe's and the recovery records'.
#include <string>

namespace kiv
{

// Checks that dir is a real directory (not a symlink) owned by uid with no access for others.
// Answers an empty text when it is, else what is wrong with it, naming it as `what` and the path.
std::string CheckPrivateDirectory(const std::string &dir, unsigned uid, const std::string &what);

// Creates dir with mode 0700 when it does not exist, then checks it as above.
std::string PreparePrivateDirectory(const std::string &dir, unsigned uid, const std::string &what);

} // namespace kiv
