/*
 * Gathers this process's memory figures from /proc, getrlimit and the control group files, and
 * reduces them to the smallest room that is left. Current does the reading: GroupFilesOf turns the
 * text of /proc/self/cgroup into file names, and ReadNumberFile reads each limit and usage.
 * Headroom only calculates on the Figures it is given, so it can be run on made-up numbers. A
 * limit that cannot be read stays at kNoLimit, the largest value, and so drops out of the minimum.
 */
#include "platform/MemoryLimit.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace kiv
{

namespace
{

constexpr const char *kCgroupRoot = "/sys/fs/cgroup";

// The number a control group file holds; kNoLimit for "max" or no file.
uint64_t ReadNumberFile(const std::string &path)
{
    std::ifstream in(path);
    std::string word;
    // A file that did not open fails at this extraction too, so a missing file needs no test of
    // its own.
    if (!(in >> word) || word == "max")
        return MemoryLimit::kNoLimit;
    // stoull throws both for text that is no number and for one too big for its type; either
    // counts as no limit.
    try {
        return std::stoull(word);
    } catch (...) {
        return MemoryLimit::kNoLimit;
    }
}

uint64_t Limit(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return MemoryLimit::kNoLimit;
    return limit.rlim_cur;
}

// Stops at 0 because unsigned subtraction would wrap: limit 100 with 150 used gives 0, not a huge
// number. kNoLimit is passed through whole, as subtracting from it would make it look like a real
// limit.
uint64_t Left(uint64_t limit, uint64_t used)
{
    if (limit == MemoryLimit::kNoLimit)
        return MemoryLimit::kNoLimit;
    return limit > used ? limit - used : 0;
}

} // namespace

std::vector<MemoryLimit::GroupFiles> MemoryLimit::GroupFilesOf(const std::string &procSelfCgroup)
{
    // "0::/path" for the unified hierarchy, "N:memory:/path" (or "N:a,memory:/path") for the
    // memory controller of the old one.
    std::vector<GroupFiles> files;
    std::istringstream in(procSelfCgroup);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find(':');
        // When there is no first colon, npos is handed on rather than searched from, since npos +
        // 1 wraps to 0.
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string base;
        GroupFiles names;
        if (controllers.empty()) {
            base = kCgroupRoot;
            names = {"memory.max", "memory.current"};
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            base = std::string(kCgroupRoot) + "/memory";
            names = {"memory.limit_in_bytes", "memory.usage_in_bytes"};
        } else {
            continue;
        }
        // The group and every group above it: a limit on a slice holds for all inside.
        for (;;) {
            // "/a/b" yields the files of /a/b, then /a, then the root, whose path is empty once
            // its slash is gone and ends the loop.
            while (!path.empty() && path.back() == '/')
                path.pop_back();
            files.push_back({base + path + "/" + names.limit, base + path + "/" + names.usage});
            if (path.empty())
                break;
            path.erase(path.rfind('/'));
        }
    }
    return files;
}

MemoryLimit::Figures MemoryLimit::Current()
{
    Figures figures;
    if (FILE *f = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        uint64_t available = 0;
        uint64_t swap = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1)
                available = kb * 1024, found = true;
            else if (std::sscanf(line, "SwapFree: %llu kB", &kb) == 1)
                swap = kb * 1024;
        }
        std::fclose(f);
        // Swap is added only to a known MemAvailable; alone it would pass for all the memory there
        // is.
        if (found && available > 0)
            figures.available = available + swap;
    }
    figures.addressLimit = Limit(RLIMIT_AS);
    figures.dataLimit = Limit(RLIMIT_DATA);
    if (FILE *f = std::fopen("/proc/self/statm", "re")) {
        // In pages: size, resident, shared, text, lib, data (with the stack), dirty.
        unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
        // The data size is the sixth field, so all six must be read; otherwise both used figures
        // stay 0.
        if (std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &lib, &data) ==
            6) {
            const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
            figures.addressUsed = size * page;
            figures.dataUsed = data * page;
        }
        std::fclose(f);
    }
    std::ifstream cgroup("/proc/self/cgroup");
    std::stringstream text;
    text << cgroup.rdbuf();
    for (const GroupFiles &group : GroupFilesOf(text.str())) {
        const uint64_t limit = ReadNumberFile(group.limit);
        // The old hierarchy writes "no limit" as a huge number; anything beyond the memory there
        // is counts as none.
        if (limit == kNoLimit || limit >= (uint64_t{1} << 62))
            continue;
        // A limit whose usage cannot be read still counts, as if nothing were used yet.
        const uint64_t usage = ReadNumberFile(group.usage);
        figures.groups.emplace_back(limit, usage == kNoLimit ? 0 : usage);
    }
    return figures;
}

uint64_t MemoryLimit::Headroom(const Figures &figures)
{
    // The available figure is already what is left, so unlike the limits it has no usage taken
    // off.
    uint64_t least = std::min({figures.available, Left(figures.addressLimit, figures.addressUsed),
                               Left(figures.dataLimit, figures.dataUsed)});
    for (const auto &[limit, usage] : figures.groups)
        least = std::min(least, Left(limit, usage));
    return least;
}

} // namespace kiv
