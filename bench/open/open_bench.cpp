// Opens text files of 1, 10 and 50 MB in the real editor and prints, for each, the time until the
// document shows its text, the time until the whole text is in, and the peak memory of the editor
// process; also the start-up time to the first paint of an empty main window. Every run is
// printed, then the median and the spread. Needs an X display (run it under Xvfb, see README).
//
//   bench_open [--kiv PATH] [--sizes 1,10,50] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

struct Result {
    double paintMs = -1;  // as the editor measured it, from main() on
    double loadedMs = -1; // the same, until the whole text was in
    double wallMs = -1;   // from the fork until the editor printed the second line
    long peakKiB = 0;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// "median (min-max) [run, run, ...]"
std::string Summary(const std::vector<double> &v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f (%.0f-%.0f) [", Median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    std::string out = buf;
    for (size_t i = 0; i < v.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %.0f" : "%.0f", v[i]);
        out += buf;
    }
    return out + "]";
}

std::string ProgramDir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

// English-like mail text with CR LF line ends.
void WriteText(const std::string &path, size_t bytes)
{
    static const char *words[] = {"the",        "quick",   "reply",  "message",    "about",
                                  "tomorrow's", "meeting", "and",    "our",        "plans",
                                  "for",        "writing", "better", "plain-text", "mail"};
    std::ofstream out(path, std::ios::binary);
    size_t written = 0, column = 0;
    unsigned seed = 12345;
    while (written < bytes) {
        seed = seed * 1103515245 + 12345;
        const std::string w = words[(seed >> 16) % (sizeof words / sizeof *words)];
        if (column + w.size() + 1 > 72) {
            out << "\r\n";
            written += 2;
            column = 0;
        }
        out << w << ' ';
        written += w.size() + 1;
        column += w.size() + 1;
    }
}

Result Run(const std::string &kiv, const std::vector<std::string> &args, const std::string &dataDir)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        setenv("KIV_REPORT_FIRST_PAINT", "1", 1);
        setenv("KIVDATA", dataDir.c_str(), 1);
        std::vector<char *> argv{const_cast<char *>(kiv.c_str())};
        for (const auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(kiv.c_str(), argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    Result r;
    auto readLine = [&] {
        std::string line;
        char c;
        while (read(pipefd[0], &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    };
    std::sscanf(readLine().c_str(), "first paint after %lf ms", &r.paintMs);
    std::sscanf(readLine().c_str(), "loaded after %lf ms", &r.loadedMs);
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(pipefd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.peakKiB = usage.ru_maxrss;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    std::string kiv = ProgramDir() + "kiv";
    std::vector<int> sizes{1, 10, 50};
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--kiv"))
            kiv = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--sizes")) {
            sizes.clear();
            for (char *p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                sizes.push_back(std::atoi(p));
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_open needs an X display (run it under Xvfb)\n");
        return 2;
    }
    char dirTemplate[] = "/tmp/kiv-bench-open-XXXXXX";
    const std::string dir = mkdtemp(dirTemplate);

    std::vector<double> startup;
    for (int i = 0; i < runs; ++i)
        startup.push_back(Run(kiv, {}, dir).paintMs);
    std::printf("start-up to the first paint of the main window, ms: %s\n", Summary(startup).c_str());

    for (int mb : sizes) {
        const std::string file = dir + "/text-" + std::to_string(mb) + "MB.txt";
        WriteText(file, static_cast<size_t>(mb) << 20);
        std::vector<double> shown, loaded, peak;
        for (int i = 0; i < runs; ++i) {
            const Result r = Run(kiv, {file}, dir);
            shown.push_back(r.paintMs);
            loaded.push_back(r.loadedMs);
            peak.push_back(static_cast<double>(r.peakKiB) / 1024.0);
        }
        std::printf("%d MB: text shown after, ms: %s\n", mb, Summary(shown).c_str());
        std::printf("%d MB: whole text in after, ms: %s\n", mb, Summary(loaded).c_str());
        std::printf("%d MB: peak memory, MiB: %s (%.1f times the file)\n", mb, Summary(peak).c_str(),
                    Median(peak) / mb);
        std::remove(file.c_str());
    }
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
