/*
 * Works out where the program, its shared data and the user's own folders are, from the
 * environment, the user database and /proc. The three user folder functions share one pattern: an
 * absolute XDG variable wins, else a fixed subfolder of HomeDirectory. The data lookups put
 * DataVariable and JoinPath together into paths. Only the recorded program directory is kept
 * between calls, so it has to be recorded before a lookup reads it; environment variables are read
 * anew each time.
 */
#include "platform/DataFiles.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kiv
{

std::string ProgramDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    std::string dir = exe.parent_path().string();
    // "/usr/bin/kivet" leaves "/usr/bin", which gets its slash here; a program directly in the
    // root leaves "/", which must not become "//".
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

namespace
{
std::string HomeDirectory()
{
    // A relative or empty HOME is passed over like an unset one, so the answer does not depend on
    // the current directory.
    if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd *entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}
} // namespace

std::string UserConfigDirectory()
{
    // Relative values are to be ignored: they would move with the current directory.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return config;
    return JoinPath(HomeDirectory(), ".config");
}

std::string UserDataDirectory()
{
    if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return data;
    return JoinPath(HomeDirectory(), ".local/share");
}

std::string UserStateDirectory()
{
    if (const char *state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return state;
    return JoinPath(HomeDirectory(), ".local/state");
}

std::string UndoubledPath(const std::string &path)
{
    // The index of the first other character is also the length of the slash run. "//home/a" gives
    // 2, so the cut starts at 1 and keeps one slash; 0 and 1 need no cut. Slashes further inside
    // the path stay as they are.
    const auto first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return path.empty() ? path : "/";
    return first <= 1 ? path : path.substr(first - 1);
}

std::string AbsolutePath(const std::string &path)
{
    if (!path.empty() && path.front() == '/')
        return UndoubledPath(path);
    std::vector<char> cwd(PATH_MAX + 1);
    // When the current directory cannot be read, the path goes back still relative. Otherwise it
    // is joined without resolving dots: "../a" in "/home/me" becomes "/home/me/../a".
    if (::getcwd(cwd.data(), cwd.size()) == nullptr)
        return path;
    return JoinPath(cwd.data(), path);
}

std::string LinkTarget(const std::string &path)
{
    std::string target = path;
    // The bound ends a chain of links that leads back to itself; the answer is then the last name
    // reached.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {
        };
        // A name that does not exist also stops the walk, so a link leading nowhere yields the
        // name that a write would create.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(target.c_str(), buf.data(), PATH_MAX);
        if (n <= 0)
            break;
        // readlink writes no closing zero, so the length has to come from its result.
        std::string link(buf.data(), static_cast<size_t>(n));
        if (link[0] != '/') {
            const auto slash = target.rfind('/');
            // "/etc/a" pointing to "b" becomes "/etc/b"; a link without a slash in its own path
            // leaves the relative target alone.
            link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
        target = link;
    }
    return target;
}

namespace
{
// $KIVDATA, or $TOVDATA only when KIVDATA is not defined at all; empty when neither gives a folder
// (a defined but empty KIVDATA skips the step).
std::string DataVariable()
{
    const char *env = std::getenv("KIVDATA");
    if (env == nullptr)
        env = std::getenv("TOVDATA");
    return env != nullptr ? env : "";
}
} // namespace

namespace
{
std::string recordedProgramDirectory;
}

const std::string &RecordedProgramDirectory()
{
    return recordedProgramDirectory;
}

void RecordProgramDirectory(std::string directory)
{
    recordedProgramDirectory = std::move(directory);
}

std::vector<std::string> DataFileCandidates(const std::string &fileName, const std::string &programDir)
{
    std::vector<std::string> out;
    if (const std::string env = DataVariable(); !env.empty())
        out.push_back(JoinPath(env, fileName));
    out.push_back(JoinPath(programDir, fileName));
    out.push_back(fileName);
    out.push_back("../" + fileName);
    // An installed program finds its data in the share folder beside its bin folder.
    if (!programDir.empty())
        out.push_back(JoinPath(programDir, "../share/kivet/" + fileName));
    return out;
}

std::string UserDataFolder(const std::string &mainDir)
{
    // An installed main dictionary sits in a folder only the administrator may write.
    if (::access(mainDir.empty() ? "." : mainDir.c_str(), W_OK) == 0)
        return mainDir;
    // Joining an empty name only adds the closing slash: "/data" becomes "/data/".
    if (const std::string env = DataVariable(); !env.empty() && ::access(env.c_str(), W_OK) == 0)
        return JoinPath(env, "");
    return JoinPath(UserDataDirectory(), "kivet/");
}

} // namespace kiv
