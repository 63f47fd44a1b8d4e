// Throughput of `kivfmt rewrap -w 78` and of `fmt -w 78` on the same English text of about 10 MB:
// plain-text documentation from /usr/share/common-licenses and /usr/share/doc, repeated as needed.
// Usage: bench_kivfmt [MEGABYTES]   (kivfmt is taken from this program's directory, fmt from PATH)
#include "platform/DataFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

namespace fs = std::filesystem;

constexpr int Runs = 3; // the best of three, so a busy moment on a shared machine counts less

bool IsTextName(const fs::path &path)
{
    static const std::vector<std::string> skipped = {".gz",   ".bz2", ".xz",  ".zip", ".html", ".htm", ".xml",
                                                     ".js",   ".css", ".png", ".gif", ".jpg",  ".svg", ".pdf",
                                                     ".json", ".py",  ".c",   ".h",   ".pl",   ".sh"};
    return std::find(skipped.begin(), skipped.end(), path.extension().string()) == skipped.end();
}

// Running text: no NUL byte and nearly all printable ASCII or white space.
bool LooksLikePlainText(const std::string &bytes)
{
    if (bytes.empty() || bytes.find('\0') != std::string::npos)
        return false;
    const auto printable = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x7F) || c == '\n' || c == '\t';
    });
    return static_cast<double>(printable) >= 0.97 * static_cast<double>(bytes.size());
}

std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plain-text documents under the roots, in a fixed order.
std::vector<std::string> EnglishDocuments()
{
    std::vector<fs::path> files;
    for (const char *root : {"/usr/share/common-licenses", "/usr/share/doc"}) {
        std::error_code ec;
        for (auto it =
                 fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsTextName(it->path()))
                files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> documents;
    for (const auto &file : files) {
        std::string bytes = ReadFile(file);
        if (LooksLikePlainText(bytes))
            documents.push_back(std::move(bytes));
    }
    return documents;
}

struct Timing {
    double wall = 0; // seconds
    double cpu = 0;  // user and system seconds of the program: steadier on a busy machine
};

// The time of one run of `argv` with `input` as standard input and its output thrown away, or
// nothing when the program could not be run or failed.
std::optional<Timing> TimeRun(const std::vector<std::string> &argv, const std::string &input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> args;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    Timing timing;
    timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    timing.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return timing;
}

std::optional<Timing> BestOf(const std::vector<std::string> &argv, const std::string &input)
{
    std::optional<Timing> best;
    for (int i = 0; i < Runs; ++i) {
        const auto timing = TimeRun(argv, input);
        if (!timing)
            return std::nullopt;
        if (!best)
            best = timing;
        best->wall = std::min(best->wall, timing->wall);
        best->cpu = std::min(best->cpu, timing->cpu);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (megabytes <= 0) {
        std::fprintf(stderr, "usage: bench_kivfmt [MEGABYTES]\n");
        return 2;
    }
    const auto target = static_cast<size_t>(megabytes * 1024 * 1024);
    const auto documents = EnglishDocuments();
    if (documents.empty()) {
        std::fprintf(stderr, "bench_kivfmt: no plain-text documents under /usr/share/doc\n");
        return 1;
    }
    std::string text;
    text.reserve(target + 65536);
    for (size_t i = 0; text.size() < target; ++i)
        text += documents[i % documents.size()];

    char inputPath[] = "/tmp/bench_kivfmt_XXXXXX";
    const int fd = mkstemp(inputPath);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::fprintf(stderr, "bench_kivfmt: cannot write the input file %s\n", inputPath);
        return 1;
    }
    close(fd);

    const std::string kivfmt = kiv::ProgramDirectory() + "kivfmt";
    const auto kivfmtTime = BestOf({kivfmt, "rewrap", "-w", "78"}, inputPath);
    const auto fmtTime = BestOf({"fmt", "-w", "78"}, inputPath);
    unlink(inputPath);

    const double mb = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    std::printf("input: %.1f MB of English text from %zu documents\n", mb, documents.size());
    if (!kivfmtTime) {
        std::fprintf(stderr, "bench_kivfmt: %s failed or could not be run\n", kivfmt.c_str());
        return 1;
    }
    if (!fmtTime) {
        std::fprintf(stderr, "bench_kivfmt: fmt failed or could not be run\n");
        return 1;
    }
    std::printf("                     wall clock            cpu (user+sys)\n");
    std::printf("kivfmt rewrap -w 78: %7.1f MB/s %6.3f s  %7.1f MB/s %6.3f s\n", mb / kivfmtTime->wall,
                kivfmtTime->wall, mb / kivfmtTime->cpu, kivfmtTime->cpu);
    std::printf("fmt -w 78:           %7.1f MB/s %6.3f s  %7.1f MB/s %6.3f s\n", mb / fmtTime->wall,
                fmtTime->wall, mb / fmtTime->cpu, fmtTime->cpu);
    std::printf("ratio kivfmt/fmt:    %7.2f               %7.2f   (above 1: kivfmt is faster)\n",
                fmtTime->wall / kivfmtTime->wall, fmtTime->cpu / kivfmtTime->cpu);
    return 0;
}
