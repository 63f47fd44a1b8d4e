// kivfmt rewrap on large inputs, from a file and from a pipe: the bytes out must be those of
// rewrapping the whole input at once, as the editor does with a selection.
#include "StreamText.h"
#include "edit/TextTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

enum class Ends { Lf, CrLf, Cr };
enum class Chars { Ascii, Utf8Early, Utf8Late, InvalidLate, Latin1 };

// A text of many paragraphs with what the rewrap treats specially: quoted and ruler lines (also
// short ones right before a paragraph break), a tilde at a line end, two spaces after a period,
// indented lines, lines of spaces, runs of blank lines with spaces after them.
std::string MakeText(size_t size, Ends ends, Chars chars)
{
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const char *eol = ends == Ends::Lf ? "\n" : ends == Ends::CrLf ? "\r\n" : "\r";
    const std::vector<std::string> words = {"the", "mail", "answer", "quoted", "paragraph", "x", "wrap.",
                                            "a-very-long-word-that-will-not-fit-on-a-narrow-line", "text~"};
    const std::vector<std::string> wide = {"caf\xc3\xa9", "na\xc3\xafve", "\xf0\x9f\x98\x80", "\xe2\x80\x94"};
    const std::vector<std::string> rulers = {"\xe2\x96\xac", "\x16", "\xe2\x95\x90"};
    std::string text;
    if (chars == Chars::Utf8Early)
        text += "\xc3\x89t\xc3\xa9 ";
    while (text.size() < size) {
        const bool late = text.size() > size / 2;
        const bool allowWide = chars == Chars::Utf8Early || (late && chars != Chars::Ascii);
        const uint32_t kind = next(10);
        const int lines = 1 + static_cast<int>(next(6));
        for (int l = 0; l < lines; ++l) {
            if (kind == 0)
                text += "> ";
            if (kind == 1 && allowWide) {
                const std::string &r = rulers[next(3)];
                for (uint32_t k = 3 + next(12); k > 0; --k)
                    text += r;
            } else {
                if (next(5) == 0)
                    text += std::string(1 + next(3), ' ');
                for (uint32_t w = 1 + next(14); w > 0; --w) {
                    text += allowWide && next(8) == 0 ? wide[next(4)] : words[next(9)];
                    text += next(9) == 0 ? "  " : " ";
                }
                if (chars == Chars::Latin1 && next(4) == 0)
                    text += "\xe9\xbb ";
                if (next(7) == 0)
                    text.pop_back(); // no space before the line end
            }
            if (next(11) == 0)
                text += "   "; // a line of spaces follows
            text += eol;
        }
        for (uint32_t b = 1 + next(3); b > 0; --b) {
            text += eol;
            if (next(4) == 0)
                text += "  ";
        }
    }
    if (chars == Chars::InvalidLate)
        text += "\xff";
    return text;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The editor's way: the whole input as one selection.
std::string RewrapWhole(const std::string &bytes, int width)
{
    kiv::StreamText input = kiv::DecodeStreamBytes(bytes, kiv::LineEnds::CrLf);
    std::u16string text = std::move(input.text);
    if (!kiv::TransformText(text, kiv::RewrapOperation, width, 4))
        text.clear();
    std::string out;
    kiv::EncodeWithLfLineEnds(text, input.utf8, out);
    return out;
}

struct Case {
    const char *name;
    Ends ends;
    Chars chars;
    int width;
};

class KivfmtStreamTest : public ::testing::TestWithParam<Case>
{
  protected:
    void SetUp() override
    {
        char dir[] = "/tmp/kivfmt_streamXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override
    {
        for (const char *name : {"/in", "/out"})
            std::remove((dir_ + name).c_str());
        rmdir(dir_.c_str());
    }
    // kivfmt rewrap reading the file itself, or the same bytes through a pipe.
    std::string Rewrap(int width, bool pipe)
    {
        const std::string program = "'" KIV_BIN_DIR "/kivfmt' rewrap -w " + std::to_string(width);
        const std::string in = "'" + dir_ + "/in'";
        const std::string command =
            (pipe ? "cat " + in + " | " + program : program + " <" + in) + " >'" + dir_ + "/out'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return ReadFile(dir_ + "/out");
    }
    std::string dir_;
};

TEST_P(KivfmtStreamTest, FromAFileAndFromAPipeAsTheWholeInputAtOnce)
{
    const Case &c = GetParam();
    const std::string input = MakeText(1500 * 1024, c.ends, c.chars);
    std::ofstream(dir_ + "/in", std::ios::binary) << input;
    const std::string expected = RewrapWhole(input, c.width);
    ASSERT_GT(expected.size(), input.size() / 2);
    for (bool pipe : {false, true}) {
        const std::string out = Rewrap(c.width, pipe);
        ASSERT_EQ(out.size(), expected.size()) << (pipe ? "pipe" : "file");
        // The first difference, rather than megabytes of text.
        const auto [a, b] = std::mismatch(out.begin(), out.end(), expected.begin());
        EXPECT_TRUE(a == out.end()) << (pipe ? "pipe" : "file") << " differs at byte " << (a - out.begin())
                                    << ": \"" << std::string(a, a + std::min<ptrdiff_t>(60, out.end() - a))
                                    << "\" instead of \""
                                    << std::string(b, b + std::min<ptrdiff_t>(60, expected.end() - b)) << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(, KivfmtStreamTest,
                         ::testing::Values(Case{"AsciiLf78", Ends::Lf, Chars::Ascii, 78},
                                           Case{"AsciiCrLf20", Ends::CrLf, Chars::Ascii, 20},
                                           Case{"AsciiCr0", Ends::Cr, Chars::Ascii, 0},
                                           Case{"Utf8EarlyLf78", Ends::Lf, Chars::Utf8Early, 78},
                                           Case{"Utf8LateCrLf40", Ends::CrLf, Chars::Utf8Late, 40},
                                           Case{"InvalidLateLf78", Ends::Lf, Chars::InvalidLate, 78},
                                           Case{"Latin1Cr12", Ends::Cr, Chars::Latin1, 12},
                                           Case{"Utf8EarlyLfMinus70", Ends::Lf, Chars::Utf8Early, -70}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
