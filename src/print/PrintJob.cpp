/*
 * Runs one print on its own thread and leaves its result in failure_, which may be read once Done
 * answers true.
 */
#include "print/PrintJob.h"

#include <utility>

namespace kiv
{

PrintJob::PrintJob(PortTarget target, std::string bytes, std::chrono::milliseconds patience)
    : target_(std::move(target)), total_(bytes.size())
{
    // Started last, when the members that Run uses are set up.
    thread_ = std::thread(&PrintJob::Run, this, std::move(bytes), patience);
}

PrintJob::~PrintJob()
{
    Cancel();
    if (thread_.joinable())
        thread_.join();
}

void PrintJob::Run(std::string bytes, std::chrono::milliseconds patience)
{
    PortStream port(target_, patience);
    port.SetWatch(&watch_);
    std::string failure = port.Open();
    if (failure.empty()) {
        failure = port.Write(bytes);
        // Closed even after a failed write, but the first failure is the one kept.
        const std::string closing = port.Close();
        if (failure.empty())
            failure = closing;
    }
    failure_ = std::move(failure);
    done_ = true;
}

} // namespace kiv
