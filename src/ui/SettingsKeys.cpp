/*
 * Names the recent-file entries, narrows stored integers to 16 bits and chooses the path of the
 * settings file.
 */
#include "ui/SettingsKeys.h"

#include "platform/DataFiles.h"

#include <cstdlib>

namespace kiv
{

std::string RecentFileKey(int n)
{
    return "DOC" + std::to_string(n);
}

int32_t KeepLow16(int32_t stored)
{
    // The result is signed: 65537 becomes 1, 40000 becomes -25536.
    return static_cast<int16_t>(static_cast<uint32_t>(stored) & 0xFFFFu);
}

std::string SettingsFilePath(const std::optional<std::string> &override)
{
    // Presence counts, not content: an empty override is returned as it is.
    if (override)
        return *override;
    const char *env = std::getenv("KIVDATA");
    if (env == nullptr)
        env = std::getenv("TOVDATA");
    if (env != nullptr)
        return JoinPath(env, "KIV.INI"); // an empty value gives /KIV.INI, as it always did
    return JoinPath(UserConfigDirectory(), "kivet/KIV.INI");
}

} // namespace kiv
