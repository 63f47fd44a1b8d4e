// Building a thesaurus from a MyThes data file: what is read, what is kept, what fills the file.
#include "MythesData.h"
#include "ThesaurusSelector.h"
#include "thesaurus/ThesaurusWriter.h"

#include "RawThesaurus.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using kiv::MythesData;
using kiv::ThesaurusRecord;
using kiv::ThesaurusSelector;

// The entry count and the record texts expected below come from this file, so a change to its
// contents has to be matched in the tests.
const std::string SmallMythes = std::string(KIV_TEST_DATA) + "/thesaurus/mythes_small.dat";

std::vector<std::string> Texts(const std::vector<ThesaurusRecord> &records)
{
    std::vector<std::string> texts;
    for (const ThesaurusRecord &record : records)
        texts.push_back(kiv::ThesaurusWriter::RecordText(record).substr(1));
    return texts;
}

std::size_t BlocksFor(const std::vector<ThesaurusRecord> &records)
{
    // A new writer receives the records in the order given, so the count is what these records
    // really take up. A record that is refused fails the test, as the block count would otherwise
    // be too low without notice.
    kiv::ThesaurusWriter writer;
    for (const ThesaurusRecord &record : records)
        EXPECT_EQ(writer.Add(record), kiv::ThesaurusWriter::AddResult::Added) << record.headword;
    return writer.DataBlocks();
}

TEST(MythesDataTest, TakesAnnotationsOffAndTellsTheKind)
{
    struct Case {
        const char *field, *text;
        kiv::TermKind kind;
    };
    // The last case has brackets that hold none of the known annotations. They stay part of the
    // text, and the term counts as a plain synonym.
    const Case cases[] = {
        {"glad", "glad", kiv::TermKind::Synonym},
        {"felid (generic term)", "felid", kiv::TermKind::Generic},
        {"sunny (similar term)", "sunny", kiv::TermKind::Similar},
        {"joyful (related term)", "joyful", kiv::TermKind::Related},
        {"unhappy (antonym)", "unhappy", kiv::TermKind::Antonym},
        {"ice (cream)", "ice (cream)", kiv::TermKind::Synonym},
    };
    for (const Case &c : cases) {
        const kiv::MythesTerm term = MythesData::ParseTerm(c.field);
        EXPECT_EQ(term.text, c.text);
        EXPECT_EQ(term.kind, c.kind) << c.field;
    }
}

TEST(MythesDataTest, ReadsEntriesWithTheirMeanings)
{
    MythesData data;
    std::string error;
    ASSERT_TRUE(data.Read(SmallMythes, error)) << error;
    ASSERT_EQ(data.Entries().size(), 8u);
    const kiv::MythesEntry &glad = data.Entries()[1];
    EXPECT_EQ(glad.headword, "glad");
    // The terms of both meanings lie in one list, and each term carries the number of its meaning.
    // These numbers count from 0, so "willing" belongs to the second meaning.
    EXPECT_EQ(glad.meanings, 2);
    ASSERT_EQ(glad.terms.size(), 6u);
    EXPECT_EQ(glad.terms[3].text, "willing");
    EXPECT_EQ(glad.terms[3].meaning, 1);
}

TEST(MythesDataTest, ABrokenFileIsReportedWithItsLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"UTF-8\nhappy\n", "line 2"},
        {"UTF-8\nhappy|x\n(adj)|glad\n", "line 2"},
        {"UTF-8\nhappy|2\n(adj)|glad\n", "line 3"}, // the file ends inside the entry
        {"UTF-8\nhappy|1\nglad|sad\n", "line 3"},   // no part of speech
        {"UTF-8\nhappy|1\n(adj)|glad\nsad|1\n(adj)\n", "line 5"},
        {"UTF-8\n", "no thesaurus entries"},
    };
    kivtest::TempDir dir;
    for (const auto &[content, where] : cases) {
        kivtest::WriteBytes(dir.File("th.dat"), content);
        // A new object for each case keeps the entries of one file from affecting the result of
        // the next.
        MythesData data;
        std::string error;
        EXPECT_FALSE(data.Read(dir.File("th.dat"), error)) << content;
        EXPECT_NE(error.find(dir.File("th.dat")), std::string::npos) << error;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
    MythesData data;
    std::string error;
    EXPECT_FALSE(data.Read(dir.File("none.dat"), error));
    EXPECT_NE(error.find("none.dat"), std::string::npos);
}

TEST(ThesaurusSelectorTest, KeepsStorableSynonymsWithoutAnnotationsAntonymsOrRepeats)
{
    MythesData data;
    std::string error;
    ASSERT_TRUE(data.Read(SmallMythes, error)) << error;
    const ThesaurusSelector selector(data.Entries());
    // The file has eight entries but only six records are expected, in alphabetical order of their
    // headwords. HAPPY VALLEY is split over two literals that the compiler joins, so it is one
    // synonym of the HAPPY record.
    const std::vector<std::string> want = {
        "CHEERFUL,HAPPY,GLAD,SUNNY",
        "GLAD,HAPPY,CHEERFUL,WILLING,FEELING",
        "HAPPY,GLAD,CHEERFUL,JOYFUL,FELICITOUS,WELL-CHOSEN,CONTENT,HAPPY-GO-LUCKY,IN HIGH SPIRITS,HAPPY "
        "VALLEY,PLACE",
        "ICE CREAM,SUNDAE,FROZEN DESSERT",
        "SAD,UNHAPPY,BLUE,SORROWFUL,DOWN IN THE MOUTH",
        "X,TEN",
    };
    EXPECT_EQ(Texts(selector.Select()), want);
}

TEST(ThesaurusSelectorTest, AWordListLimitsTheHeadwordsToEverydayWords)
{
    MythesData data;
    std::string error;
    ASSERT_TRUE(data.Read(SmallMythes, error)) << error;
    // The limit applies to headwords only: WELL-CHOSEN and WILLING are not in the list but remain
    // as synonyms. "happy" counts although "Happy" does not, and "zebra" adds no record.
    ThesaurusSelector selector(data.Entries());
    // Names, possessives, phrases and single letters of the list do not count.
    selector.LimitHeadwords({"glad", "Happy", "sad's", "ice cream", "x", "happy", "zebra"});
    EXPECT_EQ(Texts(selector.Select()),
              (std::vector<std::string>{"GLAD,HAPPY,CHEERFUL,WILLING,FEELING",
                                        "HAPPY,GLAD,CHEERFUL,JOYFUL,FELICITOUS,WELL-CHOSEN,CONTENT,HAPPY-GO-"
                                        "LUCKY,IN HIGH SPIRITS,HAPPY VALLEY,PLACE"}));
}

// An entry from lines as the data file has them: "(pos)|term|term (similar term)|...".
kiv::MythesEntry Entry(const std::string &headword, const std::vector<std::string> &meanings)
{
    kiv::MythesEntry entry;
    entry.headword = headword;
    entry.meanings = static_cast<int>(meanings.size());
    for (std::size_t m = 0; m < meanings.size(); ++m) {
        std::string line = meanings[m];
        // Each line needs a bar behind its part of speech. Without one the whole line would become
        // the part of speech and then be read again as a term.
        const std::size_t bar = line.find('|');
        entry.meaningPartsOfSpeech.push_back(line.substr(0, bar));
        // The entry as a whole takes the part of speech of its first meaning, even when later
        // meanings differ, as with "know" below.
        if (m == 0)
            entry.partOfSpeech = entry.meaningPartsOfSpeech.back();
        // For "(adj)|aureate" start is 6 and end becomes the size, 13. The next start is 14, which
        // is beyond the size and ends the loop.
        for (std::size_t start = bar + 1; start <= line.size();) {
            std::size_t end = line.find('|', start);
            if (end == std::string::npos)
                end = line.size();
            entry.terms.push_back(MythesData::ParseTerm(line.substr(start, end - start)));
            // ParseTerm sees only the text of one term, so the number of the meaning has to be
            // filled in afterwards.
            entry.terms.back().meaning = static_cast<int>(m);
            start = end + 1;
        }
    }
    return entry;
}

// The synonyms of a headword's record, best first.
std::string SynonymsOf(const std::vector<ThesaurusRecord> &records, const std::string &headword)
{
    for (const ThesaurusRecord &record : records)
        if (record.headword == headword) {
            std::string text;
            for (const std::string &s : record.synonyms)
                text += (text.empty() ? "" : ",") + s;
            return text;
        }
    return "<none>";
}

TEST(ThesaurusSelectorTest, SynonymsOfTheMainMeaningComeFirstAndVulgarMeaningsLast)
{
    // Four of the five meanings of "know" are verbs, so the noun's KNOWING falls behind them. The
    // third meaning goes last as a whole because of one vulgar word. Within it the single words
    // precede the phrases, and the vulgar word itself ends the list.
    const std::vector<kiv::MythesEntry> entries = {
        // The noun comes first in the data, but the verb is the word's main part of speech.
        Entry("know", {"(noun)|knowing (generic term)", "(verb)|cognize|cognise",
                       "(verb)|roll in the hay|screw|fuck|bed|make love", "(verb)|experience|live",
                       "(verb)|recognize|recognise"}),
        // The vulgar meaning is the first in the data.
        Entry("sleep", {"(verb)|screw|fuck|hump", "(verb)|rest|doze|slumber"}),
    };
    ThesaurusSelector selector(entries);
    const std::vector<ThesaurusRecord> records = selector.Select();
    EXPECT_EQ(SynonymsOf(records, "KNOW"), "COGNIZE,COGNISE,EXPERIENCE,LIVE,RECOGNIZE,RECOGNISE,KNOWING,"
                                           "SCREW,BED,ROLL IN THE HAY,MAKE LOVE,FUCK");
    EXPECT_EQ(SynonymsOf(records, "SLEEP"), "REST,DOZE,SLUMBER,SCREW,HUMP,FUCK");
    // The check ignores case and judges one word by itself. "screw" is not vulgar here, and it
    // sinks in the lists above only because its meaning also holds a vulgar word.
    EXPECT_TRUE(ThesaurusSelector::IsVulgar("Fuck"));
    EXPECT_FALSE(ThesaurusSelector::IsVulgar("screw"));
}

TEST(ThesaurusSelectorTest, CommonCloseSynonymsComeFirst)
{
    const std::vector<kiv::MythesEntry> entries = {
        Entry("happy", {"(adj)|blessed (similar term)|golden (similar term)|glad (related term)|cheerful "
                        "(related term)|euphoric (related term)"}),
        Entry("glad", {"(adj)|happy (similar term)"}),
        Entry("cheerful", {"(adj)|happy (related term)|sunny (similar term)"}),
        Entry("golden", {"(adj)|gold (similar term)", "(adj)|aureate", "(adj)|gilded", "(adj)|rich",
                         "(adj)|prosperous|happy"}),
        Entry("blessed", {"(adj)|holy", "(adj)|happy (similar term)"}),
        Entry("euphoric", {"(adj)|elated|happy (related term)"}),
    };
    ThesaurusSelector selector(entries);
    // Glad and cheerful are common and give happy as their own first meaning; golden is common
    // but gives happy last, blessed and euphoric are rarer but give it early.
    selector.AddWordTier({"happy", "glad", "golden", "gold"});
    // The order of the calls sets the tiers: the first list is tier 0, this one tier 1 and the
    // next tier 2. A word in none of them gets the number of tiers, here 3.
    selector.AddWordTier({"cheerful", "blessed", "holy"});
    selector.AddWordTier({"euphoric"});
    EXPECT_EQ(selector.Tier("GLAD"), 0);
    EXPECT_EQ(selector.Tier("EUPHORIC"), 2);
    EXPECT_EQ(selector.Tier("GOLDEN HOLY"), 1); // a phrase is as rare as its rarest word
    EXPECT_EQ(selector.Tier("SUNNY"), 3);       // in no tier
    // Being common does not decide alone. GOLDEN is in tier 0 but names happy only in its fifth
    // meaning, so it stands behind CHEERFUL and BLESSED from tier 1. EUPHORIC, from tier 2, comes
    // last.
    EXPECT_EQ(SynonymsOf(selector.Select(), "HAPPY"), "GLAD,CHEERFUL,BLESSED,GOLDEN,EUPHORIC");
}

TEST(ThesaurusSelectorTest, CommonerTiersKeepTheirHeadwordsWhenRoomIsShort)
{
    std::vector<kiv::MythesEntry> entries;
    std::vector<std::string> common, rare;
    for (int n = 0; n < 400; ++n) {
        // Two letters count in base 26, so n = 27 gives "wbb". Up to 676 words would be distinct.
        const std::string word =
            "w" + std::string(1, static_cast<char>('a' + n / 26)) + static_cast<char>('a' + n % 26);
        // All entries have the same synonyms and the two groups alternate, so neither the synonyms
        // nor the alphabet can separate them. Only the tier can.
        entries.push_back(Entry(word, {"(noun)|alpha|beta|gamma|delta"}));
        (n % 2 ? common : rare).push_back(word);
    }
    ThesaurusSelector selector(entries);
    selector.AddWordTier(common);
    selector.AddWordTier(rare);
    // A record with all four synonyms takes 27 characters, so a block of 1630 holds 60 and two
    // blocks hold 120. That is fewer than the 200 common words, which leaves no room for a rare
    // one.
    const std::vector<ThesaurusRecord> records = selector.Select(2, 4);
    EXPECT_EQ(BlocksFor(records), 2u);
    // Guards the loop below, which would pass without checking anything if no records came back.
    EXPECT_GT(records.size(), 50u);
    for (const ThesaurusRecord &record : records)
        EXPECT_EQ(selector.Tier(record.headword), 0)
            << record.headword << " is rare, but a common word was left out";
}

// Entries "w" + letters, each with synonyms; the first one is named by every other entry.
std::vector<kiv::MythesEntry> ManyEntries(std::size_t count, std::size_t synonyms)
{
    std::vector<kiv::MythesEntry> entries;
    for (std::size_t n = 0; n < count; ++n) {
        kiv::MythesEntry entry;
        // Three letters count in base 26: n = 0 gives "waaa" and n = 30 gives "wabe".
        entry.headword = "w" + std::string(1, static_cast<char>('a' + n / 676)) +
                         static_cast<char>('a' + n / 26 % 26) + static_cast<char>('a' + n % 26);
        entry.meanings = 1;
        // The generic term is put first on purpose, so a selection that merely kept the order of
        // the data would be noticed.
        entry.terms.push_back({"generic", kiv::TermKind::Generic});
        // Each entry starts one letter further on, so entry 5 begins with "synfword". The letters
        // wrap round after z, and more than 26 synonyms would repeat.
        for (std::size_t s = 0; s < synonyms; ++s)
            entry.terms.push_back({"syn" + std::string(1, static_cast<char>('a' + (n + s) % 26)) + "word",
                                   kiv::TermKind::Synonym});
        if (n > 0)
            entry.terms.push_back({"waaa", kiv::TermKind::Similar});
        entries.push_back(entry);
    }
    return entries;
}

TEST(ThesaurusSelectorTest, TooManyHeadwordsKeepsTheCommonOnesAndFillsTheFile)
{
    const ThesaurusSelector selector(ManyEntries(400, 6));
    const std::vector<ThesaurusRecord> records = selector.Select(3, 4);
    EXPECT_EQ(BlocksFor(records), 3u);
    // This has to stop the test, because front() on an empty list is undefined.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().headword, "WAAA"); // named by all the others: the most common
    std::size_t characters = 0;
    for (const ThesaurusRecord &record : records) {
        EXPECT_LE(record.synonyms.size(), 4u);
        // The generic term comes after four true synonyms.
        EXPECT_EQ(std::count(record.synonyms.begin(), record.synonyms.end(), "GENERIC"), 0)
            << record.headword;
        characters += kiv::ThesaurusWriter::RecordText(record).size();
    }
    // A record with four synonyms takes at most 41 characters: the dot, 4 for the headword and 9
    // for each synonym with its comma. A block with 40 or fewer left can thus be too full for
    // another one, which is the allowance made for each of the three blocks.
    EXPECT_GT(characters, 3u * 1630 - 3 * 40); // nothing but the ends of blocks left empty
}

TEST(ThesaurusSelectorTest, RoomToSpareGoesToMoreSynonyms)
{
    const ThesaurusSelector selector(ManyEntries(12, 26));
    // With two synonyms each, the twelve records need about 276 of the 1630 characters. With all
    // 26 they would need over 2800. The selection must therefore go beyond the 2 asked for and
    // still stop before it has taken everything.
    const std::vector<ThesaurusRecord> records = selector.Select(1, 2);
    EXPECT_EQ(records.size(), 12u);
    EXPECT_EQ(BlocksFor(records), 1u);
    EXPECT_GT(records[5].synonyms.size(), 2u);
    EXPECT_LT(records[5].synonyms.size(), 27u);
}

} // namespace
