#pragma once
// The buttons of the tool bar and where they go. Positions are in the bar's own coordinates with
// the origin at its lower left corner and y upwards, as the bar's geometry is defined; the window
// class turns them into screen coordinates.
#include <array>
#include <vector>

namespace kiv
{

struct ToolButton {
    int command;                // sent to the main window; also the button's id and its hint
    int bitmap;                 // resource number of the picture
    const char *const *picture; // the picture as XPM text, 19 x 19 pixels
    bool gapAfter;              // a gap sets the following buttons apart
};

inline constexpr int ToolBarId = 91;
inline constexpr int ToolBarThickness = 34; // height of a horizontal bar, width of a vertical one
inline constexpr int ToolButtonSize = 30;
inline constexpr int ToolPictureSize = 19;
inline constexpr int ToolButtonCount = 17;

// The seventeen buttons, in their order on the bar.
const std::array<ToolButton, ToolButtonCount> &ToolButtons();

// TBLOC values: where the bar sits. Any other value gives a bar at the top.
enum class ToolBarLocation { Top = 2, Left = 3, Right = 4, Bottom = 5 };

// Left and right bars are vertical; top, bottom and any other value horizontal.
bool IsVerticalLocation(int location);

struct ToolPoint {
    int x;
    int y;
};

// The lower left corner of every button on a bar whose height is barHeight.
std::vector<ToolPoint> ToolButtonOrigins(bool vertical, int barHeight);

} // namespace kiv
