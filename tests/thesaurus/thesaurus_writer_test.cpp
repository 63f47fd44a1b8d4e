/*
 * Checks that ThesaurusWriter packs records into 1024-byte blocks that the reader, kiv::Thesaurus,
 * can search. Records go in through Add, which wants them in ascending order, and come out through
 * Bytes or WriteFile. The result is compared with a hand-packed file, decoded block by block with
 * RecordsByBlock, or opened by the reader. The index fills the first block and the data blocks
 * follow it, so data block 1 starts at byte 1024.
 */
#include "thesaurus/ThesaurusWriter.h"

#include "RawThesaurus.h"
#include "thesaurus/Thesaurus.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace
{

using kiv::ThesaurusRecord;
using kiv::ThesaurusWriter;
using AddResult = kiv::ThesaurusWriter::AddResult;
using kivtest::Ascii;
using kivtest::U16;

std::string RandomWord(std::mt19937 &random, std::size_t maxLength)
{
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string word(1 + random() % maxLength, 'A');
    for (char &c : word)
        c = letters[random() % letters.size()];
    return word;
}

// Unique random headwords in ascending order, each with a few synonyms (some of them phrases).
std::vector<ThesaurusRecord> RandomRecords(std::mt19937 &random, std::size_t count)
{
    std::set<std::string> headwords;
    // Counts distinct words, not draws: the set drops a duplicate and the loop draws again. The
    // set also sorts, which gives the ascending order that Add insists on.
    while (headwords.size() < count)
        headwords.insert(RandomWord(random, 12));
    std::vector<ThesaurusRecord> records;
    for (const std::string &headword : headwords) {
        ThesaurusRecord record{headword, {}};
        // Between 0 and 11 synonyms, so records with a headword alone are covered too.
        for (std::size_t n = random() % 12; n > 0; --n)
            record.synonyms.push_back(RandomWord(random, 9) +
                                      (random() % 4 == 0 ? " " + RandomWord(random, 6) : ""));
        records.push_back(record);
    }
    return records;
}

// The records as the file holds them, block by block, read without the searches.
std::vector<std::vector<std::string>> RecordsByBlock(const std::string &bytes)
{
    std::vector<std::vector<std::string>> blocks;
    // Starts at 1024 to skip the index block; a tail shorter than a block would be left out.
    for (std::size_t at = 1024; at + 1024 <= bytes.size(); at += 1024) {
        kiv::ThesaurusBlock block{};
        std::copy(bytes.begin() + at, bytes.begin() + at + 1024, block.begin());
        blocks.emplace_back();
        for (const std::u16string &record : kiv::RecordsOfText(kiv::DecodeBlock(block)))
            blocks.back().push_back(Ascii(record));
    }
    return blocks;
}

// A record as RecordsOfText and the reader return it: RecordText puts a "." before each record,
// and substr(1) takes it off, so ".AB,Q" becomes "AB,Q".
std::string Joined(const ThesaurusRecord &record)
{
    return ThesaurusWriter::RecordText(record).substr(1);
}

TEST(ThesaurusWriterTest, WhatItWritesTheReaderFindsAgain)
{
    // The fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(3);
    const std::vector<ThesaurusRecord> records = RandomRecords(random, 2500);
    ThesaurusWriter writer;
    for (const ThesaurusRecord &record : records)
        ASSERT_EQ(writer.Add(record), AddResult::Added) << record.headword;
    const std::string bytes = writer.Bytes();
    ASSERT_EQ(bytes.size(), (writer.DataBlocks() + 1) * 1024);
    // Makes sure the data spreads over many blocks; with only a few, the index checks below would
    // prove little.
    ASSERT_GT(writer.DataBlocks(), 20u);

    // Whole records in every block, in order, each block keyed by its first headword and
    // listed in the index under its number.
    const auto blocks = RecordsByBlock(bytes);
    // Index of the next expected record. It runs on across the blocks, so at the top of each round
    // it points at the record that must open block n + 1.
    std::size_t next = 0;
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        const std::size_t at = (n + 1) * 1024;
        // The appended 0 pads a one-letter headword: "CAT" gives "CA", while "X" gives "X" and a 0
        // byte.
        const std::string key = (records[next].headword + '\0').substr(0, 2);
        EXPECT_EQ(bytes.substr(at, 2), key) << "block " << n + 1;
        // Index entries are two bytes each, counted from byte 128 by block number, so the key of
        // block 1 lies at byte 130.
        EXPECT_EQ(bytes.substr(128 + 2 * (n + 1), 2), key) << "index entry " << n + 1;
        for (const std::string &record : blocks[n])
            ASSERT_EQ(record, Joined(records[next++]));
    }
    // Catches records lost at the end, which the comparison inside the loop would not notice.
    EXPECT_EQ(next, records.size());

    kivtest::TempDir dir;
    std::string error;
    ASSERT_TRUE(writer.WriteFile(dir.File("TOVTHSRS.BIN"), error)) << error;
    kiv::Thesaurus thesaurus;
    ASSERT_TRUE(thesaurus.OpenFile(dir.File("TOVTHSRS.BIN")));
    for (const ThesaurusRecord &record : records) {
        std::u16string word = U16(record.headword);
        ASSERT_TRUE(thesaurus.LookUp(word)) << record.headword;
        EXPECT_EQ(Ascii(thesaurus.Record()), Joined(record));
    }
}

TEST(ThesaurusWriterTest, WritesTheSameBytesAsTheFileDescription)
{
    // The words go in as lower case and are expected in upper case. The three records share one
    // block, whose key "CA" comes from the first of them.
    ThesaurusWriter writer;
    ASSERT_EQ(writer.Add({"cat", {"feline", "true cat"}}), AddResult::Added);
    ASSERT_EQ(writer.Add({"catch", {"grab", "take hold of"}}), AddResult::Added);
    ASSERT_EQ(writer.Add({"X", {"TEN"}}), AddResult::Added);
    EXPECT_EQ(writer.Bytes(),
              kivtest::PackFile({{"CA", ".CAT,FELINE,TRUE CAT.CATCH,GRAB,TAKE HOLD OF.X,TEN"}}));
    ThesaurusWriter oneLetter; // the key of a one-letter headword ends in 0
    ASSERT_EQ(oneLetter.Add({"X", {"TEN"}}), AddResult::Added);
    EXPECT_EQ(oneLetter.Bytes(), kivtest::PackFile({{std::string("X\0", 2), ".X,TEN"}}));
}

TEST(ThesaurusWriterTest, ARecordThatDoesNotFitStartsTheNextBlock)
{
    ThesaurusWriter writer;
    // 1630 characters exactly: ".AA" + "," + 1626 letters.
    ASSERT_EQ(writer.Add({"AA", {std::string(1626, 'Q')}}), AddResult::Added);
    // The first record fills its block to the last character, so even these five characters
    // (".AB,Q") have to open block 2.
    ASSERT_EQ(writer.Add({"AB", {"Q"}}), AddResult::Added);
    ASSERT_EQ(writer.Add({"AC", {std::string(1626, 'Q')}}), AddResult::Added); // 5 + 1630 > 1630
    const auto blocks = RecordsByBlock(writer.Bytes());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 1u);
    // 1630 characters less the leading ".", which RecordsOfText does not return.
    EXPECT_EQ(blocks[0][0].size(), 1629u); // the whole block, no end code
    EXPECT_EQ(blocks[1], std::vector<std::string>{"AB,Q"});
    EXPECT_EQ(blocks[2][0].substr(0, 4), "AC,Q");
}

TEST(ThesaurusWriterTest, RefusesWhatTheFormatCannotHold)
{
    ThesaurusWriter writer;
    // Gives the order check something to compare with: "ALPHA" sorts before it, while "NICE" sorts
    // after it, so the cases with "NICE" can only fail for their words or their length.
    ASSERT_EQ(writer.Add({"MIDDLE", {"CENTRE"}}), AddResult::Added);
    struct Case {
        ThesaurusRecord record;
        AddResult result;
    };
    // The empty headword would sort before "MIDDLE" as well, yet BadWord is expected, so the check
    // of the words comes before the check of the order. In the last case ".NICE," and 1630 letters
    // make 1636 characters, 6 more than a block holds.
    const Case cases[] = {
        {{"MIDDLE", {"CORE"}}, AddResult::NotAscending}, // a duplicate
        {{"ALPHA", {"FIRST"}}, AddResult::NotAscending},
        {{"NICE,ONE", {"GOOD"}}, AddResult::BadWord},
        {{"NICE", {"GOOD.FINE"}}, AddResult::BadWord},
        {{"NICE", {"2ND"}}, AddResult::BadWord},
        {{"NICE", {"CAF\xC3\x89"}}, AddResult::BadWord},
        {{"NICE", {""}}, AddResult::BadWord},
        {{"", {"GOOD"}}, AddResult::BadWord},
        {{"NICE", {std::string(1630, 'G')}}, AddResult::TooLong},
    };
    for (const Case &c : cases)
        EXPECT_EQ(writer.Add(c.record), c.result) << c.record.headword;
    // A refused record must leave the writer as it was: the count stays at 1, and "nice" can still
    // be added afterwards. The last record also shows that "-" and "/" are allowed inside a
    // synonym.
    EXPECT_EQ(writer.Records(), 1u);
    EXPECT_EQ(writer.Add({"nice", {"good", "well-made", "and/or"}}), AddResult::Added);
}

TEST(ThesaurusWriterTest, StopsAtTheLastBlockTheIndexCanHold)
{
    ThesaurusWriter writer;
    std::mt19937 random(5);
    AddResult result = AddResult::Added;
    std::size_t added = 0;
    // Counts upwards in base 26 to get ascending three-letter headwords: AAA, AAB and so on. A
    // record has 1005 characters and two would need 2010, more than the 1630 of a block, so each
    // one takes a block of its own.
    for (int n = 0; result == AddResult::Added; ++n) {
        const std::string headword = std::string(1, static_cast<char>('A' + n / 676)) +
                                     static_cast<char>('A' + n / 26 % 26) + static_cast<char>('A' + n % 26);
        result = writer.Add({headword, {std::string(1000, 'S')}});
        added += result == AddResult::Added;
    }
    EXPECT_EQ(result, AddResult::FileFull);
    // Entry 447 lies at 128 + 2 * 447 = 1022, the last two bytes of the index block, so block 447
    // is the last that can be listed. The refused headword is "ARF" (n = 447), and the index block
    // brings the file to 448 blocks.
    EXPECT_EQ(added, 447u);
    EXPECT_EQ(writer.Bytes().size(), 448u * 1024);
}

TEST(ThesaurusWriterTest, AFailedWriteNamesTheFileAndLeavesNothing)
{
    kivtest::TempDir dir;
    ThesaurusWriter writer;
    std::string error;
    // The folder "missing" is never created, so the file cannot be opened for writing. The message
    // has to contain the full path, and no temporary file may stay behind.
    const std::string path = dir.File("missing/TOVTHSRS.BIN");
    EXPECT_FALSE(writer.WriteFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

} // namespace
