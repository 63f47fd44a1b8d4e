// kivfmt rewrap a piece at a time (RewrapStream): the bytes out must be those of rewrapping the
// whole input at once, as the editor does with a selection, however the input arrives.
#include "RewrapStream.h"
#include "RewrapWhole.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Where two outputs first differ, rather than megabytes of text.
std::string FirstDifference(const std::string &got, const std::string &expected)
{
    const size_t shorter = std::min(got.size(), expected.size());
    size_t at = 0;
    while (at < shorter && got[at] == expected[at])
        ++at;
    if (at == shorter && got.size() == expected.size())
        return "";
    const auto around = [at](const std::string &s) { return s.substr(at < 20 ? 0 : at - 20, 60); };
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at) + ": \"" + around(got) + "\" instead of \"" +
           around(expected) + "\"";
}

enum class Ends { Lf, CrLf, Cr, Mixed };
enum class Letters { Ascii, Utf8, Latin1 };

// Mail-like text of about `size` bytes with what the rewrap treats specially: quoted lines, ruler
// lines, a tilde at a line end, two spaces after a period, indented lines, tabs, lines of spaces,
// runs of blank lines with spaces after them, and words longer than any line. Letters other than
// ASCII appear from byte `wideFrom` on.
std::string MakeMail(size_t size, Ends ends, Letters letters, size_t wideFrom = 0)
{
    uint32_t seed = 2024;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const std::vector<std::string> words = {
        "the",       "mail",    "answer", "quoted",
        "paragraph", "x",       "wrap.",  "a-very-long-word-that-will-not-fit-on-a-narrow-line",
        "text~",     "tab\tbed"};
    const std::vector<std::string> wideWords =
        letters == Letters::Latin1
            ? std::vector<std::string>{"caf\xe9", "na\xefve", "\xbb", "\xe9t\xe9", "\xd7"}
            : std::vector<std::string>{"caf\xc3\xa9", "na\xc3\xafve", "\xf0\x9f\x98\x80", "\xe2\x80\x94",
                                       "\xc3\xa9t\xc3\xa9"};
    // 0x16 is a ruler symbol in ASCII; the others are box drawing (U+25AC stands for 0x16 too).
    const std::vector<std::string> rulers =
        letters == Letters::Utf8
            ? std::vector<std::string>{"\x16", "\xe2\x96\xac", "\xe2\x95\x90"}
            : std::vector<std::string>{"\x16", "-", letters == Letters::Latin1 ? "\xbb" : "="};
    const auto lineEnd = [&]() -> const char * {
        switch (ends == Ends::Mixed ? static_cast<Ends>(next(3)) : ends) {
        case Ends::CrLf:
            return "\r\n";
        case Ends::Cr:
            return "\r";
        default:
            return "\n";
        }
    };
    std::string text;
    while (text.size() < size) {
        const bool wide = letters != Letters::Ascii && text.size() >= wideFrom;
        const uint32_t kind = next(10);
        for (uint32_t line = 1 + next(6); line > 0; --line) {
            if (kind == 0)
                text += next(2) ? "> " : "|";
            if (kind == 1) {
                const std::string &symbol = rulers[wide ? next(3) : next(2)];
                for (uint32_t k = 2 + next(14); k > 0; --k)
                    text += symbol;
                if (next(2))
                    text += "~"; // a short ruler line ending in a tilde right before a break
            } else {
                if (next(5) == 0)
                    text += std::string(1 + next(3), ' ');
                for (uint32_t w = 1 + next(14); w > 0; --w) {
                    text += wide && next(6) == 0 ? wideWords[next(5)] : words[next(10)];
                    text += next(9) == 0 ? "  " : " ";
                }
                if (next(7) == 0)
                    text.pop_back(); // no space before the line end
            }
            if (next(11) == 0)
                text += std::string(1 + next(3), ' ') + lineEnd(); // a line of spaces follows
            text += lineEnd();
        }
        for (uint32_t blank = next(4); blank > 0; --blank) {
            text += lineEnd();
            if (next(4) == 0)
                text += "  ";
        }
        if (next(3) == 0)
            text += std::string(1 + next(4), ' '); // the next paragraph indented
    }
    return text;
}

// A ruler line of `symbol` ending in a tilde, a break, and a longer ruler of the same symbol: the
// rewrap sees the first as a ruler only by looking past the break.
std::string RulerBeforeABreak(const std::string &symbol)
{
    std::string text;
    for (int round = 0; round < 40; ++round) {
        text += "words of a paragraph\n";
        for (int k = 0; k < 1 + round % 9; ++k)
            text += symbol;
        text += round % 2 ? "~\n\n" : "~\r\n\r\n  ";
        for (int k = 0; k < 14; ++k)
            text += symbol;
        text += " more words\n\n";
    }
    return text;
}

struct Case {
    const char *name;
    std::string input;
    int width;
};

std::vector<Case> Cases()
{
    const std::string utf8Mail = MakeMail(150 * 1024, Ends::Lf, Letters::Utf8);
    return {
        {"Empty", "", 78},
        {"OnlyBlanks", "  \n\n \r\n  \r\r  ", 78},
        {"NoFinalLineEnd", "one two three four\n\nfive six seven eight nine", 10},
        {"OneWordLongerThanTheWidth", std::string(300, 'w') + " a b\n" + std::string(80, 'v'), 20},
        {"AsciiLf", MakeMail(200 * 1024, Ends::Lf, Letters::Ascii), 78},
        {"AsciiCrLf", MakeMail(200 * 1024, Ends::CrLf, Letters::Ascii), 20},
        {"AsciiLoneCr", MakeMail(200 * 1024, Ends::Cr, Letters::Ascii), 5},
        {"AsciiMixedEndsWidth0", MakeMail(200 * 1024, Ends::Mixed, Letters::Ascii), 0},
        {"AsciiMixedEndsWidthMinus70", MakeMail(200 * 1024, Ends::Mixed, Letters::Ascii), -70},
        {"AsciiWidth1", MakeMail(50 * 1024, Ends::Lf, Letters::Ascii), 1},
        {"Utf8FromTheStart", utf8Mail, 40},
        // Column counting is by characters: the late letters must not be read as bytes.
        {"Utf8LateInABigInput", MakeMail(1200 * 1024, Ends::CrLf, Letters::Utf8, 1000 * 1024), 30},
        // One invalid byte makes the whole input ISO 8859-1, the paragraphs before it too.
        {"Utf8ThenAnInvalidByteAtTheEnd", utf8Mail + "\xff", 40},
        {"Utf8ThenAnInvalidByteMidway", utf8Mail + "\xc3(" + utf8Mail, 40},
        {"Utf8CutAtTheEnd", utf8Mail + "\xe2\x82", 40},
        {"AsciiThenAnInvalidByteThenUtf8",
         MakeMail(100 * 1024, Ends::Lf, Letters::Ascii) + "\xe9\n\n" + utf8Mail, 40},
        {"Latin1", MakeMail(200 * 1024, Ends::Mixed, Letters::Latin1), 12},
        {"Latin1Late", MakeMail(600 * 1024, Ends::Lf, Letters::Latin1, 500 * 1024), 78},
        {"AsciiRulersBeforeBreaks", RulerBeforeABreak("\x16"), 5},
        {"Utf8RulersBeforeBreaks", RulerBeforeABreak("\xe2\x95\x90"), 5},
        {"Utf8RulersOfU25ACBeforeBreaks", RulerBeforeABreak("\xe2\x96\xac"), 5},
        {"Latin1RulersBeforeBreaks", RulerBeforeABreak("\xbb"), 5},
        {"BlankLineRuns", "a b c\n\n\n\n\r\n\r\n   \n\n  d e f\r\r\r  g\n \n \nh\n\n", 3},
    };
}

// The case's name, where a test lists its parameter.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// How the input reaches RewrapStream.
enum class Source { File, FileFromAnOffset, Pipe };

class KivfmtStreamTest : public ::testing::TestWithParam<Case>
{
  protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN); // a stream that stops early must fail the test, not end it
        ASSERT_FALSE(dir_.empty());
    }

    // What RewrapStream writes for `input` arriving from `source` in reads of `chunkSize`.
    std::string Stream(const std::string &input, Source source, size_t chunkSize, int width, size_t offset)
    {
        const int out = open((dir_ + "/out").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(out, 0);
        kiv::StreamResult result;
        if (source == Source::Pipe) {
            int ends[2];
            EXPECT_EQ(pipe(ends), 0);
            std::thread writer([&input, fd = ends[1]] {
                for (size_t at = 0; at < input.size();) {
                    const ssize_t wrote =
                        write(fd, input.data() + at, std::min<size_t>(input.size() - at, 4096));
                    if (wrote <= 0)
                        break;
                    at += static_cast<size_t>(wrote);
                }
                close(fd);
            });
            result = kiv::RewrapStream(width, chunkSize).Run(ends[0], out);
            close(ends[0]);
            writer.join();
        } else {
            std::ofstream(dir_ + "/in", std::ios::binary) << input;
            const int in = open((dir_ + "/in").c_str(), O_RDONLY);
            EXPECT_GE(in, 0);
            EXPECT_EQ(lseek(in, static_cast<off_t>(offset), SEEK_SET), static_cast<off_t>(offset));
            result = kiv::RewrapStream(width, chunkSize).Run(in, out);
            close(in);
        }
        EXPECT_EQ(result.error, kiv::StreamError::None) << "errno " << result.errorNumber;
        std::string got(static_cast<size_t>(lseek(out, 0, SEEK_END)), '\0');
        EXPECT_EQ(pread(out, got.data(), got.size(), 0), static_cast<ssize_t>(got.size()));
        close(out);
        return got;
    }

    ScratchDir scratch_;
    const std::string dir_ = scratch_.Path();
};

TEST_P(KivfmtStreamTest, GivesTheBytesOfTheWholeInputAtOnce)
{
    const Case &c = GetParam();
    for (const Source source : {Source::File, Source::FileFromAnOffset, Source::Pipe}) {
        // Standard input may be a file that a script has already read a part of.
        const size_t offset = source == Source::FileFromAnOffset ? c.input.size() / 3 : 0;
        const std::string expected = RewrapWhole(c.input.substr(offset), c.width);
        for (const size_t chunkSize :
             {size_t{1}, size_t{7}, size_t{64}, size_t{4096}, kiv::RewrapStream::DefaultChunkSize}) {
            const char *from = source == Source::Pipe ? "pipe" : offset ? "file from an offset" : "file";
            SCOPED_TRACE(std::string(from) + ", reads of " + std::to_string(chunkSize) + " bytes");
            const std::string got = Stream(c.input, source, chunkSize, c.width, offset);
            EXPECT_EQ(FirstDifference(got, expected), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, KivfmtStreamTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.name);
                         });

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// The kivfmt program itself, run by the shell as `command` with `in`, `out` and `err` as the
// names of files in `dir`.
ProgramRun RunKivfmt(const std::string &dir, const std::string &input, const std::string &shellLine)
{
    std::ofstream(dir + "/in", std::ios::binary) << input;
    std::string command = shellLine;
    for (const std::string name : {"in", "out", "err"})
        for (size_t at; (at = command.find("@" + name)) != std::string::npos;)
            command.replace(at, name.size() + 1, "'" + dir + "/" + name + "'");
    command.insert(0, "KIVFMT='" KIV_BIN_DIR "/kivfmt'; ");
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(dir + "/out");
    run.err = ReadFile(dir + "/err");
    return run;
}

class KivfmtRewrapTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    ScratchDir scratch_;
    const std::string dir_ = scratch_.Path();
};

TEST_F(KivfmtRewrapTest, TheProgramReadsAPipeOrAFileAsTheWholeInputAtOnce)
{
    const std::string utf8Mail = MakeMail(300 * 1024, Ends::CrLf, Letters::Utf8, 200 * 1024);
    const struct {
        const char *name;
        std::string input;
        int width;
    } inputs[] = {
        {"ASCII", MakeMail(400 * 1024, Ends::Lf, Letters::Ascii), 78},
        {"UTF-8 late", utf8Mail, 33},
        {"an invalid byte at the end", utf8Mail + "\x80", 33},
        {"ISO 8859-1", MakeMail(100 * 1024, Ends::Cr, Letters::Latin1), 20},
    };
    for (const auto &c : inputs) {
        const std::string expected = RewrapWhole(c.input, c.width);
        const std::string w = std::to_string(c.width);
        for (const std::string &line : {"cat @in | \"$KIVFMT\" rewrap -w " + w + " >@out 2>@err",
                                        "\"$KIVFMT\" rewrap -w " + w + " <@in >@out 2>@err"}) {
            const ProgramRun run = RunKivfmt(dir_, c.input, line);
            EXPECT_EQ(run.status, 0) << c.name << ", " << line << ": " << run.err;
            EXPECT_EQ(FirstDifference(run.out, expected), "") << c.name << ", " << line;
        }
    }
}

TEST_F(KivfmtRewrapTest, AFailedReadOrWriteSaysWhichAndExits1)
{
    const std::string mail = MakeMail(100 * 1024, Ends::Lf, Letters::Utf8);
    const struct {
        const char *shellLine;
        const char *message;
    } cases[] = {
        {"\"$KIVFMT\" rewrap -w 78 <@in >/dev/full 2>@err",
         "kivfmt: error writing standard output: No space left on device\n"},
        {"cat @in | \"$KIVFMT\" rewrap -w 78 >/dev/full 2>@err",
         "kivfmt: error writing standard output: No space left on device\n"},
        {"\"$KIVFMT\" rewrap -w 78 </tmp >@out 2>@err",
         "kivfmt: error reading standard input: Is a directory\n"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = RunKivfmt(dir_, mail, c.shellLine);
        EXPECT_EQ(run.status, 1) << c.shellLine;
        EXPECT_EQ(run.err, c.message) << c.shellLine;
    }
}

} // namespace
