#include "remote/PipeServer.h"

#include "remote/PipeDirectory.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace kiv
{

namespace
{

std::atomic<bool> remoteMode = false;

// A pause after a read that failed, and before the rest of a message longer than one read.
constexpr int RetryPauseMs = 100;

bool FillAddress(const std::string &path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int CloseKeepingErrno(int fd)
{
    const int error = errno;
    close(fd);
    return error;
}

} // namespace

bool RemoteMode()
{
    return remoteMode.load();
}

void EnterRemoteMode()
{
    remoteMode.store(true);
}

PipeServer::PipeServer(CommandHandler onCommand) : PipeServer(std::move(onCommand), Options{}) {}

PipeServer::PipeServer(CommandHandler onCommand, Options options)
    : onCommand_(std::move(onCommand)), options_(std::move(options))
{
    directory_ = options_.directory.empty() ? DefaultPipeDirectory() : options_.directory;
    socketPath_ = directory_ + "/" + PipeName;
    lockPath_ = directory_ + "/" + PipeLockName;
}

PipeServer::~PipeServer()
{
    Stop();
}

int PipeServer::Start()
{
    EnterRemoteMode();
    if (Serving())
        return 0;
    startError_ = PreparePrivateDirectory(directory_, geteuid());
    if (!startError_.empty())
        return EPERM;
    if (pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        startError_ = std::string("cannot create the pipe thread's wake-up pipe: ") + std::strerror(errno);
        return errno;
    }
    int error = TakeLock();
    if (error == 0) {
        // Nobody but the user may ever reach the socket, not even between bind and chmod.
        const mode_t oldMask = umask(077);
        error = CreateListeningSocket();
        umask(oldMask);
        if (error != 0)
            startError_ = "cannot create the pipe " + socketPath_ + ": " + std::strerror(error);
    }
    if (error != 0) {
        Stop();
        return error;
    }
    stopping_ = false;
    commandPending_ = false;
    thread_ = std::thread(&PipeServer::Serve, this);
    return 0;
}

// The lock is held for the server's lifetime: whoever holds it owns the socket name, so a socket
// file without a lock holder was left by an editor that died and may be replaced.
int PipeServer::TakeLock()
{
    lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd_ < 0) {
        const int error = errno;
        startError_ = "cannot open the pipe lock " + lockPath_ + ": " + std::strerror(error);
        return error;
    }
    // A client tests the lock with a short shared lock of its own; let such a test pass.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int error = errno == EWOULDBLOCK ? EADDRINUSE : errno;
    startError_ = error == EADDRINUSE ? "another editor serves the pipe " + socketPath_
                                      : "cannot lock " + lockPath_ + ": " + std::strerror(error);
    close(lockFd_);
    lockFd_ = -1;
    return error;
}

// Binds a new socket beside the name and renames it into place, so that the name never goes
// missing: a client finds either a listening socket or one that refuses (busy).
int PipeServer::CreateListeningSocket()
{
    const std::string newPath = socketPath_ + ".new";
    sockaddr_un address;
    if (!FillAddress(newPath, address))
        return ENAMETOOLONG;
    // Non-blocking, so that taking the queued clients stops when there are no more.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return errno;
    unlink(newPath.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
        return CloseKeepingErrno(fd);
    // The umask is process-wide, so a re-bind on the pipe thread sets the mode instead.
    if (chmod(newPath.c_str(), 0600) != 0 || listen(fd, 4) != 0 ||
        rename(newPath.c_str(), socketPath_.c_str()) != 0) {
        const int error = CloseKeepingErrno(fd);
        unlink(newPath.c_str());
        return error;
    }
    listenFd_ = fd;
    return 0;
}

// With nobody listening, the system refuses every further client at once: the pipe is busy.
void PipeServer::CloseListeningSocket()
{
    if (listenFd_ >= 0)
        close(listenFd_);
    listenFd_ = -1;
}

void PipeServer::Serve()
{
    while (!StopRequested()) {
        int fd = NextClient();
        if (fd < 0) {
            if (listenFd_ < 0 && CreateListeningSocket() != 0) {
                PauseUnlessStopped(RetryPauseMs);
                continue;
            }
            fd = AcceptClient();
            if (fd < 0)
                continue;
            TakeQueuedClients();
        }
        {
            std::lock_guard lock(connectionMutex_);
            connFd_ = fd;
        }
        ReadMessages(fd);
        Disconnect();
    }
}

// Stops listening without losing anyone: from the shutdown on, new clients are refused at once
// (and so know to wait before they send), while those already connected are taken in order.
void PipeServer::TakeQueuedClients()
{
    shutdown(listenFd_, SHUT_RD);
    for (;;) {
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        if (PeerIsServed(fd))
            queued_.push_back(fd);
        else
            close(fd);
    }
    CloseListeningSocket();
}

// The client that has waited longest, or -1 when none waits.
int PipeServer::NextClient()
{
    if (queued_.empty())
        return -1;
    const int fd = queued_.front();
    queued_.pop_front();
    return fd;
}

// Waits for a client of the served user; answers its socket, or -1 (stop, error or refused peer).
int PipeServer::AcceptClient()
{
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
        return -1;
    if ((fds[0].revents & POLLIN) == 0)
        return -1;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        if (errno != EINTR && errno != ECONNABORTED && errno != EAGAIN)
            PauseUnlessStopped(RetryPauseMs);
        return -1;
    }
    if (!PeerIsServed(fd)) {
        // Another user's client: nothing it sent is read, let alone carried out.
        close(fd);
        return -1;
    }
    return fd;
}

bool PipeServer::PeerIsServed(int fd) const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == options_.servedUser;
}

void PipeServer::ReadMessages(int fd)
{
    std::string message;
    // Until the first message, waiting has an end; after it the client may wait as long as an
    // edit takes for its reply.
    const auto firstDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.firstMessageTimeoutMs);
    bool heard = false;
    while (!StopRequested()) {
        int timeout = -1;
        if (!heard) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                firstDeadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            timeout = static_cast<int>(left.count());
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0) {
            if (errno != EINTR)
                PauseUnlessStopped(RetryPauseMs);
            continue;
        }
        if ((fds[1].revents & POLLIN) != 0)
            return;
        // The whole length of the next message, without taking it yet.
        const ssize_t length = recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (length == 0)
            return; // the client closed its end, or sent a message of length 0: both disconnect
        if (length < 0) {
            if (errno == ECONNRESET || errno == ENOTCONN || errno == EPIPE)
                return; // a dead connection would otherwise be retried for ever
            if (errno != EAGAIN && errno != EINTR)
                PauseUnlessStopped(RetryPauseMs);
            continue;
        }
        message.resize(static_cast<size_t>(length));
        const ssize_t got = recv(fd, message.data(), message.size(), MSG_PEEK | MSG_DONTWAIT);
        if (got <= 0)
            continue;
        message.resize(static_cast<size_t>(got));
        heard = true;
        if (!Deliver(message))
            return; // the editor ends: the message stays unread, and the client sees a reset
        // Carried out: only now does it leave the socket.
        char discard;
        recv(fd, &discard, 1, MSG_DONTWAIT);
    }
}

// Takes the message in reads of ReadSize bytes as the message-mode pipe did: every read that
// leaves more behind fails, so its bytes are lost and the next read comes 100 ms later; the last
// read delivers the rest, cut at its first 0 byte. Answers false when the server stops first.
bool PipeServer::Deliver(const std::string &message)
{
    size_t offset = 0;
    while (message.size() - offset > ReadSize) {
        offset += ReadSize;
        if (!PauseUnlessStopped(RetryPauseMs))
            return false;
    }
    std::string command = message.substr(offset);
    command.resize(std::strlen(command.c_str()));
    if (options_.handlerConfirms) {
        std::lock_guard lock(doneMutex_);
        commandPending_ = true;
    }
    onCommand_(std::move(command));
    EnterRemoteMode();
    return WaitUntilDone();
}

// One command at a time: while a dialog holds the main window, the messages behind it wait in the
// client's socket, not in memory, and the client blocks once that is full.
bool PipeServer::WaitUntilDone()
{
    std::unique_lock lock(doneMutex_);
    doneChanged_.wait(lock, [this] { return !commandPending_ || StopRequested(); });
    return !commandPending_;
}

void PipeServer::CommandDone()
{
    std::lock_guard lock(doneMutex_);
    commandPending_ = false;
    doneChanged_.notify_all();
}

void PipeServer::Disconnect()
{
    std::lock_guard lock(connectionMutex_);
    if (connFd_ >= 0)
        close(connFd_);
    connFd_ = -1;
}

// Sleeps, waking early when Stop asks; answers false when it did.
bool PipeServer::PauseUnlessStopped(int milliseconds)
{
    pollfd wake{wakeFds_[0], POLLIN, 0};
    poll(&wake, 1, milliseconds);
    return !StopRequested();
}

int PipeServer::WriteReply()
{
    std::lock_guard lock(connectionMutex_);
    if (connFd_ < 0)
        return ENOTCONN;
    static constexpr char reply[] = {'O', 'K'};
    if (send(connFd_, reply, sizeof(reply), MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
        return errno;
    return 0;
}

void PipeServer::Stop()
{
    {
        std::lock_guard lock(doneMutex_);
        stopping_ = true;
        doneChanged_.notify_all();
    }
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(wakeFds_[1], &byte, 1);
    }
    if (thread_.joinable())
        thread_.join();
    Disconnect();
    // Clients still waiting for their turn see a reset: nothing they sent was carried out.
    for (const int fd : queued_)
        close(fd);
    queued_.clear();
    CloseListeningSocket();
    if (lockFd_ >= 0) {
        // Only the lock holder owns the name; remove it before letting the name go.
        unlink(socketPath_.c_str());
        close(lockFd_);
        lockFd_ = -1;
    }
    for (int &fd : wakeFds_) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

} // namespace kiv
