#pragma once
// A private temporary directory, a server whose commands a test can wait for, and a raw client.
#include "remote/PipeServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kivtest
{

// A mkdtemp directory (mode 0700), removed with everything in it.
class TempDir
{
  public:
    TempDir();
    ~TempDir();
    const std::string &Path() const { return path_; }

  private:
    std::string path_;
};

// Collects what the pipe thread hands over.
class CommandLog
{
  public:
    void Add(std::string command);
    // The next command, or nothing when none arrives within the wait.
    std::optional<std::string> Next(std::chrono::milliseconds wait = std::chrono::seconds(10));
    // True when no command arrives within the wait.
    bool StaysEmpty(std::chrono::milliseconds wait);

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> commands_;
};

// A plain SOCK_SEQPACKET connection, independent of the project's own client.
class RawClient
{
  public:
    RawClient() = default;
    ~RawClient();
    // 0 or the errno of connect.
    int Connect(const std::string &socketPath);
    bool Send(const std::string &message);
    // Bytes of the next message; "" with closed set when the server closed the connection.
    std::string Receive(bool &closed, int timeoutMs = 10000);
    void Close();

  private:
    int fd_ = -1;
};

// The stand-in editor (kivcom_fake_editor) as a process of its own, serving the pipe of
// runtimeDir; killed, if still running, when the object goes.
class FakeEditor
{
  public:
    FakeEditor(const std::string &runtimeDir, const std::vector<std::string> &arguments);
    ~FakeEditor();
    FakeEditor(const FakeEditor &) = delete;
    FakeEditor &operator=(const FakeEditor &) = delete;

    // Waits until it serves the pipe; false when it does not within 10 s.
    bool WaitUntilServing();
    // Waits until its log (the commands it was handed, one a line) holds these lines.
    bool WaitForLog(const std::vector<std::string> &lines);
    std::vector<std::string> Log() const;
    void Signal(int signal);
    // Kills it and waits until it has gone.
    void Kill();

  private:
    std::string runtimeDir_;
    pid_t pid_ = -1;
};

} // namespace kivtest
