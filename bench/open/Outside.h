// What the open benchmark sees of a program from outside it: its window on the X display and its
// process in /proc. Used to time editors that cannot report their own progress.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

struct _XDisplay;

namespace bench
{

struct WindowSeen {
    std::string title;
    int width = 0;
    int height = 0;
};

class XWindows
{
  public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool Ok() const { return display_ != nullptr; }
    // A window of the process that is mapped and has `text` in its title.
    std::optional<WindowSeen> Find(pid_t pid, const std::string &text);

  private:
    _XDisplay *display_ = nullptr;
};

// Nanoseconds the process's live threads have spent on a processor plus waiting for one: while
// this does not rise, the process has nothing to do (a starved process still waits, so it counts
// as busy). -1 once the process is gone.
long long ActiveNs(pid_t pid);

// VmHWM of the process, in KiB; 0 when it cannot be read.
long PeakKiB(pid_t pid);

} // namespace bench
