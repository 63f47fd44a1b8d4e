// The thesaurus the build puts beside the programs: a well-formed, full file of everyday words.
#include "ThesaurusSelector.h"
#include "thesaurus/Thesaurus.h"
#include "thesaurus/ThesaurusFile.h"

#include "RawThesaurus.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace
{

using kivtest::Ascii;

// Read from the directory of the built programs, so the build must have made the file before these
// tests run.
const std::string Shipped = std::string(KIV_BIN_DIR) + "/TOVTHSRS.BIN";

// Stricter than for synonyms: letters A to Z, without spaces or hyphens. At least two are needed
// because a block's key is made of the first two letters of its first headword.
bool IsHeadword(const std::u16string &word)
{
    return word.size() >= 2 &&
           std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
}

// all_of is true for an empty word, so emptiness is tested separately; it would mean a stray comma
// in the record.
bool IsSynonym(const std::u16string &word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), kiv::IsWordChar);
}

class ShippedThesaurusTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with an
        // unopened file.
        ASSERT_TRUE(file.Open(Shipped)) << Shipped;
        // The division below is exact only for whole blocks. One is taken off for the index block:
        // 458752 bytes are 448 blocks, so 447 hold data.
        ASSERT_EQ(std::filesystem::file_size(Shipped) % 1024, 0u);
        blocks = std::filesystem::file_size(Shipped) / 1024 - 1;
    }
    kiv::ThesaurusFile file;
    std::size_t blocks = 0;
};

TEST_F(ShippedThesaurusTest, IsFullAndWellFormed)
{
    EXPECT_GE(blocks, 440u); // filled as far as the format goes
    // Entry n of the index lies at 128 + 2 * n, so entry 447 fills bytes 1022 and 1023, the last
    // of the block.
    EXPECT_LE(blocks, 447u);
    kiv::ThesaurusBlock index{}, block{};
    ASSERT_EQ(file.ReadBlock(0, index), 1024u);
    // Kept across the blocks, so the order is checked over the whole file. Empty at the start, it
    // sorts before the first headword.
    std::u16string previous;
    std::size_t records = 0;
    for (unsigned n = 1; n <= blocks; ++n) {
        ASSERT_EQ(file.ReadBlock(n, block), 1024u);
        const std::u16string text = kiv::DecodeBlock(block);
        ASSERT_EQ(text.substr(0, 1), u".") << "block " << n;
        bool first = true;
        for (const std::u16string &record : kiv::RecordsOfText(text)) {
            const std::vector<std::u16string> words = kiv::SplitRecord(record);
            const std::u16string &headword = words[0];
            // The first headword's two letters must stand both in the block itself and in its
            // index entry; for block 3 that is bytes 134 and 135 of the index.
            if (first) {
                EXPECT_EQ(block[0], headword[0]);
                EXPECT_EQ(block[1], headword[1]);
                EXPECT_EQ(index[128 + 2 * n], headword[0]);
                EXPECT_EQ(index[129 + 2 * n], headword[1]);
                first = false;
            }
            EXPECT_TRUE(IsHeadword(headword)) << Ascii(record);
            // Strictly less, so a headword that occurs twice fails as well as one out of order.
            EXPECT_LT(previous, headword) << Ascii(record);
            EXPECT_GE(words.size(), 2u) << Ascii(record);
            const std::set<std::u16string> unique(words.begin(), words.end());
            EXPECT_EQ(unique.size(), words.size()) << Ascii(record); // no repeats, headword not among them
            for (std::size_t i = 1; i < words.size(); ++i)
                EXPECT_TRUE(IsSynonym(words[i])) << Ascii(record);
            previous = headword;
            ++records;
        }
    }
    if (blocks < 447) {
        // With 447 blocks the next entry would start at 1024, outside the index, hence the
        // condition.
        EXPECT_EQ(index[128 + 2 * (blocks + 1)], 0); // the index ends with the blocks
    }
    EXPECT_GT(records, 5000u);
}

TEST_F(ShippedThesaurusTest, EverydayWordsAreHeadwords)
{
    kiv::Thesaurus thesaurus;
    ASSERT_TRUE(thesaurus.OpenFile(Shipped));
    for (const char *word :
         {"happy",    "good",    "write",     "reply",  "send",   "meeting",   "problem",     "question",
          "help",     "agree",   "important", "plan",   "idea",   "quick",     "soon",        "sorry",
          "pretty",   "explain", "borrow",    "prefer", "famous", "expensive", "interesting", "amazing",
          "horrible", "scared",  "worried",   "thank",  "huge",   "wonderful", "belong",      "slow",
          "know",     "big",     "small",     "nice",   "bad",    "fast",      "easy",        "hard"}) {
        // LookUp must change w for the comparison below to hold: it goes in as "happy", while the
        // headword in the record is in capitals.
        std::u16string w = kivtest::U16(word);
        ASSERT_TRUE(thesaurus.LookUp(w)) << word;
        EXPECT_EQ(kiv::SplitRecord(thesaurus.Record())[0], w);
    }
}

// A vulgar word never stands among the first synonyms of an ordinary headword.
TEST_F(ShippedThesaurusTest, VulgarWordsComeLast)
{
    kiv::ThesaurusBlock block{};
    for (unsigned n = 1; n <= blocks; ++n) {
        ASSERT_EQ(file.ReadBlock(n, block), 1024u);
        for (const std::u16string &record : kiv::RecordsOfText(kiv::DecodeBlock(block))) {
            const std::vector<std::u16string> words = kiv::SplitRecord(record);
            // A vulgar headword may have vulgar synonyms at the front.
            if (kiv::ThesaurusSelector::IsVulgar(Ascii(words[0])))
                continue;
            // Words 1 to 4 are the first four synonyms, as word 0 is the headword; shorter records
            // end the loop earlier.
            for (std::size_t i = 1; i < words.size() && i <= 4; ++i)
                EXPECT_FALSE(kiv::ThesaurusSelector::IsVulgar(Ascii(words[i]))) << Ascii(record);
        }
    }
}

TEST_F(ShippedThesaurusTest, FindMoreGoesThroughTheWholeFile)
{
    kiv::Thesaurus thesaurus;
    ASSERT_TRUE(thesaurus.OpenFile(Shipped));
    std::u16string word = u"happy";
    std::size_t found = 0;
    // Each call goes on from the record found before, so the loop ends only if the search reaches
    // the end of the file and then returns false.
    while (thesaurus.FindMore(word))
        ++found;
    EXPECT_GT(found, 5u);
}

} // namespace
