/*
 * Checks where the settings file is looked for and how single settings are converted.
 * SettingsFilePath depends on environment variables, so the fixture clears the four that matter
 * before a test and puts them back afterwards. The path test then sets them one after another,
 * from the weakest to the strongest.
 */
#include "ui/SettingsKeys.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

class SettingsPathTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char *name : {"KIVDATA", "TOVDATA", "XDG_CONFIG_HOME", "HOME"}) {
            // The value is copied into a string before unsetenv, after which the pointer from
            // getenv may no longer be valid.
            if (const char *value = std::getenv(name))
                saved_.emplace_back(name, value);
            unsetenv(name);
        }
        setenv("HOME", "/home/me", 1);
    }
    void TearDown() override
    {
        // Clears all four first, so that a variable which was not set before the test is unset
        // again; the loop below restores only those that had a value.
        for (const char *name : {"KIVDATA", "TOVDATA", "XDG_CONFIG_HOME", "HOME"})
            unsetenv(name);
        for (const auto &[name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SettingsPathTest, OverrideThenKivdataThenTovdataThenTheUsersConfigurationFolder)
{
    // Never the current directory: each work tree the editor was started in would get its own.
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/home/me/.config/kivet/KIV.INI");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/cfg/kivet/KIV.INI");
    setenv("XDG_CONFIG_HOME", "cfg", 1); // relative: ignored, as it would move with the directory
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/home/me/.config/kivet/KIV.INI");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/home/me/.config/kivet/KIV.INI");
    // XDG_CONFIG_HOME and HOME are still set from the steps above, so each new result also shows
    // which variable wins.
    setenv("TOVDATA", "/tov", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/tov/KIV.INI");
    setenv("KIVDATA", "/kiv", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/kiv/KIV.INI");
    // A trailing "/" is not doubled.
    setenv("KIVDATA", "/kiv/", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/kiv/KIV.INI");
    setenv("KIVDATA", "", 1); // set but empty: the root, TOVDATA not consulted
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/KIV.INI");
    // A name given by the caller wins over the environment and comes back unchanged, even when it
    // is relative.
    EXPECT_EQ(kiv::SettingsFilePath(std::string("my settings.ini")), "my settings.ini");
}

TEST(SettingsKeysTest, SixteenBitSettingsKeepTheLowHalf)
{
    // The low 16 bits are read as a signed number: 0x10004 leaves 0x0004, which is 4, and 0xFFFF
    // has its sign bit set and becomes -1.
    EXPECT_EQ(kiv::KeepLow16(0x10004), 4);
    EXPECT_EQ(kiv::KeepLow16(0xFFFF), -1);
    EXPECT_EQ(kiv::KeepLow16(78), 78);
    EXPECT_EQ(kiv::RecentFileKey(3), "DOC3");
}

} // namespace
