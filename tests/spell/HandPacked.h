#pragma once
// Main dictionaries packed by hand, bit by bit, for the tests: independent of the program's writer,
// so that reader and writer are each checked against the file format itself.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kivtest
{

inline constexpr std::size_t kHeader = 5408;

// A record's characters as codes: letters 0-25, '#' 28, apostrophe 29, any other c as c - 'A'
// (so the prefix count of "#EUE" is 'E', code 4).
inline int CodeOfChar(char c)
{
    if (c == '#')
        return 28;
    if (c == '\'')
        return 29;
    return static_cast<unsigned char>(c) - 'A';
}

class HandPacked
{
  public:
    // Appends codes to the stream, most significant bit first.
    void PutCode(int code)
    {
        for (int bit = 5; bit >= 0; --bit)
            bits_.push_back((code >> bit) & 1);
    }
    void PutRecord(const std::string &record)
    {
        for (const char c : record)
            PutCode(CodeOfChar(c));
        PutCode(27);
    }
    int32_t CodePosition() const { return static_cast<int32_t>(bits_.size() / 6); }

    // Table entries, by bucket name ("AA" ... "ZZ").
    void SetStart(const std::string &bucket, int32_t value) { start_[Index(bucket)] = value; }
    void SetCount(const std::string &bucket, int32_t value) { count_[Index(bucket)] = value; }

    // Buckets given as name and records, in table order; the tables are filled to match, an empty
    // bucket starting where the stream stands at its turn.
    static HandPacked
    WithBuckets(const std::vector<std::pair<std::string, std::vector<std::string>>> &buckets)
    {
        HandPacked packed;
        std::map<int, const std::vector<std::string> *> byIndex;
        for (const auto &[name, records] : buckets)
            byIndex[Index(name)] = &records;
        int32_t total = 0;
        for (int i = 0; i < 676; ++i) {
            packed.start_[i] = packed.CodePosition();
            auto found = byIndex.find(i);
            if (found != byIndex.end()) {
                for (const std::string &record : *found->second)
                    packed.PutRecord(record);
                total += static_cast<int32_t>(found->second->size());
            }
            packed.count_[i] = total;
        }
        return packed;
    }

    std::string Bytes() const
    {
        std::string out(kHeader, '\0');
        for (int i = 0; i < 676; ++i) {
            Put32(out, 4 * i, start_[i]);
            Put32(out, 2704 + 4 * i, count_[i]);
        }
        for (std::size_t i = 0; i < bits_.size(); i += 8) {
            unsigned char byte = 0;
            for (std::size_t k = 0; k < 8; ++k)
                byte = static_cast<unsigned char>(byte << 1 | (i + k < bits_.size() ? bits_[i + k] : 0));
            out.push_back(static_cast<char>(byte));
        }
        return out;
    }

    static int Index(const std::string &bucket) { return (bucket[0] - 'A') * 26 + (bucket[1] - 'A'); }

  private:
    static void Put32(std::string &out, std::size_t at, int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        for (int k = 0; k < 4; ++k)
            out[at + k] = static_cast<char>(v >> (8 * k));
    }

    std::vector<int> bits_;
    int32_t start_[676] = {};
    int32_t count_[676] = {};
};

} // namespace kivtest
