#pragma once
// The programs a user can switch to, read from the X server through EWMH (the window manager's
// _NET_CLIENT_LIST), and the switch back to the program that called the editor.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace kiv
{

// One managed top-level window.
struct SwitchEntry {
    unsigned long window = 0;
    uint32_t pid = 0; // _NET_WM_PID; 0 when the window does not say
    std::string title;
};

class SwitchList
{
  public:
    // Connects to the display that $DISPLAY names. While any SwitchList lives, Xlib errors are
    // ignored (the handler is process-wide: use from one thread only).
    SwitchList();
    ~SwitchList();
    SwitchList(const SwitchList &) = delete;
    SwitchList &operator=(const SwitchList &) = delete;

    bool IsOpen() const { return display_ != nullptr; }
    // The windows in the window manager's list order; nothing when there is no display or no
    // EWMH window manager.
    std::optional<std::vector<SwitchEntry>> Entries() const;
    // The window the window manager reports active; 0 when none.
    unsigned long ActiveWindow() const;
    // Asks the window manager to activate window (as a pager would, so that focus-stealing
    // prevention lets it through).
    bool Activate(unsigned long window) const;

  private:
    std::optional<std::vector<unsigned long>> WindowListProperty(unsigned long window,
                                                                 const char *name) const;
    uint32_t WindowPid(unsigned long window) const;
    std::string WindowTitle(unsigned long window) const;

    _XDisplay *display_ = nullptr;
};

// Searches the list for pid, then (when nothing matched) for alternate, writing
// "\nPID to match is %d\n\n" and one "%s (%ld)\n" per entry examined; activates the first match.
// Answers its index, -1 when no entry matches, -2 when the list cannot be read. An id of 0 never
// matches (windows that do not name their process read as 0).
int SwitchToProgramByPid(uint32_t pid, uint32_t alternate);

} // namespace kiv
