/*
 * Keeps paths in a fixed array with the newest in slot 0; count_ tells how many slots are in use.
 */
#include "app/RecentFiles.h"

#include <algorithm>

namespace kiv
{

int RecentFiles::Find(const std::string &path) const
{
    for (int i = 0; i < count_; ++i)
        if (slots_[static_cast<size_t>(i)] == path)
            return i;
    return -1;
}

bool RecentFiles::Add(const std::string &path)
{
    if (const int slot = Find(path); slot >= 0) {
        Promote(slot);
        return false;
    }
    const bool wasEmpty = count_ == 0;
    count_ = std::min(count_ + 1, Slots);
    // When the list is full the last path drops out: A B C D plus E becomes E A B C.
    std::move_backward(slots_.begin(), slots_.end() - 1, slots_.end());
    slots_[0] = path;
    return wasEmpty;
}

void RecentFiles::Promote(int slot)
{
    if (slot <= 0 || slot >= count_)
        return;
    // Slot 2 of A B C D moves up to give C A B D.
    std::rotate(slots_.begin(), slots_.begin() + slot, slots_.begin() + slot + 1);
}

void RecentFiles::Load(const std::array<std::string, Slots> &stored, int count)
{
    count_ = std::clamp(count, 0, Slots);
    for (int i = 0; i < Slots; ++i)
        slots_[static_cast<size_t>(i)] = i < count_ ? stored[static_cast<size_t>(i)] : std::string();
}

} // namespace kiv
