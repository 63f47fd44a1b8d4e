#pragma once
// The client end of the command pipe: connects to the editor's socket, sends messages one by one
// and waits for the reply "OK".
#include <string>
#include <string_view>

namespace kiv
{

class PipeClient
{
  public:
    enum class Connection {
        Connected,
        NoEditor, // no socket, or one left behind by an editor that died
        Busy,     // an editor serves the pipe but another client holds it
        Unsafe,   // the directory or the serving process is not the user's own
        Failed,   // any other error; ErrorText says which
    };
    enum class Reply {
        Ok,         // the two bytes "OK" arrived
        Closed,     // the editor carried out every message, then closed the connection without "OK"
        Unserved,   // the editor ended before it had carried out every message (a reset)
        Unexpected, // something other than "OK" arrived
        TimedOut,
        Failed,
    };

    // directory: where KIVcom.pip lives; empty means DefaultPipeDirectory().
    explicit PipeClient(std::string directory = {});
    ~PipeClient();
    PipeClient(const PipeClient &) = delete;
    PipeClient &operator=(const PipeClient &) = delete;

    // One attempt; never waits for a busy pipe.
    Connection Connect();
    // Sends one message; answers 0 or the errno.
    int Send(std::string_view message);
    // Waits for the reply; timeoutMs < 0 waits without limit.
    Reply WaitForReply(int timeoutMs = -1);
    // Ends the sending and waits until the editor has carried out every message sent (Ok) or
    // ended without doing so (Unserved). A reply that comes meanwhile is passed over.
    Reply WaitUntilCarriedOut();
    void Close();

    // True while an editor holds the pipe's lock, i.e. serves (or is about to serve) the name.
    bool EditorServes() const;

    const std::string &SocketPath() const { return socketPath_; }
    const std::string &ErrorText() const { return error_; }

  private:
    bool ServerIsOwnUser();
    // One message from the editor into buffer; Ok with its length, or how the wait ended.
    Reply Receive(std::string &buffer, int timeoutMs);

    std::string directory_;
    std::string socketPath_;
    std::string lockPath_;
    std::string error_;
    int fd_ = -1;
};

} // namespace kiv
