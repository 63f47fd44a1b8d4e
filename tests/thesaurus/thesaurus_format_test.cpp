#include "thesaurus/ThesaurusFormat.h"

#include "RawThesaurus.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace std::string_literals;

namespace
{

using kivtest::U16;

// A block on the heap, exactly 1024 bytes, so that a read behind it is caught by the sanitizer.
std::unique_ptr<kiv::ThesaurusBlock> BlockOf(const std::string &bytes)
{
    auto block = std::make_unique<kiv::ThesaurusBlock>();
    std::copy(bytes.begin(), bytes.end(), block->begin());
    return block;
}

// The first byte where two blocks differ, -1 when they agree (keeps failure output short).
long FirstDifference(const std::string &got, const std::string &want)
{
    const auto mismatch = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    return mismatch.first == got.end() && mismatch.second == want.end() ? -1 : mismatch.first - got.begin();
}

std::string RandomText(std::mt19937 &random, std::size_t length)
{
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,-./ ";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(alphabet[random() % alphabet.size()]);
    return text;
}

TEST(ThesaurusCodesTest, EveryCodeHasOneCharacterAndBack)
{
    const std::u16string chars = u"\0ABCDEFGHIJKLMNOPQRSTUVWXYZ,-./ "s;
    ASSERT_EQ(chars.size(), 32u);
    for (unsigned code = 0; code < 32; ++code) {
        EXPECT_EQ(kiv::CharFromCode(code), chars[code]) << code;
        EXPECT_EQ(kiv::CodeFromChar(chars[code]), code) << code;
    }
    for (const char16_t other : u"az0'\u00c9\u4e00")
        EXPECT_EQ(kiv::CodeFromChar(other), 0u);
    EXPECT_EQ(kiv::CharFromCode(32), u'\0');
}

TEST(DecodeBlockTest, ReadsTheBitsLowestFirstFromOffsetFive)
{
    // "AB": code 1 in bits 0-4, code 2 in bits 5-9: 0x41 then 0x00 (worked out by hand).
    std::string bytes(1024, '\0');
    bytes[0] = 'A';
    bytes[1] = 'B';
    bytes[5] = 0x41;
    EXPECT_EQ(kiv::DecodeBlock(*BlockOf(bytes)), u"AB");
    // ".Z": code 29 (11101) in bits 0-4, code 26 (11010) in bits 5-9: 0x5D, 0x03.
    bytes[5] = 0x5D;
    bytes[6] = 0x03;
    EXPECT_EQ(kiv::DecodeBlock(*BlockOf(bytes)), u".Z");
}

TEST(DecodeBlockTest, AFullBlockDecodesAllCharactersUpToTheLastBits)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string text = RandomText(random, 1630);
        text.back() = 'Z'; // code 26 sets the highest bits the last character can use
        const auto block = BlockOf(kivtest::PackBlock("AB", text));
        EXPECT_EQ(kiv::DecodeBlock(*block), U16(text));
    }
}

TEST(DecodeBlockTest, TheTextEndsAtTheFirstEndCode)
{
    std::string bytes = kivtest::PackBlock("CA", ".CAT,FELINE");
    // Garbage behind the end code is not part of the text.
    const std::string tail = kivtest::PackBlock("", std::string(20, ' ') + ".DOG,HOUND");
    std::copy(tail.begin() + 20, tail.end(), bytes.begin() + 20);
    EXPECT_EQ(kiv::DecodeBlock(*BlockOf(bytes)), u".CAT,FELINE");
    EXPECT_EQ(kiv::DecodeBlock(*BlockOf(std::string(1024, '\0'))), u"");
}

TEST(EncodeBlockTextTest, PacksExactlyAsTheFileDescriptionSays)
{
    std::mt19937 random(11);
    for (const std::size_t length : {0u, 1u, 2u, 7u, 8u, 9u, 1000u, 1629u, 1630u}) {
        const std::string text = RandomText(random, length);
        auto block = std::make_unique<kiv::ThesaurusBlock>();
        block->fill(0xFF);
        (*block)[0] = 'X';
        (*block)[1] = 'Y';
        kiv::EncodeBlockText(U16(text), *block);
        std::string want = kivtest::PackBlock("XY", text);
        want.replace(2, 3, "\xFF\xFF\xFF"); // bytes the format does not use are left alone
        EXPECT_EQ(FirstDifference(std::string(block->begin(), block->end()), want), -1)
            << "length " << length;
    }
}

TEST(RecordsOfTextTest, SplitsAtEveryRecordStart)
{
    using Records = std::vector<std::u16string>;
    EXPECT_EQ(kiv::RecordsOfText(u".A,B.C,D"), (Records{u"A,B", u"C,D"}));
    EXPECT_EQ(kiv::RecordsOfText(u""), Records{});
    EXPECT_EQ(kiv::RecordsOfText(u"..A.."), Records{u"A"});
    EXPECT_EQ(kiv::RecordsOfText(u"JUNK.A"), (Records{u"JUNK", u"A"}));
}

TEST(SplitRecordTest, GivesHeadwordThenSynonyms)
{
    using Words = std::vector<std::u16string>;
    EXPECT_EQ(kiv::SplitRecord(u"HAPPY,GLAD,IN HIGH SPIRITS"),
              (Words{u"HAPPY", u"GLAD", u"IN HIGH SPIRITS"}));
    EXPECT_EQ(kiv::SplitRecord(u"ALONE"), Words{u"ALONE"});
}

} // namespace
