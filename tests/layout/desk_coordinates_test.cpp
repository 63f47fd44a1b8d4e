#include "layout/DeskCoordinates.h"

#include <gtest/gtest.h>

namespace
{

TEST(DeskCoordinatesTest, LowerLeftOriginMapsToTopLeftOrigin)
{
    const kiv::DeskCoordinates desk(400);
    struct Case {
        kiv::FrameRect frame;
        kiv::TopLeftRect placed;
    } cases[] = {
        {{0, 267, 600, 133}, {0, 0, 600, 133}}, // the top tile starts at the top
        {{0, 1, 600, 133}, {0, 266, 600, 133}}, // the bottom pixel row stays free
        {{0, 0, 80, 32}, {0, 368, 80, 32}},     // an icon at the lower left corner
        {{5, -10, 10, 20}, {5, 390, 10, 20}},   // partly below the area
    };
    for (const auto &c : cases) {
        EXPECT_EQ(desk.ToTopLeft(c.frame), c.placed);
        EXPECT_EQ(desk.FromTopLeft(c.placed), c.frame);
    }
}

} // namespace
