#include "edit/StandInTable.h"

#include <algorithm>
#include <utility>

namespace kiv
{

namespace
{

constexpr std::array<char16_t, 5> kVisible = {u'\u240D', u'\u2424', u'\u2426', u'\u2425', u'\u2422'};

// Every stand-in back to the character it stands for; with `lines`, U+2029 (the control's line
// break) to '\n' in the same pass.
void ReleaseAll(const std::array<char16_t, 5> &standIns, char16_t *text, size_t size, bool lines)
{
    const auto [low, high] = std::minmax_element(standIns.begin(), standIns.end());
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (lines && c == u'\u2029') {
            text[i] = u'\n';
            continue;
        }
        if (c < *low || c > *high)
            continue;
        for (size_t k = 0; k < standIns.size(); ++k)
            if (standIns[k] == c) {
                text[i] = StandInTable::kHeld[k];
                break;
            }
    }
}

} // namespace

StandInTable::StandInTable() : standIns_(kVisible) {}

void StandInTable::ChooseFor(const char16_t *text, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        Note(text[i]);
    Choose();
}

void StandInTable::Note(char16_t c)
{
    if (c < u'\u240D')
        return; // nearly every character
    if (c >= kPrivateFirst && c <= kPrivateLast)
        used_.set(1 + (c - kPrivateFirst) / kBlock);
    else if (c <= u'\u2426' && std::find(kVisible.begin(), kVisible.end(), c) != kVisible.end())
        used_.set(0);
}

void StandInTable::Choose()
{
    standIns_ = kVisible;
    const auto used = std::exchange(used_, {});
    if (!used.test(0))
        return;
    for (int b = 1; b <= kBlocks; ++b) {
        if (used.test(b))
            continue;
        for (size_t k = 0; k < standIns_.size(); ++k)
            standIns_[k] = static_cast<char16_t>(kPrivateFirst + (b - 1) * kBlock + k);
        return;
    }
    // Every private block in use: keep the marks (a text like that is not a letter anyone writes).
}

void StandInTable::Hold(char16_t *text, size_t size) const
{
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c > u'\r' && c < u'\u2029')
            continue; // nearly every character
        if (c == u'\r')
            text[i] = standIns_[0];
        else if (c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1' || c == u'\uFEFF')
            text[i] = StandInFor(c);
    }
}

void StandInTable::Release(char16_t *text, size_t size) const
{
    ReleaseAll(standIns_, text, size, false);
}

void StandInTable::ReleaseLines(char16_t *text, size_t size) const
{
    ReleaseAll(standIns_, text, size, true);
}

char16_t StandInTable::StandInFor(char16_t held) const
{
    for (size_t k = 0; k < kHeld.size(); ++k)
        if (kHeld[k] == held)
            return standIns_[k];
    return held;
}

} // namespace kiv
