#include "edit/StandInTable.h"

#include <algorithm>
#include <utility>

namespace kiv
{

namespace
{

// Entry k stands for kHeld[k], so the two arrays must keep the same order.
constexpr std::array<char16_t, 5> kVisible = {u'\u240D', u'\u2424', u'\u2426', u'\u2425', u'\u2422'};

bool IsMark(char16_t c)
{
    // The range is only a quick reject: U+240E lies inside it but is no mark.
    return c >= u'\u240D' && c <= u'\u2426' &&
           std::find(kVisible.begin(), kVisible.end(), c) != kVisible.end();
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
    // U+E005 sets bit 1, U+E010 bit 2 and U+F8FF bit 400, the highest.
    if (c >= kPrivateFirst && c <= kPrivateLast)
        used_.set(1 + (c - kPrivateFirst) / kBlock);
    else if (IsMark(c))
        used_.set(0);
}

void StandInTable::Choose()
{
    // Dropping the old pairs means that text held under them can no longer be released correctly.
    standIns_ = kVisible;
    extraHeld_.clear();
    extraStandIns_.clear();
    freshBlock_ = 0;
    freshNext_ = 0;
    // Emptying used_ lets the next run of Note calls start afresh.
    seen_ = std::exchange(used_, {});
    if (!seen_.test(0))
        return;
    for (int b = 1; b <= kBlocks; ++b) {
        if (seen_.test(b))
            continue;
        for (size_t k = 0; k < standIns_.size(); ++k)
            standIns_[k] = static_cast<char16_t>(kPrivateFirst + (b - 1) * kBlock + k);
        // Keeps FreshStandIn from giving out this block again.
        seen_.set(b);
        return;
    }
    // Every private block in use: keep the marks (a text like that is not a letter anyone writes).
}

bool StandInTable::IsStandIn(char16_t c) const
{
    return std::find(standIns_.begin(), standIns_.end(), c) != standIns_.end() ||
           std::find(extraStandIns_.begin(), extraStandIns_.end(), c) != extraStandIns_.end();
}

void StandInTable::MarkSeen(char16_t c)
{
    if (c >= kPrivateFirst && c <= kPrivateLast)
        seen_.set(1 + (c - kPrivateFirst) / kBlock);
}

char16_t StandInTable::FreshStandIn()
{
    if (freshBlock_ == 0 || freshNext_ == kBlock) {
        freshBlock_ = 0;
        for (int b = 1; b <= kBlocks && freshBlock_ == 0; ++b)
            if (!seen_.test(b))
                freshBlock_ = b;
        if (freshBlock_ == 0)
            return 0;
        seen_.set(freshBlock_);
        freshNext_ = 0;
    }
    return static_cast<char16_t>(kPrivateFirst + (freshBlock_ - 1) * kBlock + freshNext_++);
}

void StandInTable::Hold(char16_t *text, size_t size)
{
    // First what the text brings in: its private-use blocks are no longer free, and a stand-in in
    // it becomes a held character (both rare: one look at each character above the marks).
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c < u'\u240D')
            continue;
        MarkSeen(c);
        // One pair serves every repeat of c, in later calls too.
        if (IsStandIn(c) && std::find(extraHeld_.begin(), extraHeld_.end(), c) == extraHeld_.end()) {
            if (const char16_t fresh = FreshStandIn(); fresh != 0) {
                extraHeld_.push_back(c);
                extraStandIns_.push_back(fresh);
            }
        }
    }
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c > u'\r' && c < u'\u2029')
            continue; // nearly every character
        if (c == u'\r' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1' || c == u'\uFEFF') {
            text[i] = StandInFor(c);
            continue;
        }
        for (size_t k = 0; k < extraHeld_.size(); ++k)
            if (extraHeld_[k] == c) {
                text[i] = extraStandIns_[k];
                break;
            }
    }
}

void StandInTable::ReleaseAll(char16_t *text, size_t size, bool lines) const
{
    auto [low, high] = std::minmax_element(standIns_.begin(), standIns_.end());
    char16_t lowest = *low;
    char16_t highest = *high;
    for (char16_t c : extraStandIns_)
        lowest = std::min(lowest, c), highest = std::max(highest, c);
    for (size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (lines && c == u'\u2029') {
            text[i] = u'\n';
            continue;
        }
        if (c < lowest || c > highest)
            continue;
        bool found = false;
        for (size_t k = 0; k < standIns_.size() && !found; ++k)
            if (standIns_[k] == c) {
                text[i] = kHeld[k];
                found = true;
            }
        for (size_t k = 0; k < extraStandIns_.size() && !found; ++k)
            if (extraStandIns_[k] == c) {
                text[i] = extraHeld_[k];
                found = true;
            }
    }
}

void StandInTable::Release(char16_t *text, size_t size) const
{
    ReleaseAll(text, size, false);
}

void StandInTable::ReleaseLines(char16_t *text, size_t size) const
{
    ReleaseAll(text, size, true);
}

char16_t StandInTable::StandInFor(char16_t held) const
{
    for (size_t k = 0; k < kHeld.size(); ++k)
        if (kHeld[k] == held)
            return standIns_[k];
    // A character outside kHeld comes back unchanged; the extra pairs are not consulted.
    return held;
}

} // namespace kiv
