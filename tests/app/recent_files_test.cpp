/*
 * Drives the recent-file list on its own, with no window or settings file, and compares it entry
 * by entry. Slots reads from index 0, the newest entry, up to Count(), so one comparison covers
 * order, length and duplicates.
 */
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

namespace
{

std::vector<std::string> Slots(const kiv::RecentFiles &r)
{
    std::vector<std::string> out;
    for (int i = 0; i < r.Count(); ++i)
        out.push_back(r.At(i));
    return out;
}

TEST(RecentFilesTest, NewestFirstAndTheFifthDropsTheOldest)
{
    kiv::RecentFiles r;
    EXPECT_TRUE(r.Add("a")); // the first entry: the menu gains its separator
    EXPECT_FALSE(r.Add("b"));
    r.Add("c");
    r.Add("d");
    r.Add("e");
    EXPECT_EQ(Slots(r), (std::vector<std::string>{"e", "d", "c", "b"}));
}

TEST(RecentFilesTest, ReopeningMovesUpWithoutAddingAndNamesDifferingInCaseAreTwoFiles)
{
    kiv::RecentFiles r;
    r.Add("/x/A.txt");
    r.Add("/x/b.txt");
    r.Add("/x/a.txt"); // another file on Linux
    EXPECT_EQ(Slots(r), (std::vector<std::string>{"/x/a.txt", "/x/b.txt", "/x/A.txt"}));
    r.Add("/x/A.txt"); // listed already: moves up
    EXPECT_EQ(Slots(r), (std::vector<std::string>{"/x/A.txt", "/x/a.txt", "/x/b.txt"}));
    // Promote takes an index: the entry at 1 goes to 0 and the former first entry slides to 1.
    r.Promote(1);
    EXPECT_EQ(Slots(r), (std::vector<std::string>{"/x/a.txt", "/x/A.txt", "/x/b.txt"}));
    r.Promote(0);
    r.Promote(7); // out of range: nothing moves
    EXPECT_EQ(Slots(r), (std::vector<std::string>{"/x/a.txt", "/x/A.txt", "/x/b.txt"}));
}

TEST(RecentFilesTest, LongPathsSurviveMovingUp)
{
    kiv::RecentFiles r;
    // Over 300 characters, so an entry cut to a shorter fixed length would fail the comparison
    // below.
    const std::string longPath = "/" + std::string(300, 'x') + "/reply.txt";
    r.Add(longPath);
    r.Add("b");
    r.Promote(1);
    EXPECT_EQ(r.At(0), longPath);
}

} // namespace
