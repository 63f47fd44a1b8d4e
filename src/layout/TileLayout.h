#pragma once
// Where tiling and cascading put the documents: the normal ones in the order given, the minimized
// ones in a row along the bottom of the desktop, which keeps a strip free for them.
#include "layout/FrameRect.h"

#include <vector>

namespace kiv
{

// The tile arrangement as the settings file stores it (TILEMODE).
enum class TileMode { Horizontal = 0, Vertical = 1, Mixed = 2 };

struct TilePlan {
    std::vector<FrameRect> normal;
    // Only the position counts: a minimized document keeps its size.
    std::vector<FrameRect> minimized;
};

// The height of the strip kept free for minimized documents of height cyIcon.
int IconStripHeight(int cyIcon);

// Horizontal: one full-width strip per document from the top down. Vertical: one full-height
// strip per document from the left. Mixed: a near-square grid of c columns, c the smallest with
// c * c >= n, filled row by row from the top, its last row shared by the documents left over.
// Sizes are whole divisions of the area; the remainder stays uncovered at the right and bottom.
TilePlan TileFrames(TileMode mode, DeskArea area, int normalCount, const std::vector<int> &iconWidths,
                    int cyIcon);

// The overlapping cascade: each document `step` further right and down than the one before, all
// the same size; it starts again at the top left before a frame would shrink below half the area.
TilePlan CascadeFrames(DeskArea area, int normalCount, const std::vector<int> &iconWidths, int cyIcon,
                       int step);

} // namespace kiv
