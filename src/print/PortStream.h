#pragma once
// A printer port opened for writing: a device or file, or a print command that receives the
// bytes on its standard input. A command line comes from the user's own settings file and runs
// through /bin/sh, in a process group of its own, with nothing else of the editor open in it.
// Every operation answers an empty text when it succeeded, else a message that names the port,
// its destination and what went wrong.
#include "print/PortTarget.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace kiv
{

// Shared with a thread that watches a print: how far it has come, and a request to stop it.
struct PortWatch {
    std::atomic<size_t> sent{0};
    std::atomic<bool> cancel{false};
};

class PortStream
{
  public:
    // A command that takes no input and does not end for `patience` is stopped.
    explicit PortStream(PortTarget target, std::chrono::milliseconds patience = std::chrono::seconds(30));
    ~PortStream();
    PortStream(const PortStream &) = delete;
    PortStream &operator=(const PortStream &) = delete;

    [[nodiscard]] std::string Open();
    [[nodiscard]] std::string Write(std::string_view bytes);
    // Closes the device, or ends the command's input and waits for it to finish.
    [[nodiscard]] std::string Close();

    const PortTarget &Target() const { return target_; }

    // From now on Write counts the bytes it sends into `watch`, and Write and Close give up soon
    // after watch.cancel is set, stopping a command, with a failure that says so.
    void SetWatch(PortWatch *watch) { watch_ = watch; }

  private:
    std::string Failure(const char *what, int error) const;
    std::string StartCommand();
    std::string WriteToCommand(std::string_view bytes);
    std::string FinishCommand();
    void DrainOutput();
    void StopCommand();
    bool Cancelled() const;
    std::string CancelledFailure();
    void Count(size_t bytes);

    PortTarget target_;
    std::chrono::milliseconds patience_;
    int fd_ = -1;        // the device or file, or the command's standard input
    int outputFd_ = -1;  // the command's standard output and error
    pid_t child_ = -1;   // the command's shell
    std::string output_; // the last of what the command wrote, for the message when it fails
    PortWatch *watch_ = nullptr;
};

} // namespace kiv
