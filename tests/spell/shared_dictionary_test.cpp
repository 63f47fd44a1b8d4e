/*
 * Checks the dictionary that marks misspelled words in a line without asking about them. Each
 * SharedDictionary gets an opener that tells it where to load from, FindMisspelled returns ranges
 * of start and length, and Refresh reports whether the files changed. Results are remembered
 * between calls, so a change on disk shows only after Refresh, and the tests keep to that order.
 */
#include "spell/SharedDictionary.h"

#include "SpellTestFiles.h"
#include "spell/DictionaryWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using kiv::TextRange;

class SharedDictionaryTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        kivtest::WriteFile(dir / "TOVDICT.BIN", kiv::WriteDictionary({"THE", "QUICK", "BROWN", "FOX"}));
    }
    std::vector<TextRange> Misspelled(kiv::SharedDictionary &shared, std::u16string_view line)
    {
        std::vector<TextRange> out;
        shared.FindMisspelled(line, out);
        return out;
    }
    // Captures the folder by value, so the opener stays usable after the argument is gone and
    // keeps pointing to the same place.
    kiv::SharedDictionary::Opener OpenIn(const std::string &folder)
    {
        return [folder](kiv::Dictionary &d) { return d.OpenFile(folder + "/TOVDICT.BIN"); };
    }

    kivtest::TempDir dir;
};

TEST_F(SharedDictionaryTest, FindsTheWordsThePassWouldAskAbout)
{
    kiv::SharedDictionary shared(OpenIn(dir.Path()));
    // Short words and words of digits count as correct; "don't" is checked as DON and T.
    EXPECT_EQ(Misspelled(shared, u"The quikc brown fox, teh 42 ox don't"),
              (std::vector<TextRange>{{4, 5}, {21, 3}, {31, 3}}));
    // AGAIN is spelled correctly but is not among the four words of this dictionary, so it is
    // marked as well.
    EXPECT_EQ(Misspelled(shared, u"quikc again"), (std::vector<TextRange>{{0, 5}, {6, 5}}));
    // Web and mail addresses are never words.
    EXPECT_EQ(Misspelled(shared, u"teh <tom@exmple.org> http://exmple.org/teh www.exmple.org"),
              (std::vector<TextRange>{{0, 3}}));
}

TEST_F(SharedDictionaryTest, AWordAddedToTheUserDictionaryLosesItsMarkAfterARefresh)
{
    kiv::SharedDictionary shared(OpenIn(dir.Path()));
    EXPECT_EQ(Misspelled(shared, u"teh").size(), 1u);
    EXPECT_FALSE(shared.Refresh()) << "nothing changed";
    // Creates the user dictionary, so Refresh has to notice a file that was not there when the
    // dictionary was opened.
    ASSERT_EQ(kiv::InsertUserWord(dir / "TOVUSER.BIN", "TEH"), 0);
    EXPECT_EQ(Misspelled(shared, u"teh").size(), 1u) << "remembered until refreshed";
    EXPECT_TRUE(shared.Refresh());
    EXPECT_TRUE(Misspelled(shared, u"teh").empty());
    ASSERT_EQ(kiv::InsertUserWord(dir / "TOVUSER.BIN", "QUIKC"), 0); // into an existing file this time
    EXPECT_TRUE(shared.Refresh());
    EXPECT_TRUE(Misspelled(shared, u"quikc teh").empty());
}

TEST_F(SharedDictionaryTest, WithoutADictionaryNothingIsMarkedUntilOneIsFound)
{
    kivtest::TempDir empty;
    std::string folder = empty.Path();
    // Captures folder by reference, unlike OpenIn: assigning to it later changes where the next
    // Refresh looks.
    kiv::SharedDictionary shared(
        [&folder](kiv::Dictionary &d) { return d.OpenFile(folder + "/TOVDICT.BIN"); });
    EXPECT_TRUE(Misspelled(shared, u"teh quikc").empty());
    // Still nothing to open, so nothing has changed and callers have no reason to mark their text
    // again.
    EXPECT_FALSE(shared.Refresh());
    folder = dir.Path(); // another data folder, as a new main window may find
    EXPECT_TRUE(shared.Refresh());
    EXPECT_EQ(Misspelled(shared, u"teh quikc").size(), 2u);
    // Losing the dictionary counts as a change too: the marks must go, since without a dictionary
    // no word is reported.
    std::filesystem::remove(dir / "TOVDICT.BIN");
    EXPECT_TRUE(shared.Refresh());
    EXPECT_TRUE(Misspelled(shared, u"teh quikc").empty());
}

} // namespace
