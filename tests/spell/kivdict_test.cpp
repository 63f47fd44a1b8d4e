// The kivdict tool, run as a user runs it.
#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/Dictionary.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using kivtest::HandPacked;

// Holds what one run of the tool left behind. The status stays -1 unless the shell that ran the
// command exited normally, so a run that broke down cannot be mistaken for exit code 0.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes the shell treats just the quote itself
// specially, so each one closes the quoting, adds an escaped quote and opens it again: don't
// becomes 'don'\''t'. An empty text gives '', which still reaches the tool as an argument.
std::string ShellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives each test its own pair of empty directories and runs the built binary through the shell.
// Tests prepare files with WriteFile or BuildInto, call Kiv, then compare exit status, output and
// the files left on disk.
class Kivdict : public ::testing::Test
{
  protected:
    // The variable belongs to the whole test process, so one set by a test would redirect the tool
    // in later tests. TearDown also runs after a failed assertion, which an unsetenv at the end of
    // the test body would not.
    void TearDown() override { unsetenv("KIVDATA"); }

    // Runs the tool to its end and returns its status and both streams. The three stream files are
    // reused, so each call overwrites those of the call before; the returned strings are copies
    // and stay valid.
    ToolRun Kiv(const std::vector<std::string> &args, const std::string &input = "")
    {
        // Written even when the input is empty: the command redirects from this file, and the
        // shell would refuse to start the tool if it were missing.
        kivtest::WriteFile(scratch / "in", input);
        std::string command = ShellQuoted(std::string(KIV_BIN_DIR) + "/kivdict");
        for (const std::string &arg : args)
            command += " " + ShellQuoted(arg);
        command += " <" + ShellQuoted(scratch / "in") + " >" + ShellQuoted(scratch / "out") + " 2>" +
                   ShellQuoted(scratch / "err");
        ToolRun run;
        // The result is a wait status, not an exit code, so it has to be taken apart: exit code 2
        // can be read only through WEXITSTATUS, and only if WIFEXITED holds.
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = kivtest::ReadFile(scratch / "out");
        run.err = kivtest::ReadFile(scratch / "err");
        return run;
    }

    // A dictionary directory built from a word list by the tool itself.
    void BuildInto(const std::string &words)
    {
        kivtest::WriteFile(scratch / "words.txt", words);
        // A failed ASSERT returns from this helper alone; the calling test still runs on, with the
        // tool's own error text already in the report.
        const ToolRun run = Kiv({"build", scratch / "words.txt", data / "TOVDICT.BIN"});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Word lists and captured streams go here, apart from the directory handed to the tool with
    // -d, so that data holds nothing but what the tool or the test put there as dictionary files.
    kivtest::TempDir scratch;
    kivtest::TempDir data;
};

TEST_F(Kivdict, BuildThenDumpGivesTheSortedHoldableWords)
{
    const std::string words = "zebra\nStation\nstatue\nStatue\nI'm\ncafé\nx\nR2D2\ndon't\r\nDON\naardvark";
    kivtest::WriteFile(scratch / "words.txt", words);
    const ToolRun build = Kiv({"build", scratch / "words.txt", data / "TOVDICT.BIN"});
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.err.find("4 words skipped"), std::string::npos) << build.err;
    const ToolRun dump = Kiv({"dump", data / "TOVDICT.BIN"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, "AARDVARK\nDON\nDON'T\nSTATION\nSTATUE\nZEBRA\n");
    // The output must be complete under its final name, with no temporary file left beside it.
    EXPECT_FALSE(std::filesystem::exists(data / "TOVDICT.BIN.tmp"));
}

TEST_F(Kivdict, DumpReadsAHandPackedDictionary)
{
    // Packed by hand, so that reading is tested without relying on the tool's own writer. After #
    // a letter gives how many leading letters are kept from an earlier word, A being 0: #DRESS
    // keeps 3 of ADDLESS and adds RESS for ADDRESS, #CNESS keeps AD for ADNESS, and #EUE keeps
    // STAT for STATUE.
    kivtest::WriteFile(data / "TOVDICT.BIN", HandPacked::WithBuckets({{"AD", {"ADDLESS", "#DRESS", "#CNESS"}},
                                                                      {"ST", {"STATION", "#EUE"}}})
                                                 .Bytes());
    const ToolRun dump = Kiv({"dump", data / "TOVDICT.BIN"});
    EXPECT_EQ(dump.out, "ADDLESS\nADDRESS\nADNESS\nSTATION\nSTATUE\n");
    const ToolRun suggest = Kiv({"suggest", "-d", data.Path(), "adress"});
    EXPECT_EQ(suggest.status, 0) << suggest.err;
    EXPECT_EQ(suggest.out,
              "ADDRESS\nADNESS\nADDLESS\n"); // the D of a double left out, a letter changed, two edits
}

TEST_F(Kivdict, ListPrintsFlaggedWordsAsWrittenAndSkipsQuotedLines)
{
    // DOESN stands beside DOESN'T, so the contraction passes whether it is looked up whole or
    // split at the apostrophe.
    BuildInto("the\ncat\nsat\non\nmat\ndoesn\ndoesn't\nabc\n");
    // Mixes CRLF and LF line ends and three shapes of quote mark. It is not in the word list yet
    // is not reported, being too short to check, and the long run of a passes as too long. Caat
    // must come out with its capital, although lookups ignore case.
    const std::string text = "The cat sat on teh mat.\r\n"
                             "> Teh quoted line is never checked\r\n"
                             "It doesn't, Caat! 3rd x2y abc123 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
                             "ab> also quoted\n"
                             "  | quoted too\n"
                             "\xc3\xa9t\xc3\xa9 caf\xc3\xa9s matt\n";
    const ToolRun run = Kiv({"list", "-d", data.Path()}, text);
    EXPECT_EQ(run.status, 0) << run.err;
    // Words with digits, and words with letters beyond ASCII, are passed over whole.
    EXPECT_EQ(run.out, "teh\nCaat\nmatt\n");
}

TEST_F(Kivdict, ListTakesALoneCrForALineEnd)
{
    BuildInto("the\ncat\nsat\n");
    // Old Mac line ends: the quoted lines are lines of their own and stay unchecked.
    const ToolRun run = Kiv({"list", "-d", data.Path()}, "the cat\r> Teh qoted\rsat teh\r\r>> zzz\r");
    EXPECT_EQ(run.status, 0) << run.err;
    // If a CR did not end a line, the whole text would be one line that starts unquoted, and Teh,
    // qoted and zzz would be listed too.
    EXPECT_EQ(run.out, "teh\n");
}

TEST_F(Kivdict, BuildTakesSeveralListsAndFrequenciesTakeTheSmallestSize)
{
    kivtest::WriteFile(scratch / "a.txt", "cat\nthe\n");
    kivtest::WriteFile(scratch / "b.txt", "bcc\nfwd\n");
    // The last argument is the file to write and those before it are lists, which are merged into
    // one sorted dictionary.
    ToolRun run = Kiv({"build", scratch / "a.txt", scratch / "b.txt", data / "TOVDICT.BIN"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Kiv({"dump", data / "TOVDICT.BIN"}).out, "BCC\nCAT\nFWD\nTHE\n");

    kivtest::WriteFile(scratch / "c.txt", "the\ncar\n");
    // Here the output comes first, then groups of the form size=list,list. THE is in a list of
    // size 10 and in one of size 35 and gets 10; CAR is only in the second group and gets 35.
    run = Kiv({"frequencies", data / "TOVFREQ.TXT", "10=" + scratch / "a.txt",
               "35=" + scratch / "b.txt" + "," + scratch / "c.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(kivtest::ReadFile(data / "TOVFREQ.TXT"), "BCC 35\nCAR 35\nCAT 10\nFWD 35\nTHE 10\n");
    // The commoner of two words equally far comes first: CAT (10) before CAR (35) and BAT (unlisted).
    kivtest::WriteFile(scratch / "d.txt", "bat\ncar\ncat\n");
    ASSERT_EQ(Kiv({"build", scratch / "d.txt", data / "TOVDICT.BIN"}).status, 0);
    // CAT and CAR each differ from cax in one letter, so just their sizes, 10 and 35, put CAT
    // first. BAT differs in two letters.
    EXPECT_EQ(Kiv({"suggest", "-d", data.Path(), "cax"}).out, "CAT\nCAR\nBAT\n");

    // Usage errors, in order: no group at all, a group without a size, a size that is not a
    // number, and a size of zero. They end with status 2, while a well-formed command whose list
    // cannot be read ends with 1 and names the file.
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"frequencies", data / "F"},
                                               {"frequencies", data / "F", scratch / "a.txt"},
                                               {"frequencies", data / "F", "x=" + scratch / "a.txt"},
                                               {"frequencies", data / "F", "0=" + scratch / "a.txt"}})
        EXPECT_EQ(Kiv(args).status, 2) << args.back();
    run = Kiv({"frequencies", data / "F", "10=" + scratch / "missing.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(scratch / "missing.txt"), std::string::npos) << run.err;
}

TEST_F(Kivdict, AddedWordsAreKnownToLaterRuns)
{
    BuildInto("cat\n");
    // Shows that both words are unknown beforehand; otherwise the empty output after the two adds
    // would prove nothing.
    EXPECT_EQ(Kiv({"list", "-d", data.Path()}, "Kivet cat zebu\n").out, "Kivet\nzebu\n");
    EXPECT_EQ(Kiv({"add", "-d", data.Path(), "zebu"}).status, 0);
    EXPECT_EQ(Kiv({"add", "-d", data.Path(), "Kivet"}).status, 0);
    // ZEBU was added first, so this order shows that the file is kept sorted, and in capitals
    // whatever case was given.
    EXPECT_EQ(kivtest::ReadFile(data / "TOVUSER.BIN"), "KIVET\nZEBU\n");
    EXPECT_EQ(Kiv({"list", "-d", data.Path()}, "Kivet cat zebu\n").out, "");

    // A word with a digit is refused by name, and the user dictionary must come through the
    // failure unchanged.
    const ToolRun bad = Kiv({"add", "-d", data.Path(), "3rd"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("3rd"), std::string::npos) << bad.err;
    EXPECT_EQ(kivtest::ReadFile(data / "TOVUSER.BIN"), "KIVET\nZEBU\n");
}

// Several programs adding words at the same moment (here: shell loops of kivdict add, and this
// process through the editor's own writer): every word reported as added is in the dictionary.
TEST_F(Kivdict, WordsAddedByManyProgramsAtOnceAreAllKept)
{
    BuildInto("cat\n");
    constexpr int loops = 4;
    constexpr int perLoop = 8;
    // Gives each writer words of its own, from WORDAA for (0, 0) to WORDEH for (4, 7). They are
    // spelled with letters because a word holding a digit would be refused.
    auto word = [](int loop, int i) {
        return std::string("WORD") + static_cast<char>('A' + loop) + static_cast<char>('A' + i);
    };
    std::vector<pid_t> children;
    for (int loop = 0; loop < loops; ++loop) {
        // The whole loop is put together before the fork, so the child has nothing to do but exec.
        // The exit after a failed add turns that failure into the child's status, which the parent
        // checks below.
        std::string script;
        for (int i = 0; i < perLoop; ++i)
            script += ShellQuoted(std::string(KIV_BIN_DIR) + "/kivdict") + " add -d " +
                      ShellQuoted(data.Path()) + " " + word(loop, i) + " || exit 1; ";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The argument list has to end in a null pointer of type char *, hence the cast: a
            // bare null constant passed through variadic arguments need not have that type.
            execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char *>(nullptr));
            // Reached only if exec fails. _exit leaves without running exit handlers or flushing
            // buffers copied from the parent, which could otherwise print test output twice.
            _exit(127);
        }
        children.push_back(child);
    }
    // Opened once the children are started, so that its adds can overlap with theirs. It takes
    // index 4, one past the last child, and so the words WORDEA to WORDEH.
    kiv::Dictionary editor;
    ASSERT_EQ(editor.OpenFile(data / "TOVDICT.BIN"), 0);
    for (int i = 0; i < perLoop; ++i)
        EXPECT_EQ(editor.AddUserWord(word(loops, i)), 0);
    // Each child must have ended before the file is compared, or adds still under way would look
    // like lost words.
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string expected;
    // Counts up to and including loops to take in the editor's words: 5 writers with 8 words make
    // 40. The writer's letter comes before the word's letter, so these nested loops yield the
    // sorted order of the file.
    for (int loop = 0; loop <= loops; ++loop)
        for (int i = 0; i < perLoop; ++i)
            expected += word(loop, i) + "\n";
    EXPECT_EQ(kivtest::ReadFile(data / "TOVUSER.BIN"), expected);
    EXPECT_FALSE(std::filesystem::exists(data / "dict$$$$.tmp"));
}

TEST_F(Kivdict, WithoutDirectoryTheSearchOrderApplies)
{
    BuildInto("cat\n");
    // The child process inherits the variable; without -d it is what leads the tool to this
    // directory. TearDown removes it.
    setenv("KIVDATA", data.Path().c_str(), 1);
    EXPECT_EQ(Kiv({"list"}, "cat dgo\n").out, "dgo\n");
}

TEST_F(Kivdict, FailuresNameTheFileAndUsageErrorsPointToHelp)
{
    // Nothing was built in this test, so the data directory is empty and opening the dictionary
    // fails.
    const ToolRun missing = Kiv({"list", "-d", data.Path()}, "text\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(data / "TOVDICT.BIN"), std::string::npos) << missing.err;
    const ToolRun noList = Kiv({"build", scratch / "none.txt", data / "TOVDICT.BIN"});
    EXPECT_EQ(noList.status, 1);
    EXPECT_NE(noList.err.find(scratch / "none.txt"), std::string::npos) << noList.err;
    // No command, an unknown command, a command without its word, -d without a directory, and dump
    // without a file.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{}, {"frobnicate"}, {"suggest"}, {"list", "-d"}, {"dump"}}) {
        const ToolRun run = Kiv(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("Try 'kivdict --help'"), std::string::npos) << run.err;
    }
}

// The dictionary that ships: ordinary English, contractions included, is not flagged.
TEST_F(Kivdict, ShippedDictionaryAcceptsOrdinaryEnglish)
{
    const std::string shipped = std::string(KIV_BIN_DIR) + "/TOVDICT.BIN";
    if (!std::filesystem::exists(shipped))
        GTEST_SKIP() << "built without the shipped data (KIV_DATA=OFF)";
    const std::string text = kivtest::ReadFile(std::string(KIV_TEST_DATA) + "/spell/ordinary_english.txt");
    // With an empty text nothing could be flagged, and the check for empty output would pass
    // without testing a word.
    ASSERT_FALSE(text.empty());
    const ToolRun run = Kiv({"list", "-d", KIV_BIN_DIR}, text);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The counterpart to the clean text: shows that the shipped dictionary does report
    // misspellings, in the case and order of the text.
    EXPECT_EQ(Kiv({"list", "-d", KIV_BIN_DIR}, "Recieve the adress tommorow\n").out,
              "Recieve\nadress\ntommorow\n");
    // Compares the first line alone, 8 characters with its line end, so later suggestions may
    // change along with the word list.
    EXPECT_EQ(Kiv({"suggest", "-d", KIV_BIN_DIR, "adress"}).out.substr(0, 8), "ADDRESS\n");
}

// Ordinary mail: the attribution line, addresses, abbreviations and accented names are not flagged.
TEST_F(Kivdict, ShippedDictionaryAcceptsMailText)
{
    if (!std::filesystem::exists(std::string(KIV_BIN_DIR) + "/TOVDICT.BIN"))
        GTEST_SKIP() << "built without the shipped data (KIV_DATA=OFF)";
    // The literal is broken after \xa9 because a hex escape takes in every hex digit that follows:
    // the e of Renée would become part of it. Keep such breaks when editing the names.
    const std::string mail =
        "On Tue, 4 Mar 2025 at 09:15, Ren\xc3\xa9"
        "e Dupr\xc3\xa9 <renee.dupre@example.org> wrote:\n"
        "> Are we still on for Thu?\n"
        "\n"
        "Sure, ok. The agenda is at https://intranet.example.com/meetings/2025-03-06 and\n"
        "www.example.net/agenda.html; bcc Fran\xc3\xa7ois and cc Zo\xc3\xab. Fwd: notes from Sept\n"
        "and Wed, Jan 5th, in Z\xc3\xbcrich at the caf\xc3\xa9. Write to anna.smith@exampel.org.\n"
        "Mon Tues Thurs Fri Sat Sun Feb Apr May Jun Jul Aug Sep Oct Nov Dec\n"
        "Naive, na\xc3\xafve, \xc3\xa9t\xc3\xa9, smrgsbord2 and 3rd.\n";
    const ToolRun run = Kiv({"list", "-d", KIV_BIN_DIR}, mail);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The same text in ISO 8859-1 (not UTF-8) reads alike.
    EXPECT_EQ(Kiv({"list", "-d", KIV_BIN_DIR}, "Fran\xe7ois at the caf\xe9 in Z\xfcrich.\n").out, "");
}

} // namespace
