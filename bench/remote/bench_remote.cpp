// Measures how long a file takes from "kivcom --send FILE" until the editor has opened it: the
// editor is started with /P /- in a private runtime directory; each run sends the file name and,
// in the same kivcom call, the command "/:<n>". The editor carries commands out one after another,
// so its echo "Command: '/:<n>'" (flushed with the "PID = " line that follows it) comes only after
// the document for the file exists and is shown. The time includes starting kivcom. Documents
// stay open, as in an editor that serves many edits without closing them. Against the stand-in
// editor it also measures a whole "kivcom FILE" round trip up to the reply "OK". Prints the median.
#include "platform/DataFiles.h"
#include "remote/PipeClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The editor's standard output, read line by line.
class LineReader
{
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    // The next line, or nothing when none comes within the wait.
    bool Next(std::string &line, std::chrono::milliseconds wait)
    {
        const auto deadline = Clock::now() + wait;
        for (;;) {
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fds{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&fds, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof(chunk));
            if (got <= 0)
                return false;
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

  private:
    int fd_;
    std::string buffer_;
};

pid_t Spawn(const std::vector<std::string> &arguments, const std::string &runtimeDir, int stdoutFd)
{
    const pid_t child = fork();
    if (child == 0) {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        if (std::getenv("DISPLAY") == nullptr)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (stdoutFd >= 0)
            dup2(stdoutFd, STDOUT_FILENO);
        std::vector<char *> argv;
        for (const auto &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int WaitForExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void Report(const char *what, std::vector<double> times)
{
    if (times.empty()) {
        std::printf("%s: no measurement\n", what);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: %zu runs, median %.2f ms (min %.2f, 90%% %.2f, max %.2f)\n", what, times.size(),
                times[times.size() / 2], times.front(), times[times.size() * 9 / 10], times.back());
}

} // namespace

int main(int argc, char **argv)
{
    const std::string bin = kiv::ProgramDirectory();
    std::string editor = bin + "kiv";
    if (access(editor.c_str(), X_OK) != 0)
        editor = bin + "kivcom_fake_editor";
    int count = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--editor") == 0)
            editor = argv[i + 1];
        else if (std::strcmp(argv[i], "--count") == 0)
            count = std::max(1, std::atoi(argv[i + 1]));
    }
    const bool standIn = editor.find("fake_editor") != std::string::npos;
    const std::string kivcom = bin + "kivcom";

    char pattern[] = "/tmp/kivbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("bench_remote: cannot create a temporary directory");
        return 1;
    }
    const std::string dir = pattern;
    int output[2];
    if (pipe(output) != 0) {
        std::perror("bench_remote: pipe");
        return 1;
    }
    std::vector<std::string> editorArguments = {editor, "/P", "/-"};
    if (standIn)
        editorArguments.push_back("--keep");
    const pid_t editorPid = Spawn(editorArguments, dir, output[1]);
    close(output[1]);
    std::printf("editor: %s\n", editor.c_str());

    kiv::PipeClient probe(dir);
    const auto serveDeadline = Clock::now() + 30s;
    while (probe.Connect() != kiv::PipeClient::Connection::Connected && Clock::now() < serveDeadline)
        std::this_thread::sleep_for(20ms);
    probe.Close();

    LineReader lines(output[0]);
    std::vector<double> openTimes;
    for (int i = 0; i < count; ++i) {
        const std::string file = dir + "/message" + std::to_string(i) + ".txt";
        std::ofstream(file) << "Line one of message " << i << "\r\n";
        const std::string message = "/" + file;
        const std::string marker = "/:" + std::to_string(i + 1);
        const auto start = Clock::now();
        const pid_t client = Spawn({kivcom, "--send", message, marker}, dir, -1);
        std::string line;
        bool seen = false;
        while (!seen && lines.Next(line, 10s))
            seen = line == "Command: '" + marker + "'";
        const auto elapsed = Clock::now() - start;
        if (WaitForExit(client) != 0 || !seen) {
            std::fprintf(stderr, "bench_remote: message %d did not arrive\n", i);
            break;
        }
        openTimes.push_back(Milliseconds(elapsed));
    }
    Report(standIn ? "kivcom --send FILE until the stand-in editor echoes it"
                   : "kivcom --send FILE until the document is open",
           openTimes);
    if (openTimes.size() >= 20) {
        const size_t tenth = openTimes.size() / 10;
        Report("  the first tenth (few documents open)", {openTimes.begin(), openTimes.begin() + tenth});
        Report("  the last tenth (many documents open)", {openTimes.end() - tenth, openTimes.end()});
    }

    if (standIn) {
        std::vector<double> replyTimes;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            const pid_t client = Spawn({kivcom, dir + "/message0.txt"}, dir, -1);
            if (WaitForExit(client) != 0) {
                std::fprintf(stderr, "bench_remote: kivcom FILE run %d failed\n", i);
                break;
            }
            replyTimes.push_back(Milliseconds(Clock::now() - start));
        }
        Report("kivcom FILE until \"OK\" (stand-in editor replies at once)", replyTimes);
    }

    kiv::PipeClient quit(dir);
    if (quit.Connect() == kiv::PipeClient::Connection::Connected)
        quit.Send("/X");
    quit.Close();
    const auto quitDeadline = Clock::now() + 10s;
    while (waitpid(editorPid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > quitDeadline) {
            kill(editorPid, SIGKILL);
            waitpid(editorPid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
