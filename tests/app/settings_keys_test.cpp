/*
 * Checks which path the settings file gets and how 16-bit values and recent-file keys are formed,
 * without opening a file.
 */
#include "app/SettingsKeys.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

class SettingsPathTest : public ::testing::Test
{
  protected:
    // Clears both variables before each test and, through TearDown, after it, so that the caller's
    // environment cannot change a result and no value leaks into later tests.
    void SetUp() override
    {
        unsetenv("KIVDATA");
        unsetenv("TOVDATA");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(SettingsPathTest, OverrideThenKivdataThenTovdataThenCurrentDirectory)
{
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "KIV.INI");
    setenv("TOVDATA", "/tov", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/tov/KIV.INI");
    setenv("KIVDATA", "/kiv", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/kiv/KIV.INI");
    setenv("KIVDATA", "/kiv/", 1);
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/kiv/KIV.INI");
    setenv("KIVDATA", "", 1); // set but empty: the root, TOVDATA not consulted
    EXPECT_EQ(kiv::SettingsFilePath(std::nullopt), "/KIV.INI");
    EXPECT_EQ(kiv::SettingsFilePath(std::string("my settings.ini")), "my settings.ini");
}

TEST(SettingsKeysTest, SixteenBitSettingsKeepTheLowHalf)
{
    EXPECT_EQ(kiv::KeepLow16(0x10004), 4);
    // With all 16 bits set the low half is read as a signed number, hence -1 and not 65535.
    EXPECT_EQ(kiv::KeepLow16(0xFFFF), -1);
    EXPECT_EQ(kiv::KeepLow16(78), 78);
    EXPECT_EQ(kiv::RecentFileKey(3), "DOC3");
}

} // namespace
