#pragma once
// The recently opened files, newest first, as the File menu shows them.
#include <array>
#include <string>

namespace kiv
{

class RecentFiles
{
  public:
    static constexpr int Slots = 4;

    // Puts the path at the top; a path already listed moves up instead. File names are
    // case-sensitive bytes: /x/A.txt and /x/a.txt are two files. Answers true when the list was
    // empty before.
    bool Add(const std::string &path);
    // Moves slot i to the top, the slots above it one place down.
    void Promote(int slot);
    // Start-up: the stored entries in order, stopping at the first that is missing.
    void Load(const std::array<std::string, Slots> &stored, int count);

    int Count() const { return count_; }
    const std::string &At(int slot) const { return slots_[static_cast<size_t>(slot)]; }
    // The slot that holds exactly this path, or -1.
    int Find(const std::string &path) const;

  private:
    std::array<std::string, Slots> slots_;
    int count_ = 0;
};

} // namespace kiv
