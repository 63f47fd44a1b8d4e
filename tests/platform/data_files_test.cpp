#include "platform/DataFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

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
    want.insert(want.end(), {"/opt/kiv/TOVDICT.BIN", "TOVDICT.BIN", "../TOVDICT.BIN"});
    EXPECT_EQ(got, want);
}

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
    EXPECT_EQ(dir, std::string(KIV_BIN_DIR) + "/");
}

} // namespace
