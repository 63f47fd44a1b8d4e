/*
 * Follows a recovery record from its bytes to its life in the recovery folder. The record tests
 * build bytes from Header, FullCopy and Edit parts, parse them and replay the result over a text,
 * also with cut, random and altered input. The folder tests point XDG_STATE_HOME at a temporary
 * directory, where a journal or backup holds its file while the object lives and ClaimAll hands
 * out what remains after it. There the end of a scope stands for a crash, so what is checked
 * inside and after it must stay in that order.
 */
#include "document/OrphanRecord.h"
#include "document/RecoveryJournal.h"
#include "document/RecoveryRecord.h"
#include "platform/AtomicFile.h"
#include "platform/InPlaceBackup.h"
#include "platform/RecoveryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using kiv::ParsedRecord;
using kiv::RecoveryRecord;

kiv::RecordOrigin SampleOrigin()
{
    kiv::RecordOrigin origin;
    origin.path = "/home/me/re: lunch \xff.txt"; // not UTF-8: names are bytes
    origin.size = 1234;
    origin.modifiedNs = 1700000000123456789;
    origin.digest = 0x0123456789abcdefULL;
    origin.encoding = kiv::Encoding::Latin1;
    origin.lineEnd = kiv::LineEnd::CrLf;
    origin.byteOrderMark = true;
    return origin;
}

// A record of a file's text "Dear Bob,\n" with three edits, and the text they make.
struct Sample {
    std::string bytes;
    std::vector<size_t> editEnds; // where each part of the record ends
};

// Builds the record part by part and notes the length after each one. With a full copy editEnds
// has five entries: header, copy and three edits; without it there are four.
Sample SampleRecord(bool fullCopy)
{
    Sample s;
    s.bytes = RecoveryRecord::Header(SampleOrigin());
    s.editEnds.push_back(s.bytes.size());
    if (fullCopy) {
        s.bytes += RecoveryRecord::FullCopy(u"Dear Bob,\n");
        s.editEnds.push_back(s.bytes.size());
    }
    // Edit takes a position, a count to remove and the text to insert, and each edit applies to
    // the result of the one before. This one appends at 10, the length of "Dear Bob,\n"; the next
    // replaces the 3 characters of "Bob" at 5; the last changes nothing but must still be stored
    // and counted.
    s.bytes += RecoveryRecord::Edit(10, 0, u"thanks\r\u2029\uFEFF!");
    s.editEnds.push_back(s.bytes.size());
    s.bytes += RecoveryRecord::Edit(5, 3, u"Alice");
    s.editEnds.push_back(s.bytes.size());
    s.bytes += RecoveryRecord::Edit(0, 0, u"");
    s.editEnds.push_back(s.bytes.size());
    return s;
}

TEST(RecoveryRecordTest, ReplaysEditsOverTheFileTextOrTheFullCopy)
{
    for (const bool fullCopy : {false, true}) {
        SCOPED_TRACE(fullCopy ? "full copy" : "edits on the file's text");
        const ParsedRecord record = RecoveryRecord::Parse(SampleRecord(fullCopy).bytes);
        ASSERT_EQ(record.status, ParsedRecord::Status::Complete) << record.problem;
        EXPECT_EQ(record.origin, SampleOrigin());
        EXPECT_EQ(record.hasFullCopy, fullCopy);
        // With a full copy the starting text must not matter, so a wrong one is passed in and has
        // to be replaced. Without a copy the edits need the file's own text.
        std::u16string text = fullCopy ? u"something else" : u"Dear Bob,\n";
        ASSERT_TRUE(RecoveryRecord::Replay(record, text));
        EXPECT_EQ(text, u"Dear Alice,\nthanks\r\u2029\uFEFF!");
    }
}

TEST(RecoveryRecordTest, EditsThatDoNotFitTheTextAreRefused)
{
    // Position 50 lies past the 5 characters of "short". The second record starts inside the text,
    // at 2, but removes 9, which would end at 11.
    std::string bytes = RecoveryRecord::Header(SampleOrigin()) + RecoveryRecord::Edit(50, 0, u"x");
    std::u16string text = u"short";
    EXPECT_FALSE(RecoveryRecord::Replay(RecoveryRecord::Parse(bytes), text));
    bytes = RecoveryRecord::Header(SampleOrigin()) + RecoveryRecord::Edit(2, 9, u"");
    EXPECT_FALSE(RecoveryRecord::Replay(RecoveryRecord::Parse(bytes), text));
}

// Cut at every length: inside the header the record is damaged; inside an edit the edits before
// it are kept and the record says it was cut short.
TEST(RecoveryRecordTest, ARecordCutShortKeepsTheEditsBeforeTheCut)
{
    const Sample s = SampleRecord(true);
    for (size_t length = 0; length < s.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const ParsedRecord record = RecoveryRecord::Parse(std::string_view(s.bytes).substr(0, length));
        if (length < s.editEnds[0]) {
            EXPECT_EQ(record.status, ParsedRecord::Status::Damaged);
            EXPECT_FALSE(record.problem.empty());
            std::u16string text;
            EXPECT_FALSE(RecoveryRecord::Replay(record, text));
            continue;
        }
        // Index of the last part that is wholly inside the cut. A cut exactly at editEnds[1] gives
        // 1: the full copy and no edits, Complete. One byte less gives 0: the header alone,
        // CutShort.
        const size_t whole =
            std::upper_bound(s.editEnds.begin(), s.editEnds.end(), length) - s.editEnds.begin() - 1;
        EXPECT_EQ(record.status, length == s.editEnds[whole] ? ParsedRecord::Status::Complete
                                                             : ParsedRecord::Status::CutShort);
        EXPECT_EQ(record.hasFullCopy, whole >= 1);
        // Part 0 is the header and part 1 the full copy, so the edits kept are one fewer than the
        // index.
        EXPECT_EQ(record.edits.size(), whole >= 1 ? whole - 1 : 0);
    }
}

TEST(RecoveryRecordTest, RandomAndFlippedBytesAreReportedAsDamaged)
{
    // The fixed seed makes each run produce the same bytes, so a round number in a failure message
    // can be reproduced.
    std::mt19937 random(26);
    const std::string good = SampleRecord(true).bytes;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        if (round % 2 == 0) {
            bytes.resize(random() % 400);
            for (char &c : bytes)
                c = static_cast<char>(random());
            // Rounds 0, 4, 8 and so on get this prefix so that the random bytes after it reach the
            // parser too; rounds 2, 6, 10 stay purely random.
            if (round % 4 == 0)
                bytes.insert(0, "KIVREC1\n");
        } else {
            bytes = good;
            // The change starts after the first 8 bytes, the length of the prefix above. The XOR
            // value runs from 1 to 255 and is never 0, so the byte really changes.
            bytes[8 + random() % (bytes.size() - 8)] ^= static_cast<char>(1 + random() % 255);
        }
        const ParsedRecord record = RecoveryRecord::Parse(bytes);
        EXPECT_NE(record.status, ParsedRecord::Status::Complete) << "round " << round;
        std::u16string text = u"Dear Bob,\n";
        if (record.status == ParsedRecord::Status::Damaged) {
            EXPECT_FALSE(RecoveryRecord::Replay(record, text));
        }
    }
}

// A state folder of the test's own.
class RecoveryFolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the generated name in place of the X characters.
        char name[] = "/tmp/kivrecXXXXXX";
        root_ = ::mkdtemp(name);
        ::setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(root_);
        ::unsetenv("XDG_STATE_HOME");
    }
    // Uses lstat, so a symbolic link is reported as itself and not as its target. The result -1
    // means the path cannot be examined, which the tests read as "gone".
    static int Mode(const std::string &path)
    {
        struct stat st {
        };
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }
    std::string root_;
};

TEST_F(RecoveryFolderTest, TheFolderIsPrivateAndOnlyTheUsersOwnIsUsed)
{
    EXPECT_EQ(kiv::RecoveryDirectory(), root_ + "/state/kivet/recovery/");
    EXPECT_EQ(kiv::PrepareRecoveryDirectory(), "");
    EXPECT_EQ(Mode(root_ + "/state/kivet/recovery"), 0700);
    ::chmod((root_ + "/state/kivet/recovery").c_str(), 0755);
    // An existing folder with wider permissions is refused with a message; an empty string would
    // mean it is ready.
    EXPECT_NE(kiv::PrepareRecoveryDirectory().find("open to other users"), std::string::npos);
    std::filesystem::remove_all(root_ + "/state/kivet/recovery");
    // The link leads to root_, which mkdtemp made with mode 0700 for this user, so the link itself
    // is what must be refused.
    std::filesystem::create_directory_symlink(root_, root_ + "/state/kivet/recovery");
    EXPECT_NE(kiv::PrepareRecoveryDirectory().find("symbolic link"), std::string::npos);
}

TEST_F(RecoveryFolderTest, ARecordIsPrivateAndHeldByItsEditorUntilItGoes)
{
    ASSERT_EQ(kiv::PrepareRecoveryDirectory(), "");
    const std::string dir = kiv::RecoveryDirectory();
    std::string path;
    {
        // The journal is destroyed at the end of this block without Remove, so its file stays on
        // disk but is no longer held.
        kiv::RecoveryJournal journal;
        const std::u16string_view text = u"hello";
        ASSERT_EQ(journal.Start(dir, SampleOrigin(), &text), 0);
        journal.Add(5, 0, u" world");
        ASSERT_EQ(journal.Sync(), 0);
        path = journal.Path();
        EXPECT_EQ(Mode(path), 0600);
        // A live editor holds it: nobody else claims it.
        EXPECT_TRUE(kiv::OrphanRecord::ClaimAll(dir).empty());
    }
    // Its editor has gone without removing it (a crash): now it is claimed, once.
    auto claimed = kiv::OrphanRecord::ClaimAll(dir);
    ASSERT_EQ(claimed.size(), 1u);
    // The first claim is still alive in claimed and holds the record, so a second pass must come
    // back empty.
    EXPECT_TRUE(kiv::OrphanRecord::ClaimAll(dir).empty()) << "claimed twice at once";
    // Starting from an empty text works because Start was given "hello" as a full copy; the edit
    // at 5 then adds " world".
    std::u16string text;
    ASSERT_TRUE(RecoveryRecord::Replay(RecoveryRecord::Parse(claimed[0].Bytes()), text));
    EXPECT_EQ(text, u"hello world");
    std::string error;
    const std::string moved = claimed[0].Discard(error);
    EXPECT_EQ(moved, kiv::DiscardedDirectory() + path.substr(path.rfind('/') + 1)) << error;
    EXPECT_EQ(Mode(path), -1);
    // The trailing slash is cut off because lstat would follow a symbolic link named with one.
    EXPECT_EQ(Mode(kiv::DiscardedDirectory().substr(0, kiv::DiscardedDirectory().size() - 1)), 0700);
    // Kept a week, then pruned.
    kiv::PruneDiscarded(::time(nullptr) + kiv::kDiscardedKeepSeconds - 60);
    EXPECT_EQ(Mode(moved), 0600);
    // The time is passed in, so no waiting is needed: 60 seconds before the limit the file stays,
    // 60 seconds after it the file goes.
    kiv::PruneDiscarded(::time(nullptr) + kiv::kDiscardedKeepSeconds + 60);
    EXPECT_EQ(Mode(moved), -1);
}

TEST_F(RecoveryFolderTest, ARewriteWithAFullCopyReplacesTheJournalAndRemoveDeletesIt)
{
    ASSERT_EQ(kiv::PrepareRecoveryDirectory(), "");
    kiv::RecoveryJournal journal;
    // A null text starts a record without a full copy, so at this point it holds only edits.
    ASSERT_EQ(journal.Start(kiv::RecoveryDirectory(), SampleOrigin(), nullptr), 0);
    journal.Add(0, 0, u"abc");
    ASSERT_EQ(journal.Flush(), 0);
    ASSERT_EQ(journal.Rewrite(SampleOrigin(), u"full text"), 0);
    // Counts from the rewritten text: at 4 in "full text" the 5 characters " text" give way to
    // "!", which makes "full!". The earlier "abc" must not be replayed.
    journal.Add(4, 5, u"!");
    ASSERT_EQ(journal.Sync(), 0);
    EXPECT_TRUE(kiv::OrphanRecord::ClaimAll(kiv::RecoveryDirectory()).empty()) << "the new file is held too";
    std::ifstream in(journal.Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::u16string text;
    ASSERT_TRUE(RecoveryRecord::Replay(RecoveryRecord::Parse(bytes), text));
    EXPECT_EQ(text, u"full!");
    const std::string path = journal.Path();
    journal.Remove();
    EXPECT_EQ(Mode(path), -1);
}

TEST_F(RecoveryFolderTest, AnInPlaceSaveLeavesNoBackupAndALeftoverBackupReadsBack)
{
    // A second link makes the save rewrite the file over itself.
    const std::string file = root_ + "/linked.txt";
    std::ofstream(file) << "old text\n";
    ASSERT_EQ(::link(file.c_str(), (root_ + "/other").c_str()), 0);
    ASSERT_EQ(kiv::WriteFileAtomically(file, "new text\n"), 0);
    // Reading through the other name proves the same file was written; a rename over linked.txt
    // would have left the old text here.
    std::ifstream in(root_ + "/other");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "new text\n");
    EXPECT_TRUE(kiv::OrphanRecord::ClaimAll(kiv::RecoveryDirectory()).empty());

    // The length is given because the text contains a NUL byte, where a plain C string would end
    // after 4 characters.
    const std::string_view kOld("old \0bytes\r\n", 12);
    {
        kiv::InPlaceBackup backup; // a save that never finished: Drop is never called
        ASSERT_EQ(backup.Keep(file, kOld), 0);
        EXPECT_TRUE(kiv::OrphanRecord::ClaimAll(kiv::RecoveryDirectory()).empty()) << "held while saving";
    }
    auto claimed = kiv::OrphanRecord::ClaimAll(kiv::RecoveryDirectory());
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_TRUE(claimed[0].IsBackup());
    EXPECT_EQ(Mode(claimed[0].Path()), 0600);
    const auto contents = kiv::InPlaceBackup::Parse(claimed[0].Bytes());
    EXPECT_TRUE(contents.complete);
    EXPECT_EQ(contents.path, file);
    EXPECT_EQ(contents.bytes, kOld);
    // Each shorter prefix, the empty one included, must be recognised as incomplete, so that a
    // half-written backup does not pass for the file's old content.
    for (size_t cut = 0; cut < claimed[0].Bytes().size(); ++cut)
        EXPECT_FALSE(kiv::InPlaceBackup::Parse(claimed[0].Bytes().substr(0, cut)).complete) << cut;
}

} // namespace
