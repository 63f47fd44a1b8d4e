/*
 * Checks the re-wrapping of quoted mail in three ways: tables of exact results, two fixture mails,
 * and 300 generated texts. The mails and generated texts go through ExpectReflowProperties, which
 * re-wraps a text and compares input and output by the words of each quote level, the paragraph
 * breaks, the line ends and the widths. Its helpers read lines with ReadQuoteLead and
 * ClassifyReflowLine from the library itself, so an error there could hide in both sides of a
 * comparison. The tables with written-out results guard against that.
 */
#include "edit/QuoteReflow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using kiv::ReflowQuoted;

// Gives one char per UTF-16 code unit, with ? for anything beyond ASCII, so different texts can
// look alike in a message. Where results are compared after narrowing, the expected texts are
// ASCII.
std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A fixture file as text (the files are ASCII).
std::u16string Fixture(const std::string &name)
{
    // Binary mode keeps CR LF as it is in the file; text mode would turn it into LF on Windows and
    // defeat the line end checks.
    std::ifstream in(std::string(KIV_TEST_DATA) + "/reflow/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string s = bytes.str();
    // A file that cannot be opened also reads as empty, so this reports a wrong path by the
    // fixture's name.
    EXPECT_FALSE(s.empty()) << name;
    return std::u16string(s.begin(), s.end());
}

// One line with its end kept apart: CR LF, LF, a lone CR, or empty when the text stops without
// one.
struct Line {
    std::u16string text;
    std::u16string end;
};

// A final line end adds no empty line after it, and an empty text gives no lines. Putting every
// text and end together again yields the input.
std::vector<Line> Lines(std::u16string_view text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.push_back({std::u16string(text.substr(start)), {}});
            break;
        }
        // CR LF has to count as one end; taken singly, its LF would appear as an extra blank line.
        const size_t length = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        lines.push_back(
            {std::u16string(text.substr(start, end - start)), std::u16string(text.substr(end, length))});
        start = end + length;
    }
    return lines;
}

// Runs of blanks count as one separator, so joining lines or closing up double spaces does not
// change the list. Line ends are no separators, so it takes a single line.
std::vector<std::u16string> Words(std::u16string_view text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The words of every quote level, in order.
std::map<int, std::vector<std::u16string>> WordsPerLevel(std::u16string_view text)
{
    // Words are pooled by level: "> aa", ">> bb", "> cc" gives aa, cc for level 1 and bb for level
    // 2. A paragraph moved past one of another level would go unnoticed here; Breaks covers that
    // order.
    std::map<int, std::vector<std::u16string>> levels;
    for (const Line &line : Lines(text)) {
        const kiv::QuoteLead lead = kiv::ReadQuoteLead(line.text);
        for (auto &w : Words(std::u16string_view(line.text).substr(lead.length)))
            levels[lead.level].push_back(w);
    }
    return levels;
}

// The paragraph breaks of a text: every line that is not paragraph text, as it stands, and one
// entry for each run of paragraph lines of one level.
std::vector<std::u16string> Breaks(std::u16string_view text)
{
    std::vector<std::u16string> breaks;
    int runLevel = -1;
    for (const Line &line : Lines(text)) {
        const kiv::QuoteLead lead = kiv::ReadQuoteLead(line.text);
        const auto kind = kiv::ClassifyReflowLine(std::u16string_view(line.text).substr(lead.length));
        if (kind != kiv::ReflowLine::Text) {
            breaks.push_back(line.text);
            // Forgetting the level makes text after a break count as a new paragraph, even at the
            // same level. "> aa", ">", "> bb" gives three entries, while "> aa", "> bb" gives one.
            runLevel = -1;
        } else if (lead.level != runLevel) {
            breaks.push_back(u"<paragraph of level " + std::u16string(1, char16_t(u'0' + lead.level)) + u">");
            runLevel = lead.level;
        }
    }
    return breaks;
}

// The properties every re-wrapped text has, whatever went in.
void ExpectReflowProperties(std::u16string_view input, int width, const std::string &name)
{
    SCOPED_TRACE(name + " at width " + std::to_string(width));
    const std::u16string output = ReflowQuoted(input, width);
    EXPECT_EQ(WordsPerLevel(output), WordsPerLevel(input)) << "the words of a level changed";
    EXPECT_EQ(Breaks(output), Breaks(input)) << "a paragraph break was lost or added";
    // Holds only if no break creates a line that reads differently the next time, such as one that
    // begins with a list marker or a quote mark.
    EXPECT_EQ(ReflowQuoted(output, width), output) << "a second pass changed the text";

    std::vector<std::u16string> inputLines;
    bool inputHasCrLf = false, inputHasLf = false;
    for (const Line &line : Lines(input)) {
        inputLines.push_back(line.text);
        inputHasCrLf = inputHasCrLf || line.end == u"\r\n";
        inputHasLf = inputHasLf || line.end == u"\n";
    }
    if (!inputHasCrLf && !inputHasLf)
        inputHasLf = true; // one line without an end: new lines end with LF
    for (const Line &line : Lines(output)) {
        EXPECT_TRUE(line.end.empty() || (line.end == u"\r\n" && inputHasCrLf) ||
                    (line.end == u"\n" && inputHasLf))
            << "a line end the input does not have";
        // Lists, code and signatures may keep trailing blanks and exceed the width, so a line
        // found unchanged in the input is exempt from both checks below.
        if (std::find(inputLines.begin(), inputLines.end(), line.text) != inputLines.end())
            continue; // kept as it was
        EXPECT_TRUE(line.text.empty() || (line.text.back() != u' ' && line.text.back() != u'\t'))
            << "trailing blank added: " << Narrow(line.text);
        if (static_cast<int>(line.text.size()) <= width)
            continue;
        // Longer than the width only through words glued to the one before them (words that could
        // not begin a line): cut after its last word that could have begun one, the line fits.
        const kiv::QuoteLead lead = kiv::ReadQuoteLead(line.text);
        const auto words = Words(std::u16string_view(line.text).substr(lead.length));
        // The first word cannot be moved to another line, so the lead and that word are the least
        // the line can hold.
        size_t fits = lead.length + words[0].size();
        size_t length = fits;
        for (size_t i = 1; i < words.size(); ++i) {
            length += 1 + words[i].size();
            // A break before the second word would leave the first alone on its line, so that one
            // has to be able to begin a line too. Take "aaaa 1." at width 6: it is 7 long, but 1.
            // may not begin a line, so fits stays at 4 and the line passes.
            const bool couldBreak =
                kiv::CanStartReflowedLine(words[i]) && (i > 1 || kiv::CanStartReflowedLine(words[0]));
            if (couldBreak)
                fits = length;
        }
        // The second condition lets a single word that is longer than the width stand, as a long
        // URL does.
        EXPECT_TRUE(fits <= static_cast<size_t>(width) || fits == lead.length + words[0].size())
            << "line too long: " << Narrow(line.text);
    }
}

TEST(QuoteReflowTest, QuoteLevelsCountTheMarks)
{
    // The length covers a name before the mark and one space after each mark: "Tom> > x" has 3 + 2
    // + 2 = 7. In ">  code" the second space belongs to the text. A mark in the seventh or eighth
    // place, or after a word and a space, does not count.
    const struct {
        std::u16string line;
        size_t length;
        int level;
    } cases[] = {
        {u"> text", 2, 1},   {u">text", 1, 1},        {u"> > text", 4, 2},   {u">> text", 3, 2},
        {u">>>", 3, 3},      {u" > x", 3, 1},         {u"| x", 2, 1},        {u"QZ>hi", 3, 1},
        {u"Tom> > x", 7, 2}, {u"plain", 0, 0},        {u"", 0, 0},           {u"\u00BB x", 2, 1},
        {u">  code", 2, 1},  {u"Stra\u00DFe>", 0, 0}, {u"toolong> x", 0, 0}, {u"a > b", 0, 0},
    };
    for (const auto &c : cases) {
        const kiv::QuoteLead lead = kiv::ReadQuoteLead(c.line);
        EXPECT_EQ(lead.length, c.length) << Narrow(c.line);
        EXPECT_EQ(lead.level, c.level) << Narrow(c.line);
    }
}

TEST(QuoteReflowTest, EachLevelIsFilledWithItsOwnPrefix)
{
    // The width includes the prefix: "> aaa bbb" is 9 long and " ccc" would make 13, so it breaks
    // at width 12. Joined lines take the prefix of the first, which is why ">> dd ee" comes out
    // with "> > ". In the width 0 row the joined line would be 2 + 40 + 1 + 34 = 77, one more than
    // 76.
    const struct {
        const char *name;
        std::u16string text;
        int width;
        std::u16string expected;
    } cases[] = {
        {"joins short lines", u"> one\n> two\n> three\n", 20, u"> one two three\n"},
        {"breaks long ones", u"> aaa bbb ccc ddd eee fff\n", 12, u"> aaa bbb\n> ccc ddd\n> eee fff\n"},
        {"level two spellings", u"> > aa bb cc\n>> dd ee\n", 12, u"> > aa bb cc\n> > dd ee\n"},
        {"levels never mix", u"> aa bb\n>> cc dd\n> ee\n", 40, u"> aa bb\n>> cc dd\n> ee\n"},
        {"prefix-only line is a break", u"> aa\n>\n> bb\n", 40, u"> aa\n>\n> bb\n"},
        {"unquoted text between", u"> aa\nbb cc\ndd\n> ee\n", 40, u"> aa\nbb cc dd\n> ee\n"},
        {"long word alone", u"> see http://x.example/aaaaaaaaaaaaaaaa now\n", 16,
         u"> see\n> http://x.example/aaaaaaaaaaaaaaaa\n> now\n"},
        {"list items and code kept", u"> - one two three four\n>     x = 1;\n> a b\n", 10,
         u"> - one two three four\n>     x = 1;\n> a b\n"},
        {"signature and after kept", u"aa\nbb\n-- \nJens   Ohlsen\nroom 2\n", 40,
         u"aa bb\n-- \nJens   Ohlsen\nroom 2\n"},
        {"quoted signature ends with its level", u"> -- \n> Anna   B\nx\ny\n", 40,
         u"> -- \n> Anna   B\nx y\n"},
        {"line ends kept", u"> aa\r\n> bb\r\n\r\ncc", 40, u"> aa bb\r\n\r\ncc"},
        {"no trailing blanks", u"> aa   \n> bb  \n", 40, u"> aa bb\n"},
        {"width 0 is 76", u"> " + std::u16string(40, u'a') + u" " + std::u16string(34, u'b') + u"\n", 0,
         u"> " + std::u16string(40, u'a') + u"\n> " + std::u16string(34, u'b') + u"\n"},
        // A word that would read as a quote mark or a list item never begins a new line.
        {"mark never starts a line", u"aaaa > bbbb\n", 6, u"aaaa >\nbbbb\n"},
        {"number never starts a line", u"aaaa 1. bbbb\n", 6, u"aaaa 1.\nbbbb\n"},
        {"dash line is not made", u"-- aaaa bbbb\n", 4, u"-- aaaa\nbbbb\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Narrow(ReflowQuoted(c.text, c.width)), Narrow(c.expected)) << c.name;
}

TEST(QuoteReflowTest, AMailThreadKeepsItsLevelsAndSignature)
{
    const std::u16string mail = Fixture("nested_thread.txt");
    const std::u16string out = ReflowQuoted(mail, 72);
    const std::string text = Narrow(out);
    // The level-3 paragraph, the level-2 one (both spellings joined, written as its first line),
    // and the URL on a line of its own.
    EXPECT_NE(text.find("> > > The import takes about forty minutes on my machine, which seems a\n"
                        "> > > lot for a file of that size. Is that expected?\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("> > hundred lines of it, and tell us which version you run. I attached\n"
                        "> > the log to the ticket:\n"
                        "> > https://tracker.example.org/projects/importer/issues/4711/attachments/"
                        "import-log-2026-12-14-full.txt\n"),
              std::string::npos)
        << text;
    // The two lines after the dashes would fit into one at width 72, so finding them apart shows
    // that the signature was left alone. The dashes count here without a space after them.
    EXPECT_NE(text.find("\n--\nJens Ohlsen\nImporter team, room 2.14\n"), std::string::npos) << text;
    for (int width : {72, 40, 20, 1})
        ExpectReflowProperties(mail, width, "nested_thread.txt");
}

TEST(QuoteReflowTest, ListsAndCodeInAQuoteKeepTheirLinesAndCrLf)
{
    const std::u16string mail = Fixture("list_and_code.txt");
    const std::u16string out = ReflowQuoted(mail, 60);
    const std::string text = Narrow(out);
    // The first item is 76 characters long and stays whole at width 60, and the short item after
    // it is not joined to it.
    EXPECT_NE(text.find("> - install the package from the testing repository, not from the stable one\r\n"
                        "> - run the importer once with --verbose\r\n> 1. keep the log\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(">     [import]\r\n>     threads = 4\r\n>     buffer  = 64M\r\n"), std::string::npos)
        << text;
    // The first line is 55 long, and " please" would make it 62, past the width of 60.
    EXPECT_NE(text.find("> The configuration that worked for me looks like this,\r\n"
                        "> please compare it with yours line by line:\r\n"),
              std::string::npos)
        << text;
    // Looks at the first line end only; the property check below covers the others.
    EXPECT_EQ(text.find("\n", 0) - 1, text.find("\r\n", 0)) << "CR LF kept";
    for (int width : {60, 30, 10})
        ExpectReflowProperties(mail, width, "list_and_code.txt");
}

// Random mail-like texts: every level, spelling, list marker, mark-like word and line end mixed.
std::u16string RandomMail(std::mt19937 &random)
{
    static const std::u16string leads[] = {u"",    u"",     u"> ", u">",   u"> > ",
                                           u">> ", u">>> ", u"| ", u"QZ>", u" > "};
    static const std::u16string words[] = {u"a",
                                           u"be",
                                           u"cat",
                                           u"delta",
                                           u"epsilon-zeta",
                                           u"x.",
                                           u">",
                                           u"ab>",
                                           u"|",
                                           u"1.",
                                           u"-",
                                           u"*",
                                           u"\u00BB",
                                           u"Gr\u00FC\u00DFe",
                                           u"http://example.org/a/long/path/that/exceeds/any/width",
                                           u"end.",
                                           u"--"};
    static const std::u16string ends[] = {u"\n", u"\r\n"};
    std::u16string text;
    // The distributions may give other numbers with another standard library, so a seed names the
    // same text only within one build environment.
    const int lines = std::uniform_int_distribution<int>(1, 30)(random);
    const std::u16string end = ends[random() % 2];
    for (int i = 0; i < lines; ++i) {
        text += leads[random() % std::size(leads)];
        const int shape = static_cast<int>(random() % 10);
        if (shape == 0) {
            // a blank line, or only the marks
        } else {
            if (shape == 1)
                text += u"   "; // indented
            const int count = std::uniform_int_distribution<int>(1, 12)(random);
            for (int w = 0; w < count; ++w) {
                if (w > 0)
                    text += random() % 8 == 0 ? u"  " : u" ";
                text += words[random() % std::size(words)];
            }
        }
        // About one end in ten is drawn anew and may differ from the usual one, which gives mails
        // with mixed line ends. The last line gets an end only half of the time.
        if (i + 1 < lines || random() % 2)
            text += random() % 10 == 0 ? ends[random() % 2] : end;
    }
    return text;
}

TEST(QuoteReflowTest, RandomMailsKeepWordsBreaksAndWidthsAndSettleAfterOnePass)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // A fresh generator for each seed lets a failing text be made again without running the
        // seeds before it.
        std::mt19937 random(seed);
        const std::u16string mail = RandomMail(random);
        const int width = std::uniform_int_distribution<int>(1, 80)(random);
        ExpectReflowProperties(mail, width, "seed " + std::to_string(seed) + ": " + Narrow(mail));
        if (HasFailure())
            break; // one example is enough to see the fault
    }
}

} // namespace
