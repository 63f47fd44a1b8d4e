/*
 * Checks spelling suggestions from the bottom up: the cost of a typing slip, a key for words that
 * sound alike, the list of word frequencies, the finder that ranks words by all three, and last
 * the search through dictionary files. The finder is offered its candidates first and gets the
 * frequencies only when asked for the best. Results of BuildSuggestions are read from one shared
 * table, which keeps its contents from one call to the next.
 */
#include "spell/Suggestions.h"

#include "SpellTestFiles.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryWriter.h"
#include "spell/SoundKey.h"
#include "spell/SuggestionFinder.h"
#include "spell/TypingCost.h"
#include "spell/WordFrequencies.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

// The slips people make cost less than an ordinary edit, and each case's intended word is nearer
// than a word that only looks alike.
TEST(TypingCostTest, CommonSlipsCostLessThanOtherEdits)
{
    struct Case {
        const char *typed, *meant;
        int cost;
    };
    // Costs are compared exactly, so a changed weight has to be changed here too. An ordinary
    // letter left out, at 10, is the yardstick: the single slips listed before it cost 4 to 7 and
    // a moved letter 8, while LISENCE reaches 14 because two letters differ, S for C and C for S.
    const Case cases[] = {
        {"RECIEVE", "RECEIVE", 4},   // two vowels swapped
        {"TEH", "THE", 5},           // two letters swapped
        {"UNTILL", "UNTIL", 4},      // a letter doubled
        {"ACROS", "ACROSS", 4},      // a double letter typed single
        {"WICH", "WHICH", 6},        // an H after W left out
        {"SEPERATE", "SEPARATE", 5}, // vowel for vowel
        {"WORLS", "WORKS", 7},       // a neighbouring key
        {"LISENCE", "LICENSE", 14},  // two letters of one sound
        {"TOUNGE", "TONGUE", 8},     // a letter moved
        {"CAT", "CART", 10},         // an ordinary letter left out
        {"BOOK", "LOOK", 14},        // the first letter costs more
        {"SAME", "SAME", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kiv::TypingCost(c.typed, c.meant), c.cost) << c.typed << " for " << c.meant;
}

TEST(TypingCostTest, NeighbourKeysFollowTheStaggeredRows)
{
    EXPECT_TRUE(kiv::AreNeighbourKeys('Q', 'W'));
    EXPECT_TRUE(kiv::AreNeighbourKeys('S', 'W')); // the row below touches its key and the next above
    EXPECT_TRUE(kiv::AreNeighbourKeys('S', 'E'));
    EXPECT_TRUE(kiv::AreNeighbourKeys('B', 'G'));
    EXPECT_FALSE(kiv::AreNeighbourKeys('S', 'Q'));
    // A key is not its own neighbour, P and Z lie at opposite ends of their rows, and the
    // apostrophe is no letter.
    EXPECT_FALSE(kiv::AreNeighbourKeys('A', 'A'));
    EXPECT_FALSE(kiv::AreNeighbourKeys('P', 'Z'));
    EXPECT_FALSE(kiv::AreNeighbourKeys('\'', 'A'));
}

TEST(SoundKeyTest, WordsThatSoundAlikeShareAKey)
{
    const std::pair<const char *, const char *> alike[] = {
        {"FIZIKS", "PHYSICS"}, {"LISENCE", "LICENSE"}, {"WICH", "WHICH"}, {"NOLEDGE", "KNOWLEDGE"},
        {"RITE", "WRITE"},     {"KAT", "CAT"},         {"SITY", "CITY"},
    };
    for (const auto &[a, b] : alike)
        EXPECT_EQ(kiv::SoundKey(a), kiv::SoundKey(b)) << a << " / " << b;
    // A shared key can bring in a word whose spelling is far off, so a key too coarse would let in
    // unrelated words.
    const std::pair<const char *, const char *> unlike[] = {
        {"CAT", "DOG"}, {"ACCESS", "ACES"}, {"THE", "TEA"}};
    for (const auto &[a, b] : unlike)
        EXPECT_NE(kiv::SoundKey(a), kiv::SoundKey(b)) << a << " / " << b;
}

TEST(WordFrequenciesTest, SizeIsTheSmallestListHoldingTheWord)
{
    // Lists of sizes 10 and 35: a word in both takes 10; case and CR line ends do not matter.
    const std::string text = kiv::WriteFrequencyText(
        {{35, {"zebra", "Apple\r", "it's", "x1"}}, {10, {"apple", "the", "bé"}}, {20, {"zebra"}}});
    // "x1" is dropped for its digit and "bé" for its accented letter. "zebra" is in the lists of
    // 35 and 20 and takes 20. The lines come out sorted although the lists were not.
    EXPECT_EQ(text, "APPLE 10\nIT'S 35\nTHE 10\nZEBRA 20\n");
    kiv::WordFrequencies frequencies;
    frequencies.LoadText(text);
    // The unlisted words try the edges of a sorted list: AAA before the first entry, ZZZ after the
    // last, APPLES, which begins with a listed word, and the empty string.
    const std::pair<const char *, int> cases[] = {{"APPLE", 10},
                                                  {"IT'S", 35},
                                                  {"THE", 10},
                                                  {"ZEBRA", 20},
                                                  {"AAA", kiv::kUnlistedSize},
                                                  {"APPLES", kiv::kUnlistedSize},
                                                  {"ZZZ", kiv::kUnlistedSize},
                                                  {"", kiv::kUnlistedSize}};
    for (const auto &[word, size] : cases)
        EXPECT_EQ(frequencies.SizeOf(word), size) << word;
}

TEST(WordFrequenciesTest, MissingFileLeavesEveryWordUnlisted)
{
    kivtest::TempDir dir;
    kiv::WordFrequencies frequencies;
    // A missing file shows only in the return value: lookups still work, and the same object can
    // load the file once it exists.
    EXPECT_FALSE(frequencies.Load(dir / "TOVFREQ.TXT"));
    EXPECT_EQ(frequencies.SizeOf("THE"), kiv::kUnlistedSize);
    kivtest::WriteFile(dir / "TOVFREQ.TXT", "AND 10\nTHE 10\n");
    EXPECT_TRUE(frequencies.Load(dir / "TOVFREQ.TXT"));
    EXPECT_EQ(frequencies.SizeOf("THE"), 10);
}

// Runs the finder on a plain word list, without dictionary files. All words are offered before
// Best ranks them. Without frequency text every word counts as unlisted, so the ranking rests on
// the words themselves, with ties in alphabetical order.
std::vector<std::string> Suggest(const char *key, const std::vector<std::string> &words,
                                 const std::string &frequencyText = "")
{
    kiv::SuggestionFinder finder(key);
    for (const std::string &word : words)
        finder.Consider(word);
    kiv::WordFrequencies frequencies;
    frequencies.LoadText(frequencyText);
    return finder.Best(frequencies, kiv::kSuggestionSlots);
}

TEST(SuggestionFinderTest, TheLikeliestSlipComesFirst)
{
    // Under the old rule, which read only the bucket of the first two letters, TEH could never get
    // THE, and RECIEVE got REPRESENTATIVE first.
    EXPECT_EQ(Suggest("TEH", {"TEA", "TECH", "THE", "TEN"}).front(), "THE");
    EXPECT_EQ(Suggest("RECIEVE", {"RECEIVE", "RECIPE", "REPRESENTATIVE", "RELIEVE"}).front(), "RECEIVE");
    EXPECT_EQ(Suggest("WIERD", {"WEIRD", "WIZARD", "WINDWARD", "WILLARD"}).front(), "WEIRD");
    EXPECT_EQ(Suggest("UNTILL", {"UNINSTALL", "UNROLL", "UNTIL", "UNWELL"}).front(), "UNTIL");
}

TEST(SuggestionFinderTest, CommonnessOrdersWordsEquallyFar)
{
    // Z is beside none of the first letters, and sounds like none of them.
    const std::vector<std::string> words = {"BAT", "CAT", "HAT", "MAT", "RAT"};
    EXPECT_EQ(Suggest("ZAT", words), (std::vector<std::string>{"BAT", "CAT", "HAT", "MAT", "RAT"}));
    // The listed words go by size, smallest first: HAT 10, RAT 20, MAT 35. BAT and CAT are
    // unlisted and follow in alphabetical order.
    EXPECT_EQ(Suggest("ZAT", words, "HAT 10\nMAT 35\nRAT 20\n"),
              (std::vector<std::string>{"HAT", "RAT", "MAT", "BAT", "CAT"}));
    // Commonness orders near words; it does not bring a far word before a near one.
    EXPECT_EQ(Suggest("CATT", {"CAT", "CHAT"}, "CHAT 10\n").front(), "CAT");
}

TEST(SuggestionFinderTest, FarWordsAreLeftOutUnlessTheySoundAlike)
{
    EXPECT_TRUE(Suggest("ELEPHANT", {"ELEGANCE", "TELEPHONE", "PHANTOM"}).empty());
    // PHYSICS has the same sound key as FIZIKS and gets in despite its spelling; PHYSIQUE, though
    // it begins alike, does not.
    EXPECT_EQ(Suggest("FIZIKS", {"PHYSICS", "PHYSIQUE"}), std::vector<std::string>{"PHYSICS"});
}

TEST(SuggestionFinderTest, RunTogetherWordsArePairedWhenBothAreCommon)
{
    const std::string common = "A 10\nFACT 10\nIN 10\nLOT 10\n"; // sorted, as the file is
    // The halves are looked up in the frequency list, not among the offered words: A is never
    // offered here, yet "A LOT" is found and goes before LOT.
    EXPECT_EQ(Suggest("ALOT", {"LOT"}, common), (std::vector<std::string>{"A LOT", "LOT"}));
    EXPECT_EQ(Suggest("INFACT", {"IN", "FACT"}, common).front(), "IN FACT");
    EXPECT_TRUE(Suggest("INFACT", {"IN", "FACT"}).empty()) << "rare words are not paired";
    EXPECT_EQ(Suggest("XLOT", {"LOT"}, common), std::vector<std::string>{"LOT"}) << "X is no word";
}

TEST(SuggestionFinderTest, AtMostTenWordsEachOnce)
{
    std::vector<std::string> words;
    // BAX, the typed word itself, is among these and would come first at cost 0 if it were not
    // left out. The other 25 are more than the slots can hold.
    for (char c = 'A'; c <= 'Z'; ++c)
        words.push_back(std::string("BA") + c);
    words.push_back("BAZ"); // the user dictionary repeats a word of the main one
    const auto best = Suggest("BAX", words);
    EXPECT_EQ(best.size(), kiv::kSuggestionSlots);
    EXPECT_EQ(std::count(best.begin(), best.end(), "BAZ"), 1);
    // The keys beside X first.
    EXPECT_EQ(std::vector<std::string>(best.begin(), best.begin() + 4),
              (std::vector<std::string>{"BAC", "BAD", "BAS", "BAZ"}));
}

// Each test has its own directory and dictionary, but the suggestion table is shared, so a test
// has to build before it reads Table.
class Suggestions : public ::testing::Test
{
  protected:
    // Without frequency text no TOVFREQ.TXT is written, and every word ranks as unlisted.
    void Open(const std::vector<std::string> &words, const std::string &frequencies = "")
    {
        kivtest::WriteFile(dir / "TOVDICT.BIN", kiv::WriteDictionary(words));
        if (!frequencies.empty())
            kivtest::WriteFile(dir / "TOVFREQ.TXT", frequencies);
        ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    }
    static std::vector<std::string> Table()
    {
        std::vector<std::string> filled;
        for (const std::string &word : kiv::TheSuggestionTable().words) {
            if (word.empty())
                break;
            filled.push_back(word);
        }
        return filled;
    }
    kivtest::TempDir dir;
    kiv::Dictionary dictionary;
};

TEST_F(Suggestions, EveryBucketOfBothDictionariesIsSearched)
{
    Open({"ADDRESS", "DRESS", "THE", "TEA", "ZEBRA"});
    // The path is asked for once the dictionary is open, so the user file is written after Open
    // and the dictionary is then opened again with it in place.
    kivtest::WriteFile(dictionary.UserPath(), "kivet\n");
    ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    std::string word = "DDRESS";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(word, "DDRESS");
    // Neither word begins with DD, so both are found only if buckets other than the key's own are
    // read.
    EXPECT_EQ(Table(), (std::vector<std::string>{"DRESS", "ADDRESS"}));
    word = "KIVTE";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(Table(), (std::vector<std::string>{"KIVET"}));
    // A word added during the pass is suggested by the next build.
    ASSERT_EQ(dictionary.AddUserWord("ZEBRAS"), 0);
    word = "ZEBRAX";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(Table(), (std::vector<std::string>{"ZEBRAS", "ZEBRA"}));
}

TEST_F(Suggestions, FrequencyFileBesideTheDictionaryRanksThem)
{
    Open({"BAT", "CAT", "HAT"}, "HAT 10\n");
    std::string word = "ZAT";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_EQ(Table(), (std::vector<std::string>{"HAT", "BAT", "CAT"}));
}

TEST_F(Suggestions, ShortKeyLeavesTheTableAsItWasAndNoMatchEmptiesIt)
{
    Open({"THE", "THEME", "THEN"});
    std::string word = "THME";
    kiv::BuildSuggestions(dictionary, word);
    const auto before = Table();
    EXPECT_EQ(before.front(), "THEME");
    // TH and X are too short, and 3RD has an empty key because it begins with a digit. The build
    // leaves the table alone for them, so it still holds the suggestions for THME.
    for (const char *shortWord : {"TH", "3RD", "X"}) {
        std::string w = shortWord;
        kiv::BuildSuggestions(dictionary, w);
        EXPECT_EQ(Table(), before) << shortWord;
    }
    // A key that is long enough but near no word does empty the table, so no old suggestions
    // remain.
    word = "QWXZQWXZ";
    kiv::BuildSuggestions(dictionary, word);
    EXPECT_TRUE(Table().empty());
}

// Common misspellings against the dictionary and frequency file that ship: the word meant first.
TEST(ShippedSuggestions, TheWordMeantComesFirst)
{
    const std::string shipped = std::string(KIV_BIN_DIR) + "/TOVDICT.BIN";
    if (!std::filesystem::exists(shipped))
        GTEST_SKIP() << "built without the shipped data (KIV_DATA=OFF)";
    kiv::Dictionary dictionary;
    ASSERT_EQ(dictionary.OpenFile(shipped), 0);
    const std::pair<const char *, const char *> cases[] = {
        {"recieve", "RECEIVE"},
        {"teh", "THE"},
        {"wierd", "WEIRD"},
        {"untill", "UNTIL"},
        {"wich", "WHICH"},
        {"definately", "DEFINITELY"},
        {"seperate", "SEPARATE"},
        {"occured", "OCCURRED"},
        {"accomodate", "ACCOMMODATE"},
        {"begining", "BEGINNING"},
        {"beleive", "BELIEVE"},
        {"tommorow", "TOMORROW"},
        {"neccessary", "NECESSARY"},
        {"goverment", "GOVERNMENT"},
        {"freind", "FRIEND"},
        {"thier", "THEIR"},
        {"adress", "ADDRESS"},
        {"rythm", "RHYTHM"},
        {"tounge", "TONGUE"},
        {"knowlege", "KNOWLEDGE"},
        {"wiht", "WITH"},
        {"becuase", "BECAUSE"},
        {"realy", "REALLY"},
        {"suprise", "SURPRISE"},
        {"truely", "TRULY"},
        {"peice", "PIECE"},
        {"enviroment", "ENVIRONMENT"},
        {"acheive", "ACHIEVE"},
        {"embarass", "EMBARRASS"},
        {"lisence", "LICENSE"},
    };
    for (const auto &[typed, meant] : cases) {
        std::string word = typed;
        // This works for a to z only, as in "t" to "T": a capital or an apostrophe among the typed
        // words would turn into some other character.
        for (char &c : word)
            c = static_cast<char>(c - 'a' + 'A');
        kiv::BuildSuggestions(dictionary, word);
        EXPECT_EQ(kiv::TheSuggestionTable().words[0], meant) << typed;
    }
}

} // namespace
