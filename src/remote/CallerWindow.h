#pragma once
// Finding the way back to the program that called the editor. A mail program in a terminal owns no
// window of its own, so when neither caller id has a window, the editor goes back to the terminal:
// the window that was active when the caller's /+ arrived if it belongs to the caller or one of
// its ancestors, else the window of the caller's nearest ancestor that has one.
#include <cstdint>

namespace kiv
{

class CallerWindow
{
  public:
    // Call when /+ arrives, before the editor shows itself.
    void NoteActiveWindow();
    // SwitchToProgramByPid (caller, alternate), then the terminal rule above. Answers the index of
    // the entry switched to, -1 when none, -2 when the list cannot be read. Forgets the noted window.
    int SwitchBack(uint32_t caller, uint32_t alternate);
    unsigned long NotedWindow() const { return activeAtShow_; }

  private:
    unsigned long activeAtShow_ = 0;
};

} // namespace kiv
