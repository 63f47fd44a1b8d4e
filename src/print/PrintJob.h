#pragma once
// One print sent to a port on a thread of its own, so that a port that is slow or hangs never
// holds up the editor: it can be watched (bytes sent of the total) and cancelled, and it ends
// with the failure text of the port (empty when everything went out).
#include "print/PortStream.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kiv
{

class PrintJob
{
  public:
    // Starts at once: opens the port, writes `bytes`, closes it.
    PrintJob(PortTarget target, std::string bytes, std::chrono::milliseconds patience);
    // A job still running is cancelled and waited for (a command is stopped at once).
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    const PortTarget &Target() const { return target_; }
    size_t Total() const { return total_; }
    size_t Sent() const { return watch_.sent.load(); }
    // Asks the job to stop; it ends soon after, as cancelled.
    void Cancel() { watch_.cancel = true; }

    bool Done() const { return done_.load(); }
    // Once Done: whether the user cancelled it, and what failed (empty when nothing did).
    bool Cancelled() const { return watch_.cancel.load(); }
    const std::string &Failure() const { return failure_; }

  private:
    void Run(std::string bytes, std::chrono::milliseconds patience);

    PortTarget target_;
    size_t total_;
    PortWatch watch_;
    std::string failure_; // written by the job's thread before done_ is set
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace kiv
