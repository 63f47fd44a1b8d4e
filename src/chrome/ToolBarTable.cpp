#include "chrome/ToolBarTable.h"

namespace
{
#include "resources/toolbar/tool_cascade.xpm"
#include "resources/toolbar/tool_close.xpm"
#include "resources/toolbar/tool_copy.xpm"
#include "resources/toolbar/tool_cut.xpm"
#include "resources/toolbar/tool_find.xpm"
#include "resources/toolbar/tool_maxall.xpm"
#include "resources/toolbar/tool_minall.xpm"
#include "resources/toolbar/tool_new.xpm"
#include "resources/toolbar/tool_nextdoc.xpm"
#include "resources/toolbar/tool_open.xpm"
#include "resources/toolbar/tool_paste.xpm"
#include "resources/toolbar/tool_print.xpm"
#include "resources/toolbar/tool_save.xpm"
#include "resources/toolbar/tool_saveas.xpm"
#include "resources/toolbar/tool_spell.xpm"
#include "resources/toolbar/tool_thesaurus.xpm"
#include "resources/toolbar/tool_tile.xpm"

// One row per button, left to right (top to bottom on a vertical bar). To add a button, add a
// row with its command, a picture under resources/toolbar and its hint in the hint table.
constexpr std::array<kiv::ToolButton, kiv::ToolButtonCount> kButtons = {{
    {101, 31, tool_new_xpm, false},
    {102, 32, tool_open_xpm, false},
    {105, 33, tool_save_xpm, false},
    {106, 34, tool_saveas_xpm, false},
    {103, 35, tool_close_xpm, false},
    {108, 36, tool_print_xpm, true},
    {202, 37, tool_cut_xpm, false},
    {203, 38, tool_copy_xpm, false},
    {205, 39, tool_paste_xpm, true},
    {801, 40, tool_tile_xpm, false},
    {802, 41, tool_cascade_xpm, false},
    {308, 42, tool_maxall_xpm, false},
    {307, 43, tool_minall_xpm, true},
    {208, 44, tool_find_xpm, true},
    {850, 45, tool_nextdoc_xpm, false},
    {602, 46, tool_thesaurus_xpm, false},
    {603, 47, tool_spell_xpm, false},
}};

// Neighbouring buttons overlap by 2 pixels; a gap is wider along a horizontal bar than down a
// vertical one.
constexpr int kStep = 28;
constexpr int kHorizontalGap = 13;
constexpr int kVerticalGap = 10;
constexpr int kMargin = 2;
} // namespace

namespace kiv
{

const std::array<ToolButton, ToolButtonCount> &ToolButtons()
{
    return kButtons;
}

bool IsVerticalLocation(int location)
{
    return location == static_cast<int>(ToolBarLocation::Left) ||
           location == static_cast<int>(ToolBarLocation::Right);
}

std::vector<ToolPoint> ToolButtonOrigins(bool vertical, int barHeight)
{
    std::vector<ToolPoint> points;
    points.reserve(kButtons.size());
    ToolPoint at =
        vertical ? ToolPoint{kMargin, barHeight - kMargin - ToolButtonSize} : ToolPoint{kMargin, kMargin};
    for (const ToolButton &b : kButtons) {
        points.push_back(at);
        if (vertical)
            at.y -= kStep + (b.gapAfter ? kVerticalGap : 0);
        else
            at.x += kStep + (b.gapAfter ? kHorizontalGap : 0);
    }
    return points;
}

} // namespace kiv
