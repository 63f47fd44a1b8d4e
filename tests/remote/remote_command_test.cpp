/*
 * Checks how remote messages become commands, caller ids and window sizes, first with tables of
 * inputs and then with random text. The parser splits a message into a kind and an argument; two
 * further functions turn such an argument into process ids or a frame size. The random test states
 * the grammar a second time in its own code and passes the arguments it gets on to those two
 * functions.
 */
#include "remote/RemoteCommand.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

using Kind = kiv::RemoteCommand::Kind;

TEST(RemoteCommandTest, GrammarTable)
{
    // Leading control characters are dropped, then the character after "/" decides: a known switch
    // gives its kind, another letter is ignored, and something else, as in "/1.txt", makes the
    // whole text a file name with the slash kept.
    struct Case {
        std::string text;
        Kind kind;
        std::string argument;
    } cases[] = {
        {"", Kind::None, ""},
        {"\r\n\t", Kind::None, ""},
        {"/", Kind::Ignored, ""},
        {"/x", Kind::Ignored, ""}, // letters are case-sensitive
        {"/Q", Kind::Ignored, ""},
        {"/c12", Kind::Ignored, ""},
        {"/+", Kind::Show, ""},
        {"/-", Kind::Hide, ""},
        {"/:1234,56", Kind::CallerId, "1234,56"},
        {"/C1E", Kind::Colors, "1E"},
        {"/F12", Kind::Font, "12"},
        {"/H50", Kind::TileHorizontally, "50"},
        {"/H", Kind::TileHorizontally, ""},
        {"/Ito=Me <me@example.org>", Kind::AddField, "to=Me <me@example.org>"},
        {"/M", Kind::Editable, ""},
        {"/R", Kind::ReadOnly, ""},
        {"/T", Kind::Tile, ""},
        {"/V30", Kind::TileVertically, "30"},
        {"/X", Kind::Quit, ""},
        {"/Xtra", Kind::Quit, "tra"}, // the rest after the letter is an argument, even where none is used
        {"\r\n/+", Kind::Show, ""},
        {" /+", Kind::OpenFile, " /+"}, // spaces are not skipped
        {"\r\nmail/msg.txt", Kind::OpenFile, "mail/msg.txt"},
        {" msg.txt", Kind::OpenFile, " msg.txt"},
        {"msg.txt\r\n", Kind::OpenFile, "msg.txt\r\n"}, // trailing characters are kept
        {"my letter.txt", Kind::OpenFile, "my letter.txt"},
        {"//home/me/msg.txt", Kind::OpenFile, "//home/me/msg.txt"}, // an absolute path, "/" doubled
        {"/.hidden", Kind::OpenFile, "/.hidden"},
        {"/1.txt", Kind::OpenFile, "/1.txt"},
        {"/home/me/msg.txt", Kind::Ignored, ""}, // "/" and a letter: a switch, and h is none
        {"\x7f/+", Kind::OpenFile, "\x7f/+"},    // DEL is not a control character here
    };
    for (const auto &c : cases) {
        const auto command = kiv::ParseRemoteCommand(c.text);
        EXPECT_EQ(command.kind, c.kind) << '"' << c.text << '"';
        EXPECT_EQ(command.argument, c.argument) << '"' << c.text << '"';
    }
}

TEST(RemoteCommandTest, CallerIdsWithAndWithoutComma)
{
    // The alternate tells a missing comma from a missing number: "1234" has none, while "1234,"
    // has 0. Text after a second comma has no effect.
    struct Case {
        const char *argument;
        uint32_t caller;
        std::optional<uint32_t> alternate;
    } cases[] = {
        {"1234", 1234, std::nullopt},
        {"1234,56", 1234, 56},
        {"1234,", 1234, 0},
        {" 77 ,x", 77, 0},
        {"", 0, std::nullopt},
        {"abc", 0, std::nullopt},
        {"4194303", 4194303, std::nullopt}, // Linux process ids go beyond 16 bits
        {"12,34,56", 12, 34},
    };
    for (const auto &c : cases) {
        const auto ids = kiv::ParseCallerIds(c.argument);
        EXPECT_EQ(ids.caller, c.caller) << c.argument;
        EXPECT_EQ(ids.alternate, c.alternate) << c.argument;
    }
}

TEST(RemoteCommandTest, ResizeAfterTilingFollowsTheTwentyToEightyRule)
{
    using kiv::FrameSize;
    using kiv::TileDirection;
    // Sizes that are not multiples of 100 make the rounding visible: 50 percent of 1001 is 500.5
    // and must give 500. The side that is not resized comes from frame, so /V80 gives 800 by 300.
    const FrameSize area{1001, 601};
    const FrameSize frame{500, 300};
    // Horizontal tiling changes the height and needs a second document, while vertical tiling
    // changes the width and works with one. The limits 20 and 80 still count as valid; 19 and 81
    // give no size.
    struct Case {
        const char *name;
        TileDirection direction;
        const char *argument;
        int documents;
        bool top;
        std::optional<FrameSize> size;
    } cases[] = {
        {"/H50, one document", TileDirection::Horizontal, "50", 1, true, std::nullopt},
        {"/H50, two documents", TileDirection::Horizontal, "50", 2, true, FrameSize{500, 300}},
        {"/H33", TileDirection::Horizontal, "33", 3, true, FrameSize{500, 198}}, // 601*33/100 = 198.33
        {"/V50, one document", TileDirection::Vertical, "50", 1, true, FrameSize{500, 300}},
        {"/V80", TileDirection::Vertical, "80", 1, true, FrameSize{800, 300}},
        {"/V20", TileDirection::Vertical, "20", 1, true, FrameSize{200, 300}},
        {"/H10", TileDirection::Horizontal, "10", 2, true, std::nullopt},
        {"/H90", TileDirection::Horizontal, "90", 2, true, std::nullopt},
        {"/V19", TileDirection::Vertical, "19", 1, true, std::nullopt},
        {"/V81", TileDirection::Vertical, "81", 1, true, std::nullopt},
        {"/H", TileDirection::Horizontal, "", 2, true, std::nullopt},
        {"/V", TileDirection::Vertical, "", 1, true, std::nullopt},
        {"/V50, no document", TileDirection::Vertical, "50", 0, false, std::nullopt},
        {"/V -50", TileDirection::Vertical, "-50", 1, true, std::nullopt},
        {"/V 40x", TileDirection::Vertical, " 40x", 1, true, FrameSize{400, 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::TileResizeSize(c.direction, c.argument, c.documents, c.top, area, frame), c.size)
            << c.name;
}

// Random messages built from the characters that matter to the grammar: the parser must classify
// every one as the grammar says and never read past its text.
TEST(RemoteCommandTest, RandomMessagesFollowTheGrammar)
{
    // The fixed seed produces the same messages in every run, so a failure can be repeated.
    std::mt19937 random(20240607);
    static constexpr char characters[] = "/+-:CFHIMRTVXxQ .,0123456789\r\n\t\x01\x1f\x7f\x80\xff";
    // Subtracting 1 leaves out the literal's terminating zero, so no message contains a zero byte.
    const std::string alphabet(characters, sizeof(characters) - 1);
    for (int round = 0; round < 200000; ++round) {
        // Lengths run from 0 to 11, which includes the empty message.
        std::string text(random() % 12, '\0');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        const auto command = kiv::ParseRemoteCommand(text);

        // Skips leading bytes from 1 to 31 as the parser should; 0x7f and the bytes from 0x80 up
        // count as text.
        size_t start = 0;
        while (start < text.size() && static_cast<unsigned char>(text[start]) >= 1 &&
               static_cast<unsigned char>(text[start]) <= 31)
            ++start;
        const std::string rest = text.substr(start);
        if (rest.empty()) {
            ASSERT_EQ(command.kind, Kind::None) << text;
        } else if (rest[0] != '/') {
            ASSERT_EQ(command.kind, Kind::OpenFile) << text;
            ASSERT_EQ(command.argument, rest) << text;
        } else if (command.kind == Kind::OpenFile) {
            // A lone "/" is never a file name, so there must be a second character, and it may be
            // neither a letter nor one of the three signs.
            ASSERT_GE(rest.size(), 2u) << text;
            ASSERT_FALSE(std::isalpha(static_cast<unsigned char>(rest[1])) || rest[1] == '+' ||
                         rest[1] == '-' || rest[1] == ':')
                << text;
            ASSERT_EQ(command.argument, rest) << text;
        } else if (command.kind != Kind::Ignored) {
            ASSERT_GE(rest.size(), 2u) << text;
            ASSERT_NE(std::string("+-:CFHIMRTVX").find(rest[1]), std::string::npos) << text;
            // The argument starts after the slash and the switch: "/V30" must give "30".
            ASSERT_EQ(command.argument, rest.substr(2)) << text;
            // The result is not checked; the call only exposes the function to arbitrary text.
            if (command.kind == Kind::CallerId)
                kiv::ParseCallerIds(command.argument);
            if (command.kind == Kind::TileHorizontally || command.kind == Kind::TileVertically) {
                // Vertical is used for both kinds because horizontal tiling gives no size for one
                // document. With a width of 1000, each percent is 10 units, so 20 to 80 percent
                // must fall between 200 and 800.
                const auto size = kiv::TileResizeSize(kiv::TileDirection::Vertical, command.argument, 1, true,
                                                      {1000, 1000}, {10, 10});
                if (size) {
                    ASSERT_TRUE(size->width >= 200 && size->width <= 800) << text;
                }
            }
        } else {
            // Ignoring is right only for a lone "/" or a character outside the switch list, such
            // as "x" or "Q".
            ASSERT_TRUE(rest.size() == 1 || std::string("+-:CFHIMRTVX").find(rest[1]) == std::string::npos)
                << text;
        }
    }
}

} // namespace
