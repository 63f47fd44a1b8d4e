/*
 * Implements the helpers that the pipe tests share. CommandLog carries commands from the server's
 * thread to the waiting test thread, guarded by one mutex. RawClient holds one socket, and
 * FakeEditor runs a child process that is observed through the log file it writes in its runtime
 * directory. Waits have a time limit, so a missing event shows up as a failed result, and the
 * destructors release the directory, socket or process.
 */
#include "PipeTestSupport.h"

#include "remote/PipeClient.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kivtest
{

TempDir::TempDir()
{
    char pattern[] = "/tmp/kivremote-XXXXXX";
    // If mkdtemp fails, the path stays empty and the destructor removes nothing.
    if (mkdtemp(pattern) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

void CommandLog::Add(std::string command)
{
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    // Notifying after the inner block has released the mutex lets the woken thread take it at
    // once.
    arrived_.notify_all();
}

std::optional<std::string> CommandLog::Next(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, wait, [&] { return !commands_.empty(); }))
        return std::nullopt;
    std::string command = std::move(commands_.front());
    commands_.pop_front();
    return command;
}

bool CommandLog::StaysEmpty(std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    // A command that does arrive stays queued, so a later Next still returns it.
    return !arrived_.wait_for(lock, wait, [&] { return !commands_.empty(); });
}

RawClient::~RawClient()
{
    Close();
}

int RawClient::Connect(const std::string &socketPath)
{
    Close();
    fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        // Saved before Close, whose own system call could overwrite errno.
        const int error = errno;
        Close();
        return error;
    }
    return 0;
}

bool RawClient::Send(const std::string &message)
{
    // MSG_NOSIGNAL turns a write to a closed connection into a failed send; otherwise SIGPIPE
    // would end the test process.
    return send(fd_, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
}

std::string RawClient::Receive(bool &closed, int timeoutMs)
{
    closed = false;
    pollfd fds{fd_, POLLIN, 0};
    // A timeout returns "" with closed still false, which tells it apart from a closed connection.
    if (poll(&fds, 1, timeoutMs) <= 0)
        return {};
    char buffer[512];
    const ssize_t got = recv(fd_, buffer, sizeof(buffer), 0);
    if (got <= 0) {
        closed = true;
        return {};
    }
    return std::string(buffer, static_cast<size_t>(got));
}

void RawClient::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
}

FakeEditor::FakeEditor(const std::string &runtimeDir, const std::vector<std::string> &arguments)
    : runtimeDir_(runtimeDir)
{
    const std::string program = KIV_BIN_DIR "/kivcom_fake_editor";
    pid_ = fork();
    if (pid_ == 0) {
        // Set after the fork, so the test process keeps its own environment.
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const auto &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

FakeEditor::~FakeEditor()
{
    Kill();
}

bool FakeEditor::WaitUntilServing()
{
    const kiv::PipeClient probe(runtimeDir_);
    for (int i = 0; i < 1000; ++i) {
        // The socket takes its name only once it listens.
        if (probe.EditorServes() && std::filesystem::exists(probe.SocketPath()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> FakeEditor::Log() const
{
    std::ifstream in(runtimeDir_ + "/fake_editor.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("args:", 0) != 0)
            lines.push_back(line);
    return lines;
}

bool FakeEditor::WaitForLog(const std::vector<std::string> &lines)
{
    for (int i = 0; i < 1000; ++i) {
        // The whole log must match, so an additional command makes the wait fail too.
        if (Log() == lines)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void FakeEditor::Signal(int signal)
{
    // Needed because kill() with pid -1 would signal every process the user may signal.
    if (pid_ <= 0)
        return;
    kill(pid_, signal);
    if (signal != SIGSTOP)
        return;
    // kill() returns before the process has stopped: until it has, it may still take a client.
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(stat);
        std::string line;
        std::getline(in, line);
        // The program name stands in parentheses and may itself contain one, so the last one
        // counts. In "12 (kiv) T" the state is two characters after it.
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() &&
            (line[close + 2] == 'T' || line[close + 2] == 't'))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void FakeEditor::Kill()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    // Reaps the child so that no zombie remains; the -1 then makes the destructor's call do
    // nothing.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

} // namespace kivtest
