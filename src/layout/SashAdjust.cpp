#include "layout/SashAdjust.h"

namespace kiv
{

bool BordersTouch(int a, int b)
{
    return b - 4 <= a && a <= b + 4;
}

FrameRect FollowBorders(FrameRect o, const FrameRect &before, const FrameRect &after)
{
    const int dx = after.x - before.x;
    const int dy = after.y - before.y;
    const int dcx = after.cx - before.cx;
    const int dcy = after.cy - before.cy;
    if (dcx == 0 && dcy == 0)
        return o;
    if (dcy != 0 && dy != 0) {                    // the bottom edge moved
        if (BordersTouch(o.y + o.cy, before.y)) { // o lies below: its top follows
            o.cy = after.y - o.y;
        } else if (BordersTouch(o.y, before.y)) { // bottoms level: o's bottom follows, its top stays
            o.cy = o.y + o.cy - after.y;
            o.y = after.y;
        }
    }
    if (dcy != 0 && dy == 0) { // the top edge moved
        const int oldTop = before.y + before.cy;
        const int newTop = after.y + after.cy;
        if (BordersTouch(o.y, oldTop)) { // o lies above: its bottom follows, its top stays
            o.cy = o.y + o.cy - newTop;
            o.y = newTop;
        } else if (BordersTouch(o.y + o.cy, oldTop)) { // tops level
            o.cy = newTop - o.y;
        }
    }
    if (dcx != 0 && dx != 0) {                    // the left edge moved
        if (BordersTouch(o.x + o.cx, before.x)) { // o lies to the left: its right edge follows
            o.cx = after.x - o.x;
        } else if (BordersTouch(o.x, before.x)) { // left edges level
            o.cx = o.x + o.cx - after.x;
            o.x = after.x;
        }
    }
    if (dcx != 0 && dx == 0) { // the right edge moved
        const int oldRight = before.x + before.cx;
        const int newRight = after.x + after.cx;
        if (BordersTouch(o.x, oldRight)) { // o lies to the right: its left edge follows
            o.cx = o.x + o.cx - newRight;
            o.x = newRight;
        } else if (BordersTouch(o.x + o.cx, oldRight)) { // right edges level
            o.cx = newRight - o.x;
        }
    }
    return o;
}

} // namespace kiv
