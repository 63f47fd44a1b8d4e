#include "layout/SashAdjust.h"

#include <gtest/gtest.h>

namespace
{

using kiv::FrameRect;

struct FollowCase {
    const char *name;
    FrameRect other, before, after, expected;
};

class FollowBordersTest : public ::testing::TestWithParam<FollowCase>
{
};

TEST_P(FollowBordersTest, MovesOnlyTouchingEdges)
{
    const FollowCase &c = GetParam();
    EXPECT_EQ(kiv::FollowBorders(c.other, c.before, c.after), c.expected);
}

// Two horizontal tiles in a 600 x 400 area: A on top (y 200), B below (y 0); and two vertical
// tiles: L on the left, R on the right. Frames are (x, y, cx, cy), y the lower edge.
const FrameRect kA{0, 200, 600, 200};
const FrameRect kB{0, 0, 600, 200};
const FrameRect kL{0, 0, 320, 400};
const FrameRect kR{320, 0, 320, 400};

INSTANTIATE_TEST_SUITE_P(
    Edges, FollowBordersTest,
    ::testing::Values(
        // A's bottom edge dragged down 30: B's top follows to A's new bottom.
        FollowCase{"BottomEdgeDownShrinksTheDocumentBelow", kB, kA, {0, 170, 600, 230}, {0, 0, 600, 170}},
        FollowCase{"BottomEdgeUpGrowsTheDocumentBelow", kB, kA, {0, 250, 600, 150}, {0, 0, 600, 250}},
        // A's top edge: B touches neither A's old top nor its level.
        FollowCase{"TopEdgeLeavesTheDocumentBelowAlone", kB, kA, {0, 200, 600, 180}, kB},
        // B's top edge dragged up 30: A's bottom follows, A's top stays.
        FollowCase{"TopEdgeUpShrinksTheDocumentAbove", kA, kB, {0, 0, 600, 230}, {0, 230, 600, 170}},
        // Bottoms level: a document beside D whose bottom is D's bottom follows it.
        FollowCase{"LevelBottomsFollow",
                   {300, 0, 300, 200},
                   {0, 0, 300, 200},
                   {0, 40, 300, 160},
                   {300, 40, 300, 160}},
        FollowCase{
            "LevelTopsFollow", {300, 0, 300, 200}, {0, 0, 300, 200}, {0, 0, 300, 150}, {300, 0, 300, 150}},
        // L's right edge dragged right 20: R starts 20 further right and is 20 narrower.
        FollowCase{"RightEdgeMovesTheDocumentOnTheRight", kR, kL, {0, 0, 340, 400}, {340, 0, 300, 400}},
        FollowCase{"LeftEdgeMovesTheDocumentOnTheLeft", kL, kR, {300, 0, 340, 400}, {0, 0, 300, 400}},
        FollowCase{"LevelLeftEdgesFollow",
                   {0, 200, 320, 200},
                   {0, 0, 320, 200},
                   {15, 0, 305, 200},
                   {15, 200, 305, 200}},
        FollowCase{"LevelRightEdgesFollow",
                   {0, 200, 320, 200},
                   {0, 0, 320, 200},
                   {0, 0, 280, 200},
                   {0, 200, 280, 200}},
        // Within 4 pixels counts as touching, from either side; 5 apart does not.
        FollowCase{"FourPixelsGapTouches", {0, 0, 600, 196}, kA, {0, 170, 600, 230}, {0, 0, 600, 170}},
        FollowCase{"FourPixelsOverlapTouches", {0, 0, 600, 204}, kA, {0, 170, 600, 230}, {0, 0, 600, 170}},
        FollowCase{"FivePixelsGapDoesNot", {0, 0, 600, 195}, kA, {0, 170, 600, 230}, {0, 0, 600, 195}},
        FollowCase{"FivePixelsOverlapDoesNot", {0, 0, 600, 205}, kA, {0, 170, 600, 230}, {0, 0, 600, 205}},
        // Moving without a change of size moves nobody.
        FollowCase{"PlainMoveMovesNobody", kB, kA, {0, 170, 600, 200}, kB},
        // A corner drag moves two edges at once: the neighbour level with the bottom, right of the right
        // edge.
        FollowCase{"CornerDragMovesTwoEdgesOfANeighbour",
                   {600, 200, 40, 200},
                   {0, 200, 600, 200},
                   {0, 180, 620, 220},
                   {620, 180, 20, 220}},
        // Borders on both sides of the area's lower edge, 3 apart, still touch.
        FollowCase{"BordersAcrossTheAreaEdgeTouch",
                   {0, -100, 600, 98},
                   {0, 1, 600, 300},
                   {0, 21, 600, 280},
                   {0, -100, 600, 121}}),
    [](const ::testing::TestParamInfo<FollowCase> &info) { return std::string(info.param.name); });

} // namespace
