// The kivthes tool as a user runs it.
#include "RawThesaurus.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace
{

// What one run of the tool left behind. The tests compare the exit code and the captured text, so
// status starts at -1, a value none of them expects: a run that could not be started or did not
// exit normally fails the checks on status.
struct Outcome {
    int status = -1;
    std::string out;
};

// Runs kivthes with these arguments (already quoted as the shell wants them).
Outcome Kivthes(const std::string &args, bool withErrors = false)
{
    // The shell splits this line, so paths inside args need their own quotes. Standard error is
    // either merged into the captured text or discarded, which keeps warnings out of exact
    // comparisons.
    const std::string command =
        std::string(KIV_BIN_DIR) + "/kivthes " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    Outcome outcome;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    char buffer[4096];
    // fread returns 0 at the end of the output. Reading that far before pclose keeps the tool from
    // being cut off while it still writes.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.out.append(buffer, n);
    // pclose waits for the command and returns a wait status, not the exit code, so the code has
    // to be unpacked. A shell that can't find the program gives 127.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class KivthesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // HAPPY heads one record and is a synonym in three others, spread over both blocks, so
        // lookup and more must give different answers for it.
        kivtest::WriteBytes(dir.File("TOVTHSRS.BIN"),
                            kivtest::PackFile({{"GL", ".GLAD,HAPPY,JOYFUL.HAPPY,CONTENT.MERRY,HAPPY"},
                                               {"JO", ".JOLLY,HAPPY.SAD,BLUE"}}));
    }
    // Ends in a space so that the word can be appended directly.
    std::string Dir() const { return "-d '" + dir.Path().string() + "' "; }
    kivtest::TempDir dir;
};

TEST_F(KivthesTest, LookUpPrintsTheRecordOrExitsOne)
{
    EXPECT_EQ(Kivthes("lookup " + Dir() + "happy").out, "HAPPY,CONTENT\n");
    // GLA is no headword of the file; the record of GLAD is expected for the shortened word.
    EXPECT_EQ(Kivthes("lookup " + Dir() + "GLA").out, "GLAD,HAPPY,JOYFUL\n");
    const Outcome missing = Kivthes("lookup " + Dir() + "zebra");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
}

TEST_F(KivthesTest, MorePrintsEveryRecordFindMoreReturns)
{
    const Outcome more = Kivthes("more " + Dir() + "happy");
    EXPECT_EQ(more.status, 0);
    EXPECT_EQ(more.out, "GLAD,HAPPY,JOYFUL\nMERRY,HAPPY\nJOLLY,HAPPY\n");
    EXPECT_EQ(Kivthes("more " + Dir() + "zebra").status, 1);
}

TEST_F(KivthesTest, WithoutDirectoryTheDataFileSearchOrderApplies)
{
    // The tool inherits this variable through popen. It is removed again before the checks, so
    // later tests in the same process don't see it.
    setenv("KIVDATA", dir.Path().c_str(), 1);
    const Outcome found = Kivthes("lookup glad");
    unsetenv("KIVDATA");
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "GLAD,HAPPY,JOYFUL\n");
}

TEST_F(KivthesTest, AMissingFileOrBadCommandLineIsAnError)
{
    kivtest::TempDir empty;
    const Outcome missing = Kivthes("lookup -d '" + empty.Path().string() + "' glad", true);
    // Status 2 stands for an error, apart from the 1 of a word that was not found.
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find(empty.Path().string() + "/TOVTHSRS.BIN"), std::string::npos) << missing.out;
    EXPECT_EQ(Kivthes("lookup").status, 2);
    EXPECT_EQ(Kivthes("frobnicate x").status, 2);
    EXPECT_EQ(Kivthes("dump '" + empty.Path().string() + "/none.bin'").status, 2);
}

TEST_F(KivthesTest, BuildThenDumpGivesTheRecordsInFileOrder)
{
    const std::string out = dir.File("built.bin");
    const Outcome built =
        Kivthes("build '" + std::string(KIV_TEST_DATA) + "/thesaurus/mythes_small.dat' '" + out + "'", true);
    EXPECT_EQ(built.status, 0) << built.out;
    // The count matches the six lines dumped below, from CHEERFUL to X.
    EXPECT_NE(built.out.find("6 headwords"), std::string::npos) << built.out;
    const Outcome dump = Kivthes("dump '" + out + "'");
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, "CHEERFUL,HAPPY,GLAD,SUNNY\n"
                        "GLAD,HAPPY,CHEERFUL,WILLING,FEELING\n"
                        "HAPPY,GLAD,CHEERFUL,JOYFUL,FELICITOUS,WELL-CHOSEN,CONTENT,HAPPY-GO-LUCKY,"
                        "IN HIGH SPIRITS,HAPPY VALLEY,PLACE\n"
                        "ICE CREAM,SUNDAE,FROZEN DESSERT\n"
                        "SAD,UNHAPPY,BLUE,SORROWFUL,DOWN IN THE MOUTH\n"
                        "X,TEN\n");
    // Word lists in tiers, each --words one tier of one or more lists: only their words are headwords.
    kivtest::WriteBytes(dir.File("common"), "glad\n");
    // The two rare lists go into one --words argument, joined by a comma, and so form one tier.
    // ZEBRA is listed but gets no record, while HAPPY, in no list, loses its record and remains a
    // synonym.
    kivtest::WriteBytes(dir.File("rare1"), "sad\n");
    kivtest::WriteBytes(dir.File("rare2"), "cheerful\nzebra\n");
    const Outcome tiered = Kivthes(
        "build --words '" + dir.File("common") + "' --words '" + dir.File("rare1") + "," + dir.File("rare2") +
            "' '" + std::string(KIV_TEST_DATA) + "/thesaurus/mythes_small.dat' '" + out + "'",
        true);
    EXPECT_EQ(tiered.status, 0) << tiered.out;
    // Glad, of the commonest tier, goes before happy, of none.
    EXPECT_EQ(Kivthes("dump '" + out + "'").out, "CHEERFUL,GLAD,HAPPY,SUNNY\n"
                                                 "GLAD,CHEERFUL,HAPPY,WILLING,FEELING\n"
                                                 "SAD,UNHAPPY,BLUE,SORROWFUL,DOWN IN THE MOUTH\n");
    // A word list that doesn't exist is an error too, not an empty tier.
    EXPECT_EQ(Kivthes("build --words '" + dir.File("none") + "' '" + std::string(KIV_TEST_DATA) +
                          "/thesaurus/mythes_small.dat' '" + out + "'",
                      true)
                  .status,
              2);
    // Not a MyThes file: nothing is written, and the message names the input.
    const Outcome broken = Kivthes("build '" + out + "' '" + dir.File("again.bin") + "'", true);
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.out.find(out), std::string::npos) << broken.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("again.bin")));
}

} // namespace
