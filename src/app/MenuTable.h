#pragma once
// The menu bar as data: which item sits in which pull-down, its command number and its text.
// Texts use "~" before the mnemonic; the key shown beside an item comes from the accelerator table
// of the key set in force.
#include <span>

namespace kiv
{

struct MenuEntry {
    int parent; // 0: the menu bar itself; otherwise the number of the pull-down holding the entry
    int number; // command number; 0 for a separator
    const char *text;
};

// Every fixed entry in menu order. To add an item, add a row under its pull-down; a pull-down is
// an entry whose number other rows name as parent. Items built at run time (recent files 109-112,
// field items 404-424, Date/time 425-436, the window list 804-812) are not in this table.
std::span<const MenuEntry> MenuTree();

// The item that follows the recent-file block of the File menu.
inline constexpr int ExitCommand = 113;
inline constexpr int SaveAllAndExitCommand = 107;
inline constexpr int KeySetCommand = 709;
inline constexpr int FirstRecentCommand = 109;
inline constexpr int FirstFieldCommand = 404;
inline constexpr int LastFieldCommand = 424;
inline constexpr int FirstDateTimeCommand = 425;
inline constexpr int FirstWindowCommand = 804;
inline constexpr int MoreWindowsCommand = 812;

// Save to Print in the File menu and everything in the Edit, Insert, Format and Tools menus read
// or change the text of the document on top; the rest (opening, closing, the windows, the
// options) do not.
constexpr bool UsesDocumentText(int command)
{
    return (command >= 105 && command <= 108) || (command >= 200 && command < 700);
}

} // namespace kiv
