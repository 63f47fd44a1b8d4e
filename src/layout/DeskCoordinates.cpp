/*
 * Flips y between the two origins: in an area 100 high, top 10 with height 30 becomes y 60, and
 * back.
 */
#include "layout/DeskCoordinates.h"

namespace kiv
{

FrameRect DeskCoordinates::FromTopLeft(const TopLeftRect &r) const
{
    return {r.left, areaHeight_ - r.top - r.height, r.width, r.height};
}

TopLeftRect DeskCoordinates::ToTopLeft(const FrameRect &f) const
{
    return {f.x, areaHeight_ - f.y - f.cy, f.cx, f.cy};
}

} // namespace kiv
