/*
 * Checks the dictionary writer from two sides: its bytes are compared with a file packed by hand,
 * and its output is read back through the program's own reader. For the second, ReadAll puts the
 * bytes into a temporary directory and walks the buckets from AA to ZZ, collecting raw and
 * expanded records side by side. The remaining tests cover which words a dictionary can hold and
 * how lines of text become such words.
 */
#include "spell/DictionaryWriter.h"

#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/Dictionary.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using kivtest::HandPacked;

// Raw records of every bucket in table order, and the expanded words, as the reader sees them.
struct ReadBack {
    std::vector<std::string> records;
    std::vector<std::string> words;
};

ReadBack ReadAll(const std::string &bytes)
{
    kivtest::TempDir dir;
    kivtest::WriteFile(dir / "TOVDICT.BIN", bytes);
    kiv::Dictionary dictionary;
    ReadBack out;
    // A file that cannot be opened gives two empty lists, the same answer as a dictionary without
    // words.
    if (dictionary.OpenFile(dir / "TOVDICT.BIN") != 0)
        return out;
    for (int a = 0; a < 26; ++a) {
        for (int b = 0; b < 26; ++b) {
            dictionary.ResetPreviousWord();
            dictionary.SeekBucket(dictionary.BucketStart(a, b));
            std::string word;
            for (int32_t n = dictionary.BucketCount(a, b); n > 0 && dictionary.ReadWord(word); --n) {
                // Stored before ExpandWord changes it in place; both lists thus share one index
                // per word.
                out.records.push_back(word);
                dictionary.ExpandWord(word);
                out.words.push_back(word);
            }
        }
    }
    return out;
}

TEST(DictionaryWriterTest, MatchesAHandPackedFileByteForByte)
{
    // The writer has to sort: STATION comes first, STATUE shares STAT with it, 4 characters, count
    // E, and STRAW shares ST with STATUE, count C.
    const std::string written =
        kiv::WriteDictionary({"STATUE", "AAH", "STATION", "ZZZ", "STRAW", "BADGE", "BAD"});
    const std::string packed =
        HandPacked::WithBuckets(
            {{"AA", {"AAH"}}, {"BA", {"BAD", "#DGE"}}, {"ST", {"STATION", "#EUE", "#CRAW"}}, {"ZZ", {"ZZZ"}}})
            .Bytes();
    EXPECT_EQ(written, packed);
}

TEST(DictionaryWriterTest, EveryWordReadsBackInBucketOrder)
{
    const std::string longA = "ABCDEFGHIJKLMNOPQRSTUVWXYZAB"; // 28 characters
    std::vector<std::string> words = {"DON'T", "DON",     "DOESN'T",   "DOESN",   "ABACUS",
                                      "ABACI", longA,     longA + "C", "ZYZZYVA", "ZZ",
                                      "QI",    "O'CLOCK", "MAN'S",     "MAN",     "MANS"};
    const ReadBack back = ReadAll(kiv::WriteDictionary(words));
    std::vector<std::string> expected;
    // O'CLOCK drops out here, having no second letter to name a bucket. For the rest a plain byte
    // sort equals bucket order, as the first two letters name the bucket.
    std::copy_if(words.begin(), words.end(), std::back_inserter(expected), kiv::CanHoldWord);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(back.words, expected);
    // A prefix can take over at most 26 characters: the count is a code below the end code.
    const auto at = std::find(back.words.begin(), back.words.end(), longA + "C") - back.words.begin();
    // The word shares 28 characters with the one before it, but the count stops at 26, stored as
    // [, so A and B are spelled out again before the C.
    EXPECT_EQ(back.records[at], "#[ABC");
    // The apostrophe sorts before the letters.
    EXPECT_LT(std::find(back.words.begin(), back.words.end(), "MAN'S"),
              std::find(back.words.begin(), back.words.end(), "MANS"));
}

TEST(DictionaryWriterTest, EmptyListGivesEmptyBuckets)
{
    const std::string bytes = kiv::WriteDictionary({});
    EXPECT_EQ(bytes, std::string(kiv::kHeaderSize, '\0'));
    EXPECT_TRUE(ReadAll(bytes).words.empty());
}

TEST(CanHoldWordTest, TwoLeadingLettersAndLettersOrApostrophesAfter)
{
    struct Case {
        const char *word;
        bool holds;
    };
    // The last two rows are 29 and 30 letters long, on either side of the limit.
    const Case cases[] = {{"AB", true},
                          {"DON'T", true},
                          {"A", false},
                          {"I'M", false},
                          {"'TIS", false},
                          {"R2D2", false},
                          {"CAFÉ", false},
                          {"Cat", false},
                          {"AB-C", false},
                          {"#AB", false},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", true},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", false}};
    for (const Case &c : cases)
        EXPECT_EQ(kiv::CanHoldWord(c.word), c.holds) << c.word;
}

TEST(PrepareWordListTest, UpperCasesSortsAndCountsWhatCannotBeHeld)
{
    const std::vector<std::string> lines = {"doesn't\r", "Polish", "polish", "I'm", "you'd",
                                            "o'clock",   "café",   "",       "x",   "ab"};
    // The CR is dropped, Polish and polish become one word, and the empty line is neither kept nor
    // counted as skipped.
    const kiv::PreparedWords plain = kiv::PrepareWordList(lines, false);
    EXPECT_EQ(plain.words, (std::vector<std::string>{"AB", "DOESN'T", "POLISH", "YOU'D"}));
    EXPECT_EQ(plain.skipped, 4u); // I'M, O'CLOCK, CAFÉ, X
    const kiv::PreparedWords stems = kiv::PrepareWordList(lines, true);
    // DOESN and YOU are added; the part before the apostrophe of I'm and o'clock is too short.
    EXPECT_EQ(stems.words, (std::vector<std::string>{"AB", "DOESN", "DOESN'T", "POLISH", "YOU", "YOU'D"}));
    EXPECT_EQ(stems.skipped, 4u);
}

} // namespace
