#pragma once
// The chain of parent processes, read from /proc, used to find the terminal a caller runs in.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kiv
{

// The parent id from the text of /proc/<pid>/stat. The command name in parentheses may itself
// hold spaces and parentheses, so the fields are counted from the last ")".
std::optional<uint32_t> ParentPidFromStat(std::string_view stat);

// The ancestors of pid, nearest first (its parent, grandparent, ...), without pid itself and
// without 0. Empty when pid does not exist.
std::vector<uint32_t> ProcessAncestors(uint32_t pid);

} // namespace kiv
