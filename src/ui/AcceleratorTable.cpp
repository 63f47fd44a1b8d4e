#include "ui/AcceleratorTable.h"

namespace kiv
{

namespace
{
constexpr Accelerator kAccelerators[] = {
    {"Alt+Backspace", 201},
    {"Shift+Del", 202},
    {"Ctrl+Ins", 203},
    {"Shift+Ins", 205},
    {"Ctrl+F", 208},
    {"F3", 113},
    {"F10", 113},
    {"Ctrl+O", 102},
    {"Ctrl+S", 105},
    {"Ctrl+C", 103},
    {"Ctrl+N", 101},
    {"Ctrl+P", 108},
    {"Alt+X", 107},
    {"Ctrl+V", 104},
    {"Ctrl+W", 211},
    {"Ctrl+R", 212},
    {"Ctrl+A", 210},
    {"Alt+C", 851},
    {"Alt+N", 850},
    {"Alt+M", 852},
    {"Alt+D", 853},
    {"Alt+1", 804},
    {"Alt+2", 805},
    {"Alt+3", 806},
    {"Alt+4", 807},
    {"Alt+5", 808},
    {"Alt+6", 809},
    {"Alt+7", 810},
    {"Alt+8", 811},
    {"Alt+9", 812},
    {"Ctrl+1", 404},
    {"Ctrl+2", 405},
    {"Ctrl+3", 406},
    {"Ctrl+4", 407},
    {"Ctrl+5", 408},
    {"Ctrl+6", 409},
    {"Ctrl+7", 410},
    {"Ctrl+8", 411},
    {"Ctrl+9", 412},
    {"Ctrl+0", 413},
    // The menu shows these two keys, so they work as well.
    {"Ctrl+]", 204},
    {"Alt+F1", 602},
};
} // namespace

std::span<const Accelerator> AcceleratorTable()
{
    return kAccelerators;
}

} // namespace kiv
