/*
 * Checks how much memory the process may still take and how large a file may be read in view of
 * that. The arithmetic is tested on given figures and the control group paths on given text, so
 * neither depends on the machine; the last test sets a real limit in a child process.
 */
#include "platform/MemoryLimit.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using kiv::MemoryLimit;
constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kNone = MemoryLimit::kNoLimit;

struct HeadroomCase {
    const char *name;
    MemoryLimit::Figures figures;
    uint64_t headroom;
};

class HeadroomTest : public ::testing::TestWithParam<HeadroomCase>
{
};

TEST_P(HeadroomTest, TheLeastOfWhatEveryLimitLeaves)
{
    EXPECT_EQ(MemoryLimit::Headroom(GetParam().figures), GetParam().headroom);
}

// Figures are listed as free memory, address space limit and use, data limit and use, then limit
// and use of each group. 1200 - 500 leaves 700, below the 8000 free; 1200 - 1300 has to give 0 and
// not wrap around. Of the nested groups 3900 and 100 are left, and 100 counts.
const HeadroomCase kHeadroomCases[] = {
    {"NothingKnown", {}, kNone},
    {"FreeMemoryOnly", {8000 * kMiB}, 8000 * kMiB},
    {"AddressSpaceLimit", {8000 * kMiB, 1200 * kMiB, 500 * kMiB}, 700 * kMiB},
    {"AddressSpaceUsedUp", {8000 * kMiB, 1200 * kMiB, 1300 * kMiB}, 0},
    {"DataLimit", {8000 * kMiB, kNone, 500 * kMiB, 900 * kMiB, 100 * kMiB}, 800 * kMiB},
    {"ControlGroupLimit", {8000 * kMiB, kNone, 0, kNone, 0, {{600 * kMiB, 200 * kMiB}}}, 400 * kMiB},
    {"TheTightestOfNestedGroups",
     {8000 * kMiB, kNone, 0, kNone, 0, {{4000 * kMiB, 100 * kMiB}, {1000 * kMiB, 900 * kMiB}}},
     100 * kMiB},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeadroomTest, ::testing::ValuesIn(kHeadroomCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MemoryLimitTest, ControlGroupFilesOfBothHierarchiesAndTheGroupsAbove)
{
    // A limit on any group above holds too, so the path is climbed up to the root, giving three
    // entries.
    const auto unified = MemoryLimit::GroupFilesOf("0::/user.slice/mail.scope\n");
    ASSERT_EQ(unified.size(), 3u);
    EXPECT_EQ(unified[0].limit, "/sys/fs/cgroup/user.slice/mail.scope/memory.max");
    EXPECT_EQ(unified[0].usage, "/sys/fs/cgroup/user.slice/mail.scope/memory.current");
    EXPECT_EQ(unified[1].limit, "/sys/fs/cgroup/user.slice/memory.max");
    EXPECT_EQ(unified[2].limit, "/sys/fs/cgroup/memory.max");

    // Here memory is one of several controllers in a list split by commas, and its line is not the
    // first.
    const auto old = MemoryLimit::GroupFilesOf("5:devices:/\n4:cpu,memory:/box/7\n1:cpu:/\n");
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0].limit, "/sys/fs/cgroup/memory/box/7/memory.limit_in_bytes");
    EXPECT_EQ(old[0].usage, "/sys/fs/cgroup/memory/box/7/memory.usage_in_bytes");
    EXPECT_EQ(old[2].limit, "/sys/fs/cgroup/memory/memory.limit_in_bytes");
    EXPECT_TRUE(MemoryLimit::GroupFilesOf("3:cpu:/x\n").empty());
}

TEST(MemoryLimitTest, TheLargestReadableFileFollowsTheHeadroom)
{
    // An eighth of the headroom, but never above 2^31 - 2: an eighth of 2^40 would be 2^37 and is
    // cut to that.
    EXPECT_EQ(kiv::LargestReadableFile(800 * kMiB), 100 * kMiB);
    EXPECT_EQ(kiv::LargestReadableFile(kNone), (size_t{1} << 31) - 2);
    EXPECT_EQ(kiv::LargestReadableFile(uint64_t{1} << 40), (size_t{1} << 31) - 2);
}

// Under ulimit -v the size check itself sees the limit: a child process with 400 MB of address
// space left may take no file bigger than a eighth of that.
TEST(MemoryLimitTest, AnAddressSpaceLimitOfTheProcessIsSeen)
{
    // The limit would stay on the test program for all later tests, so only a child takes it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const MemoryLimit::Figures now = MemoryLimit::Current();
        // Added to what is already in use, so that 400 MiB are left, an eighth of which is the 50
        // MiB checked below. Exit status 2 tells a limit that could not be set from one that was
        // not noticed, 1.
        rlimit limit{now.addressUsed + 400 * kMiB, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        ::_exit(kiv::LargestReadableFile() <= 50 * kMiB ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the limit was not taken into the size check";
}

} // namespace
