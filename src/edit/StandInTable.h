#pragma once
// Characters the edit control cannot hold as themselves: it takes a lone CR, U+2029, U+FDD0 and
// U+FDD1 as line breaks and drops a leading U+FEFF. Inside the control each is held as a visible
// stand-in, one character for one, so positions stay the same; the text is given back with the
// real characters wherever it leaves the control.
//
// Text that comes in later may hold the stand-ins themselves (a pasted "␍"). Such a character is
// then held too, by a stand-in of its own from a private-use block that no text has brought in;
// the stand-ins already in the control keep their meaning, so nothing in it (nor in its undo
// history) changes what it stands for.
#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

namespace kiv
{

class StandInTable
{
  public:
    static constexpr std::array<char16_t, 5> kHeld = {u'\r', u'\u2029', u'\uFDD0', u'\uFDD1', u'\uFEFF'};

    // The visible marks: ␍ for a CR and control pictures for the others.
    StandInTable();

    // For a whole new text: keeps the visible marks unless the text holds one of them already;
    // then picks stand-ins from the private use area that the text does not hold, so that nothing
    // in it is taken for one. Forgets what earlier texts brought in.
    void ChooseFor(const char16_t *text, size_t size);
    // The same for a text seen a character at a time: Note each character (ASCII may be left
    // out), then Choose.
    void Note(char16_t c);
    void Choose();
    // In place, for text coming into the control: every held character becomes its stand-in, and
    // a stand-in in the text becomes held itself first.
    void Hold(char16_t *text, size_t size);
    // In place: every stand-in becomes the character it stands for.
    void Release(char16_t *text, size_t size) const;
    // The same for text read out of the control, where U+2029 is its line break: that becomes '\n'.
    void ReleaseLines(char16_t *text, size_t size) const;
    char16_t StandInFor(char16_t held) const;

  private:
    static constexpr char16_t kPrivateFirst = 0xE000;
    static constexpr char16_t kPrivateLast = 0xF8FF;
    static constexpr int kBlock = 16;
    static constexpr int kBlocks = (kPrivateLast - kPrivateFirst + 1) / kBlock;

    bool IsStandIn(char16_t c) const;
    void MarkSeen(char16_t c);
    // A private-use character of a block no text has brought in; 0 when none is left.
    char16_t FreshStandIn();
    void ReleaseAll(char16_t *text, size_t size, bool lines) const;

    std::array<char16_t, 5> standIns_;
    // Characters that came in equal to a stand-in, and what stands for each of them.
    std::vector<char16_t> extraHeld_;
    std::vector<char16_t> extraStandIns_;
    // One bit per block of 16 private-use characters that the text uses; bit 0 for the marks.
    std::bitset<kBlocks + 1> used_;
    // The same for everything that has come in since the text was chosen for, and the blocks
    // given out as stand-ins.
    std::bitset<kBlocks + 1> seen_;
    int freshBlock_ = 0; // the block FreshStandIn gives out of, 0 before the first
    int freshNext_ = 0;
};

} // namespace kiv
