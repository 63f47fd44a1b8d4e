#pragma once
// The main window's accelerator keys as data, for both key sets. Keys are written in the portable
// form that the window layer turns into key sequences ("Ctrl+N", "Shift+Del", "Alt+Backspace", "F3").
#include <span>
#include <string>

namespace kiv
{

// Classic: the editor's own keys (Ctrl+C closes, F3 exits). Common: the keys most other programs
// use (Ctrl+C copies, Ctrl+Q exits). Stored as KEYSET 0 and 1.
enum class KeySet { Classic = 0, Common = 1 };

// What a row is in one key set: not there, there, or there and shown in the menus beside its
// command.
enum class KeyUse : unsigned char { None, Key, Shown };

struct Accelerator {
    const char *key;
    int command;
    KeyUse classic;
    KeyUse common;
};

// To add a key, add a row; the edit control refuses every key of the set in force, so that the
// main window receives it (in the classic set Ctrl+C closes and Ctrl+V views, they never copy or
// paste). No key may stand in two rows of one set.
std::span<const Accelerator> AcceleratorTable();

KeyUse UseIn(const Accelerator &row, KeySet set);
// The key the menus show beside the command in the set, as menu text ("Shift+Delete"); empty
// when the command shows none.
std::string MenuKeyText(KeySet set, int command);

// The key set in force for the whole program; the classic set until one is chosen.
KeySet ActiveKeySet();
void SetActiveKeySet(KeySet set);
// The stored KEYSET value as a key set: 1 is the common set, everything else the classic one.
KeySet KeySetFromSetting(int value);

} // namespace kiv
