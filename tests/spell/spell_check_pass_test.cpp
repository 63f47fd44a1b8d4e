/*
 * Runs the spelling pass on text in memory, with a small dictionary on disk and scripted answers
 * in place of the dialog. Each question takes the next answer from a queue and is recorded with
 * its place, so a test can compare what was asked, what was shown and what was written back.
 * CheckLine works on one line, while Run takes a range made by RangeFor and goes through a
 * LinesText. Answers must be queued before the pass runs; the records pile up over several passes
 * of one test.
 */
#include "spell/SpellCheckPass.h"

#include "SpellTestFiles.h"
#include "edit/QuotePrefix.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryWriter.h"
#include "spell/SpellText.h"

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using kiv::PickAnswer;
using kiv::SpellMode;
namespace Button = kiv::PickButton;

// Copies each UTF-16 unit to one char, which keeps ASCII intact. Enough for the test words and for
// failure messages, not a conversion to UTF-8.
std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

TEST(MatchCase, ReplacementTakesTheCaseOfTheWord)
{
    // The word being replaced decides the case. If it is all capitals, the replacement stays as
    // typed apart from a raised first letter; otherwise the replacement is lowered, and its first
    // letter follows the first letter of the word.
    struct Case {
        std::u16string replacement, word, expected;
    };
    const Case cases[] = {
        {u"THE", u"Teh", u"The"},
        {u"THE", u"TEH", u"THE"},
        {u"THE", u"teh", u"the"},
        {u"New York", u"teh", u"new york"},
        {u"New York", u"Teh", u"New york"},
        {u"New York", u"TEH", u"New York"},
        {u"the", u"TEH", u"The"},        // all capitals: kept as typed, first letter still raised
        {u"SECOND", u"2nde", u"Second"}, // a digit first counts as a capital
        {u"\u00c9T\u00c9", u"ete", u"\u00e9t\u00e9"},
        {u"\u00e9t\u00e9", u"Ete", u"\u00c9t\u00e9"},
        {u"", u"Teh", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kiv::MatchCase(c.replacement, c.word), c.expected)
            << Narrow(c.replacement) << " for " << Narrow(c.word);
}

// Lines in memory, recording what the pass writes back.
class LinesText final : public kiv::SpellText
{
  public:
    explicit LinesText(std::vector<std::u16string> lines) : lines(std::move(lines)) {}
    int LineCount() const override { return static_cast<int>(lines.size()); }
    std::u16string Line(int n) const override { return lines.at(static_cast<std::size_t>(n)); }
    // The range is half open: from 4 to 7 replaces the three units at 4, 5 and 6. An index outside
    // the text makes at() throw and so fails the test.
    void ReplaceInLine(int n, int from, int to, std::u16string_view text) override
    {
        lines.at(static_cast<std::size_t>(n))
            .replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), text);
        // Counts calls, not changed characters, so a test can tell one write per line from one
        // write per word.
        ++writes;
    }
    std::vector<std::u16string> lines;
    int writes = 0;
};

// One question put by the pass: the word as it stood in the text and the place reported for it.
struct Asked {
    std::string word;
    kiv::WordPlace place;
};

// Owns the dictionary, the queued answers and the records. The passes of one test share the same
// Dictionary object, so a word added in one is known to the next, while ignored words end with
// their pass.
class SpellCheckPassTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        kivtest::WriteFile(dir / "TOVDICT.BIN", kiv::WriteDictionary({"THE", "QUICK", "BROWN", "FOX", "AND",
                                                                      "CAT", "RECEIVE", "ADDRESS"}));
        ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    }

    // A pass answering from `answers` in order; a question beyond them fails the test and cancels.
    kiv::SpellCheckPass Pass()
    {
        // The hooks hold a pointer to the fixture, so a pass must not outlive the test that made
        // it.
        kiv::SpellCheckPass::Hooks hooks;
        hooks.pick = [this](std::u16string_view word, kiv::WordPlace place, const kiv::SuggestionTable &) {
            asked.push_back({Narrow(word), place});
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected question about " << Narrow(word);
                return PickAnswer{};
            }
            // Answers are used up from the front. Those left over at the end are not an error, so
            // tests compare the asked words as well.
            PickAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
        hooks.showWord = [this](std::u16string_view word) { shown.push_back(Narrow(word)); };
        hooks.addFailed = [this](const std::string &word) { addFailures.push_back(word); };
        return kiv::SpellCheckPass(dictionary, kiv::QuotePrefixLength, std::move(hooks));
    }
    std::vector<std::string> AskedWords() const
    {
        std::vector<std::string> words;
        for (const Asked &a : asked)
            words.push_back(a.word);
        return words;
    }
    // Gives the text as the dialog would return it; fitting it to the case of the word is left to
    // the pass.
    static PickAnswer Replace(std::u16string text) { return PickAnswer{Button::Replace, std::move(text)}; }
    static PickAnswer Press(int button) { return PickAnswer{button, {}}; }

    kivtest::TempDir dir;
    kiv::Dictionary dictionary;
    std::deque<PickAnswer> answers;
    std::vector<Asked> asked;
    std::vector<std::string> shown;
    std::vector<std::string> addFailures;
};

using Words = std::vector<std::string>;

TEST_F(SpellCheckPassTest, OnlyWordsOfThreeToThirtyTwoLettersAndDigitsAreShownAndChecked)
{
    // One letter past the limit of 32, so it is not even shown, while the 32 letters at the end of
    // the line are still checked.
    const std::u16string longWord(33, u'q');
    std::u16string line = u"teh x2y ab don't " + longWord + u" fox " + std::u16string(32, u'z');
    // Three answers for four shown words: fox is in the dictionary and raises no question. The
    // pieces ab and t are too short to be shown.
    answers = {Press(Button::Skip), Press(Button::Skip), Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    // x2y has a digit and is passed over; don't is don and t.
    EXPECT_EQ(shown, (Words{"teh", "don", "fox", std::string(32, 'z')}));
    EXPECT_EQ(AskedWords(), (Words{"teh", "don", std::string(32, 'z')}));
}

TEST_F(SpellCheckPassTest, MailTextIsNeitherShownNorChecked)
{
    std::u16string line =
        u"Fran\u00e7ois <fran.cois@exmaple.org> 3rd x2y https://exmaple.org/teh www.qux.org teh";
    // A single answer for the last word. A question about any part of the addresses would find the
    // queue empty and fail the test.
    answers = {Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    EXPECT_EQ(AskedWords(), (Words{"teh"}));
    // Ties the question to the separate teh at the end of the line, three letters before its end,
    // and not to the one inside the address.
    EXPECT_EQ(asked[0].place.column, static_cast<int>(line.size()) - 3);
    // Word mode with the cursor in an address, and a block that cuts into one, ask about nothing.
    LinesText text({u"see www.exmaple.org/teh fox"});
    // In this line the address starts at column 4. Column 9 lies inside it, the block from 8 to 15
    // covers exactly exmaple, and Rest from 10 starts in its middle; after it comes only fox,
    // which is known.
    for (const kiv::SpellRange &range : {kiv::RangeFor(SpellMode::Word, {0, 9}, {}, {}, 1),
                                         kiv::RangeFor(SpellMode::Block, {}, {0, 8}, {0, 15}, 1),
                                         kiv::RangeFor(SpellMode::Rest, {0, 10}, {}, {}, 1)})
        EXPECT_TRUE(Pass().Run(text, range));
    EXPECT_EQ(AskedWords(), (Words{"teh"}));
}

TEST_F(SpellCheckPassTest, QuotedLinesAreNeitherShownNorChecked)
{
    // Taken by value because CheckLine gets a line it may change. No answers are queued, so any
    // question fails the test.
    for (std::u16string line : {u"> teh adn", u"  | teh adn", u"ab> teh adn", u">>teh"}) {
        const std::u16string before = line;
        EXPECT_EQ(Pass().CheckLine(line), 0) << Narrow(before);
        EXPECT_EQ(line, before);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(SpellCheckPassTest, ScanGoesOnAfterALongerOrShorterReplacement)
{
    // The replacement itself is not checked again; the word after it is.
    std::u16string line = u"Teh adn fox recieve, cta.";
    // THE ADN is fitted to Teh and becomes The adn. The next answer then belongs to the adn that
    // was in the line before, which shows that the scan moved on by the new length; RE is shorter
    // than recieve, and cta must still be found after it.
    answers = {Replace(u"THE ADN"), Press(Button::Skip), Replace(u"RE"), Replace(u"CAT")};
    // The result is 1 for a changed line, not a count: three words were replaced here.
    EXPECT_EQ(Pass().CheckLine(line), 1);
    EXPECT_EQ(line, u"The adn adn fox re, cat.");
    EXPECT_EQ(AskedWords(), (Words{"Teh", "adn", "recieve", "cta"}));
}

TEST_F(SpellCheckPassTest, EmptyReplacementRemovesTheWord)
{
    std::u16string line = u"the teh fox";
    answers = {Replace(u"")};
    EXPECT_EQ(Pass().CheckLine(line), 1);
    // The word alone is taken out, so the spaces on both sides of it remain.
    EXPECT_EQ(line, u"the  fox");
}

TEST_F(SpellCheckPassTest, ReplacementWithALineEndStaysOnOneLine)
{
    std::u16string line = u"teh fox";
    // Each CR and each LF becomes a space of its own: the LF after a gives one space and the CRLF
    // after b gives two. A line end left in would split the line and upset the numbering of those
    // after it.
    answers = {Replace(u"a\nb\r\nc")};
    EXPECT_EQ(Pass().CheckLine(line), 1);
    EXPECT_EQ(line, u"a b  c fox");
}

TEST_F(SpellCheckPassTest, CancelEndsTheLineKeepingEarlierCorrections)
{
    std::u16string line = u"teh adn fox cta";
    answers = {Replace(u"the"), Press(Button::Cancel)};
    // Cancel is reported as -1 even though the first correction changed the line; the caller must
    // still keep that text.
    EXPECT_EQ(Pass().CheckLine(line), -1);
    EXPECT_EQ(line, u"the adn fox cta");

    LinesText text({u"teh", u"adn", u"cta"});
    answers = {Replace(u"the"), Press(Button::Cancel)};
    asked.clear();
    // Run returns false after a cancel and leaves the remaining lines alone: teh is already
    // corrected, while cta is not even asked about.
    EXPECT_FALSE(Pass().Run(text, kiv::RangeFor(kiv::SpellMode::File, {}, {}, {}, 3)));
    EXPECT_EQ(text.lines, (std::vector<std::u16string>{u"the", u"adn", u"cta"}));
    EXPECT_EQ(AskedWords(), (Words{"teh", "adn"}));
}

TEST_F(SpellCheckPassTest, OnlyLinesThatChangedAreWrittenAndOnlyChangedWordsAreCounted)
{
    LinesText text({u"teh cta", u"adn", u"teh"});
    // A word replaced by itself, a real correction, a cancel on a line left as it was.
    answers = {Replace(u"teh"), Replace(u"cat"), Press(Button::Skip), Press(Button::Cancel)};
    // Kept in a variable because ChangedWords() has to be read from the same pass after Run.
    kiv::SpellCheckPass pass = Pass();
    EXPECT_FALSE(pass.Run(text, kiv::RangeFor(kiv::SpellMode::File, {}, {}, {}, 3)));
    EXPECT_EQ(text.lines, (std::vector<std::u16string>{u"teh cat", u"adn", u"teh"}));
    // Four answers lead to one write: putting teh in place of teh changes nothing, so only cat
    // counts, and the other two lines stay as they were.
    EXPECT_EQ(text.writes, 1);
    EXPECT_EQ(pass.ChangedWords(), 1);
}

TEST(SpellCheckDoneMessage, SaysHowManyWordsChanged)
{
    EXPECT_EQ(kiv::SpellCheckDoneMessage(0), u"Spelling check done: 0 words changed");
    // Only a count of one takes the singular; zero reads as a plural.
    EXPECT_EQ(kiv::SpellCheckDoneMessage(1), u"Spelling check done: 1 word changed");
    EXPECT_EQ(kiv::SpellCheckDoneMessage(2), u"Spelling check done: 2 words changed");
}

TEST_F(SpellCheckPassTest, IgnoredWordsPassForTheRestOfThePassOnly)
{
    // The three spellings of teh differ in case alone, so ignoring the first one covers the other
    // two.
    std::u16string line = u"teh Teh TEH adn";
    answers = {Press(Button::IgnoreThisPass), Press(Button::Skip)};
    kiv::SpellCheckPass pass = Pass();
    EXPECT_EQ(pass.CheckLine(line), 0);
    // A second line in the same pass, to show that the ignored word is remembered from line to
    // line.
    std::u16string again = u"teh";
    EXPECT_EQ(pass.CheckLine(again), 0);
    EXPECT_EQ(AskedWords(), (Words{"teh", "adn"}));

    answers = {Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(again), 0);
    EXPECT_EQ(AskedWords(), (Words{"teh", "adn", "teh"})) << "a new pass asks again";
}

TEST_F(SpellCheckPassTest, IgnoringALongWordCoversItsWholeLength)
{
    // 31 characters: longer than a dictionary key, so the ignore list must not hold the key.
    const std::u16string word(31, u'q');
    std::u16string line = word + u" " + word;
    // One answer for two copies of the word: if the second were not recognised as ignored, its
    // question would find no answer and fail the test.
    answers = {Press(Button::IgnoreThisPass)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SpellCheckPassTest, AddedWordsPassLaterInThePassAndAfter)
{
    std::u16string line = u"Kivet adn kivet";
    answers = {Press(Button::AddToDictionary), Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    EXPECT_EQ(AskedWords(), (Words{"Kivet", "adn"}));
    // The word goes to the file in capitals, which is why the later kivet in small letters passes.
    EXPECT_EQ(kivtest::ReadFile(dictionary.UserPath()), "KIVET\n");
    EXPECT_TRUE(addFailures.empty());

    // The new pass has no ignore list from the first, so it asks about adn again, but the added
    // word is still known.
    answers = {Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    EXPECT_EQ(AskedWords(), (Words{"Kivet", "adn", "adn"}));
}

TEST_F(SpellCheckPassTest, AUserDictionaryThatCannotBeRewrittenIsReportedOnceAndActsAsSkip)
{
    // A directory where the user dictionary should be: it can never be replaced, not even by root.
    std::filesystem::create_directory(dictionary.UserPath());
    std::u16string line = u"kivet adn kivet";
    // The second answer tries to add adn and fails as well, but the one entry in addFailures shows
    // that only the first failure is passed on. The third question shows that kivet did not pass
    // as known.
    answers = {Press(Button::AddToDictionary), Press(Button::AddToDictionary), Press(Button::Skip)};
    EXPECT_EQ(Pass().CheckLine(line), 0);
    EXPECT_EQ(AskedWords(), (Words{"kivet", "adn", "kivet"})) << "the word was not added";
    EXPECT_EQ(addFailures, (Words{"KIVET"}));
}

// Which words each command checks, on a text whose every word is misspelled.
struct RangeCase {
    const char *name;
    kiv::SpellMode mode;
    kiv::LineColumn cursor, selectionStart, selectionEnd;
    // The words the pass is expected to ask about, in text order.
    Words asked;
};

// Found by GoogleTest through argument lookup, so a failing case is printed by its name instead of
// as raw bytes.
void PrintTo(const RangeCase &c, std::ostream *out)
{
    *out << c.name;
}

// Joins the ordinary fixture with a parameter, so the range cases run with the same dictionary,
// hooks and records as the other tests.
class PassRange : public SpellCheckPassTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(PassRange, ChecksTheWordsOfItsRange)
{
    const RangeCase &c = GetParam();
    LinesText text({u"aaa bbb ccc", u"ddd eee fff", u"ggg hhh iii"});
    // One answer for each of the nine words, enough for the widest range; narrower ranges leave
    // some unused.
    for (int i = 0; i < 9; ++i)
        answers.push_back(Press(Button::Skip));
    EXPECT_TRUE(Pass().Run(text, kiv::RangeFor(c.mode, c.cursor, c.selectionStart, c.selectionEnd, 3)));
    EXPECT_EQ(AskedWords(), c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PassRange,
    ::testing::Values(
        RangeCase{"File",
                  SpellMode::File,
                  {1, 5},
                  {},
                  {},
                  {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii"}},
        RangeCase{"RestFromAWordStart", SpellMode::Rest, {1, 4}, {}, {}, {"eee", "fff", "ggg", "hhh", "iii"}},
        RangeCase{"RestFromInsideAWord", SpellMode::Rest, {1, 5}, {}, {}, {"fff", "ggg", "hhh", "iii"}},
        RangeCase{"BlockOverTwoLines", SpellMode::Block, {}, {0, 4}, {1, 7}, {"bbb", "ccc", "ddd", "eee"}},
        RangeCase{"BlockEndingAtColumnZero", SpellMode::Block, {}, {1, 0}, {2, 0}, {"ddd", "eee", "fff"}},
        RangeCase{"EmptyBlock", SpellMode::Block, {}, {1, 4}, {1, 4}, {}},
        RangeCase{"WordOnASpace", SpellMode::Word, {1, 3}, {}, {}, {}},
        RangeCase{"WordAtItsFirstLetter", SpellMode::Word, {1, 4}, {}, {}, {"eee"}},
        RangeCase{"WordInsideIt", SpellMode::Word, {2, 10}, {}, {}, {"iii"}},
        RangeCase{"WordAtTheLineStart", SpellMode::Word, {0, 0}, {}, {}, {"aaa"}},
        RangeCase{"WordAfterTheLineEnd", SpellMode::Word, {0, 11}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<RangeCase> &info) { return std::string(info.param.name); });

TEST_F(SpellCheckPassTest, ABlockThatCutsIntoAWordChecksNoPieceOfIt)
{
    LinesText text({u"abcteh teh tehxyz"});
    answers = {Replace(u"the")};
    // The block from 3 to 14 cuts the line to teh teh teh. The first and last are parts of longer
    // words and must not be asked about; the middle one covers 7 to 9 and lies wholly inside.
    EXPECT_TRUE(Pass().Run(text, kiv::RangeFor(SpellMode::Block, {}, {0, 3}, {0, 14}, 1)));
    EXPECT_EQ(AskedWords(), (Words{"teh"}));
    EXPECT_EQ(asked[0].place.column, 7);
    EXPECT_EQ(text.lines[0], u"abcteh the tehxyz");
}

TEST_F(SpellCheckPassTest, CorrectionsInTheMiddleOfTheFirstLineStayInPlace)
{
    LinesText text({u"teh bbb ccc ddd", u"eee fff"});
    answers = {Replace(u"bbbbbb"), Replace(u"c"), Press(Button::Skip), Replace(u"e"), Press(Button::Skip)};
    EXPECT_TRUE(Pass().Run(text, kiv::RangeFor(SpellMode::Rest, {0, 4}, {}, {}, 2)));
    EXPECT_EQ(text.lines, (std::vector<std::u16string>{u"teh bbbbbb c ddd", u"e fff"}));
    // Places in the text as it stands when asked: a line is written back once it is done.
    ASSERT_EQ(asked.size(), 5u);
    // Columns refer to the line before its own corrections. Once bbb has become bbbbbb, ccc sits
    // at 11 in the corrected copy but is still reported at 8, where a caller would find it in the
    // unwritten text. The same holds for fff at 4 after eee was shortened to e.
    const int columns[] = {4, 8, 12, 0, 4};
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].place.column, columns[i]) << asked[i].word;
        EXPECT_EQ(asked[i].place.length, 3) << asked[i].word;
    }
    EXPECT_EQ(asked[2].place.line, 0);
    EXPECT_EQ(asked[3].place.line, 1);
    EXPECT_EQ(text.writes, 2);
}

TEST_F(SpellCheckPassTest, ATextThatMustNotChangeIsAskedAboutButNotWritten)
{
    LinesText text({u"teh fox"});
    answers = {Replace(u"the")};
    // The last argument forbids writing. The question is still asked and the replacement accepted,
    // and the pass still runs to its end.
    EXPECT_TRUE(Pass().Run(text, kiv::RangeFor(SpellMode::File, {}, {}, {}, 1), false));
    EXPECT_EQ(text.lines[0], u"teh fox");
    EXPECT_EQ(text.writes, 0);
}

TEST_F(SpellCheckPassTest, LinesOfAnyLengthAreCheckedWhole)
{
    std::u16string line;
    // The phrase is 20 characters long, so 2000 copies make exactly 40000, and teh starts at that
    // column.
    while (line.size() < 40000)
        line += u"the quick brown fox ";
    const int at = static_cast<int>(line.size());
    line += u"teh";
    for (int i = 0; i < 1000; ++i)
        line += u" and cat";
    line += u" adn";
    LinesText text({line});
    answers = {Replace(u"THE"), Replace(u"and")};
    // Starting at 35000 leaves the misspellings far past the start, with 1000 correct word pairs
    // between them. Both replacements keep the length of their word, so the end of the text can be
    // compared directly.
    EXPECT_TRUE(Pass().Run(text, kiv::RangeFor(SpellMode::Rest, {0, 35000}, {}, {}, 1)));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].place.column, at);
    // The local line is a separate copy that the pass does not touch, so its length still gives
    // the column of the last word.
    EXPECT_EQ(asked[1].place.column, static_cast<int>(line.size()) - 3);
    EXPECT_EQ(text.lines[0].substr(static_cast<std::size_t>(at), 8), u"the and ");
    EXPECT_EQ(text.lines[0].substr(text.lines[0].size() - 8), u" cat and");
}

} // namespace
