#pragma once
// The automatic border adjustment: when one document's frame changes size, the documents whose
// edges touched the edge that moved follow it, so that tiles stay seamless.
#include "layout/FrameRect.h"

namespace kiv
{

// Two borders count as touching when they are at most 4 pixels apart.
bool BordersTouch(int a, int b);

// Where another document's frame goes when a document's frame changed from `before` to `after`.
// A frame that touches none of the edges that moved, and every frame after a plain move (no change
// of size), stays where it is.
FrameRect FollowBorders(FrameRect other, const FrameRect &before, const FrameRect &after);

} // namespace kiv
