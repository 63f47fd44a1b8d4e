#include "spell/Dictionary.h"

#include "HandPacked.h"
#include "SpellTestFiles.h"
#include "spell/SpellLookup.h"
#include "spell/WordKey.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using kivtest::HandPacked;

class DictionaryFiles : public ::testing::Test
{
  protected:
    void Install(const HandPacked &packed) { kivtest::WriteFile(dir / "TOVDICT.BIN", packed.Bytes()); }
    void OpenIt() { ASSERT_EQ(dictionary.OpenFile(dir / "TOVDICT.BIN"), 0); }

    // All words of a bucket, read and expanded as a lookup reads them.
    std::vector<std::string> ReadBucket(int a, int b)
    {
        std::vector<std::string> words;
        dictionary.ResetPreviousWord();
        dictionary.SeekBucket(dictionary.BucketStart(a, b));
        std::string word;
        for (int32_t n = dictionary.BucketCount(a, b); n > 0 && dictionary.ReadWord(word); --n) {
            dictionary.ExpandWord(word);
            words.push_back(word);
        }
        return words;
    }

    kivtest::TempDir dir;
    kiv::Dictionary dictionary;
};

TEST_F(DictionaryFiles, PrefixRecordTakesLeadingCharactersOfThePreviousWord)
{
    Install(HandPacked::WithBuckets({{"ST", {"STATION", "#EUE", "#CRE"}}}));
    OpenIt();
    dictionary.ResetPreviousWord();
    dictionary.SeekBucket(dictionary.BucketStart('S' - 'A', 'T' - 'A'));
    std::string record;
    ASSERT_TRUE(dictionary.ReadWord(record));
    dictionary.ExpandWord(record);
    EXPECT_EQ(record, "STATION");
    ASSERT_TRUE(dictionary.ReadWord(record));
    EXPECT_EQ(record, "#EUE"); // raw, as stored
    dictionary.ExpandWord(record);
    EXPECT_EQ(record, "STATUE");
    ASSERT_TRUE(dictionary.ReadWord(record));
    dictionary.ExpandWord(record);
    EXPECT_EQ(record, "STRE"); // the prefix is taken from STATUE, the word just expanded
}

TEST_F(DictionaryFiles, BucketCountsComeFromRunningTotals)
{
    Install(HandPacked::WithBuckets(
        {{"AA", {"AAH", "#CL"}}, {"AZ", {"AZURE"}}, {"BA", {"BAD", "#CG", "#CN"}}, {"ZZ", {"ZZZ"}}}));
    OpenIt();
    EXPECT_EQ(dictionary.BucketCount(0, 0), 2);   // AA: count[0][0] itself
    EXPECT_EQ(dictionary.BucketCount(0, 25), 1);  // AZ
    EXPECT_EQ(dictionary.BucketCount(1, 0), 3);   // BA: count[1][0] - count[0][25]
    EXPECT_EQ(dictionary.BucketCount(2, 7), 0);   // CH: empty
    EXPECT_EQ(dictionary.BucketCount(25, 25), 1); // ZZ
    EXPECT_EQ(ReadBucket(1, 0), (std::vector<std::string>{"BAD", "BAG", "BAN"}));
    EXPECT_EQ(ReadBucket(25, 25), (std::vector<std::string>{"ZZZ"}));
    EXPECT_TRUE(ReadBucket(2, 7).empty());
}

// Seeking to code position k must start at bit 6k: phases 0, 6, 4 and 2 of a byte in turn.
TEST_F(DictionaryFiles, SeekStartsAtEveryBitPhase)
{
    HandPacked packed;
    packed.PutRecord("ABCDEFGHIJ");
    Install(packed);
    OpenIt();
    for (int32_t position = 0; position < 10; ++position) {
        dictionary.SeekBucket(position);
        std::string record;
        ASSERT_TRUE(dictionary.ReadWord(record)) << position;
        EXPECT_EQ(record, std::string("ABCDEFGHIJ").substr(position)) << "position " << position;
    }
}

TEST_F(DictionaryFiles, EveryCodeValueReadsAsItsCharacter)
{
    HandPacked packed;
    for (int code = 0; code < 64; ++code) {
        if (code != 27)
            packed.PutCode(code);
    }
    packed.PutCode(27);
    Install(packed);
    OpenIt();
    dictionary.SeekBucket(0);
    std::string record;
    ASSERT_TRUE(dictionary.ReadWord(record));
    ASSERT_EQ(record.size(), 63u);
    EXPECT_EQ(record.substr(0, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(record[26], '[');
    EXPECT_EQ(record[27], '#');
    EXPECT_EQ(record[28], '\'');
    EXPECT_EQ(static_cast<unsigned char>(record[62]), 'A' + 63);
}

TEST(NormalizeWordTest, ReducesWordsToTheirKeys)
{
    struct Case {
        const char *in;
        const char *key;
    };
    const Case cases[] = {
        {"DON'T", "DON'T"},
        {"ABC123", "ABC123"},
        {"3RD", ""},
        {"A1B", ""},
        {"'TIS", ""},
        {"HELLO-WORLD", "HELLO"},
        {"A", ""},
        {"AB", "AB"},
        {"123", ""},
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"}, // 35 letters cut to 30
        {"hello", ""},                                                             // callers upper-case first
    };
    for (const Case &c : cases) {
        std::string word = c.in;
        kiv::NormalizeWord(word);
        EXPECT_EQ(word, c.key) << c.in;
    }
}

TEST(ReadUserLineTest, ReadsNonEmptyLinesInUpperCase)
{
    kivtest::TempDir dir;
    const std::string longLine(100, 'q');
    kivtest::WriteFile(dir / "TOVUSER.BIN", std::string("alpha\r\n\r\n\nBeta\n") +
                                                std::string("ga\0mma\r", 7) + longLine + "\nlast");
    kiv::BufferedReader file;
    ASSERT_TRUE(file.Open(dir / "TOVUSER.BIN"));
    std::vector<std::string> lines;
    std::string line;
    for (kiv::ReadUserLine(file, line); !line.empty(); kiv::ReadUserLine(file, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"ALPHA", "BETA", "GA", "MMA", std::string(79, 'Q'), "LAST"}));
}

// The search order decides where the user dictionary lives: beside the main dictionary found.
class DictionarySearch : public DictionaryFiles
{
  protected:
    void SetUp() override
    {
        previousDir_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir / "work/sub");
        std::filesystem::create_directories(dir / "env");
        std::filesystem::create_directories(dir / "prog");
        unsetenv("TOVDATA");
        setenv("KIVDATA", (dir / "env").c_str(), 1);
        std::filesystem::current_path(dir / "work/sub");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previousDir_);
        unsetenv("KIVDATA");
    }
    std::filesystem::path previousDir_;
};

TEST_F(DictionarySearch, UserDictionaryLivesBesideTheMainDictionaryFound)
{
    const std::string bytes = HandPacked::WithBuckets({{"CA", {"CAT"}}}).Bytes();
    const std::string prog = dir / "prog/";
    EXPECT_EQ(dictionary.Open(prog), -1); // nowhere yet
    EXPECT_FALSE(dictionary.IsOpen());

    // Installed: the programs in bin/, the data in share/kivet/ beside it; found last.
    std::filesystem::create_directories(dir / "share/kivet");
    kivtest::WriteFile(dir / "share/kivet/TOVDICT.BIN", bytes);
    ASSERT_EQ(dictionary.Open(prog), 0);
    EXPECT_EQ(dictionary.MainPath(), prog + "../share/kivet/TOVDICT.BIN");

    kivtest::WriteFile(dir / "work/TOVDICT.BIN", bytes); // "../"
    ASSERT_EQ(dictionary.Open(prog), 0);
    EXPECT_EQ(dictionary.UserPath(), "../TOVUSER.BIN");

    kivtest::WriteFile(dir / "work/sub/TOVDICT.BIN", bytes); // the current directory
    ASSERT_EQ(dictionary.Open(prog), 0);
    EXPECT_EQ(dictionary.UserPath(), "TOVUSER.BIN");

    kivtest::WriteFile(dir / "prog/TOVDICT.BIN", bytes);
    ASSERT_EQ(dictionary.Open(prog), 0);
    EXPECT_EQ(dictionary.UserPath(), dir / "prog/TOVUSER.BIN");

    kivtest::WriteFile(dir / "env/TOVDICT.BIN", bytes);
    ASSERT_EQ(dictionary.Open(prog), 0);
    EXPECT_EQ(dictionary.UserPath(), dir / "env/TOVUSER.BIN");
    dictionary.Close();
    EXPECT_FALSE(dictionary.IsOpen());
}

class UserDictionary : public DictionaryFiles
{
  protected:
    void SetUp() override
    {
        Install(HandPacked::WithBuckets({{"CA", {"CAT"}}}));
        userPath = dir / "TOVUSER.BIN";
    }
    bool Misspelled(std::string word) { return kiv::IsMisspelled(dictionary, word); }
    std::string userPath;
};

TEST_F(UserDictionary, AddingCreatesAMissingDictionaryAndIsSeenAtOnce)
{
    OpenIt();
    EXPECT_TRUE(Misspelled("KIVET"));
    EXPECT_EQ(dictionary.AddUserWord("KIVET"), 0);
    EXPECT_EQ(kivtest::ReadFile(userPath), "KIVET\n");
    EXPECT_FALSE(Misspelled("KIVET"));
}

TEST_F(UserDictionary, AddingKeepsByteOrderAndRewritesLinesInUpperCase)
{
    kivtest::WriteFile(userPath, "apple\r\n\r\nmango\r\nzebra"); // CR LF, a blank line, no last line end
    OpenIt();
    EXPECT_FALSE(Misspelled("MANGO")); // a lower-case line matches the upper-case word
    ASSERT_EQ(dictionary.AddUserWord("KIWI'S-BASKET"), 0);
    EXPECT_EQ(kivtest::ReadFile(userPath), "APPLE\nKIWI'S\nMANGO\nZEBRA\n");
    ASSERT_EQ(dictionary.AddUserWord("ZYZZYVA"), 0); // sorts after every line: appended
    ASSERT_EQ(dictionary.AddUserWord("APPLE"), 0);   // an equal line: inserted after it
    EXPECT_EQ(kivtest::ReadFile(userPath), "APPLE\nAPPLE\nKIWI'S\nMANGO\nZEBRA\nZYZZYVA\n");
    EXPECT_FALSE(Misspelled("ZYZZYVA"));
    EXPECT_FALSE(Misspelled("KIWI'S"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dict$$$$.tmp"));
}

// A user dictionary kept elsewhere and linked into the data folder stays linked: the word goes
// into the file the link names, as a save of a document does.
TEST_F(UserDictionary, AddingWritesThroughASymbolicLinkToItsTarget)
{
    std::filesystem::create_directory(dir / "mine");
    kivtest::WriteFile(dir / "mine/words", "APPLE\n");
    std::filesystem::create_symlink("mine/words", userPath);
    OpenIt();
    ASSERT_EQ(dictionary.AddUserWord("MANGO"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(userPath));
    EXPECT_EQ(kivtest::ReadFile(dir / "mine/words"), "APPLE\nMANGO\n");
    EXPECT_FALSE(Misspelled("MANGO"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dict$$$$.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "mine/dict$$$$.tmp"));
}

// A link planted under the temporary file's name is never followed: the file it names is left alone.
TEST_F(UserDictionary, ALinkInPlaceOfTheTemporaryFileIsNotFollowed)
{
    kivtest::WriteFile(userPath, "APPLE\n");
    kivtest::WriteFile(dir / "victim", "precious\n");
    std::filesystem::create_symlink(dir / "victim", dir / "dict$$$$.tmp");
    OpenIt();
    ASSERT_EQ(dictionary.AddUserWord("MANGO"), 0);
    EXPECT_EQ(kivtest::ReadFile(dir / "victim"), "precious\n");
    EXPECT_EQ(kivtest::ReadFile(userPath), "APPLE\nMANGO\n");
}

TEST_F(UserDictionary, WordWithoutKeyIsNotAdded)
{
    kivtest::WriteFile(userPath, "APPLE\n");
    OpenIt();
    EXPECT_EQ(dictionary.AddUserWord("3RD"), 1);
    EXPECT_EQ(kivtest::ReadFile(userPath), "APPLE\n");
}

TEST_F(UserDictionary, KeepsThePermissionsOfTheOldFile)
{
    kivtest::WriteFile(userPath, "APPLE\n");
    ASSERT_EQ(::chmod(userPath.c_str(), 0640), 0);
    OpenIt();
    ASSERT_EQ(dictionary.AddUserWord("MANGO"), 0);
    struct stat st {
    };
    ASSERT_EQ(::stat(userPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(UserDictionary, TemporaryFileThatCannotBeCreatedLeavesTheDictionaryAlone)
{
    kivtest::WriteFile(userPath, "APPLE\nMANGO\n");
    // A non-empty directory by the temporary file's name can be neither removed nor replaced.
    std::filesystem::create_directories(dir / "dict$$$$.tmp/keep");
    OpenIt();
    EXPECT_EQ(dictionary.AddUserWord("KIWI"), 1);
    EXPECT_EQ(kivtest::ReadFile(userPath), "APPLE\nMANGO\n");
    EXPECT_TRUE(Misspelled("KIWI"));
    EXPECT_FALSE(Misspelled("MANGO")); // the user file is still usable
}

// A disk that fills up while the new dictionary is written: the write is cut short by a file-size
// limit in a child process. The old dictionary must stay whole and the answer must be 1.
TEST_F(UserDictionary, TemporaryFileThatCannotBeWrittenWholeLeavesTheDictionaryAlone)
{
    std::string old;
    for (int i = 0; i < 2000; ++i)
        old += "WORD" + std::to_string(100000 + i) + "\n";
    kivtest::WriteFile(userPath, old);
    OpenIt();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(dictionary.AddUserWord("KIWI"));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(kivtest::ReadFile(userPath), old);
    EXPECT_FALSE(std::filesystem::exists(dir / "dict$$$$.tmp"));
}

} // namespace
