#pragma once
// The command pipe: a Unix-domain SOCK_SEQPACKET socket that serves one client at a time and hands
// every message, read the way a 256-byte message-mode pipe reads it, to a callback.
//
// Nothing a client has sent is ever dropped: clients that connected before the server stopped
// listening are served after the current one, in the order they connected, and a message is only
// taken off the socket once it has been carried out. So when the editor ends first, a client with
// messages left over sees its connection reset rather than closed.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace kiv
{

// Remote mode: 0 at start, 1 from the moment a pipe server starts; it never goes back to 0.
bool RemoteMode();
void EnterRemoteMode();

class PipeServer
{
  public:
    // Runs on the pipe thread, once per message, in the order the messages arrived. The text is
    // the message cut at its first 0 byte (it may be empty).
    using CommandHandler = std::function<void(std::string command)>;

    struct Options {
        std::string directory;        // where KIVcom.pip lives; empty means DefaultPipeDirectory()
        uid_t servedUser = geteuid(); // the only user whose clients are served
        // The handler only passes the command on; CommandDone says when it has been carried out,
        // and no further message is read before that. Otherwise the handler's return says so.
        bool handlerConfirms = false;
        // A client that sends nothing this long after connecting is dropped: it would hold the
        // pipe, which serves one client at a time, against every other.
        int firstMessageTimeoutMs = 10000;
    };

    // How many bytes one read takes, as the message-mode pipe did.
    static constexpr size_t ReadSize = 256;

    explicit PipeServer(CommandHandler onCommand);
    PipeServer(CommandHandler onCommand, Options options);
    ~PipeServer();
    PipeServer(const PipeServer &) = delete;
    PipeServer &operator=(const PipeServer &) = delete;

    // Enters remote mode, creates the socket and starts the pipe thread. Answers 0 when serving,
    // EADDRINUSE when another editor serves the name, another errno when the socket or its
    // directory cannot be made (StartErrorText says which). On failure no thread runs.
    int Start();
    const std::string &StartErrorText() const { return startError_; }

    // Ends the pipe thread, removes the socket and releases the name.
    void Stop();

    // Writes the reply "OK" on the current connection (any thread). Answers 0 or the errno;
    // ENOTCONN when no client is connected. Never blocks.
    int WriteReply();

    // The command last handed to the handler has been carried out (any thread).
    void CommandDone();

    bool Serving() const { return thread_.joinable(); }
    const std::string &SocketPath() const { return socketPath_; }

  private:
    int TakeLock();
    int CreateListeningSocket();
    void CloseListeningSocket();
    void Serve();
    int AcceptClient();
    void TakeQueuedClients();
    int NextClient();
    bool PeerIsServed(int fd) const;
    void ReadMessages(int fd);
    bool Deliver(const std::string &message);
    bool WaitUntilDone();
    void Disconnect();
    bool PauseUnlessStopped(int milliseconds);
    bool StopRequested() const { return stopping_.load(); }

    CommandHandler onCommand_;
    Options options_;
    std::string directory_;
    std::string socketPath_;
    std::string lockPath_;
    std::string startError_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::mutex connectionMutex_; // guards connFd_ against a reply written while the reader closes it
    int connFd_ = -1;
    std::deque<int> queued_; // accepted clients waiting for their turn (pipe thread only)
    std::mutex doneMutex_;
    std::condition_variable doneChanged_;
    bool commandPending_ = false; // guarded by doneMutex_
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace kiv
