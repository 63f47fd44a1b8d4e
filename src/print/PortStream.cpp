/*
 * Sends print bytes straight to a file or device, or through a pipe to a shell command, as
 * target_.command says. Open has to succeed before Write, and Close ends the run; for a command,
 * Close is also where the exit status is judged. The pipe ends kept here do not block, so writing
 * and waiting can both empty the command's output on the way. StopCommand leaves child_ at -1,
 * which Close and the destructor take to mean that the command is gone.
 */
#include "print/PortStream.h"

#include "platform/FolderEntry.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kiv
{

namespace
{

using Clock = std::chrono::steady_clock;

// What the command wrote is kept only as far as a message can show it.
constexpr size_t OutputKept = 300;
// How long a wait on a command goes before looking whether the user cancelled, and how much is
// written to a file or device between two such looks.
constexpr int CancelCheckMs = 50;
constexpr size_t FileChunk = 64 * 1024;

// A command that has stopped reading would raise SIGPIPE, which ends the program: while writing
// to it the signal is blocked, and one that came is taken before it is unblocked again.
class SigpipeBlock
{
  public:
    SigpipeBlock()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeBlock()
    {
        // If SIGPIPE was blocked before the constructor ran, the mask has not changed and a
        // pending signal is left to the code that blocked it.
        if (!sigismember(&old_, SIGPIPE)) {
            // With a zero timeout sigtimedwait returns at once when no signal is pending.
            const timespec none{};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
            pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        }
    }
    SigpipeBlock(const SigpipeBlock &) = delete;
    SigpipeBlock &operator=(const SigpipeBlock &) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_;
};

// Whole seconds are shown as seconds: 30000 ms gives "30 s", while 1500 ms stays "1500 ms".
std::string Duration(std::chrono::milliseconds span)
{
    return span.count() % 1000 == 0 ? std::to_string(span.count() / 1000) + " s"
                                    : std::to_string(span.count()) + " ms";
}

// Makes one line of the output for a message: "a\nb\n" becomes "a b". Output of nothing but spaces
// and line ends becomes empty, and FinishCommand then leaves out the colon.
std::string LastLines(const std::string &output)
{
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

PortStream::PortStream(PortTarget target, std::chrono::milliseconds patience)
    : target_(std::move(target)), patience_(patience)
{
}

// Without a Close the command is killed before its input is closed, so it cannot take the end of
// input for the end of a complete print.
PortStream::~PortStream()
{
    if (child_ > 0)
        StopCommand();
    if (fd_ >= 0)
        close(fd_);
    if (outputFd_ >= 0)
        close(outputFd_);
}

std::string PortStream::Failure(const char *what, int error) const
{
    return "Error " + std::to_string(error) + " " + what + " " + target_.Describe() + ": " +
           std::strerror(error);
}

std::string PortStream::Open()
{
    if (target_.command)
        return StartCommand();
    // A link planted in a shared folder is followed only as a save would follow it.
    FolderEntry entry;
    if (const int err = entry.Resolve(target_.destination, FolderEntry::Links::Follow); err != 0)
        return Failure("opening", err);
    // The name is opened relative to the resolved folder, and O_NOFOLLOW makes the open fail if a
    // link stands there by now. O_NOCTTY keeps a terminal device from becoming the program's
    // controlling terminal.
    fd_ = openat(entry.Folder(), entry.Name().c_str(),
                 O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    return fd_ < 0 ? Failure("opening", errno) : std::string();
}

bool PortStream::Cancelled() const
{
    return watch_ && watch_->cancel.load();
}

// The descriptors stay open here: a file or device is closed by Close or the destructor, the pipes
// that a command leaves by the destructor.
std::string PortStream::CancelledFailure()
{
    if (child_ > 0)
        StopCommand();
    return "Printing to " + target_.Describe() + " was cancelled";
}

void PortStream::Count(size_t bytes)
{
    if (watch_)
        watch_->sent += bytes;
}

std::string PortStream::Write(std::string_view bytes)
{
    if (target_.command)
        return WriteToCommand(bytes);
    while (!bytes.empty()) {
        if (Cancelled())
            return CancelledFailure();
        const ssize_t n = write(fd_, bytes.data(), std::min(bytes.size(), FileChunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failure("writing to", errno);
        // write may take fewer bytes than it was offered, so only those are dropped and counted,
        // and the loop sends the rest.
        bytes.remove_prefix(static_cast<size_t>(n));
        Count(static_cast<size_t>(n));
    }
    return {};
}

std::string PortStream::Close()
{
    if (target_.command)
        return FinishCommand();
    const int result = close(fd_);
    // Cleared even when close failed: the number may soon belong to another file, which the
    // destructor would then close.
    fd_ = -1;
    return result < 0 ? Failure("writing to", errno) : std::string();
}

std::string PortStream::StartCommand()
{
    // The shell would run an empty line successfully, and the print would seem done with nothing
    // printed.
    if (target_.PathOrCommand().find_first_not_of(" \t") == std::string::npos)
        return target_.port + " names no print command after \"|\"";
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) < 0)
        return Failure("starting the print command of", errno);
    if (pipe2(output, O_CLOEXEC) < 0) {
        // The two calls to close may change errno, so it is saved first.
        const int error = errno;
        close(input[0]);
        close(input[1]);
        return Failure("starting the print command of", error);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    // The actions run in the order they were added, so this comes after the dup2 calls, which
    // still need the pipe ends. Descriptors 0 to 2 remain.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    // Ignored and blocked signals would pass through exec to the command; it starts with default
    // handling and an empty mask instead.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 makes the child leader of a new group whose id is its own pid, which StopCommand
    // relies on to reach the whole group.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    const std::string line = target_.PathOrCommand();
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {sh, dashC, const_cast<char *>(line.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = posix_spawn(&pid, sh, &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here. With input[0] still open, a write to a command that is
    // gone would not fail with EPIPE; with output[1] open, reading would never come to the end of
    // the output.
    close(input[0]);
    close(output[1]);
    if (error != 0) {
        close(input[1]);
        close(output[0]);
        return Failure("starting the print command of", error);
    }
    child_ = pid;
    fd_ = input[1];
    outputFd_ = output[0];
    // Without O_NONBLOCK a large write would wait until the command had taken all of it, and
    // DrainOutput would wait on an empty pipe, past both deadline and cancel.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    fcntl(outputFd_, F_SETFL, fcntl(outputFd_, F_GETFL) | O_NONBLOCK);
    return {};
}

// Reads what the command has written so far, keeping its end.
void PortStream::DrainOutput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(outputFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the output; a negative count includes EAGAIN, a pipe that is empty
        // for now.
        if (n <= 0)
            return;
        output_.append(buffer, static_cast<size_t>(n));
        if (output_.size() > OutputKept)
            output_.erase(0, output_.size() - OutputKept);
    }
}

std::string PortStream::WriteToCommand(std::string_view bytes)
{
    SigpipeBlock block;
    // The deadline moves on after each write that gets bytes through, so it limits the time
    // without progress, not the whole print. A slow command may take far longer than patience_.
    auto deadline = Clock::now() + patience_;
    while (!bytes.empty()) {
        if (Cancelled())
            return CancelledFailure();
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {outputFd_, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            StopCommand();
            return "The print command of " + target_.Describe() + " took no text for " + Duration(patience_) +
                   " and was stopped";
        }
        const int wait = watch_ ? std::min<int>(CancelCheckMs, static_cast<int>(left.count()))
                                : static_cast<int>(left.count());
        if (poll(fds, 2, wait) < 0 && errno != EINTR)
            return Failure("writing to", errno);
        // Emptied even when no input can be written: a command stuck on a full output pipe would
        // stop reading, and both sides would wait for each other.
        if (fds[1].revents != 0)
            DrainOutput();
        // Any event leads on to write, POLLERR too, so a command that closed its input shows up as
        // EPIPE below.
        if (fds[0].revents == 0)
            continue;
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0 && errno == EPIPE)
            return {}; // the command stopped reading; how it ended tells whether it failed
        if (n < 0)
            return Failure("writing to", errno);
        bytes.remove_prefix(static_cast<size_t>(n));
        Count(static_cast<size_t>(n));
        deadline = Clock::now() + patience_;
    }
    return {};
}

std::string PortStream::FinishCommand()
{
    if (child_ < 0)
        return {}; // stopped already, and said so
    // The end of input has to come before the wait, because a command that reads to the end would
    // not exit without it.
    close(fd_);
    fd_ = -1;
    const auto deadline = Clock::now() + patience_;
    int status = 0;
    for (;;) {
        // WNOHANG returns at once while the shell runs, which leaves the loop free to check cancel
        // and deadline and to read output.
        const pid_t done = waitpid(child_, &status, WNOHANG);
        if (done == child_ || (done < 0 && errno != EINTR))
            break;
        if (Cancelled())
            return CancelledFailure();
        if (Clock::now() >= deadline) {
            StopCommand();
            return "The print command of " + target_.Describe() + " did not finish within " +
                   Duration(patience_) + " and was stopped";
        }
        pollfd fd{outputFd_, POLLIN, 0};
        // Waiting up to 20 ms for output paces the loop and also keeps a talkative command from
        // blocking on a full pipe.
        if (poll(&fd, 1, 20) > 0)
            DrainOutput();
    }
    // The shell has been reaped, so its pid may be given to another process; keeping it would let
    // the destructor kill that one.
    child_ = -1;
    // Text written between the last look and the exit is still in the pipe, often the very error
    // message wanted below.
    DrainOutput();
    close(outputFd_);
    outputFd_ = -1;

    std::string how;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        how = "failed with exit status " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        how = "was ended by signal " + std::to_string(WTERMSIG(status));
    if (how.empty())
        return {};
    const std::string said = LastLines(output_);
    return "The print command of " + target_.Describe() + " " + how + (said.empty() ? "" : ": " + said);
}

// Ends the command and everything it started, and waits for the shell.
void PortStream::StopCommand()
{
    // The negated id addresses the process group, so child_ must be above 0 here. SIGKILL cannot
    // be caught or ignored, and the waitpid that follows reaps the shell so that no zombie stays.
    kill(-child_, SIGKILL);
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
}

} // namespace kiv
