#include "thesaurus/Thesaurus.h"

#include "RawThesaurus.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

using kivtest::Ascii;
using kivtest::RawBlock;
using kivtest::U16;

// A thesaurus file in a temporary directory, opened by its path.
class ThesaurusTest : public ::testing::Test
{
  protected:
    void Open(const std::string &bytes)
    {
        kivtest::WriteBytes(Path(), bytes);
        ASSERT_TRUE(thesaurus.OpenFile(Path()));
    }
    void Open(const std::vector<RawBlock> &blocks) { Open(kivtest::PackFile(blocks)); }
    std::string Path() const { return dir.File("TOVTHSRS.BIN"); }

    // The record LookUp finds, "-" when none.
    std::string LookUp(const std::string &word)
    {
        std::u16string w = U16(word);
        return thesaurus.LookUp(w) ? Ascii(thesaurus.Record()) : "-";
    }
    std::string FindMore(const std::string &word)
    {
        std::u16string w = U16(word);
        return thesaurus.FindMore(w) ? Ascii(thesaurus.Record()) : "-";
    }

    kivtest::TempDir dir;
    kiv::Thesaurus thesaurus;
};

TEST_F(ThesaurusTest, AMissingFileDoesNotOpenAndFindsNothing)
{
    EXPECT_FALSE(thesaurus.OpenFile(dir.File("none.bin")));
    EXPECT_FALSE(thesaurus.IsOpen());
    EXPECT_FALSE(thesaurus.OpenFile(dir.Path().string())); // a directory is no thesaurus
    EXPECT_EQ(LookUp("CAT"), "-");
    EXPECT_EQ(FindMore("CAT"), "-");
}

TEST_F(ThesaurusTest, OpenFollowsTheDataFileSearchOrder)
{
    kivtest::WriteBytes(Path(), kivtest::PackFile({{"CA", ".CAT,FELINE"}}));
    kivtest::TempDir other;
    setenv("KIVDATA", dir.Path().c_str(), 1);
    kiv::Thesaurus fromEnvironment(other.Path().string() + "/");
    EXPECT_TRUE(fromEnvironment.IsOpen());
    EXPECT_EQ(fromEnvironment.Path(), Path());
    setenv("KIVDATA", "", 1); // defined but empty: the program directory comes next
    kiv::Thesaurus fromProgramDir(dir.Path().string() + "/");
    EXPECT_EQ(fromProgramDir.Path(), Path());
    kiv::Thesaurus nowhere(other.Path().string() + "/");
    EXPECT_FALSE(nowhere.IsOpen());
    unsetenv("KIVDATA");
}

TEST_F(ThesaurusTest, LookUpFindsTheFirstHeadwordThatBeginsWithTheWord)
{
    // Decoys that a search starting in the wrong block, or going on past a block whose key lies
    // beyond the word, would find instead.
    Open({{"AB", ".ABACUS,COUNTER.ABANDON,LEAVE.CATX,DECOY ONE"},
          {"BA", ".BAT,CLUB"},
          {"CA", ".CAT,FELINE.CATALOG,LIST.CATX,RIGHT"},
          {"CA", ".CATCH,GRAB"},
          {"DO", ".DOG,HOUND"},
          {"EA", ".DOGMA,DECOY TWO.EAR,LUG"}});
    struct Case {
        const char *word, *record;
    };
    const Case cases[] = {
        {"ABACUS", "ABACUS,COUNTER"}, // key of block 1 is not below AB: searched from block 1
        {"aban", "ABANDON,LEAVE"},
        {"CAT", "CAT,FELINE"},
        {"CATA", "CATALOG,LIST"},
        {"CATX", "CATX,RIGHT"},
        {"CATCH", "CATCH,GRAB"}, // the second block keyed CA
        {"DOG", "DOG,HOUND"},
        {"DOGMA", "-"},
        {"EAR", "EAR,LUG"},
        {"FELINE", "-"},
        {"ZEBRA", "-"},
        {"", "-"},
        {"A", "-"}, // block 1's key AB sorts above "A": the search ends before it begins
    };
    for (const Case &c : cases)
        EXPECT_EQ(LookUp(c.word), c.record) << c.word;
}

TEST_F(ThesaurusTest, LookUpRaisesTheWordInPlace)
{
    Open({{"CA", ".CAT,FELINE"}});
    std::u16string word = u"cAt";
    EXPECT_TRUE(thesaurus.LookUp(word));
    EXPECT_EQ(word, u"CAT");
    word = u"dog";
    EXPECT_FALSE(thesaurus.FindMore(word));
    EXPECT_EQ(word, u"DOG");
}

TEST_F(ThesaurusTest, AWordBeyondAFullIndexIsSearchedInTheLastBlock)
{
    std::vector<RawBlock> blocks;
    for (int n = 0; n < 447; ++n) {
        const std::string key{static_cast<char>('A' + n / 26), static_cast<char>('A' + n % 26)};
        blocks.push_back({key, "." + key + "X,FILLER"});
    }
    blocks[445].text += ".ZZTOP,DECOY";
    blocks[446].text += ".ZZTOP,FOUND";
    Open(blocks);
    EXPECT_EQ(LookUp("ZZTOP"), "ZZTOP,FOUND");
    EXPECT_EQ(LookUp("QEX"), "QEX,FILLER");
}

TEST_F(ThesaurusTest, AnEmptyIndexEntryEndsTheIndex)
{
    std::string file = kivtest::PackIndex({"AA", "BB"});
    file += kivtest::PackBlock("AA", ".AAH,SIGH");
    file += kivtest::PackBlock("BB", ".BBQ,GRILL.CAT,DECOY");
    file += kivtest::PackBlock("CA", ".CAT,FELINE"); // exists, but the index does not list it
    Open(file);
    EXPECT_EQ(LookUp("CAT"), "CAT,DECOY"); // from block 2, the last one listed
    EXPECT_EQ(LookUp("COW"), "-");
}

TEST_F(ThesaurusTest, FindMoreWalksThroughTheFileAsTheCursorConsumesRecords)
{
    Open({{"GL", ".GLAD,HAPPY,JOYFUL.HAPPY,CONTENT.MERRY,HAPPY"}, {"JO", ".JOLLY,HAPPY.SAD,BLUE"}});
    EXPECT_EQ(FindMore("happy"), "GLAD,HAPPY,JOYFUL");
    EXPECT_EQ(FindMore("HAPPY"), "MERRY,HAPPY"); // HAPPY,CONTENT is skipped: its "." was consumed
    EXPECT_EQ(FindMore("HAPPY"), "JOLLY,HAPPY");
    EXPECT_EQ(FindMore("HAPPY"), "-");
    EXPECT_EQ(FindMore("HAPPY"), "-"); // still at the end of the file
    EXPECT_EQ(LookUp("HAPPY"), "HAPPY,CONTENT");
    EXPECT_EQ(FindMore("HAPPY"), "GLAD,HAPPY,JOYFUL"); // LookUp made it start again
}

TEST_F(ThesaurusTest, FindMorePrefersSynonymsWithinABlock)
{
    // GLUM,SAD lies behind SAD,BLUE but is found first; SAD,BLUE is then behind the cursor.
    Open({{"HA", ".HAPPY,CONTENT.MERRY,JOLLY"}, {"SA", ".SAD,BLUE.GLUM,SAD"}});
    EXPECT_EQ(FindMore("SAD"), "GLUM,SAD");
    EXPECT_EQ(FindMore("SAD"), "-");
    EXPECT_EQ(FindMore("HAPPY"), "-"); // the search went on to the end of the file
    EXPECT_EQ(LookUp("HAPPY"), "HAPPY,CONTENT");
    EXPECT_EQ(FindMore("HAPPY"), "HAPPY,CONTENT"); // a headword found when no synonym matches
}

TEST_F(ThesaurusTest, ARecordAtTheVeryEndOfABlockLeadsToTheNextBlock)
{
    std::string full = ".MERRY,HAPPY";
    const std::string filler = ".AA,FILLER";
    std::string text;
    while (text.size() + filler.size() + full.size() <= 1630)
        text += filler;
    text += std::string(".AB") + std::string(1630 - text.size() - full.size() - 3, 'X') + full;
    ASSERT_EQ(text.size(), 1630u);
    Open({{"AA", text}, {"JO", ".JOLLY,HAPPY"}});
    EXPECT_EQ(FindMore("HAPPY"), "MERRY,HAPPY");
    EXPECT_EQ(FindMore("HAPPY"), "JOLLY,HAPPY");
    EXPECT_EQ(FindMore("HAPPY"), "-");
}

TEST_F(ThesaurusTest, EscapeStopsFindMoreBeforeTheNextBlock)
{
    Open({{"AA", ".AA,ONE"}, {"BB", ".BB,TWO"}, {"CC", ".CC,HAPPY"}});
    int asked = 0;
    int pressAt = 1;
    thesaurus.SetEscapeCheck([&] { return ++asked == pressAt; });
    EXPECT_EQ(FindMore("HAPPY"), "-");
    EXPECT_EQ(asked, 1); // asked before the first block was read
    EXPECT_TRUE(thesaurus.Record().empty());

    asked = 0;
    pressAt = 0; // never pressed
    EXPECT_EQ(FindMore("HAPPY"), "CC,HAPPY");
    EXPECT_EQ(asked, 3);
}

TEST_F(ThesaurusTest, AShortIndexIsReportedAndTheFileStaysOpen)
{
    ::testing::internal::CaptureStdout();
    Open(std::string(500, 'A'));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(thesaurus.IsOpen());
    EXPECT_EQ(out.substr(0, 1), "\n");
    EXPECT_NE(out.find(Path()), std::string::npos) << out;
    EXPECT_EQ(LookUp("AARDVARK"), "-");
    EXPECT_EQ(FindMore("AARDVARK"), "-");
}

} // namespace
