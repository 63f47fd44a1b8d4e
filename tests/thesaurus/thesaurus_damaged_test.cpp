// Damaged thesaurus files: whatever the bytes, the searches end, stay inside their buffers (the
// tests run under AddressSanitizer) and give records made of the file's characters only.
#include "thesaurus/Thesaurus.h"
#include "thesaurus/ThesaurusWriter.h"

#include "RawThesaurus.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace
{

using kivtest::Ascii;
using kivtest::U16;

std::string GoodFile(std::mt19937 &random, std::vector<std::string> &headwords)
{
    // The set drops repeated words and keeps them sorted, so the writer gets the headwords in
    // alphabetical order.
    std::set<std::string> words;
    while (words.size() < 800) {
        std::string word(2 + random() % 8, 'A');
        for (char &c : word)
            c = static_cast<char>('A' + random() % 26);
        words.insert(word);
    }
    kiv::ThesaurusWriter writer;
    std::vector<std::string> all(words.begin(), words.end());
    for (const std::string &word : all)
        writer.Add({word, {all[random() % all.size()], all[random() % all.size()]}});
    headwords = all;
    return writer.Bytes();
}

// Ways to damage a file; each takes the good bytes and a random source.
using Damage = std::function<void(std::string &, std::mt19937 &)>;

void FlipBytes(std::string &bytes, std::mt19937 &random)
{
    for (int n = 1 + random() % 64; n > 0; --n)
        bytes[random() % bytes.size()] = static_cast<char>(random());
}

void Truncate(std::string &bytes, std::mt19937 &random)
{
    // The new size is at least one byte below the old one, and it can be 0 or fall in the middle
    // of a block.
    bytes.resize(random() % bytes.size());
}

void GarbageBlocks(std::string &bytes, std::mt19937 &random)
{
    const std::size_t blocks = bytes.size() / 1024;
    for (int n = 1 + random() % 5; n > 0; --n) {
        // Block 0 can be chosen too, in which case the index itself turns to garbage.
        const std::size_t at = 1024 * (random() % blocks);
        for (std::size_t i = 0; i < 1024; ++i)
            bytes[at + i] = static_cast<char>(random());
    }
}

void ScrambleIndex(std::string &bytes, std::mt19937 &random)
{
    // The bytes from 130 to the end of the block make room for 447 keys of two characters. About a
    // third become zero, so empty entries turn up in the middle of the index, and the others run a
    // little past Z.
    for (std::size_t i = 130; i < 1024; ++i)
        bytes[i] = static_cast<char>(random() % 3 == 0 ? 0 : 'A' + random() % 30);
}

void ShortIndex(std::string &bytes, std::mt19937 &random)
{
    // At most 1023 bytes remain, so the index is incomplete in every round.
    bytes.resize(random() % 1024);
}

// More blocks than the index can name, all of them without an end code.
void RunawayFile(std::string &bytes, std::mt19937 &random)
{
    bytes.resize(1024 * 520);
    // An end code is five zero bits in a row. Setting bits 0 and 5 of each byte leaves runs of at
    // most four zeros, also across byte borders, so none can occur. The index in the first 1024
    // bytes is kept, and 519 blocks follow it.
    for (std::size_t i = 1024; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random() | 0x21);
}

void Empty(std::string &bytes, std::mt19937 &)
{
    bytes.clear();
}

bool IsRecordText(const std::u16string &record)
{
    for (const char16_t c : record)
        if (!kiv::IsWordChar(c) && c != u',')
            return false;
    return true;
}

TEST(DamagedThesaurusTest, SearchesEndWithoutStrayingWhateverTheBytes)
{
    const std::pair<const char *, Damage> damages[] = {
        {"flipped bytes", FlipBytes},
        {"truncated", Truncate},
        {"garbage blocks", GarbageBlocks},
        {"scrambled index", ScrambleIndex},
        {"short index", ShortIndex},
        {"runaway file", RunawayFile},
        {"empty", Empty},
    };
    kivtest::TempDir dir;
    const std::string path = dir.File("TOVTHSRS.BIN");
    // The fixed seed repeats the same damage in each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::vector<std::string> headwords;
    const std::string good = GoodFile(random, headwords);
    for (const auto &[name, damage] : damages) {
        for (int round = 0; round < 12; ++round) {
            // Each round damages a new copy, so the damage does not add up and the trace names the
            // one kind at fault.
            std::string bytes = good;
            damage(bytes, random);
            kivtest::WriteBytes(path, bytes);
            SCOPED_TRACE(std::string(name) + ", round " + std::to_string(round));
            ::testing::internal::CaptureStdout(); // the short-index report
            kiv::Thesaurus thesaurus;
            // Opening must succeed even for an empty file. The damage is left for the searches to
            // cope with.
            ASSERT_TRUE(thesaurus.OpenFile(path));
            ::testing::internal::GetCapturedStdout();
            for (int w = 0; w < 4; ++w) {
                // One to four letters from the start of a real headword make matches likely, so
                // the searches also go through the code that takes out records.
                std::u16string word = U16(headwords[random() % headwords.size()].substr(0, 1 + random() % 4));
                if (thesaurus.LookUp(word)) {
                    EXPECT_TRUE(IsRecordText(thesaurus.Record())) << Ascii(thesaurus.Record());
                }
                // Every FindMore that succeeds consumes at least one character of a block.
                std::size_t found = 0;
                while (thesaurus.FindMore(word)) {
                    EXPECT_TRUE(IsRecordText(thesaurus.Record())) << Ascii(thesaurus.Record());
                    // The limit is the number of characters in the 447 blocks an index can name. A
                    // search that went on for ever fails here instead of hanging the test.
                    ASSERT_LE(++found, 447u * 1630u);
                }
            }
        }
    }
}

} // namespace
