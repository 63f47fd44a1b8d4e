// AsciiRewrap against the editor's rewrap on many short texts made of what the rewrap treats
// specially, so that every rule meets every other at every width.
#include "AsciiRewrap.h"
#include "RewrapWhole.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A text of up to 60 pieces drawn from these, the same for the same seed.
std::string TokenSoup(uint32_t seed)
{
    // Neighbouring pieces also combine into new cases: "\r" followed by "\n" makes one line end,
    // and two pieces without a space between them make one longer word. The list is static, so it
    // is built once and not for every seed.
    static const std::vector<std::string> tokens = {"word",
                                                    "x",
                                                    "end.",
                                                    " ",
                                                    "  ",
                                                    "\n",
                                                    "\r\n",
                                                    "\r",
                                                    "\n\n",
                                                    "\r\n\r\n",
                                                    "\r\r",
                                                    "~",
                                                    "> ",
                                                    "|",
                                                    ">",
                                                    "{a}",
                                                    "[b",
                                                    "]",
                                                    "\t",
                                                    "a-long-unbreakable-word-of-forty-letters",
                                                    "\x16",
                                                    "\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16\x16",
                                                    "------------",
                                                    "ab>c"};
    // A linear congruential generator written out here, so a seed gives the same text with any
    // standard library. The unsigned product wraps at 32 bits by definition. The upper half is
    // used because the low bits of such a generator repeat after short periods.
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::string text;
    // The count runs from 0 to 60, so an empty text can occur too.
    for (uint32_t k = next(61); k > 0; --k)
        text += tokens[next(static_cast<uint32_t>(tokens.size()))];
    return text;
}

// The parameter is the line width.
class KivfmtAsciiRewrapTest : public ::testing::TestWithParam<int>
{
};

TEST_P(KivfmtAsciiRewrapTest, GivesTheBytesOfTheEditorsRewrap)
{
    const int width = GetParam();
    kiv::AsciiRewrap rewrap(width); // one object for all: nothing may stay behind from a text
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        const std::string text = TokenSoup(seed);
        // The first seed that differs ends the test for this width, and the message gives the seed
        // and its text, enough to repeat the case alone.
        ASSERT_EQ(std::string(rewrap.Rewrap(text)), RewrapWhole(text, width))
            << "seed " << seed << ": " << text;
    }
}

// Each of the eleven widths goes through 4000 texts. Besides ordinary widths there are 1 and 2,
// narrower than most words, then zero and negative values, and one far longer than any of these
// texts, so that no line has to break for its length.
INSTANTIATE_TEST_SUITE_P(, KivfmtAsciiRewrapTest,
                         ::testing::Values(1, 2, 5, 12, 20, 40, 78, 0, -70, -76, 40000),
                         [](const ::testing::TestParamInfo<int> &info) {
                             const int w = info.param;
                             // GoogleTest does not allow a minus sign in a test name, so -70
                             // becomes "WidthMinus70".
                             return "Width" + (w < 0 ? "Minus" + std::to_string(-w) : std::to_string(w));
                         });

} // namespace
