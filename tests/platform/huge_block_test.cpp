/*
 * Checks that kiv::HugeBlock keeps its content while it grows and when it is moved. Each case is a
 * list of sizes requested one after another; the bytes follow a pattern computed from their
 * offset, so they can be checked again after each step without a second copy.
 */
#include "platform/HugeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Each byte tells its own offset, so a block that lost or shifted its content shows where.
unsigned char ByteAt(size_t offset)
{
    // The product is shifted before the cast cuts it to its low byte: offset 1 gives 324027, which
    // leaves 187.
    return static_cast<unsigned char>(offset * 2654435761u >> 13);
}

void Fill(kiv::HugeBlock &block, size_t from, size_t to)
{
    auto *p = static_cast<unsigned char *>(block.Data());
    for (size_t i = from; i < to; ++i)
        p[i] = ByteAt(i);
}

// Answers length itself when all bytes match, which is what the tests compare with.
size_t FirstWrongByte(const kiv::HugeBlock &block, size_t length)
{
    const auto *p = static_cast<const unsigned char *>(block.Data());
    for (size_t i = 0; i < length; ++i)
        if (p[i] != ByteAt(i))
            return i;
    return length;
}

struct GrowthCase {
    const char *name;
    std::vector<size_t> sizes;
};

class HugeBlockTest : public ::testing::TestWithParam<GrowthCase>
{
};

TEST_P(HugeBlockTest, GrowingKeepsEveryByte)
{
    kiv::HugeBlock block;
    size_t filled = 0;
    for (const size_t size : GetParam().sizes) {
        block.Grow(size);
        ASSERT_GE(block.Size(), size);
        // Checked before the new part is filled, so it covers just the bytes that Grow had to
        // carry over.
        ASSERT_EQ(FirstWrongByte(block, filled), filled) << "after growing to " << size;
        Fill(block, filled, size);
        // May also go down: after 8 MB a request for 100 fills nothing, and the next round writes
        // the pattern again from byte 100.
        filled = size;
    }
    // A moved block takes its bytes along and leaves an empty one behind.
    kiv::HugeBlock moved(std::move(block));
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(FirstWrongByte(moved, filled), filled);
    kiv::HugeBlock assigned;
    // Gives the target a block of its own, so that the assignment has something to replace.
    assigned.Grow(100);
    assigned = std::move(moved);
    EXPECT_EQ(FirstWrongByte(assigned, filled), filled);
}

constexpr size_t MB = size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(, HugeBlockTest,
                         ::testing::Values(GrowthCase{"SmallOnly", {1, 4096, 3 * MB}},
                                           GrowthCase{"SmallThenMapped", {1000, 3 * MB + 5, 5 * MB + 3}},
                                           GrowthCase{"MappedFromTheStart", {6 * MB + 1}},
                                           GrowthCase{"MappedGrowsAgainAndAgain",
                                                      {5 * MB, 9 * MB + 7, 17 * MB, 40 * MB + 1}},
                                           GrowthCase{"SmallerRequestsChangeNothing", {8 * MB, 100, 8 * MB}}),
                         [](const auto &info) { return info.param.name; });

} // namespace
