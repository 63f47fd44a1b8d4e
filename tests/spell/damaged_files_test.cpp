// Damaged and hostile dictionary files: answers may be wrong, but every operation must end, stay
// inside its buffers (the tests run under AddressSanitizer) and keep its documented limits.
#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/Dictionary.h"
#include "spell/DictionaryWriter.h"
#include "spell/SpellLookup.h"
#include "spell/Suggestions.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

namespace
{

const std::vector<std::string> kProbes = {"STATUE", "STATION", "ADDRESS",
                                          "ADRESS", "ZYZZYVA", "AARDVARK",
                                          "QUOKKA", "MANGO",   "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG",
                                          "DON'T"};

std::vector<std::string> SampleWords()
{
    std::vector<std::string> words = {"ADDRESS",    "ADDLESS",  "ADNESS",  "STATION", "STATUE",
                                      "STATUESQUE", "AARDVARK", "ZYZZYVA", "ZZZ",     "MANGO",
                                      "MAN'S",      "DON'T",    "DON"};
    // Enough words that damage lands in many buckets.
    for (char a = 'A'; a <= 'Z'; a += 3) {
        // Nine first letters by six second letters give 54 beginnings, and four tails make 216
        // words. Tails that share a start, as in AFTTER and AFTTERING, also put prefix records
        // into the stream.
        for (char b = 'A'; b <= 'Z'; b += 5) {
            for (const char *tail : {"RN", "TTER", "TTERING", "X"})
                words.push_back(std::string{a, b} + tail);
        }
    }
    return words;
}

// Runs every reading operation on the files in `dir` and checks the limits that hold for any input.
void ExerciseDictionary(const kivtest::TempDir &dir)
{
    kiv::Dictionary dictionary;
    // A damaged file, even an empty one, must still open with 0. A failure here returns from this
    // function alone, so a caller that loops has to test for it.
    ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    for (const std::string &probe : kProbes) {
        std::string word = probe;
        kiv::IsMisspelled(dictionary, word);
        EXPECT_LE(word.size(), 30u);
        // The lookup may have cut the string, as 33 letters to 30, so the suggestions start from
        // the full probe again.
        word = probe;
        kiv::BuildSuggestions(dictionary, word);
        for (const std::string &slot : kiv::TheSuggestionTable().words)
            EXPECT_LE(slot.size(), kiv::kMaxWordLength);
    }
    std::string record;
    for (int a = 0; a < 26; ++a) {
        for (int b = 0; b < 26; ++b) {
            dictionary.ResetPreviousWord();
            dictionary.SeekBucket(dictionary.BucketStart(a, b));
            // A bucket's count is the difference of two neighbouring running totals, so a damaged
            // total lower than the one before it must not come out negative.
            EXPECT_GE(dictionary.BucketCount(a, b), 0);
            // A damaged count can be close to INT_MAX, so the loop relies on ReadWord returning
            // false once the stream gives no more records.
            for (int32_t n = dictionary.BucketCount(a, b); n > 0 && dictionary.ReadWord(record); --n) {
                EXPECT_LE(record.size(), kiv::kMaxRecordLength);
                dictionary.ExpandWord(record);
                EXPECT_LE(record.size(), kiv::kMaxRecordLength);
            }
        }
    }
    // The rewritten user dictionary holds the new word and only lines a reader accepts.
    if (dictionary.AddUserWord("KIVET") == 0) {
        const std::string text = kivtest::ReadFile(dir / "TOVUSER.BIN");
        EXPECT_NE(text.find("KIVET\n"), std::string::npos);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            EXPECT_GE(end - start, 1u);
            EXPECT_LE(end - start, kiv::kMaxUserLineLength);
            start = end + 1;
        }
        EXPECT_EQ(start, text.size()) << "every line ends with LF";
        EXPECT_EQ(text.find('\0'), std::string::npos);
        std::string word = "KIVET";
        EXPECT_FALSE(kiv::IsMisspelled(dictionary, word));
    }
}

void PutInt32(std::string &bytes, std::size_t at, int32_t value)
{
    // Lowest byte first, as the tables are stored: 1 << 20 becomes 00 00 10 00. The unsigned cast
    // gives negative values plain bit patterns to shift.
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * k));
}

int32_t HostileNumber(std::mt19937 &rng)
{
    // INT_MAX / 6 + 1 is 357913942; as a code position it means bit 2147483652, just past what an
    // int32_t holds. The eighth pick, 7, draws any 32-bit value instead.
    const int32_t choices[] = {-1, INT_MIN, INT_MAX, INT_MAX / 6 + 1, 0, 1 << 20, -(1 << 20)};
    std::uniform_int_distribution<int> pick(0, 7);
    const int i = pick(rng);
    return i < 7 ? choices[i] : static_cast<int32_t>(rng());
}

// One random kind of damage to a main dictionary image.
void Damage(std::string &bytes, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> entry(0, 675);
    // An earlier round may have cut the image below the header, so the size is tested before the
    // subtraction, and the cases test for room before writing or taking a remainder.
    const std::size_t streamSize = bytes.size() > kiv::kHeaderSize ? bytes.size() - kiv::kHeaderSize : 0;
    switch (kind(rng)) {
    case 0: // truncated anywhere, the tables included
        bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
        break;
    case 1: // a start entry pointing anywhere, negative or past the end
        if (bytes.size() >= kiv::kHeaderSize)
            PutInt32(bytes, 4 * entry(rng), HostileNumber(rng));
        break;
    case 2: // counts that go down or jump
        if (bytes.size() >= kiv::kHeaderSize)
            PutInt32(bytes, kiv::kTableSize + 4 * entry(rng), HostileNumber(rng));
        break;
    case 3: // random bytes in the stream: prefix counts beyond the previous word, stray codes
        for (int i = 0; i < 8 && streamSize > 0; ++i)
            bytes[kiv::kHeaderSize + rng() % streamSize] = static_cast<char>(rng());
        break;
    case 4: // a run of code 63 without an end code
        if (streamSize > 0) {
            const std::size_t from = kiv::kHeaderSize + rng() % streamSize;
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), '\xff');
        }
        break;
    default: // prefix marks everywhere: every record borrows from a previous word
        // Three bytes hold exactly four 6-bit codes, so each step lands again on a byte where a
        // code begins.
        for (std::size_t i = kiv::kHeaderSize; i < bytes.size(); i += 3)
            bytes[i] = static_cast<char>(0x70 | (rng() & 0x0F)); // code 28 at phase 0
        break;
    }
}

std::string HostileUserDictionary(std::mt19937 &rng)
{
    std::string text;
    std::uniform_int_distribution<int> length(0, 300);
    for (int line = 0; line < 20; ++line) {
        const int n = length(rng);
        for (int i = 0; i < n; ++i) {
            // One character in 40 each is a NUL, a CR or a byte outside ASCII; the rest are
            // lower-case letters. Lengths from 0 to 300 give blank lines as well as lines too long
            // to keep whole.
            const unsigned r = rng() % 40;
            text.push_back(r == 0 ? '\0' : r == 1 ? '\r' : r == 2 ? '\xe9' : static_cast<char>('a' + r % 26));
        }
        text.push_back(rng() % 4 == 0 ? '\0' : '\n');
    }
    return text;
}

TEST(DamagedFilesTest, RandomDamageNeverBreaksReading)
{
    const std::string intact = kiv::WriteDictionary(SampleWords());
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::string bytes = intact;
        for (int i = 1 + static_cast<int>(rng() % 3); i > 0; --i)
            Damage(bytes, rng);
        kivtest::TempDir dir;
        kivtest::WriteFile(dir / "TOVDICT.BIN", bytes);
        kivtest::WriteFile(dir / "TOVUSER.BIN", HostileUserDictionary(rng));
        ExerciseDictionary(dir);
        if (HasFatalFailure())
            return;
    }
}

TEST(DamagedFilesTest, NamedDamage)
{
    struct Case {
        const char *what;
        std::string bytes;
    };
    std::string endless(kiv::kHeaderSize, '\0');
    for (int i = 0; i < 676; ++i)
        PutInt32(endless, kiv::kTableSize + 4 * i, INT_MAX);
    // 16384 bytes of ones make 21845 codes of 63, so a reader that waits for the end code 27 meets
    // only the end of the file.
    endless.append(1 << 14, '\xff'); // no end code anywhere
    // The first record is 70 letters. The second stores 'A' + 63, packed as code 63, as its prefix
    // count, followed by 60 letters of its own.
    kivtest::HandPacked tooLong = kivtest::HandPacked::WithBuckets(
        {{"AB", {std::string(70, 'B'), "#" + std::string(1, 'A' + 63) + std::string(60, 'Q')}}});
    // #ZTION asks for 25 characters of the three in STA, # ends before its count, and #[ asks for
    // 26 and adds nothing.
    kivtest::HandPacked overPrefix = kivtest::HandPacked::WithBuckets({{"ST", {"STA", "#ZTION", "#", "#["}}});
    const Case cases[] = {
        {"empty file", ""},
        {"header only, cut", std::string(100, '\x7f')},
        {"every bucket endless", endless},
        {"words longer than 29 characters", tooLong.Bytes()},
        {"prefix counts beyond the previous word", overPrefix.Bytes()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kivtest::TempDir dir;
        kivtest::WriteFile(dir / "TOVDICT.BIN", c.bytes);
        // The length 7 keeps the NULs, at which a plain C string would end; the reader takes each
        // NUL as a line end.
        std::string user = std::string(500, 'z') + "\n" + std::string("A\0B\0\0C\n", 7);
        kivtest::WriteFile(dir / "TOVUSER.BIN", user);
        ExerciseDictionary(dir);
    }
}

TEST(DamagedFilesTest, CutHeaderIsReported)
{
    kivtest::TempDir dir;
    // One byte short of the 5408-byte header: opening succeeds, and HeaderComplete has to tell.
    // Opening the whole file on the same object must then renew that answer.
    kivtest::WriteFile(dir / "TOVDICT.BIN", std::string(5407, '\0'));
    kiv::Dictionary dictionary;
    ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    EXPECT_FALSE(dictionary.HeaderComplete());
    kivtest::WriteFile(dir / "TOVDICT.BIN", kiv::WriteDictionary({}));
    ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0);
    EXPECT_TRUE(dictionary.HeaderComplete());
}

} // namespace
