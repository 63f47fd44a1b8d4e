#include "spell/Suggestions.h"

#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/Dictionary.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using kivtest::HandPacked;

TEST(ScoreCandidateTest, CountsEqualPairsAndPositionsWhenEndingsMatch)
{
    struct Case {
        const char *candidate;
        const char *word;
        int score;
    };
    const Case cases[] = {
        {"RECEIVE", "RECIEVE", 18}, // 13 equal pairs + 5 equal positions
        {"THEME", "THME", 7},       // 5 + 2
        {"RECEIVER", "RECIEVE", 0}, // endings ER and VE
        {"ADDLESS", "ADRESS", 11},  {"ADDRESS", "ADRESS", 12},
        {"ADNESS", "ADRESS", 12},   {"AS", "ASK", 0}, // a two-letter word has the ending SS ...
        {"AS", "BASS", 3}, // ... and matches words ending in SS: pairs A-A, S-S, S-S
        {"OX", "OXX", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kiv::ScoreCandidate(c.candidate, c.word), c.score) << c.candidate << " / " << c.word;
}

class Suggestions : public ::testing::Test
{
  protected:
    void Open(const HandPacked &packed)
    {
        kivtest::WriteFile(dir / "TOVDICT.BIN", packed.Bytes());
        ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    }
    std::vector<std::string> Table() const
    {
        const auto &words = kiv::TheSuggestionTable().words;
        return std::vector<std::string>(words.begin(), words.end());
    }
    static std::vector<std::string> Padded(std::vector<std::string> words)
    {
        words.resize(kiv::kSuggestionSlots);
        return words;
    }
    kivtest::TempDir dir;
    kiv::Dictionary dictionary;
};

TEST_F(Suggestions, HigherScoreTakesTheFirstLowerSlotWithoutMovingOthers)
{
    // ADDLESS 11, ADDRESS 12, ADNESS 12: ADDRESS replaces ADDLESS, ADNESS takes the next slot.
    Open(HandPacked::WithBuckets({{"AD", {"ADDLESS", "#DRESS", "#CNESS"}}}));
    std::string word = "ADRESS";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(Table(), Padded({"ADDRESS", "ADNESS"}));
}

TEST_F(Suggestions, OnlyTheBucketOfTheFirstTwoLettersIsRead)
{
    Open(HandPacked::WithBuckets({{"AD", {"ADDRESS"}}, {"DR", {"DRESS"}}}));
    std::string word = "DDRESS"; // first two letters wrong: bucket DD is empty
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(Table(), Padded({}));
    word = "ADDRES'S";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(word, "ADDRES'S");
    EXPECT_EQ(Table(), Padded({})); // ADDRESS ends in SS, the word in 'S
}

TEST_F(Suggestions, ShortKeyLeavesTheTableAsItWas)
{
    Open(HandPacked::WithBuckets({{"TH", {"THE", "#EME", "#EN"}}}));
    std::string word = "THME";
    kiv::BuildSuggestions(dictionary, word);
    const auto before = Table();
    EXPECT_EQ(before, Padded({"THEME"}));
    for (const char *shortWord : {"TH", "3RD", "X"}) {
        std::string w = shortWord;
        kiv::BuildSuggestions(dictionary, w);
        EXPECT_EQ(Table(), before) << shortWord;
    }
}

TEST_F(Suggestions, ScoresStayInNonIncreasingOrderAcrossTenSlots)
{
    // Twelve words ending in NG, more than the table holds, and three with other endings. They are
    // stored in full: only the reading order matters here.
    Open(HandPacked::WithBuckets(
        {{"BR",
          {"BRAG", "BRANG", "BREWING", "BRIBING", "BRIDGING", "BRIG", "BRIMMING", "BRING", "BRINGING",
           "BRINING", "BRISK", "BROILING", "BROODING", "BRUNG", "BRUSHING"}}}));
    std::string word = "BRINGNG";
    kiv::BuildSuggestions(dictionary, word);
    const auto table = Table();
    EXPECT_EQ(table[0], "BRINGING");
    int previous = 1 << 30;
    bool seenEmpty = false;
    for (const std::string &slot : table) {
        if (slot.empty()) {
            seenEmpty = true;
            continue;
        }
        EXPECT_FALSE(seenEmpty) << "a filled slot after an empty one";
        const int score = kiv::ScoreCandidate(slot, word);
        EXPECT_GT(score, 0) << slot;
        EXPECT_LE(score, previous) << slot;
        previous = score;
    }
    EXPECT_EQ(std::count(table.begin(), table.end(), "BRISK"), 0); // ending SK
}

} // namespace
