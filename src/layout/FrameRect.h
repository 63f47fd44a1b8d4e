#pragma once
// Document frames and the desktop area in the desktop's own coordinates: origin at the lower left
// corner of the area, y growing upwards, a frame placed by its lower left corner. The tiling and
// border arithmetic works in these so that a frame's bottom edge is its y.
namespace kiv
{

struct FrameRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const FrameRect &) const = default;
};

// The desktop area: left and bottom inside it, right and top just outside.
struct DeskArea {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

} // namespace kiv
