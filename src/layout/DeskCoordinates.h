#pragma once
// The one translation between the desktop's coordinates (origin lower left, y upwards) and the
// window system's (origin top left, y downwards), for an area of a given height.
#include "layout/FrameRect.h"

namespace kiv
{

// A rectangle as the window system places it: its top left corner and its size.
struct TopLeftRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TopLeftRect &) const = default;
};

class DeskCoordinates
{
  public:
    explicit DeskCoordinates(int areaHeight) : areaHeight_(areaHeight) {}

    FrameRect FromTopLeft(const TopLeftRect &r) const;
    TopLeftRect ToTopLeft(const FrameRect &f) const;
    // The whole area of the given width.
    DeskArea Area(int areaWidth) const { return {0, 0, areaWidth, areaHeight_}; }

  private:
    int areaHeight_;
};

} // namespace kiv
