// Throughput of `kivfmt rewrap -w 78` and of `fmt -w 78` on the same English text of about 10 MB:
// plain-text documentation from /usr/share/common-licenses and /usr/share/doc that is valid
// UTF-8, repeated as needed. The same text with one invalid byte at its end goes down kivfmt's
// ISO 8859-1 path and is reported on a line of its own. Runs of kivfmt and fmt alternate, so a
// busy moment on a shared machine falls on both; each line gives the median and the spread, and
// every run follows. Before timing, kivfmt's output is checked against the editor's rewrap of the
// whole input at once, so that the figures are those of a correct result. MB are 10^6 bytes.
// Usage: bench_kivfmt [MEGABYTES [ROUNDS [SAVE-INPUT-AS]]]
// (kivfmt from this program's directory, fmt from PATH)
#include "RewrapWhole.h"
#include "StreamText.h"
#include "edit/TextTransform.h"
#include "platform/DataFiles.h"
#include "platform/Utf8.h"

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
#include <utility>
#include <vector>

extern char **environ;

namespace
{

namespace fs = std::filesystem;

constexpr int DefaultRounds = 7;

bool IsTextName(const fs::path &path)
{
    static const std::vector<std::string> skipped = {".gz",   ".bz2", ".xz",  ".zip", ".html", ".htm", ".xml",
                                                     ".js",   ".css", ".png", ".gif", ".jpg",  ".svg", ".pdf",
                                                     ".json", ".py",  ".c",   ".h",   ".pl",   ".sh"};
    return std::find(skipped.begin(), skipped.end(), path.extension().string()) == skipped.end();
}

bool IsValidUtf8(const std::string &bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t length = kiv::DecodeUtf8(bytes, i, cp);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Running text in UTF-8: no NUL byte and nearly all printable ASCII or white space.
bool LooksLikePlainText(const std::string &bytes)
{
    if (bytes.empty() || bytes.find('\0') != std::string::npos || !IsValidUtf8(bytes))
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

// The time of one run of `argv` with `input` as standard input and its output written to `output`
// (thrown away unless asked), or nothing when the program could not be run or failed.
std::optional<Timing> TimeRun(const std::vector<std::string> &argv, const std::string &input,
                              const std::string &output = "/dev/null")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread Summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// One program's times over the rounds.
struct Series {
    std::string name;
    std::vector<std::string> argv;
    std::string input;
    std::vector<double> wall, cpu;
};

bool WriteInput(const std::string &text, std::string &path)
{
    char name[] = "/tmp/bench_kivfmt_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    path = name;
    return written;
}

void Print(const Series &s, double mb)
{
    const Spread wall = Summary(s.wall), cpu = Summary(s.cpu);
    std::printf("%-32s %7.1f MB/s (%6.1f-%6.1f)  %7.1f MB/s (%6.1f-%6.1f)\n", s.name.c_str(),
                mb / wall.median, mb / wall.high, mb / wall.low, mb / cpu.median, mb / cpu.high,
                mb / cpu.low);
}

// Every run in the order it ran, wall clock and cpu, as MB/s.
void PrintRuns(const Series &s, double mb)
{
    std::printf("  %-30s wall:", s.name.c_str());
    for (double t : s.wall)
        std::printf(" %.1f", mb / t);
    std::printf("\n  %-30s cpu: ", "");
    for (double t : s.cpu)
        std::printf(" %.1f", mb / t);
    std::printf("\n");
}

// Whether kivfmt rewrap -w 78 on the file `input` (holding `text`) gives the whole-input result.
bool KivfmtIsCorrect(const std::string &kivfmt, const std::string &input, const std::string &text)
{
    const std::string output = input + ".out";
    const bool ran = TimeRun({kivfmt, "rewrap", "-w", "78"}, input, output).has_value();
    const bool same = ran && ReadFile(output) == RewrapWhole(text, 78);
    unlink(output.c_str());
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : DefaultRounds;
    if (megabytes <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_kivfmt [MEGABYTES [ROUNDS [SAVE-INPUT-AS]]]\n");
        return 2;
    }
    const auto target = static_cast<size_t>(megabytes * 1e6);
    const auto documents = EnglishDocuments();
    if (documents.empty()) {
        std::fprintf(stderr, "bench_kivfmt: no plain-text documents under /usr/share/doc\n");
        return 1;
    }
    std::string text;
    text.reserve(target + 65536);
    for (size_t i = 0; text.size() < target; ++i)
        text += documents[i % documents.size()];

    if (argc > 3 && !(std::ofstream(argv[3], std::ios::binary) << text)) {
        std::fprintf(stderr, "bench_kivfmt: cannot write %s\n", argv[3]);
        return 1;
    }
    std::string utf8Path, latin1Path;
    if (!WriteInput(text, utf8Path) || !WriteInput(text + "\xff", latin1Path)) {
        std::fprintf(stderr, "bench_kivfmt: cannot write the input files in /tmp\n");
        return 1;
    }
    const std::string kivfmt = kiv::ProgramDirectory() + "kivfmt";
    for (const auto &[path, bytes] : {std::pair{utf8Path, text}, std::pair{latin1Path, text + "\xff"}})
        if (!KivfmtIsCorrect(kivfmt, path, bytes)) {
            std::fprintf(stderr, "bench_kivfmt: kivfmt's output differs from the whole-input rewrap\n");
            unlink(utf8Path.c_str());
            unlink(latin1Path.c_str());
            return 1;
        }
    std::vector<Series> series = {
        {"kivfmt rewrap -w 78 (UTF-8)", {kivfmt, "rewrap", "-w", "78"}, utf8Path, {}, {}},
        {"fmt -w 78 (UTF-8)", {"fmt", "-w", "78"}, utf8Path, {}, {}},
        {"kivfmt rewrap -w 78 (ISO 8859-1)", {kivfmt, "rewrap", "-w", "78"}, latin1Path, {}, {}},
        {"fmt -w 78 (ISO 8859-1)", {"fmt", "-w", "78"}, latin1Path, {}, {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (Series &s : series) {
            const auto timing = TimeRun(s.argv, s.input);
            if (!timing) {
                std::fprintf(stderr, "bench_kivfmt: %s failed or could not be run\n", s.argv[0].c_str());
                unlink(utf8Path.c_str());
                unlink(latin1Path.c_str());
                return 1;
            }
            s.wall.push_back(timing->wall);
            s.cpu.push_back(timing->cpu);
        }
    unlink(utf8Path.c_str());
    unlink(latin1Path.c_str());

    const double mb = static_cast<double>(text.size()) / 1e6;
    std::printf("input: %.1f MB of English text (valid UTF-8) from %zu documents; %d rounds, interleaved; "
                "kivfmt output checked\n",
                mb, documents.size(), rounds);
    std::printf("%-32s %-29s  %s\n", "", "wall clock: median (range)", "cpu user+sys: median (range)");
    for (const Series &s : series)
        Print(s, mb);
    for (size_t i = 0; i + 1 < series.size(); i += 2)
        std::printf("ratio %-26s %7.2f                        %7.2f   (above 1: kivfmt is faster)\n",
                    i == 0 ? "UTF-8:" : "ISO 8859-1:",
                    Summary(series[i + 1].wall).median / Summary(series[i].wall).median,
                    Summary(series[i + 1].cpu).median / Summary(series[i].cpu).median);
    std::printf("every run, MB/s, in order:\n");
    for (const Series &s : series)
        PrintRuns(s, mb);
    return 0;
}
