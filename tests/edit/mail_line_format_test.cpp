/*
 * Checks the line engine that turns one line and the state before it into spans and the state
 * after it. FormatText carries the state from line to line and compares each result with
 * StateAfter, so a test built on it also checks that the two agree. ListedWords takes the place of
 * a dictionary, and its call count shows how many lines were sent for checking. Offsets and
 * lengths in the spans count UTF-16 units.
 */
#include "edit/MailLineFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using kiv::MailLine;
using kiv::MailLineFormat;
using kiv::MailSpan;
using kiv::MailState;
using Kind = kiv::MailSpanKind;

// Marks every word that the test names misspelled, wherever it stands; counts the lines asked.
class ListedWords final : public kiv::MisspellingFinder
{
  public:
    explicit ListedWords(std::vector<std::u16string> words) : words_(std::move(words)) {}
    // Searches word by word, so the matches arrive grouped by word; the sort puts them in line
    // order before they are appended to out. Matching is by substring, without regard to word
    // boundaries: "teh" would also be found inside "tehx".
    void FindMisspelled(std::u16string_view line, std::vector<kiv::TextRange> &out) override
    {
        ++asked;
        std::vector<kiv::TextRange> found;
        for (const auto &w : words_)
            for (auto at = line.find(w); at != std::u16string_view::npos; at = line.find(w, at + 1))
                found.push_back({at, w.size()});
        std::sort(found.begin(), found.end(), [](auto &a, auto &b) { return a.offset < b.offset; });
        out.insert(out.end(), found.begin(), found.end());
    }
    int asked = 0;

  private:
    std::vector<std::u16string> words_;
};

// Runs the lines through the engine as a view would, each from the state the one before left.
std::vector<MailLine> FormatText(const std::vector<std::u16string> &lines, kiv::MisspellingFinder *finder,
                                 MailLineFormat::Options options = {})
{
    const MailLineFormat format(options, finder);
    std::vector<MailLine> out;
    MailState state = MailState::Start;
    for (const auto &line : lines) {
        out.push_back(format.Format(line, state));
        // state still holds what the previous line left, so both calls start from the same point;
        // it may move on only after this check. The line is already in out, which makes out.size()
        // its number counted from one.
        EXPECT_EQ(out.back().after, MailLineFormat::StateAfter(line, state)) << "line " << out.size();
        state = out.back().after;
    }
    return out;
}

TEST(MailLineFormatTest, QuoteLevelsCountSuccessivePrefixes)
{
    const struct {
        std::u16string line;
        int level;
    } cases[] = {
        {u"plain", 0},      {u"> one", 1},     {u">> two", 2},        {u"> > two", 2},
        {u"> >> three", 3}, {u">>>> four", 4}, {u"Tom> one", 1},      {u"> Tom> two", 2},
        {u"", 0},           {u">", 1},         {u"> I think a>b", 1}, // the > beyond six characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailLineFormat::QuoteLevel(c.line), c.level) << std::string(c.line.begin(), c.line.end());
}

TEST(MailLineFormatTest, QuotedLinesTakeTheColourOfTheirLevelWholeAndAreNeverChecked)
{
    ListedWords finder({u"teh"});
    const auto lines =
        FormatText({u"teh body", u"> teh one", u"> > teh two", u">>> teh three", u">>>> four"}, &finder);
    EXPECT_EQ(lines[0].spans, (std::vector<MailSpan>{{Kind::Misspelled, 0, 3}}));
    EXPECT_EQ(lines[1].spans, (std::vector<MailSpan>{{Kind::Quote1, 0, 9}}));
    EXPECT_EQ(lines[2].spans, (std::vector<MailSpan>{{Kind::Quote2, 0, 11}}));
    EXPECT_EQ(lines[3].spans, (std::vector<MailSpan>{{Kind::Quote3, 0, 13}}));
    // There are three quote colours, so level 4 shares Quote3, although QuoteLevel itself reports
    // 4. The span covers the prefix as well: ">>>> four" is 9 units long.
    EXPECT_EQ(lines[4].spans, (std::vector<MailSpan>{{Kind::Quote3, 0, 9}}));
    // Only "teh body" reached the finder; the quoted lines were not merely left unmarked, they
    // were never passed to it.
    EXPECT_EQ(finder.asked, 1);
}

TEST(MailLineFormatTest, HeadersRunFromAFirstHeaderFieldToTheFirstEmptyLine)
{
    ListedWords finder({u"teh"});
    const auto lines = FormatText(
        {u"From: a@b.example", u"Subject: teh news", u"  folded teh", u"", u"teh body", u"To: x"}, &finder);
    EXPECT_EQ(lines[0].spans, (std::vector<MailSpan>{{Kind::Header, 0, 17}}));
    EXPECT_EQ(lines[1].spans, (std::vector<MailSpan>{{Kind::Header, 0, 17}}));
    // The folded line has no field name of its own and is a header only because of the state
    // before it. Its "teh" gets no mark, since the single Header span covers all 12 units.
    EXPECT_EQ(lines[2].spans, (std::vector<MailSpan>{{Kind::Header, 0, 12}}));
    EXPECT_EQ(lines[2].after, MailState::Headers);
    EXPECT_TRUE(lines[3].spans.empty());
    EXPECT_EQ(lines[3].after, MailState::Body);
    EXPECT_EQ(lines[4].spans, (std::vector<MailSpan>{{Kind::Misspelled, 0, 3}}));
    EXPECT_TRUE(lines[5].spans.empty()) << "a header field after the body is body text";
}

TEST(MailLineFormatTest, ATextThatDoesNotStartWithAHeaderHasNone)
{
    // The shape "name, colon" is not enough, as "Note:" shows, and neither is a bare "X-". The
    // second line then proves that a real field cannot open the headers once the state is Body.
    for (const std::u16string first : {u"Note: the meeting", u"Dear Tom:", u":colon", u"X-: empty"}) {
        const auto lines = FormatText({first, u"Subject: hi"}, nullptr);
        EXPECT_EQ(lines[0].after, MailState::Body) << std::string(first.begin(), first.end());
        EXPECT_TRUE(lines[1].spans.empty());
    }
    // Case does not matter, and a field with nothing after its colon still counts.
    for (const std::u16string first : {u"from: x", u"X-Mailer: y", u"Message-ID: <1@x>", u"Date:"})
        EXPECT_EQ(FormatText({first}, nullptr)[0].after, MailState::Headers)
            << std::string(first.begin(), first.end());
}

TEST(MailLineFormatTest, TheSignatureRunsFromDashDashSpaceToTheEnd)
{
    ListedWords finder({u"teh"});
    const auto lines =
        FormatText({u"teh", u"--", u"-- x", u"-- ", u"teh", u"> quoted", u"", u"From: x"}, &finder);
    EXPECT_EQ(lines[1].after, MailState::Body) << "only exactly \"-- \" starts it";
    EXPECT_EQ(lines[2].after, MailState::Body);
    // Index 3 is the "-- " line itself. From there on the quoted line, the empty line and "From:
    // x" all stay in the signature; the empty one, index 6, is left out of the span count because
    // it has nothing to colour.
    for (size_t i = 3; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].after, MailState::Signature) << i;
        if (i != 6)
            EXPECT_EQ(lines[i].spans.size(), 1u) << i;
        for (const MailSpan &s : lines[i].spans)
            EXPECT_EQ(s.kind, Kind::Signature) << i;
    }
    EXPECT_EQ(FormatText({u"From: x", u"-- "}, nullptr)[1].after, MailState::Headers)
        << "a header line is no signature line";
}

TEST(MailLineFormatTest, OptionsSwitchTheColoursAndTheMarksApart)
{
    ListedWords finder({u"teh"});
    const std::vector<std::u16string> text = {u"From: x", u"", u"teh", u"> teh", u"-- ", u"sig"};
    // The options are set by position: the first flag switches the colours, the second the
    // misspelling marks.
    const auto noColour = FormatText(text, &finder, {false, true});
    const auto noMarks = FormatText(text, &finder, {true, false});
    for (size_t i = 0; i < text.size(); ++i) {
        for (const MailSpan &s : noColour[i].spans)
            EXPECT_EQ(s.kind, Kind::Misspelled) << i;
        for (const MailSpan &s : noMarks[i].spans)
            EXPECT_NE(s.kind, Kind::Misspelled) << i;
        EXPECT_EQ(noColour[i].after, noMarks[i].after) << "the state never depends on the options";
    }
    EXPECT_EQ(noColour[2].spans.size(), 1u);
    EXPECT_EQ(noMarks[3].spans.size(), 1u);
    EXPECT_TRUE(noColour[3].spans.empty()) << "quoted words stay unmarked without colours too";
    EXPECT_TRUE(FormatText({u"teh"}, nullptr)[0].spans.empty()) << "no dictionary, no marks";
}

TEST(MailLineFormatTest, LinesThatCannotChangeTheStateAreKnownByTheirLength)
{
    // Every line for which MayChangeState says no leaves the state as it was.
    const std::vector<std::u16string> lines = {u"", u"-- ", u"abc", u"From: x", u"> q", u"long body line"};
    // Only a "no" is binding: a "yes" may be given for a line that leaves the state alone. In
    // Body, "abc" and "-- " are both three units long, and since the second starts the signature,
    // the answer for that length has to be yes.
    for (const MailState before :
         {MailState::Start, MailState::Headers, MailState::Body, MailState::Signature})
        for (const auto &line : lines)
            if (!MailLineFormat::MayChangeState(before, line.size()))
                EXPECT_EQ(MailLineFormat::StateAfter(line, before), before)
                    << static_cast<int>(before) << " " << std::string(line.begin(), line.end());
    // These two definite answers keep a MayChangeState that says yes to everything from passing.
    // "long body line" is 14 units long.
    EXPECT_FALSE(MailLineFormat::MayChangeState(MailState::Body, 14));
    EXPECT_FALSE(MailLineFormat::MayChangeState(MailState::Signature, 3));
}

} // namespace
