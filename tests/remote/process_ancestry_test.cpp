/*
 * Checks that the parent's process id is read correctly from a stat line and that a forked child's
 * ancestors lead through this process.
 */
#include "remote/ProcessAncestry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

TEST(ProcessAncestryTest, ParentIdFromStatLine)
{
    // The parent is the second field after the last closing parenthesis, since the name may
    // contain parentheses itself.
    struct Case {
        const char *stat;
        std::optional<uint32_t> parent;
    } cases[] = {
        {"1234 (mutt) S 1200 1234 1200 34816", 1200},
        {"1234 (my prog) R 77 1 1", 77},
        {"1234 (a) b) (c) S 4194303 1", 4194303}, // a name with parentheses and spaces
        {"1 (init) S 0 1 1", 0},
        {"1234 (mutt", std::nullopt},
        {"1234 (mutt) S", std::nullopt},
        {"1234 (mutt) S x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::ParentPidFromStat(c.stat), c.parent) << c.stat;
}

TEST(ProcessAncestryTest, ChainOfAChildRunsThroughUs)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps the child alive while its ancestors are looked up.
        pause();
        _exit(0);
    }
    const auto chain = kiv::ProcessAncestors(static_cast<uint32_t>(child));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_GE(chain.size(), 2u);
    // The chain starts with the parent, not with the child itself.
    EXPECT_EQ(chain[0], static_cast<uint32_t>(getpid()));
    EXPECT_EQ(chain[1], static_cast<uint32_t>(getppid()));
    EXPECT_TRUE(kiv::ProcessAncestors(0).empty());
}

} // namespace
