#include "spell/SpellLookup.h"

#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/Dictionary.h"

#include <gtest/gtest.h>

namespace
{

using kivtest::HandPacked;

class SpellLookup : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        kivtest::WriteFile(
            dir / "TOVDICT.BIN",
            HandPacked::WithBuckets(
                {{"CA", {"CAT", "#DTLE", "#GD"}}, {"DO", {"DOESN", "#CG", "#CN", "#D'T"}}, {"ZE", {"ZEBRA"}}})
                .Bytes());
        kivtest::WriteFile(dir / "TOVUSER.BIN", "kivet\nQUOKKA\n");
        ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    }
    kivtest::TempDir dir;
    kiv::Dictionary dictionary;
};

TEST_F(SpellLookup, WordsInEitherDictionaryAreCorrect)
{
    struct Case {
        const char *word;
        bool misspelled;
        const char *key;
    };
    const Case cases[] = {
        {"CAT", false, "CAT"},
        {"CATTLE", false, "CATTLE"},   // prefix form inside the bucket
        {"CATTLED", false, "CATTLED"}, // prefix taken from CATTLE, which was itself expanded
        {"ZEBRA", false, "ZEBRA"},     // the last bucket of the file
        {"DON", false, "DON"},
        {"DON'T", false, "DON'T"},
        {"DOG-HOUSE", false, "DOG"}, // the key ends at the hyphen
        {"KIVET", false, "KIVET"},   // a lower-case line of the user dictionary
        {"QUOKKA", false, "QUOKKA"}, // user dictionary only
        {"CATS", true, "CATS"},      // sorts between CAT and CATTLE: the bucket read stops there
        {"CAB", true, "CAB"},        // sorts before the first word
        {"CAZ", true, "CAZ"},        // after the last word of the bucket
        {"DONE", true, "DONE"},
        {"XYZZY", true, "XYZZY"}, // an empty bucket
        {"QUOKKAS", true, "QUOKKAS"},
        {"OK", false, "OK"}, // two letters: correct without any lookup
        {"3RD", false, ""},  // empty key
        {"'TIS", false, ""},
    };
    for (const Case &c : cases) {
        std::string word = c.word;
        EXPECT_EQ(kiv::IsMisspelled(dictionary, word), c.misspelled) << c.word;
        EXPECT_EQ(word, c.key) << c.word;
    }
}

TEST_F(SpellLookup, ShortWordsNeedNoDictionaryFile)
{
    kiv::Dictionary closed;
    for (const char *word : {"A", "OK", "3RD", "1ST", "'EM", "A1"}) {
        std::string w = word;
        EXPECT_FALSE(kiv::IsMisspelled(closed, w)) << word;
    }
    std::string longer = "CAT";
    EXPECT_TRUE(kiv::IsMisspelled(closed, longer));
}

TEST_F(SpellLookup, LookupsDoNotDependOnEachOther)
{
    // Each lookup resets the previous word, so a prefix record never borrows from another bucket.
    for (const char *word : {"ZEBRA", "CATTLED", "DONT", "CATTLED", "DOESN", "CAT"}) {
        std::string w = word;
        const bool expected = std::string(word) == "DONT";
        EXPECT_EQ(kiv::IsMisspelled(dictionary, w), expected) << word;
    }
}

} // namespace
