/*
 * Talks to the editor over a local socket that keeps message boundaries, so one send is one
 * message and one recv reads one. Connect comes first, then Send, then WaitForReply or
 * WaitUntilCarriedOut. The connection is held in fd_, where -1 means none, and the calls that need
 * it check for that.
 */
#include "remote/PipeClient.h"

#include "remote/PipeDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kiv
{

PipeClient::PipeClient(std::string directory) : directory_(std::move(directory))
{
    if (directory_.empty())
        directory_ = DefaultPipeDirectory();
    socketPath_ = directory_ + "/" + PipeName;
    lockPath_ = directory_ + "/" + PipeLockName;
}

PipeClient::~PipeClient()
{
    Close();
}

PipeClient::Connection PipeClient::Connect()
{
    Close();
    error_.clear();
    if (access(directory_.c_str(), F_OK) != 0)
        return Connection::NoEditor;
    // Checked before connecting, so that nothing is opened in a directory that fails the check.
    error_ = CheckPrivateDirectory(directory_, geteuid());
    if (!error_.empty())
        return Connection::Unsafe;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero too, hence >= and the + 1 in the copy.
    if (socketPath_.size() >= sizeof(address.sun_path)) {
        error_ = "the pipe name " + socketPath_ + " is too long";
        return Connection::Failed;
    }
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = std::string("cannot create a socket: ") + std::strerror(errno);
        return Connection::Failed;
    }
    if (connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        // Saved first, because the close inside Close may change errno.
        const int error = errno;
        Close();
        if (error == ENOENT)
            return Connection::NoEditor;
        // The socket file alone can't tell a busy editor from one that died, so the lock decides:
        // held means Busy, free means a leftover file.
        if (error == ECONNREFUSED || error == EAGAIN)
            return EditorServes() ? Connection::Busy : Connection::NoEditor;
        error_ = "cannot connect to " + socketPath_ + ": " + std::strerror(error);
        return Connection::Failed;
    }
    if (!ServerIsOwnUser()) {
        Close();
        error_ = "the process serving " + socketPath_ + " belongs to another user";
        return Connection::Unsafe;
    }
    return Connection::Connected;
}

// The kernel supplies the user id of the other end, so the answer doesn't rest on anything the
// peer sends. A failed query counts as another user.
bool PipeClient::ServerIsOwnUser()
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof(peer) &&
           peer.uid == geteuid();
}

bool PipeClient::EditorServes() const
{
    const int fd = open(lockPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A lock file that cannot be opened, a symbolic link included, counts as no editor.
    if (fd < 0)
        return false;
    // A shared lock is refused exactly while an editor holds its exclusive one.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd); // also drops our shared lock, if we got it
    return held;
}

int PipeClient::Send(std::string_view message)
{
    if (fd_ < 0)
        return ENOTCONN;
    // MSG_NOSIGNAL turns a closed connection into an EPIPE answer; otherwise SIGPIPE would by
    // default end the program.
    if (send(fd_, message.data(), message.size(), MSG_NOSIGNAL) < 0)
        return errno;
    return 0;
}

PipeClient::Reply PipeClient::Receive(std::string &buffer, int timeoutMs)
{
    if (fd_ < 0)
        return Reply::Closed;
    pollfd fds{fd_, POLLIN, 0};
    int ready;
    // A signal restarts the wait with the full timeout, so the total can exceed timeoutMs.
    do
        ready = poll(&fds, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Reply::TimedOut;
    if (ready < 0) {
        error_ = std::string("cannot wait for the editor's reply: ") + std::strerror(errno);
        return Reply::Failed;
    }
    // Room for one message; recv drops whatever goes beyond 256 bytes.
    buffer.resize(256);
    ssize_t got;
    do
        got = recv(fd_, buffer.data(), buffer.size(), 0);
    while (got < 0 && errno == EINTR);
    // A reset means the editor closed while messages of ours were still unread.
    if (got < 0 && (errno == ECONNRESET || errno == EPIPE))
        return Reply::Unserved;
    if (got < 0) {
        error_ = std::string("cannot read the editor's reply: ") + std::strerror(errno);
        return Reply::Failed;
    }
    if (got == 0)
        return Reply::Closed;
    buffer.resize(static_cast<size_t>(got));
    return Reply::Ok;
}

PipeClient::Reply PipeClient::WaitForReply(int timeoutMs)
{
    std::string reply;
    const Reply result = Receive(reply, timeoutMs);
    if (result != Reply::Ok)
        return result;
    // The whole message must match, so "OK" followed by a line end is Unexpected.
    return reply == "OK" ? Reply::Ok : Reply::Unexpected;
}

// Closes only the sending half, so replies can still be read but a later Send on this connection
// fails. The wait has no time limit.
PipeClient::Reply PipeClient::WaitUntilCarriedOut()
{
    if (fd_ < 0)
        return Reply::Closed;
    // The editor reads our end as closed only after it has carried out what came before.
    if (shutdown(fd_, SHUT_WR) != 0) {
        error_ = std::string("cannot end the messages: ") + std::strerror(errno);
        return Reply::Failed;
    }
    std::string ignored;
    for (;;) {
        switch (const Reply result = Receive(ignored, -1)) {
        case Reply::Ok:
            // Continues the for loop, reading on past replies until the editor closes.
            continue;
        case Reply::Closed:
            // Here the close is the expected end, so Closed turns into Ok; a reset still comes
            // back as Unserved.
            return Reply::Ok;
        default:
            return result;
        }
    }
}

void PipeClient::Close()
{
    if (fd_ >= 0)
        close(fd_);
    // Makes a second Close harmless, as when Connect fails and the destructor follows.
    fd_ = -1;
}

} // namespace kiv
