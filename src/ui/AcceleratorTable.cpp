/*
 * Holds the key table and the one variable that says which key set is in force. Each row pairs a
 * key with a command and says, for either set, whether the key works and whether menus show it.
 * Changing the set alters the variable alone, so shortcuts already installed have to be rebuilt by
 * the caller, as Accelerators::Install does.
 */
#include "ui/AcceleratorTable.h"

#include <string_view>

namespace kiv
{

namespace
{
// A key may have two rows when no set uses both: Ctrl+C is command 103 in the classic set and 203
// in the common one. A command may have several keys in a set, one of them shown: for 113 the
// classic set shows F3, while F10 works without being shown.
constexpr KeyUse No = KeyUse::None;
constexpr KeyUse Key = KeyUse::Key;
constexpr KeyUse Menu = KeyUse::Shown;

// Columns: key, command, classic set, common set.
constexpr Accelerator kAccelerators[] = {
    {"Alt+Backspace", 201, Menu, Key},
    {"Ctrl+Z", 201, No, Menu},
    {"Shift+Del", 202, Menu, Key},
    {"Ctrl+X", 202, No, Menu},
    {"Ctrl+Ins", 203, Menu, Key},
    {"Ctrl+C", 203, No, Menu},
    {"Shift+Ins", 205, Menu, Key},
    {"Ctrl+V", 205, No, Menu},
    {"Ctrl+F", 208, Menu, Menu},
    {"F3", 209, No, Menu},
    {"F3", 113, Menu, No},
    {"F10", 113, Key, No},
    {"Ctrl+Q", 113, No, Menu},
    {"Ctrl+O", 102, Menu, Menu},
    {"Ctrl+S", 105, Menu, Menu},
    {"Ctrl+C", 103, Menu, No},
    {"Ctrl+W", 103, No, Menu},
    {"Ctrl+N", 101, Menu, Menu},
    {"Ctrl+P", 108, Menu, Menu},
    {"Alt+X", 107, Menu, Menu},
    {"Ctrl+V", 104, Menu, No},
    {"Ctrl+Shift+O", 104, No, Menu},
    {"Ctrl+W", 211, Menu, No},
    {"Ctrl+Shift+W", 211, No, Menu},
    {"Ctrl+R", 212, Menu, Menu},
    {"Ctrl+A", 210, Menu, Menu},
    {"Alt+C", 851, Key, Key},
    {"Alt+N", 850, Key, Key},
    {"Alt+M", 852, Key, Key},
    {"Alt+D", 853, Key, Key},
    {"Alt+1", 804, Key, Key},
    {"Alt+2", 805, Key, Key},
    {"Alt+3", 806, Key, Key},
    {"Alt+4", 807, Key, Key},
    {"Alt+5", 808, Key, Key},
    {"Alt+6", 809, Key, Key},
    {"Alt+7", 810, Key, Key},
    {"Alt+8", 811, Key, Key},
    {"Alt+9", 812, Key, Key},
    {"Ctrl+1", 404, Key, Key},
    {"Ctrl+2", 405, Key, Key},
    {"Ctrl+3", 406, Key, Key},
    {"Ctrl+4", 407, Key, Key},
    {"Ctrl+5", 408, Key, Key},
    {"Ctrl+6", 409, Key, Key},
    {"Ctrl+7", 410, Key, Key},
    {"Ctrl+8", 411, Key, Key},
    {"Ctrl+9", 412, Key, Key},
    {"Ctrl+0", 413, Key, Key},
    {"Ctrl+]", 204, Menu, Menu},
    {"Alt+F1", 602, Menu, Menu},
};

KeySet activeSet = KeySet::Classic;
} // namespace

std::span<const Accelerator> AcceleratorTable()
{
    return kAccelerators;
}

KeyUse UseIn(const Accelerator &row, KeySet set)
{
    return set == KeySet::Common ? row.common : row.classic;
}

std::string MenuKeyText(KeySet set, int command)
{
    for (const Accelerator &row : kAccelerators) {
        // A key that works without being shown is passed over, so command 851, with Alt+C as its
        // one key, gets an empty text.
        if (row.command != command || UseIn(row, set) != KeyUse::Shown)
            continue;
        // Menus spell out the two keys the portable form shortens.
        std::string text = row.key;
        // The text is a copy, so the table keeps the short form: "Shift+Del" has its last 4
        // characters replaced from position 5 and becomes "Shift+Delete".
        for (const auto &[brief, full] : {std::pair<std::string_view, std::string_view>{"+Ins", "+Insert"},
                                          std::pair<std::string_view, std::string_view>{"+Del", "+Delete"}})
            if (text.ends_with(brief))
                text.replace(text.size() - brief.size(), brief.size(), full);
        return text;
    }
    return {};
}

KeySet ActiveKeySet()
{
    return activeSet;
}

void SetActiveKeySet(KeySet set)
{
    activeSet = set;
}

KeySet KeySetFromSetting(int value)
{
    return value == 1 ? KeySet::Common : KeySet::Classic;
}

} // namespace kiv
