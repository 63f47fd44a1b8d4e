#include "print/PrintJob.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

kiv::PortTarget Target(const std::string &destination)
{
    return {"LPT3", destination, !destination.empty() && destination[0] == '|'};
}

// Waits for the job's end; a job that never ends fails the test instead of hanging it.
bool Finishes(const kiv::PrintJob &job)
{
    for (int i = 0; i < 3000 && !job.Done(); ++i)
        std::this_thread::sleep_for(10ms);
    return job.Done();
}

class PrintJobTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kiv-job-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string dir;
    // More than a pipe holds, so that a command that takes nothing leaves the job waiting.
    const std::string big = std::string(1 << 20, 'x');
};

TEST_F(PrintJobTest, SendsEverythingAndCountsIt)
{
    const std::string path = dir + "/out.prn";
    for (const std::string &destination : {path, "|cat > '" + path + "'"}) {
        kiv::PrintJob job(Target(destination), big, 10s);
        ASSERT_TRUE(Finishes(job)) << destination;
        EXPECT_EQ(job.Failure(), "") << destination;
        EXPECT_EQ(job.Sent(), big.size()) << destination;
        EXPECT_EQ(job.Total(), big.size());
        std::ifstream in(path, std::ios::binary);
        std::ostringstream got;
        got << in.rdbuf();
        EXPECT_EQ(got.str(), big) << destination;
    }
}

TEST_F(PrintJobTest, AHangingCommandRunsBesideTheCallerAndStopsWhenCancelled)
{
    for (const std::string &bytes : {big, std::string("short")}) { // waiting to write, or for the end
        kiv::PrintJob job(Target("|sleep 100"), bytes, 100s);
        // The caller goes on while the command takes nothing.
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(job.Done());
        job.Cancel();
        ASSERT_TRUE(Finishes(job)) << "a cancel ends the job long before the command would";
        EXPECT_TRUE(job.Cancelled());
        EXPECT_EQ(job.Failure(), "Printing to LPT3 (|sleep 100) was cancelled");
        EXPECT_LT(job.Sent(), big.size());
    }
}

TEST_F(PrintJobTest, ACommandThatTakesNothingStillFailsAfterThePatience)
{
    kiv::PrintJob job(Target("|sleep 100"), big, 200ms);
    ASSERT_TRUE(Finishes(job));
    EXPECT_FALSE(job.Cancelled());
    EXPECT_EQ(job.Failure(),
              "The print command of LPT3 (|sleep 100) took no text for 200 ms and was stopped");
}

TEST_F(PrintJobTest, AJobLeftRunningIsStoppedWhenItGoes)
{
    const auto job = std::make_unique<kiv::PrintJob>(Target("|sleep 100"), big, 100s);
    EXPECT_FALSE(job->Done());
    // Destroying it must not wait for the command: the test would take 100 s.
}

} // namespace
