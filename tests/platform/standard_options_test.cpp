// How the programs read --help, --version and the options and operands of their commands.
#include "platform/StandardOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using kiv::StandardOption;
using Args = std::vector<std::string>;

// Each row gives the word that ends the options for one program; an empty one means that no
// argument ends the search. The match is on the whole word and its case, so "--helpful" and
// "--Version" find nothing.
TEST(StandardOptions, HelpAndVersionAreFoundBeforeTheEndOfOptions)
{
    const struct {
        Args arguments;
        const char *endOfOptions;
        StandardOption expected;
    } cases[] = {
        {{}, "", StandardOption::None},
        {{"--help"}, "", StandardOption::Help},
        {{"/R", "a.txt", "--version"}, "", StandardOption::Version},
        {{"--version", "--help"}, "", StandardOption::Version}, // the first one counts
        {{"-h", "--helpful", "-help", "--Version"}, "", StandardOption::None},
        {{"--", "--help"}, "", StandardOption::Help},   // kiv: "--" is a switch, not an end
        {{"--", "--help"}, "--", StandardOption::None}, // kivcom: after "--" a file name
        {{"-w", "5", "--help", "--"}, "--", StandardOption::Help},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::FindStandardOption(c.arguments, c.endOfOptions), c.expected)
            << ::testing::PrintToString(c.arguments);
}

TEST(StandardOptions, VersionAndUsageErrorTexts)
{
    // The expected text is built with ProgramVersion(), so a new version number needs no change
    // here. An empty version would pass that comparison too, which is why it is ruled out
    // separately.
    EXPECT_EQ(kiv::VersionText("kivfmt"),
              std::string("kivfmt (Kivet Editor) ") + kiv::ProgramVersion() + "\n");
    EXPECT_STRNE(kiv::ProgramVersion(), "");
    EXPECT_EQ(kiv::UsageErrorText("kivdict", "unknown command \"x\""),
              "kivdict: unknown command \"x\"\nTry 'kivdict --help' for more information.\n");
}

TEST(StandardOptions, CommandArgumentsTakeTheirOptionsThenExactlyTheirOperands)
{
    // The second field is both a switch and a text: empty, the option takes no value; otherwise it
    // is the wording of the error, as "a folder" in "option -d needs a folder".
    const std::vector<kiv::OptionSpec> specs = {{"-d", "a folder"}, {"--stems", ""}, {"--words", "a list"}};
    const struct {
        Args arguments;
        std::vector<std::string_view> operandNames;
        std::string error;
        // Compared for rows without an error; after a failed parse the operands are not looked at.
        Args operands;
    } cases[] = {
        {{"-d", "dir", "word"}, {"WORD"}, "", {"word"}},
        {{"word", "-d", "dir"}, {"WORD"}, "", {"word"}}, // options may follow operands
        {{"a", "--stems", "b"}, {"IN", "OUT"}, "", {"a", "b"}},
        {{"-"}, {"FILE"}, "", {"-"}}, // "-" alone is an operand
        {{}, {"WORD"}, "look needs WORD", {}},
        {{"a"}, {"IN", "OUT"}, "look needs OUT", {"a"}},
        {{"a", "b"}, {"WORD"}, "unexpected argument \"b\"", {"a", "b"}},
        {{"-d"}, {}, "option -d needs a folder", {}},
        {{"-d", "", "w"}, {"WORD"}, "option -d needs a folder", {}},
        {{"-x", "w"}, {"WORD"}, "\"-x\" is not an option of look", {}},
        {{"--stem", "w"}, {"WORD"}, "\"--stem\" is not an option of look", {}},
    };
    for (const auto &c : cases) {
        const kiv::CommandArguments parsed =
            kiv::ParseCommandArguments("look", c.arguments, specs, c.operandNames);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.arguments);
        if (c.error.empty()) {
            EXPECT_EQ(parsed.operands, c.operands) << ::testing::PrintToString(c.arguments);
        }
    }
}

TEST(StandardOptions, OptionValuesAreKeptInOrder)
{
    // "--words" and "-d" are each given twice. A value is kept as it was typed, so "a,b" stays one
    // value and is not split at the comma.
    const kiv::CommandArguments parsed = kiv::ParseCommandArguments(
        "build", {"--words", "a,b", "--stems", "--words", "c", "-d", "x", "-d", "y"},
        {{"-d", "a folder"}, {"--stems", ""}, {"--words", "a list"}}, {});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.Values("--words"), (Args{"a,b", "c"}));
    // Of a repeated option Value gives the last one, here "y" after "x", while Values keeps them
    // all.
    EXPECT_EQ(parsed.Value("-d"), "y");
    EXPECT_TRUE(parsed.Has("--stems"));
    EXPECT_FALSE(parsed.Has("--other"));
    // An option that was not given has an empty value and is no error.
    EXPECT_EQ(parsed.Value("--other"), "");
}

} // namespace
