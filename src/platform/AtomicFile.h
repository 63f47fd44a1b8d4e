#pragma once
// Writing files so that a failure never leaves a half-written file behind.
#include <string>
#include <string_view>

namespace kiv
{

// Replaces the file's contents with the bytes, all or nothing: the bytes go to a temporary file
// beside the target (through a symbolic link: beside its target), which is synced, given the old
// file's permissions and renamed over it. When no temporary file can be made there (a directory
// the user may not write), the file itself is rewritten in place, as long as it is writable.
// Answers 0 or the errno of the failure; on failure the old file is as it was.
int WriteFileAtomically(const std::string &path, std::string_view bytes);

// Appends the bytes at the end of the file, creating it when missing; never truncates.
// Answers 0 or the errno of the failure.
int AppendToFile(const std::string &path, std::string_view bytes);

} // namespace kiv
