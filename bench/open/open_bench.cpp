// Opens text files of 1, 10 and 50 MB in the real editor and prints, for each, the time until the
// document shows its text, the time until the whole text is in, and the peak memory of the editor
// process; also the start-up time to the first paint of an empty main window. In the same rounds,
// interleaved, the same files are opened in other text editors (mousepad, FeatherPad) and in ours
// once more, all timed from outside the same way (see kDefinition). Every run is printed, then the
// median and the spread. Needs an X display (run it under Xvfb, see README).
//
//   bench_open [--kiv PATH] [--sizes 1,10,50] [--runs N] [--peers mousepad,featherpad|none]
//              [--timeout SECONDS]
#include "Outside.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// How a program that does not report its own progress is timed, said once in the output.
constexpr int kQuietMs = 500;
constexpr long long kQuietNs = 10'000'000;
constexpr int kPollMs = 10;
const char *const kDefinition =
    "Timed from outside, from the fork:\n"
    "  shown  = until a mapped window of the process has the file's name in its title;\n"
    "  loaded = until its threads' time on a processor plus waiting for one rose by less than 10 ms\n"
    "           over 500 ms (after shown), minus those 500 ms;\n"
    "  peak   = VmHWM of the process just before it is killed.\n"
    "  Each run has a fresh, empty HOME and XDG folders and no session bus.\n";

struct Result {
    double paintMs = -1;  // as the editor measured it, from main() on
    double loadedMs = -1; // the same, until the whole text was in
    double wallMs = -1;   // from the fork until the editor printed the second line
    long peakKiB = 0;
};

// A failed run is NaN and left out of the median; a run that ran out of time is infinite.
const double kFailed = std::nan("");
const double kTimedOut = INFINITY;
int timeoutSeconds = 120;

std::string Value(double v)
{
    char buf[32];
    if (std::isnan(v))
        return "failed";
    if (std::isinf(v))
        std::snprintf(buf, sizeof buf, "> %d s", timeoutSeconds);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// Of the runs that did not fail.
double Median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// "median (min-max) [run, run, ...]"
std::string Summary(const std::vector<double> &runs)
{
    std::vector<double> v;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(v), [](double x) { return !std::isnan(x); });
    std::string out = v.empty() ? "no result"
                                : Value(Median(v)) + " (" + Value(*std::min_element(v.begin(), v.end())) +
                                      "-" + Value(*std::max_element(v.begin(), v.end())) + ")";
    out += " [";
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i)
            out += ' ';
        out += Value(runs[i]);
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

// English-like mail text with CR LF line ends; false when it could not be written whole.
bool WriteText(const std::string &path, size_t bytes)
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
    return static_cast<bool>(out.flush());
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

// A program opened from outside, as the peers are: what run it was, and what it ran with.
struct Program {
    std::string name;
    std::string path;
    std::string settings; // printed once: what a reader needs to judge the figures
    // Run in the started process before it becomes the program: writes its settings into the
    // fresh HOME and sets what it needs in the environment.
    std::function<void(const std::string &home)> prepare;
};

struct Seen {
    double shownMs = kFailed;
    double loadedMs = kFailed;
    long peakKiB = 0;
    bench::WindowSeen window;
    std::string error;
};

std::string FindOnPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t begin = 0; begin <= dirs.size();) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(begin, end - begin) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return {};
}

std::string PackageVersion(const std::string &package)
{
    std::string command = "dpkg-query -W -f='${Version}' " + package + " 2>/dev/null";
    std::string version;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[128];
        while (std::fgets(buf, sizeof buf, p))
            version += buf;
        pclose(p);
    }
    return version.empty() ? "version unknown" : version;
}

void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        std::fprintf(stderr, "bench_open: could not write %s\n", path.c_str());
}

std::string LastLines(const std::string &path, size_t count)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string out;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += (out.empty() ? "" : " | ") + lines[i];
    return out;
}

// Starts the program on `file` with a fresh HOME under `scratch` and watches it until it is loaded
// (see kDefinition), it ends, or the time runs out; then kills it.
Seen RunOutside(bench::XWindows &x, const Program &program, const std::string &file,
                const std::string &scratch)
{
    Seen seen;
    std::string home = scratch + "/home-" + program.name + "-XXXXXX";
    if (!mkdtemp(home.data())) {
        seen.error = "could not make a home folder under " + scratch;
        return seen;
    }
    for (const char *sub : {"/.config", "/.local", "/.local/share", "/.local/state", "/.cache", "/run"})
        mkdir((home + sub).c_str(), 0700);
    const std::string log = home + "/output.log";
    const std::string name = file.substr(file.rfind('/') + 1);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // so that helpers it starts are killed with it
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
        // No session bus: a running instance elsewhere must not take the file, and none is started.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + home + "/no-bus").c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        if (program.prepare)
            program.prepare(home);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execl(program.path.c_str(), program.path.c_str(), file.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        seen.error = std::string("could not start ") + program.path + ": " + std::strerror(errno);
        return seen;
    }
    setpgid(pid, pid);

    struct Sample {
        double ms;
        long long ns;
    };
    std::vector<Sample> samples;
    bool ended = false;
    int status = 0;
    rusage usage{};
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            ended = true;
            seen.error = program.name + " ended (" +
                         (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status))) +
                         ") before it had loaded " + file + "; its output: " + LastLines(log, 3);
            seen.peakKiB = usage.ru_maxrss;
            seen.shownMs = seen.loadedMs = kFailed;
            break;
        }
        if (now > timeoutSeconds * 1000.0) {
            if (std::isnan(seen.shownMs))
                seen.shownMs = kTimedOut;
            seen.loadedMs = kTimedOut;
            break;
        }
        if (std::isnan(seen.shownMs)) {
            if (auto window = x.Find(pid, name)) {
                seen.shownMs = now;
                seen.window = *window;
            }
        }
        const long long ns = bench::ActiveNs(pid);
        samples.push_back({now, ns});
        if (std::isnan(seen.shownMs))
            continue;
        // The last sample at least kQuietMs old opens the window looked at.
        auto first = std::find_if(samples.rbegin(), samples.rend(),
                                  [&](const Sample &s) { return s.ms <= now - kQuietMs; });
        if (first != samples.rend() && first->ms >= seen.shownMs && ns >= first->ns &&
            ns - first->ns < kQuietNs) {
            seen.loadedMs = first->ms;
            break;
        }
    }
    if (!ended) {
        seen.peakKiB = bench::PeakKiB(pid);
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::system(("rm -rf '" + home + "'").c_str());
    return seen;
}

// Our editor, once more, timed from outside as the peers are.
Program Ours(const std::string &kiv)
{
    // Its settings file in the fresh HOME, as in the runs where it reports itself.
    return {"kiv", kiv, "word wrap on (its default)",
            [](const std::string &home) { setenv("KIVDATA", home.c_str(), 1); }};
}

std::vector<Program> Peers(const std::vector<std::string> &wanted)
{
    std::vector<Program> peers;
    for (const std::string &name : wanted) {
        if (name != "mousepad" && name != "featherpad") {
            std::printf("%s: not a peer this benchmark knows how to set up, skipped\n", name.c_str());
            continue;
        }
        const std::string path = FindOnPath(name);
        if (path.empty()) {
            std::printf("%s: not installed, skipped (sudo apt-get install %s)\n", name.c_str(), name.c_str());
            continue;
        }
        if (name == "mousepad") {
            // Its settings come from GSettings; a key file in the fresh HOME holds them.
            peers.push_back({name, path,
                             "word wrap on, session restore never, window 800x600, through a GSettings "
                             "key file (GSETTINGS_BACKEND=keyfile)",
                             [](const std::string &home) {
                                 setenv("GSETTINGS_BACKEND", "keyfile", 1);
                                 mkdir((home + "/.config/glib-2.0").c_str(), 0700);
                                 mkdir((home + "/.config/glib-2.0/settings").c_str(), 0700);
                                 WriteFile(home + "/.config/glib-2.0/settings/keyfile",
                                           "[org/xfce/mousepad/preferences/view]\nword-wrap=true\n"
                                           "[org/xfce/mousepad/preferences/file]\nsession-restore='never'\n"
                                           "[org/xfce/mousepad/state/window]\nwidth=800\nheight=600\n");
                             }});
        } else {
            peers.push_back({name, path,
                             "word wrap on, last files not reopened, window 800x600, through its "
                             "settings file featherpad/fp.conf",
                             [](const std::string &home) {
                                 mkdir((home + "/.config/featherpad").c_str(), 0700);
                                 WriteFile(home + "/.config/featherpad/fp.conf",
                                           "[text]\nnoWrap=false\nsaveLastFilesList=false\n"
                                           "[window]\nsize=@Size(800 600)\n");
                             }});
        }
        std::printf("%s %s: %s\n", name.c_str(), PackageVersion(name).c_str(), peers.back().settings.c_str());
    }
    return peers;
}

} // namespace

// The lines for one program and size, from the runs seen from outside.
void PrintSeen(int mb, const std::string &name, const std::vector<Seen> &runs)
{
    std::vector<double> shown, loaded, peak;
    std::string window;
    for (const Seen &s : runs) {
        shown.push_back(s.shownMs);
        loaded.push_back(s.loadedMs);
        peak.push_back(std::isnan(s.loadedMs) || !s.peakKiB ? kFailed
                                                            : static_cast<double>(s.peakKiB) / 1024.0);
        if (s.window.width)
            window = std::to_string(s.window.width) + "x" + std::to_string(s.window.height);
    }
    const char *n = name.c_str();
    std::printf("%d MB, %s from outside: shown after, ms: %s%s\n", mb, n, Summary(shown).c_str(),
                window.empty() ? "" : (" (window " + window + ")").c_str());
    std::printf("%d MB, %s from outside: loaded after, ms: %s\n", mb, n, Summary(loaded).c_str());
    std::printf("%d MB, %s from outside: peak memory, MiB: %s (%.1f times the file)\n", mb, n,
                Summary(peak).c_str(), Median(peak) / mb);
}

int main(int argc, char **argv)
{
    std::string kiv = ProgramDir() + "kiv";
    std::vector<int> sizes{1, 10, 50};
    std::vector<std::string> peerNames{"mousepad", "featherpad"};
    int runs = 3;
    for (int i = 1; i < argc; i += 2) {
        const bool known = !std::strcmp(argv[i], "--kiv") || !std::strcmp(argv[i], "--runs") ||
                           !std::strcmp(argv[i], "--sizes") || !std::strcmp(argv[i], "--peers") ||
                           !std::strcmp(argv[i], "--timeout");
        if (!known || i + 1 >= argc) {
            std::fprintf(stderr,
                         "bench_open: %s %s\nusage: bench_open [--kiv PATH] [--sizes 1,10,50] [--runs N] "
                         "[--peers mousepad,featherpad|none] [--timeout SECONDS]\n",
                         known ? "a value is missing after" : "unknown option", argv[i]);
            return 2;
        }
        if (!std::strcmp(argv[i], "--kiv"))
            kiv = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--timeout"))
            timeoutSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--sizes")) {
            sizes.clear();
            for (char *p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                sizes.push_back(std::atoi(p));
        } else {
            peerNames.clear();
            for (char *p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                if (std::strcmp(p, "none"))
                    peerNames.push_back(p);
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_open needs an X display (run it under Xvfb)\n");
        return 2;
    }
    bench::XWindows x;
    if (!x.Ok()) {
        std::fprintf(stderr, "bench_open: cannot open the X display %s\n", std::getenv("DISPLAY"));
        return 2;
    }
    char dirTemplate[] = "/tmp/kiv-bench-open-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::fprintf(stderr, "bench_open: cannot make a folder %s: %s\n", dirTemplate, std::strerror(errno));
        return 2;
    }
    const std::string dir = dirTemplate;

    // Ours timed from outside too, so that its figures and the peers' mean the same.
    std::vector<Program> outside{Ours(kiv)};
    std::printf("kiv: %s\n", outside.front().settings.c_str());
    for (Program &p : Peers(peerNames))
        outside.push_back(std::move(p));
    std::printf("%s", kDefinition);
    std::printf("  A program still loading after %d s shows \"> %d s\".\n", timeoutSeconds, timeoutSeconds);
    std::printf("Each round: kiv reporting itself, then");
    for (const Program &p : outside)
        std::printf(" %s", p.name.c_str());
    std::printf(" from outside, on the same file.\n");
    std::fflush(stdout);

    std::vector<double> startup;
    for (int i = 0; i < runs; ++i)
        startup.push_back(Run(kiv, {}, dir).paintMs);
    std::printf("start-up to the first paint of the main window, ms: %s\n", Summary(startup).c_str());
    std::fflush(stdout);

    bool allRan = true;
    for (int mb : sizes) {
        const std::string file = dir + "/text-" + std::to_string(mb) + "MB.txt";
        if (!WriteText(file, static_cast<size_t>(mb) << 20)) {
            std::fprintf(stderr, "bench_open: could not write the text file %s\n", file.c_str());
            allRan = false;
            break;
        }
        std::vector<double> shown, loaded, peak;
        std::vector<std::vector<Seen>> seen(outside.size());
        for (int i = 0; i < runs; ++i) {
            const Result r = Run(kiv, {file}, dir);
            shown.push_back(r.paintMs < 0 ? kFailed : r.paintMs);
            loaded.push_back(r.loadedMs < 0 ? kFailed : r.loadedMs);
            peak.push_back(r.loadedMs < 0 ? kFailed : static_cast<double>(r.peakKiB) / 1024.0);
            if (r.loadedMs < 0) {
                std::printf("%d MB, kiv run %d: failed: it did not report loading %s\n", mb, i + 1,
                            file.c_str());
                allRan = false;
            }
            for (size_t p = 0; p < outside.size(); ++p) {
                seen[p].push_back(RunOutside(x, outside[p], file, dir));
                if (!seen[p].back().error.empty()) {
                    std::printf("%d MB, %s run %d: failed: %s\n", mb, outside[p].name.c_str(), i + 1,
                                seen[p].back().error.c_str());
                    allRan = false;
                }
            }
            std::fflush(stdout);
        }
        std::printf("%d MB: text shown after, ms: %s\n", mb, Summary(shown).c_str());
        std::printf("%d MB: whole text in after, ms: %s\n", mb, Summary(loaded).c_str());
        std::printf("%d MB: peak memory, MiB: %s (%.1f times the file)\n", mb, Summary(peak).c_str(),
                    Median(peak) / mb);
        for (size_t p = 0; p < outside.size(); ++p)
            PrintSeen(mb, outside[p].name, seen[p]);
        std::fflush(stdout);
        std::remove(file.c_str());
    }
    std::string cleanup = "rm -rf '" + dir + "'";
    return std::system(cleanup.c_str()) == 0 && allRan ? 0 : 1;
}
