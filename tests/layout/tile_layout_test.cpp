#include "layout/TileLayout.h"

#include <gtest/gtest.h>

namespace
{

using kiv::FrameRect;
using kiv::TileMode;

const kiv::DeskArea k600x400{0, 0, 600, 400};

struct TileCase {
    const char *name;
    TileMode mode;
    kiv::DeskArea area;
    int normal;
    std::vector<int> iconWidths;
    int cyIcon;
    std::vector<FrameRect> tiles;
    std::vector<FrameRect> icons;
};

class TileFramesTest : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(TileFramesTest, PlacesEveryDocument)
{
    const TileCase &c = GetParam();
    const kiv::TilePlan plan = kiv::TileFrames(c.mode, c.area, c.normal, c.iconWidths, c.cyIcon);
    EXPECT_EQ(plan.normal, c.tiles);
    EXPECT_EQ(plan.minimized, c.icons);
}

// Expected frames are (x, y, cx, cy) with y the lower edge, counted from the bottom of the area.
INSTANTIATE_TEST_SUITE_P(
    Modes, TileFramesTest,
    ::testing::Values(
        // 400 / 3 = 133: from the first document down, the bottom pixel row uncovered.
        TileCase{"HorizontalThreeRows",
                 TileMode::Horizontal,
                 k600x400,
                 3,
                 {},
                 32,
                 {{0, 267, 600, 133}, {0, 134, 600, 133}, {0, 1, 600, 133}},
                 {}},
        // 640 / 3 = 213: the rightmost pixel column uncovered.
        TileCase{"VerticalThreeColumns",
                 TileMode::Vertical,
                 {0, 0, 640, 480},
                 3,
                 {},
                 32,
                 {{0, 0, 213, 480}, {213, 0, 213, 480}, {426, 0, 213, 480}},
                 {}},
        // cyIcon 32 keeps 32 * 5 / 3 = 53 rows free: (400 - 53) / 2 = 173, the lowest tile at 54.
        TileCase{"HorizontalAboveIconStrip",
                 TileMode::Horizontal,
                 k600x400,
                 2,
                 {80},
                 32,
                 {{0, 227, 600, 173}, {0, 54, 600, 173}},
                 {{0, 0, 80, 32}}},
        TileCase{"VerticalAboveIconStrip",
                 TileMode::Vertical,
                 k600x400,
                 2,
                 {80},
                 32,
                 {{0, 53, 300, 347}, {300, 53, 300, 347}},
                 {{0, 0, 80, 32}}},
        TileCase{"OneDocumentFillsTheArea",
                 TileMode::Horizontal,
                 {0, 0, 500, 300},
                 1,
                 {},
                 32,
                 {{0, 0, 500, 300}},
                 {}},
        // Every document minimized: nothing to divide, the icons still line up.
        TileCase{"AllMinimizedHorizontal",
                 TileMode::Horizontal,
                 k600x400,
                 0,
                 {100, 120},
                 30,
                 {},
                 {{0, 0, 100, 30}, {100, 0, 120, 30}}},
        TileCase{"AllMinimizedVertical", TileMode::Vertical, k600x400, 0, {100}, 30, {}, {{0, 0, 100, 30}}},
        // Icons that do not fit in one row start another above it.
        TileCase{"IconsWrapIntoASecondRow",
                 TileMode::Mixed,
                 k600x400,
                 0,
                 {250, 250, 250},
                 30,
                 {},
                 {{0, 0, 250, 30}, {250, 0, 250, 30}, {0, 30, 250, 30}}},
        // Mixed, three documents: two columns, two rows, the last row shared by the one left over.
        TileCase{"MixedThree",
                 TileMode::Mixed,
                 k600x400,
                 3,
                 {},
                 32,
                 {{0, 200, 300, 200}, {300, 200, 300, 200}, {0, 0, 600, 200}},
                 {}},
        // Mixed, four documents: a 2 x 2 grid.
        TileCase{"MixedFour",
                 TileMode::Mixed,
                 k600x400,
                 4,
                 {},
                 32,
                 {{0, 200, 300, 200}, {300, 200, 300, 200}, {0, 0, 300, 200}, {300, 0, 300, 200}},
                 {}},
        // Mixed, five documents: three columns (2 x 2 < 5), two rows of 3 and 2.
        TileCase{"MixedFive",
                 TileMode::Mixed,
                 k600x400,
                 5,
                 {},
                 32,
                 {{0, 200, 200, 200},
                  {200, 200, 200, 200},
                  {400, 200, 200, 200},
                  {0, 0, 300, 200},
                  {300, 0, 300, 200}},
                 {}},
        // An area that does not start at the origin.
        TileCase{"OffsetArea",
                 TileMode::Horizontal,
                 {10, 20, 110, 220},
                 2,
                 {},
                 32,
                 {{10, 120, 100, 100}, {10, 20, 100, 100}},
                 {}}),
    [](const ::testing::TestParamInfo<TileCase> &info) { return std::string(info.param.name); });

TEST(CascadeFramesTest, StepsDownAndRightWithOneSize)
{
    const kiv::TilePlan plan = kiv::CascadeFrames(k600x400, 3, {}, 32, 20);
    const std::vector<FrameRect> expected = {{0, 40, 560, 360}, {20, 20, 560, 360}, {40, 0, 560, 360}};
    EXPECT_EQ(plan.normal, expected);
}

TEST(CascadeFramesTest, StartsAgainBeforeAFrameShrinksBelowHalfTheArea)
{
    // 400 / 2 / 100 = 2 steps at most: three positions, the fourth document back at the top left.
    const kiv::TilePlan plan = kiv::CascadeFrames(k600x400, 4, {}, 32, 100);
    ASSERT_EQ(plan.normal.size(), 4u);
    EXPECT_EQ(plan.normal[0], (FrameRect{0, 200, 400, 200}));
    EXPECT_EQ(plan.normal[2], (FrameRect{200, 0, 400, 200}));
    EXPECT_EQ(plan.normal[3], plan.normal[0]);
}

TEST(CascadeFramesTest, KeepsTheIconStripFree)
{
    const kiv::TilePlan plan = kiv::CascadeFrames(k600x400, 1, {90}, 30, 20);
    EXPECT_EQ(plan.normal, (std::vector<FrameRect>{{0, 50, 600, 350}}));
    EXPECT_EQ(plan.minimized, (std::vector<FrameRect>{{0, 0, 90, 30}}));
    EXPECT_TRUE(kiv::CascadeFrames(k600x400, 0, {}, 30, 20).normal.empty());
}

} // namespace
