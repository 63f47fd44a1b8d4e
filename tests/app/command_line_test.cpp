/*
 * Checks how start arguments are sorted into kinds, which settings file counts when several are
 * named, and how the root directory is probed. The classifier takes its existence test as a
 * parameter, so the tables run against a fake that knows only /tmp, while the last test calls the
 * probe of the program itself.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace
{

using Kind = kiv::StartupArgument::Kind;

bool OnlyTmpExists(const std::string &path)
{
    // A search from position 0 backwards can match at index 0 alone, so this is a prefix test:
    // "/tmp/a.txt" passes, "/Rnotadir/x" does not.
    return path.rfind("/tmp", 0) == 0;
}

TEST(CommandLineTest, ClassifiesEveryArgumentInOrder)
{
    struct Case {
        const char *arg;
        Kind kind;
        const char *value;
    } cases[] = {
        {"a.txt", Kind::FileName, "a.txt"},
        {"/R", Kind::ReadOnly, ""},
        {"-r", Kind::ReadOnly, ""},
        {"/m", Kind::Writable, ""},
        {"/C1E", Kind::Colors, "1E"},
        {"/F", Kind::Font, ""},
        {"/f12", Kind::Font, "12"},
        {"/I/home/me/kiv.ini", Kind::SettingsFile, "/home/me/kiv.ini"},
        {"/P", Kind::Pipe, ""},
        {"/-", Kind::HiddenStart, ""},
        {"--", Kind::HiddenStart, ""},
        {"/X", Kind::Ignored, ""},
        {"/", Kind::Ignored, ""},
        {"-", Kind::Ignored, ""},
        // Absolute paths: a first component that exists makes a file name; a doubled slash too.
        {"/tmp/a.txt", Kind::FileName, "/tmp/a.txt"},
        {"//home/me/a.txt", Kind::FileName, "/home/me/a.txt"},
        {"/Rnotadir/x", Kind::ReadOnly, "notadir/x"},
    };
    for (const auto &c : cases) {
        const auto got = kiv::ClassifyArgument(c.arg, OnlyTmpExists);
        EXPECT_EQ(got.kind, c.kind) << c.arg;
        EXPECT_EQ(got.value, c.value) << c.arg;
    }
}

TEST(CommandLineTest, LastSettingsSwitchCounts)
{
    const auto args = kiv::ParseCommandLine({"/Ifirst.ini", "a.txt", "-Isecond.ini"}, OnlyTmpExists);
    EXPECT_EQ(kiv::SettingsFileOverride(args), "second.ini");
    EXPECT_FALSE(kiv::SettingsFileOverride(kiv::ParseCommandLine({"a.txt"}, OnlyTmpExists)).has_value());
}

TEST(CommandLineTest, RootEntryTestLooksAtTheFirstComponentOnly)
{
    EXPECT_TRUE(kiv::RootEntryExists("/tmp/surely-not-here.txt"));
    // Holds as long as the root directory of the test machine has no entry R or C12.
    EXPECT_FALSE(kiv::RootEntryExists("/R"));
    EXPECT_FALSE(kiv::RootEntryExists("/C12"));
}

} // namespace
