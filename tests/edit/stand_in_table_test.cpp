#include "edit/StandInTable.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

std::u16string Held(kiv::StandInTable &table, std::u16string text)
{
    table.Hold(text.data(), text.size());
    return text;
}

std::u16string Released(const kiv::StandInTable &table, std::u16string text)
{
    table.Release(text.data(), text.size());
    return text;
}

// Whatever enters, in whatever order, leaves as it came: the control's text is the pieces held
// one after another, and releasing it gives their concatenation back.
TEST(StandInTableTest, TextThatComesInLaterKeepsItsMarksAndPrivateCharacters)
{
    const struct {
        const char *name;
        std::u16string loaded;
        std::vector<std::u16string> incoming;
    } cases[] = {
        {"MarksPastedIntoAnEmptyText", u"", {u"A\u240DB\u2424C"}},
        {"MarksPastedBesideAHeldCr", u"x\ry\u2029", {u"A\u240DB", u"\r\u240D"}},
        {"StandInsFromThePrivateAreaPasted", u"\u240D and \r", {u"\uE000\uE001", u"\uE010\r"}},
        {"PrivateBlocksOfEarlierPastesAreNotGivenOut", u"", {u"\uE000\uE00F", u"\u240D", u"\u2424\uE010"}},
    };
    for (const auto &c : cases) {
        kiv::StandInTable table;
        // The table sees the raw text before any of it is held, so its choice can take account of
        // marks already present.
        table.ChooseFor(c.loaded.data(), c.loaded.size());
        std::u16string control = Held(table, c.loaded);
        std::u16string expected = c.loaded;
        for (const auto &piece : c.incoming) {
            control += Held(table, piece);
            expected += piece;
        }
        EXPECT_EQ(control.find(u'\r'), std::u16string::npos) << c.name;
        EXPECT_EQ(Released(table, control), expected) << c.name;
    }
}

TEST(StandInTableTest, ANewTextForgetsWhatCameInBefore)
{
    kiv::StandInTable table;
    // Holding a real U+240D means that mark can no longer stand for a CR without confusion.
    // ChooseFor on the new text must drop that restriction.
    Held(table, u"\u240D");
    const std::u16string text = u"\r";
    table.ChooseFor(text.data(), text.size());
    EXPECT_EQ(Held(table, u"\r"), u"\u240D") << "the visible mark again";
}

} // namespace
