#pragma once
// The print options, kept for the whole run and stored under POPTIONS as one 14-byte record:
// seven 16-bit little-endian words in the order of the members below.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv
{

struct PrintOptions {
    static constexpr size_t RecordSize = 14;
    static constexpr uint16_t MaxPort = 2;
    static constexpr uint16_t MaxTopMargin = 100;
    static constexpr uint16_t MaxPageLength = 255;
    static constexpr uint16_t MaxLeftMargin = 100;
    static constexpr uint16_t MaxWidth = 255;

    uint16_t port = 0;        // 0 LPT1, 1 LPT2, 2 LPT3
    uint16_t source = 0;      // 0 all, 1 block (the selected lines)
    uint16_t numberLines = 0; // non-zero: number the lines
    uint16_t topMargin = 0;   // empty lines at the top of every page
    uint16_t pageLength = 66; // lines on a page, top margin included
    uint16_t leftMargin = 0;  // spaces before every line
    uint16_t width = 80;      // characters on a printed line; 0: lines are never wrapped

    std::string Record() const;
    // The options of a stored record. A record of another size gives the initial options; a field
    // outside its range (a record written by hand) is brought to the nearest value in it.
    static PrintOptions FromRecord(std::string_view record);

    bool operator==(const PrintOptions &) const = default;
};

} // namespace kiv
