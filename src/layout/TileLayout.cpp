#include "layout/TileLayout.h"

#include <algorithm>

namespace kiv
{

namespace
{

// Minimized documents side by side from the lower left corner, a new row above when one is full.
std::vector<FrameRect> IconRow(const DeskArea &area, const std::vector<int> &iconWidths, int cyIcon)
{
    std::vector<FrameRect> icons;
    int x = area.left;
    int y = area.bottom;
    for (const int width : iconWidths) {
        if (x > area.left && x + width > area.right) {
            x = area.left;
            y += cyIcon;
        }
        icons.push_back({x, y, width, cyIcon});
        x += width;
    }
    return icons;
}

// The area left for normal documents once the icons have their strip.
DeskArea AboveIcons(DeskArea area, bool anyIcons, int cyIcon)
{
    if (anyIcons)
        area.bottom = std::min(area.top, area.bottom + IconStripHeight(cyIcon));
    return area;
}

// n documents in `rows` rows of `columns`, the last row holding what is left over across the
// whole width.
std::vector<FrameRect> Grid(const DeskArea &area, int n, int rows, int columns)
{
    std::vector<FrameRect> frames;
    const int height = std::max(0, (area.top - area.bottom) / rows);
    int y = area.top;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(columns, n - row * columns);
        const int width = std::max(0, (area.right - area.left) / inRow);
        int x = area.left;
        for (int i = 0; i < inRow; ++i) {
            frames.push_back({x, y - height, width, height});
            x += width;
        }
        y -= height;
    }
    return frames;
}

// The minimized documents in their row, and the normal ones placed by `place` in the area above it.
template <typename Place>
TilePlan Arrange(const DeskArea &area, int normalCount, const std::vector<int> &iconWidths, int cyIcon,
                 Place place)
{
    TilePlan plan;
    plan.minimized = IconRow(area, iconWidths, cyIcon);
    // With every document minimized there is nothing to divide the area among.
    if (normalCount > 0)
        plan.normal = place(AboveIcons(area, !iconWidths.empty(), cyIcon));
    return plan;
}

} // namespace

int IconStripHeight(int cyIcon)
{
    return cyIcon * 5 / 3;
}

TilePlan TileFrames(TileMode mode, DeskArea area, int normalCount, const std::vector<int> &iconWidths,
                    int cyIcon)
{
    return Arrange(area, normalCount, iconWidths, cyIcon, [&](const DeskArea &free) {
        switch (mode) {
        case TileMode::Horizontal:
            return Grid(free, normalCount, normalCount, 1);
        case TileMode::Vertical:
            return Grid(free, normalCount, 1, normalCount);
        case TileMode::Mixed:
            break;
        }
        int columns = 1;
        while (columns * columns < normalCount)
            ++columns;
        return Grid(free, normalCount, (normalCount + columns - 1) / columns, columns);
    });
}

TilePlan CascadeFrames(DeskArea area, int normalCount, const std::vector<int> &iconWidths, int cyIcon,
                       int step)
{
    step = std::max(1, step);
    return Arrange(area, normalCount, iconWidths, cyIcon, [&](const DeskArea &free) {
        const int width = free.right - free.left;
        const int height = free.top - free.bottom;
        const int offsets = std::max(0, std::min(width / 2, height / 2) / step);
        const int perRound = std::min(normalCount, offsets + 1);
        const int cx = std::max(0, width - (perRound - 1) * step);
        const int cy = std::max(0, height - (perRound - 1) * step);
        std::vector<FrameRect> frames;
        for (int i = 0; i < normalCount; ++i) {
            const int offset = (i % perRound) * step;
            frames.push_back({free.left + offset, free.top - offset - cy, cx, cy});
        }
        return frames;
    });
}

} // namespace kiv
