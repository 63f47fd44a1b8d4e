#include "platform/DataFiles.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kiv
{

std::string ProgramDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    std::string dir = exe.parent_path().string();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string JoinPath(const std::string &dir, const std::string &fileName)
{
    if (!dir.empty() && dir.back() == '/')
        return dir + fileName;
    return dir + "/" + fileName;
}

std::vector<std::string> DataFileCandidates(const std::string &fileName, const std::string &programDir)
{
    std::vector<std::string> out;
    // TOVDATA counts only when KIVDATA is not defined at all; a defined but empty KIVDATA skips the step.
    const char *env = std::getenv("KIVDATA");
    if (env == nullptr)
        env = std::getenv("TOVDATA");
    if (env != nullptr && *env != '\0')
        out.push_back(JoinPath(env, fileName));
    out.push_back(JoinPath(programDir, fileName));
    out.push_back(fileName);
    out.push_back("../" + fileName);
    return out;
}

} // namespace kiv
