#pragma once
// The hint texts of the tool-bar buttons, by command number: the status bar shows them while
// the mouse pointer is over a button.

namespace kiv
{

struct Hint {
    int command;
    const char *text;
};

// The hint of a command, or "" when it has none.
const char *HintText(int command);

} // namespace kiv
