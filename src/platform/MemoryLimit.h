#pragma once
// How much more memory this process may take: the least of what the system has free, what its
// address-space and data limits (ulimit -v, -d) leave, and what its control group's limit (a
// systemd slice, a container) leaves. A figure that does not apply is left at kNoLimit.
#include <cstdint>
#include <string>
#include <vector>

namespace kiv
{

class MemoryLimit
{
  public:
    static constexpr uint64_t kNoLimit = UINT64_MAX;

    struct Figures {
        uint64_t available = kNoLimit; // MemAvailable and free swap
        uint64_t addressLimit = kNoLimit;
        uint64_t addressUsed = 0;
        uint64_t dataLimit = kNoLimit;
        uint64_t dataUsed = 0;
        // (limit, usage) of the control group and of each group above it that has a limit.
        std::vector<std::pair<uint64_t, uint64_t>> groups;
    };

    // The figures of this process now.
    static Figures Current();
    // The bytes the process may still take; kNoLimit when nothing says.
    static uint64_t Headroom(const Figures &figures);
    // The control group folders of the memory controller named in /proc/self/cgroup's text, as
    // paths under /sys/fs/cgroup, each with its limit and usage file names; the group's own first.
    struct GroupFiles {
        std::string limit;
        std::string usage;
    };
    static std::vector<GroupFiles> GroupFilesOf(const std::string &procSelfCgroup);
};

} // namespace kiv
