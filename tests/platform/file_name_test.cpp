#include "platform/FileName.h"

#include <gtest/gtest.h>

namespace
{

TEST(FileNameTest, EveryByteSequenceComesBackUnchanged)
{
    const std::string names[] = {
        "/home/me/plain.txt",
        "/tmp/caf\xC3\xA9 \xF0\x9F\x98\x80.txt", // UTF-8
        "/tmp/caf\xE9.txt",                      // ISO 8859-1
        "\xFF\xFE\x80\xC0\xAF\xED\xA0\x80",      // bytes that are never UTF-8 characters
        "cut\xE2\x82",
        std::string(255, '\xE9'),
    };
    for (const auto &name : names)
        EXPECT_EQ(kiv::EncodeFileName(kiv::DecodeFileName(name)), name);
}

TEST(FileNameTest, Utf8BecomesItsCharactersAndOtherBytesStandOut)
{
    EXPECT_EQ(kiv::DecodeFileName("caf\xC3\xA9"), u"caf\u00E9");
    const std::u16string latin = kiv::DecodeFileName("caf\xE9");
    ASSERT_EQ(latin.size(), 4u);
    EXPECT_NE(latin[3], u'\u00E9'); // not taken for the UTF-8 name of the same letter
    EXPECT_NE(kiv::EncodeFileName(latin), kiv::EncodeFileName(u"caf\u00E9"));
}

} // namespace
