/*
 * Turns the print options into their stored record and back, with Record and FromRecord using the
 * same word order.
 */
#include "print/PrintOptions.h"

#include <algorithm>

namespace kiv
{

namespace
{

uint16_t Word(std::string_view record, size_t index)
{
    const auto low = static_cast<unsigned char>(record[index * 2]);
    const auto high = static_cast<unsigned char>(record[index * 2 + 1]);
    // Low byte first: the bytes 0x84 0x00 give 132.
    return static_cast<uint16_t>(low | high << 8);
}

void PutWord(std::string &record, uint16_t value)
{
    record.push_back(static_cast<char>(value & 0xFF));
    record.push_back(static_cast<char>(value >> 8));
}

} // namespace

std::string PrintOptions::Record() const
{
    std::string record;
    // This order is the stored format; the indexes in FromRecord must follow it.
    for (uint16_t value : {port, source, numberLines, topMargin, pageLength, leftMargin, width})
        PutWord(record, value);
    return record;
}

PrintOptions PrintOptions::FromRecord(std::string_view record)
{
    PrintOptions o;
    // The size check also keeps Word, which checks no bounds, inside the record.
    if (record.size() != RecordSize)
        return o;
    // Too large a port, say 7, becomes 2.
    o.port = std::min(Word(record, 0), MaxPort);
    o.source = std::min<uint16_t>(Word(record, 1), 1);
    o.numberLines = Word(record, 2) != 0 ? 1 : 0;
    o.topMargin = std::min(Word(record, 3), MaxTopMargin);
    o.pageLength = std::min(Word(record, 4), MaxPageLength);
    o.leftMargin = std::min(Word(record, 5), MaxLeftMargin);
    o.width = std::min(Word(record, 6), MaxWidth);
    return o;
}

} // namespace kiv
