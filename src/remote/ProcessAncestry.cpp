/*
 * Walks up the process tree by reading one stat text per step, taking the parent id out of it and
 * using that id for the next step, until no usable parent is found.
 */
#include "remote/ProcessAncestry.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace kiv
{

std::optional<uint32_t> ParentPidFromStat(std::string_view stat)
{
    // For "7 (a) b) S 42 1" the last ")" is the one before S, so S is skipped as the state and 42
    // is read.
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    // After ") " come the state (one field) and then the parent id.
    std::string_view rest = stat.substr(close + 1);
    const auto stateStart = rest.find_first_not_of(' ');
    if (stateStart == std::string_view::npos)
        return std::nullopt;
    const auto stateEnd = rest.find(' ', stateStart);
    if (stateEnd == std::string_view::npos)
        return std::nullopt;
    rest = rest.substr(stateEnd + 1);
    uint64_t value = 0;
    size_t digits = 0;
    for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
        value = value * 10 + static_cast<uint64_t>(rest[digits] - '0');
        // Checked after each digit, so value stays far too small to overflow 64 bits.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::vector<uint32_t> ProcessAncestors(uint32_t pid)
{
    std::vector<uint32_t> chain;
    // A process tree is shallow; the bound only guards against a /proc that changes under us.
    while (pid != 0 && chain.size() < 256) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto parent = ParentPidFromStat(stat);
        // A stat file that cannot be read gives empty text and so no parent; a repeated id would
        // make the walk loop.
        if (!parent || *parent == 0 || std::find(chain.begin(), chain.end(), *parent) != chain.end())
            break;
        chain.push_back(*parent);
        pid = *parent;
    }
    return chain;
}

} // namespace kiv
