/*
 * Checks where a data file is looked for and how path names are put in order. The candidate list
 * is tested from a table of settings of two environment variables; the fixture clears both after
 * each case so that none leaks into a later test of the same process. The other tests take the
 * program's own folder, slashes, relative names and symbolic links, the last with real links in a
 * temporary directory.
 */
#include "platform/DataFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

// One setting of the environment and the candidate it should put in front of the fixed ones.
struct EnvCase {
    const char *kivdata; // nullptr: not defined
    const char *tovdata;
    const char *first; // expected first candidate, nullptr when the environment gives none
};

class DataFileCandidatesTest : public ::testing::TestWithParam<EnvCase>
{
  protected:
    void TearDown() override
    {
        unsetenv("KIVDATA");
        unsetenv("TOVDATA");
    }
};

TEST_P(DataFileCandidatesTest, OrderFollowsEnvironment)
{
    const EnvCase c = GetParam();
    // The shell that started the tests may have set them. Once both are cleared, nullptr in a case
    // means undefined, which differs from defined but empty.
    unsetenv("KIVDATA");
    unsetenv("TOVDATA");
    if (c.kivdata)
        setenv("KIVDATA", c.kivdata, 1);
    if (c.tovdata)
        setenv("TOVDATA", c.tovdata, 1);
    const auto got = kiv::DataFileCandidates("TOVDICT.BIN", "/opt/kiv/");
    std::vector<std::string> want;
    if (c.first)
        want.push_back(c.first);
    // These four follow in this order whatever the environment says; it adds at most one in front.
    want.insert(want.end(), {"/opt/kiv/TOVDICT.BIN", "TOVDICT.BIN", "../TOVDICT.BIN",
                             "/opt/kiv/../share/kivet/TOVDICT.BIN"});
    EXPECT_EQ(got, want);
}

// "/data" and "/data/" have to give the same path, and KIVDATA wins when both are set.
INSTANTIATE_TEST_SUITE_P(Env, DataFileCandidatesTest,
                         ::testing::Values(EnvCase{nullptr, nullptr, nullptr},
                                           EnvCase{"/data", nullptr, "/data/TOVDICT.BIN"},
                                           EnvCase{"/data/", "/other", "/data/TOVDICT.BIN"},
                                           EnvCase{nullptr, "/tov", "/tov/TOVDICT.BIN"},
                                           // defined but empty: skipped, TOVDATA not consulted
                                           EnvCase{"", "/tov", nullptr}));

TEST(ProgramDirectoryTest, EndsWithSlashAndHoldsTheTestProgram)
{
    const std::string dir = kiv::ProgramDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // Holds only if the build defines KIV_BIN_DIR without a slash at the end.
    EXPECT_EQ(dir, std::string(KIV_BIN_DIR) + "/");
}

TEST(PathTest, DoubledLeadingSlashesAreCutToOne)
{
    const std::pair<const char *, const char *> cases[] = {
        {"//home/me/msg.txt", "/home/me/msg.txt"},
        {"///tmp/x", "/tmp/x"},
        {"/tmp//x", "/tmp//x"}, // only the leading run
        {"/", "/"},
        {"//", "/"},
        {"msg.txt", "msg.txt"},
        {"", ""},
    };
    for (const auto &[path, want] : cases)
        EXPECT_EQ(kiv::UndoubledPath(path), want) << path;
}

TEST(PathTest, RelativeNamesBecomeAbsoluteInTheCurrentDirectory)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(kiv::AbsolutePath("a b.txt"), std::string(cwd) + "/a b.txt");
    EXPECT_EQ(kiv::AbsolutePath("//srv/mail.txt"), "/srv/mail.txt");
    EXPECT_EQ(kiv::AbsolutePath("/x/A.txt"), "/x/A.txt");
}

TEST(PathTest, LinkTargetFollowsRelativeAndAbsoluteLinks)
{
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the
    // X's.
    char pattern[] = "/tmp/kivpath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink("sub/real", (dir + "/relative").c_str()), 0);
    // Makes a chain: absolute leads to relative, whose target sub/real counts from the folder the
    // link lies in.
    ASSERT_EQ(symlink((dir + "/relative").c_str(), (dir + "/absolute").c_str()), 0);
    ASSERT_EQ(symlink("loop", (dir + "/loop").c_str()), 0);
    EXPECT_EQ(kiv::LinkTarget(dir + "/absolute"), dir + "/sub/real"); // the target need not exist
    EXPECT_EQ(kiv::LinkTarget(dir + "/sub/plain"), dir + "/sub/plain");
    EXPECT_EQ(kiv::LinkTarget(dir + "/loop"), dir + "/loop"); // gives up instead of hanging
    // Links go first, since rmdir removes only empty folders; unlink takes the link and not what
    // it points to.
    for (const char *name : {"/absolute", "/relative", "/loop"})
        unlink((dir + name).c_str());
    rmdir((dir + "/sub").c_str());
    rmdir(dir.c_str());
}

} // namespace
