#pragma once
// Running a program with a file on standard input and its output into another file, timed: the
// spelling benchmarks time the peer program (and kivdict) this way.
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace kivbench
{

// Seconds a program took: on the clock, and of processor time (user and system) it used, which
// the other work of a shared machine disturbs less.
struct RunTime {
    double wall = 0;
    double cpu = 0;
};

// The program's times, or nothing (after saying why) when it did not run or failed.
inline std::optional<RunTime> TimedRun(const std::vector<std::string> &argv, const std::string &input,
                                       const std::string &output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench: cannot start %s\n", argv[0].c_str());
        return std::nullopt;
    }
    int status = 0;
    struct rusage usage {
    };
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench: %s failed (status %d)\n", argv[0].c_str(), status);
        return std::nullopt;
    }
    const auto seconds = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return RunTime{std::chrono::duration<double>(end - start).count(),
                   seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

} // namespace kivbench
