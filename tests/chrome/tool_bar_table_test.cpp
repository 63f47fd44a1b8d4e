/*
 * Checks the tool bar's tables as plain data, without creating a widget: where the 17 buttons
 * stand in either direction, which location numbers mean a vertical bar, and what each button's
 * row holds. Xs and Ys split the points so that each axis can be compared as one list.
 */
#include "chrome/HintTable.h"
#include "chrome/ToolBarTable.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

std::vector<int> Xs(const std::vector<kiv::ToolPoint> &points)
{
    std::vector<int> xs;
    for (const auto &p : points)
        xs.push_back(p.x);
    return xs;
}

std::vector<int> Ys(const std::vector<kiv::ToolPoint> &points)
{
    std::vector<int> ys;
    for (const auto &p : points)
        ys.push_back(p.y);
    return ys;
}

TEST(ToolBarTableTest, HorizontalButtonsOverlapByTwoWithFourWiderGaps)
{
    const auto points = kiv::ToolButtonOrigins(false, 34);
    // A button is 30 wide and the usual step is 28, hence the overlap of two. Four steps are 41,
    // such as 142 to 183.
    EXPECT_EQ(Xs(points), (std::vector<int>{2, 30, 58, 86, 114, 142, 183, 211, 239, 280, 308, 336, 364, 405,
                                            446, 474, 502}));
    EXPECT_EQ(Ys(points), std::vector<int>(17, 2));
}

TEST(ToolBarTableTest, VerticalButtonsStartAtTheTopWhateverTheHeight)
{
    for (int height : {600, 537}) {
        const auto points = kiv::ToolButtonOrigins(true, height);
        std::vector<int> fromTop;
        // In a vertical bar y counts upwards from the bottom to the button's lower edge. At height
        // 600 the first button has y = 568, and 600 - 568 - 30 = 2 from the top.
        for (int y : Ys(points))
            fromTop.push_back(height - y - 30);
        // The wider steps are 38 here, not 41: 142 is followed by 180.
        EXPECT_EQ(fromTop, (std::vector<int>{2, 30, 58, 86, 114, 142, 180, 208, 236, 274, 302, 330, 358, 396,
                                             434, 462, 490}))
            << height;
        EXPECT_EQ(Xs(points), std::vector<int>(17, 2));
    }
}

TEST(ToolBarTableTest, OnlyLeftAndRightAreVertical)
{
    // Numbers outside 2 to 5 are tried as well and must count as horizontal.
    const struct {
        int location;
        bool vertical;
    } cases[] = {{2, false}, {3, true},  {4, true},  {5, false},
                 {0, false}, {1, false}, {6, false}, {-3, false}};
    for (const auto &c : cases)
        EXPECT_EQ(kiv::IsVerticalLocation(c.location), c.vertical) << c.location;
}

TEST(ToolBarTableTest, EveryButtonHasItsOwnCommandBitmapHintAndPicture)
{
    std::set<int> commands;
    // Holds pointers, so it shows that the buttons use different arrays, not that the drawings
    // differ.
    std::set<const char *const *> pictures;
    // Bitmap numbers must follow the order of the table without a hole, from 31 to 47.
    int bitmap = 31;
    for (const kiv::ToolButton &b : kiv::ToolButtons()) {
        commands.insert(b.command);
        pictures.insert(b.picture);
        EXPECT_EQ(b.bitmap, bitmap++) << b.command;
        EXPECT_STRNE(kiv::HintText(b.command), "") << b.command;
        // The picture's header: 19 x 19, at most 16 colours and a transparent one, one character each.
        int w = 0, h = 0, colours = 0, chars = 0;
        ASSERT_EQ(std::sscanf(b.picture[0], "%d %d %d %d", &w, &h, &colours, &chars), 4) << b.command;
        EXPECT_EQ(w, 19) << b.command;
        EXPECT_EQ(h, 19) << b.command;
        EXPECT_LE(colours, 17) << b.command;
        EXPECT_EQ(chars, 1) << b.command;
    }
    EXPECT_EQ(commands, (std::set<int>{101, 102, 103, 105, 106, 108, 202, 203, 205, 208, 307, 308, 602, 603,
                                       801, 802, 850}));
    EXPECT_EQ(pictures.size(), 17u);
}

} // namespace
