/*
 * Checks how a port number and its settings entry become a destination: the entry itself, else the
 * parallel device if there is one, else the default printer through lp.
 */
#include "print/PortTarget.h"

#include <gtest/gtest.h>

namespace
{

TEST(PortTargetTest, EntriesDevicesAndTheDefaultPrinter)
{
    // Takes the place of the look at the real devices, so the result does not depend on the
    // machine.
    const auto onlyLp1 = [](const std::string &path) { return path == "/dev/lp1"; };
    struct Case {
        // Counted from 0: port 1 is LPT2 and its device /dev/lp1.
        int port;
        const char *entry;
        const char *describe;
        bool command;
        const char *pathOrCommand;
    } cases[] = {
        {0, "/home/me/printout.txt", "LPT1 (/home/me/printout.txt)", false, "/home/me/printout.txt"},
        {2, "|lp -d office", "LPT3 (|lp -d office)", true, "lp -d office"},
        {1, "", "LPT2 (/dev/lp1)", false, "/dev/lp1"}, // no entry: the parallel device
        {0, "", "LPT1 (|lp)", true, "lp"},             // no device either: the default printer
    };
    for (const auto &c : cases) {
        const kiv::PortTarget t = kiv::ResolvePort(c.port, c.entry, onlyLp1);
        EXPECT_EQ(t.Describe(), c.describe);
        EXPECT_EQ(t.command, c.command) << c.describe;
        EXPECT_EQ(t.PathOrCommand(), c.pathOrCommand) << c.describe;
    }
}

TEST(PortTargetTest, OnlyCharacterDevicesCountAsPrinters)
{
    // The kind of file decides, so even /dev/null counts.
    EXPECT_TRUE(kiv::CharacterDeviceExists("/dev/null"));
    EXPECT_FALSE(kiv::CharacterDeviceExists("/etc/passwd"));
    EXPECT_FALSE(kiv::CharacterDeviceExists("/dev/no-such-printer"));
}

} // namespace
