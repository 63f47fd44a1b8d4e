#pragma once
// The main window's accelerator keys as data. Keys are written in the portable form that the
// window layer turns into key sequences ("Ctrl+N", "Shift+Del", "Alt+Backspace", "F3").
#include <span>

namespace kiv
{

struct Accelerator {
    const char *key;
    int command;
};

// To add a key, add a row; the edit control refuses every key listed here, so that the main
// window receives it (Ctrl+C closes and Ctrl+V views, they never copy or paste).
std::span<const Accelerator> AcceleratorTable();

} // namespace kiv
