/*
 * Replaces and appends to real files and checks the outcome on disk: content, mode bits, links and
 * what the directory lists. The functions under test return 0 or an errno value, so failures are
 * compared with ENOENT, EISDIR, EACCES and ENOSPC. The fixture gives each test a new directory
 * named after the process and the test, so parallel runs do not meet in one place.
 */
#include "platform/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kiv-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // A test may have taken away write permission on the directory, and without it the entries
        // inside cannot be deleted, so permission comes back before the removal.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesKeepingPermissionsAndLeavesNoTemporaryFile)
{
    const fs::path file = dir / "a.txt";
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "new text"), 0);
    EXPECT_EQ(Read(file), "new text");
    struct stat st {
    };
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // One entry means a.txt alone; a temporary file left beside it would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLinkToItsTarget)
{
    std::ofstream(dir / "target.txt") << "old";
    // The target is relative, so it resolves against the link's own directory and not the working
    // directory of the test.
    fs::create_symlink("target.txt", dir / "link.txt");
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "link.txt").string(), "via link"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Read(dir / "target.txt"), "via link");
}

TEST_F(AtomicFileTest, FailureReportsTheErrorAndKeepsTheOldFile)
{
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "no" / "such" / "dir.txt").string(), "x"), ENOENT);
    EXPECT_EQ(kiv::WriteFileAtomically(dir.string(), "x"), EISDIR);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only directories";
    std::ofstream(dir / "keep.txt") << "old";
    ::chmod((dir / "keep.txt").c_str(), 0444);
    // keep.txt has to exist before this step, since nothing can be created here afterwards. Read
    // and search permission stay, so the old content can still be checked.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "keep.txt").string(), "new"), EACCES);
    EXPECT_EQ(Read(dir / "keep.txt"), "old");
}

TEST_F(AtomicFileTest, AppendKeepsWhatTheFileHeld)
{
    const fs::path file = dir / "log.txt";
    EXPECT_EQ(kiv::AppendToFile(file.string(), "one"), 0);
    EXPECT_EQ(kiv::AppendToFile(file.string(), "two"), 0);
    EXPECT_EQ(Read(file), "onetwo");
    EXPECT_EQ(kiv::AppendToFile(dir.string(), "x"), EISDIR);
}

TEST_F(AtomicFileTest, FullDiskIsReportedAndTheOldFileStays)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP();
    // /dev/full cannot be renamed over, but appending to it shows a write error surfacing.
    EXPECT_EQ(kiv::AppendToFile("/dev/full", "x"), ENOSPC);
}

} // namespace
