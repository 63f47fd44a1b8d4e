// Runs the built kivfmt filter as a user would, on standard input.
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

struct FilterRun {
    int status = -1;
    std::string out, err;
};

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KivfmtTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    // kivfmt with `args` (already quoted for the shell) on `input`.
    FilterRun Kivfmt(const std::string &args, const std::string &input)
    {
        std::ofstream(dir_ + "/in", std::ios::binary) << input;
        const std::string command = "'" KIV_BIN_DIR "/kivfmt' " + args + " <'" + dir_ + "/in' >'" + dir_ +
                                    "/out' 2>'" + dir_ + "/err'";
        const int status = std::system(command.c_str());
        FilterRun run;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadFile(dir_ + "/out");
        run.err = ReadFile(dir_ + "/err");
        return run;
    }

    ScratchDir scratch_;
    const std::string dir_ = scratch_.Path();
};

TEST_F(KivfmtTest, AppliesTheEditorsOperations)
{
    const std::string x67(67, 'x'), x33(33, 'x');
    const struct {
        std::string args, input, expected;
    } cases[] = {
        {"upper", "hello\nworld\n", "HELLO\nWORLD\n"},
        {"lower", "A\r\nB\r\n", "a\nb\n"}, // CR LF in, LF out
        {"mixed", "o'neil WORLD-WIDE\n", "O'neil World-wide\n"},
        {"toggle", "aBc", "AbC"},
        {"rot13", "Hello", "Uryyb"},
        {"join", "one\ntwo.\n  three\n\nfour\n", "one two.  three\n\nfour "},
        {"rewrap -w 20", "aaaa bbbb cccc dddd eeee ffff\n", "aaaa bbbb cccc dddd\neeee ffff "},
        {"rewrap", "  a\n  b\n", "a b "},
        {"indent -w 20 -i 2", "aaaa bbbb cccc dddd eeee\n", "  aaaa bbbb cccc\n  dddd eeee "},
        {"quote", x67 + x33 + "\n", "QZ>" + x67 + "\nQZ>" + x33 + "\n"},
        {"quote -p '> ' -w 10", "aaaa bbbb cccc\n\n> re", "> aaaa\n> bbbb\n> cccc\n>\n> > re"},
        {"upper", "", ""},
        {"lower", "A\rB\r\rC", "a\nb\n\nc"}, // a CR alone is a line end too, as in the edit control
        // Bytes that are not UTF-8 pass through as ISO 8859-1.
        {"upper", "caf\xe9 \xbb ol\xe9\n", "CAF\xe9 \xbb OL\xe9\n"},
        {"upper", "caf\xc3\xa9 \xff", "CAF\xc3\xa9 \xff"}, // one bad byte: the whole input is 8859-1
        {"mixed",
         "\xc3\x89"
         "COLE normale",
         "\xc3\x89"
         "cole Normale"},
        // A guillemet starts a quote in either encoding, so the line is not wrapped.
        {"rewrap -w 20", "\xbb aaaa bbbb cccc dddd eeee", "\xbb aaaa bbbb cccc dddd eeee"},
        {"rewrap -w 20", "\xc2\xbb aaaa bbbb cccc dddd eeee", "\xc2\xbb aaaa bbbb cccc dddd eeee"},
        {"rewrap -w 20", "x aaaa bbbb cccc dddd eeee", "x aaaa bbbb cccc\ndddd eeee"},
        // A prefix ISO 8859-1 cannot hold makes the whole output UTF-8, the text's letters too.
        {"quote -p '\xe2\x94\x82 '", "caf\xe9", "\xe2\x94\x82 caf\xc3\xa9"},
        {"quote -p '\xc2\xbb '", "caf\xe9", "\xbb caf\xe9"}, // a Latin-1 prefix keeps Latin-1
        // reflow keeps the line ends and the encoding as they came.
        {"reflow -w 20", "> aaa bbb ccc ddd eee fff\r\n> ggg\r\n", "> aaa bbb ccc ddd\r\n> eee fff ggg\r\n"},
        {"reflow -w 12", "> caf\xe9 caf\xe9 caf\xe9\n>> x\n", "> caf\xe9 caf\xe9\n> caf\xe9\n>> x\n"},
        {"reflow", "> a\n> b", "> a b"},
    };
    for (const auto &c : cases) {
        const FilterRun run = Kivfmt(c.args, c.input);
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, c.expected) << c.args << " on " << c.input;
    }
}

TEST_F(KivfmtTest, BadArgumentsExitWithStatus2AndAHintToHelp)
{
    for (const char *args : {"", "frob", "rewrap -w", "rewrap -w abc", "rewrap -w 99999", "rewrap -w 7x",
                             "join -w 5", "upper extra", "quote -i 3", "indent -x 1"}) {
        const FilterRun run = Kivfmt(args, "text\n");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(run.err.rfind("kivfmt: ", 0), 0u) << args << ": " << run.err;
        EXPECT_NE(run.err.find("\nTry 'kivfmt --help' for more information.\n"), std::string::npos) << args;
    }
}

TEST_F(KivfmtTest, HelpGoesToStandardOutput)
{
    const FilterRun run = Kivfmt("--help", "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: kivfmt"), std::string::npos);
}

} // namespace
