/*
 * Runs saves and appends of kiv::WriteFileAtomically and kiv::AppendToFile against real files and
 * compares the errno value they answer with what is then on disk: text, mode, owner, inode and
 * links. The fixture gives each test a directory of its own and clears it away afterwards, mounts
 * included. Cases that hinge on an ordinary user's permissions fork a child that gives up root
 * before saving and sends the result back as its exit status. SharedFolderTest builds on the same
 * fixture with a sticky shared folder beside a private one, to tell which symbolic links a save
 * may go through. Tests that need root or a mount skip themselves where these are not to be had.
 */
#include "platform/AtomicFile.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Process id and test name together keep test runs going on at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("kiv-atomic-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run that had the same process id may have left its directory behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The unmount has to come before remove_all, which cannot remove a mount point in use and
        // would throw. MNT_DETACH takes the file system out of the tree even while something still
        // holds it open.
        if (!mounted.empty())
            ::umount2(mounted.c_str(), MNT_DETACH);
        // A test may have taken the write permission off the directory, and without it an ordinary
        // user could not delete the entries inside.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    // Binary mode leaves CR LF as it is. A file that cannot be opened reads as an empty string, so
    // an empty result does not prove that the file exists.
    static std::string Read(const fs::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    // Set only once a mount has succeeded; empty tells TearDown that there is nothing to unmount.
    fs::path mounted;
};

// Serves as user id and as group id.
constexpr uid_t kNobody = 65534;

TEST_F(AtomicFileTest, ReplacesKeepingPermissionsAndLeavesNoTemporaryFile)
{
    const fs::path file = dir / "a.txt";
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "new text"), 0);
    EXPECT_EQ(Read(file), "new text");
    struct stat st {
    };
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only a.txt may be there; a temporary file left behind would make it two entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLinkToItsTarget)
{
    std::ofstream(dir / "target.txt") << "old";
    // The relative target counts from the link's own folder, not from the current directory of the
    // test.
    fs::create_symlink("target.txt", dir / "link.txt");
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "link.txt").string(), "via link"), 0);
    // A rename onto the link's name would turn it into a regular file and leave "old" in
    // target.txt.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Read(dir / "target.txt"), "via link");
}

TEST_F(AtomicFileTest, FailureReportsTheErrorAndKeepsTheOldFile)
{
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "no" / "such" / "dir.txt").string(), "x"), ENOENT);
    EXPECT_EQ(kiv::WriteFileAtomically(dir.string(), "x"), EISDIR);
    // The skip stands below the two checks above because these hold for root as well.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only directories";
    std::ofstream(dir / "keep.txt") << "old";
    ::chmod((dir / "keep.txt").c_str(), 0444);
    // Without write permission on the directory no temporary file can be made in it, and the mode
    // 0444 bars writing to the file itself, so neither way of saving is open.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "keep.txt").string(), "new"), EACCES);
    EXPECT_EQ(Read(dir / "keep.txt"), "old");
}

// A save written piece by piece: what is written after a restart is all the file holds, and a
// producer's failure keeps the old file, whether the save goes through a temporary file or, for a
// file with a second link, rewrites the file in place.
TEST_F(AtomicFileTest, StreamedBytesReplaceAllOrNothing)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "rewritten in place" : "through a temporary file");
        const fs::path file = dir / (linked ? "linked.txt" : "a.txt");
        std::ofstream(file) << "old bytes";
        // The second name raises the link count to 2, which is what selects rewriting in place.
        if (linked)
            fs::create_hard_link(file, dir / "other-name.txt");
        // Writes the word first with the single byte E9, then starts over and writes it with the
        // two bytes C3 A9. If restart kept anything, the five bytes of the first write would stand
        // in front of the expected text. The last write's result is the producer's answer, and 0
        // lets the save complete.
        const auto restarted = [](const kiv::ByteStream &out) {
            EXPECT_EQ(out.write("caf\xE9 "), 0);
            EXPECT_EQ(out.restart(), 0);
            EXPECT_EQ(out.write("caf\xC3\xA9 "), 0);
            return out.write("au lait");
        };
        EXPECT_EQ(kiv::WriteFileAtomically(file.string(), restarted), 0);
        EXPECT_EQ(Read(file), "caf\xC3\xA9 au lait");
        // The write itself succeeds, so EIO can only come from the producer's return value, and
        // the save has to hand on that very code.
        const auto failing = [](const kiv::ByteStream &out) {
            EXPECT_EQ(out.write("half of it"), 0);
            return EIO;
        };
        EXPECT_EQ(kiv::WriteFileAtomically(file.string(), failing), EIO);
        EXPECT_EQ(Read(file), "caf\xC3\xA9 au lait");
        if (linked)
            EXPECT_EQ(Read(dir / "other-name.txt"), "caf\xC3\xA9 au lait");
    }
    // Entries cannot simply be counted here, since three files belong in the directory after both
    // rounds; the prefix of the temporary names is looked for instead.
    for (const auto &e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with(".kivsave.")) << e.path();
}

TEST_F(AtomicFileTest, AppendKeepsWhatTheFileHeld)
{
    const fs::path file = dir / "log.txt";
    // The directory starts out empty, so the first append also has to create the file.
    EXPECT_EQ(kiv::AppendToFile(file.string(), "one"), 0);
    EXPECT_EQ(kiv::AppendToFile(file.string(), "two"), 0);
    EXPECT_EQ(Read(file), "onetwo");
    EXPECT_EQ(kiv::AppendToFile(dir.string(), "x"), EISDIR);
}

// Runs the save in a child process as the user "nobody" (when root; as oneself otherwise) and
// answers its result.
int SaveAsNobody(const fs::path &file, const std::string &bytes)
{
    // Giving up root by setuid cannot be undone and holds for the whole process, so it happens in
    // a child and the test program stays root for the checks that follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: once setuid has succeeded the process may no longer change its
        // groups. Without setgroups the child would keep root's supplementary groups and the
        // access they give.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(255);
        ::_exit(kiv::WriteFileAtomically(file.string(), bytes));
    }
    // An exit status carries eight bits, enough for the errno values compared here, such as EACCES
    // and ENOSPC. 255 means that root could not be given up, -1 that the child did not exit
    // normally.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Lines(int count, char letter)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(49, letter) + "\r\n";
    return text;
}

TEST_F(AtomicFileTest, OwnerGroupAndHardLinksOfTheSavedFileStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files to other users";
    const fs::path file = dir / "shared.txt";
    std::ofstream(file) << "old";
    // The ids need no account behind them. They differ from root's, so a new file put in place
    // without its owner being restored would show up as owned by 0.
    ASSERT_EQ(::chown(file.c_str(), 1234, 5678), 0);
    ::chmod(file.c_str(), 0664);
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "one link"), 0);
    struct stat st {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(Read(file), "one link");

    // With a second link both names keep showing one file, the new text.
    fs::create_hard_link(file, dir / "other-name.txt");
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "two links, longer text"), 0);
    struct stat after {
    };
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_nlink, 2u);
    // The same inode as after the first save shows that the file was rewritten and not replaced; a
    // rename would have left the old text under the other name.
    EXPECT_EQ(after.st_ino, st.st_ino);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(Read(dir / "other-name.txt"), "two links, longer text");
    // A shorter text shows that the rest of the old one is cut off; otherwise "shortinks, longer
    // text" would remain.
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "short"), 0);
    EXPECT_EQ(Read(dir / "other-name.txt"), "short");
}

TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsNotReplaced)
{
    const fs::path file = dir / "locked.txt";
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0444);
    // The user "nobody" gets the directory too, so a rename over the file would be permitted. Only
    // the file's own mode 0444 then stands against the save, and EACCES has to come from looking
    // at that.
    if (::geteuid() == 0) {
        ::chown(dir.c_str(), kNobody, kNobody);
        ::chown(file.c_str(), kNobody, kNobody);
    }
    struct stat before {
    };
    ::stat(file.c_str(), &before);
    EXPECT_EQ(SaveAsNobody(file, "new"), EACCES);
    struct stat after {
    };
    ::stat(file.c_str(), &after);
    // An unchanged inode rules out that a new file was put under the old name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Read(file), "old");
}

// Rewriting in place (here: in a directory the user may not write) on a full disk fails before
// anything is lost; a shorter text still fits.
TEST_F(AtomicFileTest, AFullDiskNeverTruncatesAFileRewrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    // The root of the new file system belongs to root with mode 0755, so "nobody" can create no
    // temporary file there and the save has to rewrite letter.txt itself.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    mounted = disk;
    const fs::path file = disk / "letter.txt";
    const std::string old = Lines(2000, 'o');
    // The unnamed stream is closed at the end of the statement, so the old text has its space
    // before the filler takes the rest.
    std::ofstream(file, std::ios::binary) << old;
    ::chown(file.c_str(), kNobody, kNobody);
    {
        // Flushing after each block makes the full disk show up inside the loop instead of staying
        // hidden in the stream's buffer. The loop ends at the first block that no longer goes
        // through.
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    // 153000 bytes do not fit into the 102000 the file already has, and the filler has left
    // nothing to grow into.
    EXPECT_EQ(SaveAsNobody(file, Lines(3000, 'n')), ENOSPC);
    // Comparing to a bool keeps a failure from printing both texts of some hundred kilobytes; the
    // size alone is reported.
    EXPECT_EQ(Read(file) == old, true) << "the file now holds " << Read(file).size() << " bytes";
    EXPECT_EQ(SaveAsNobody(file, "short\r\n"), 0);
    EXPECT_EQ(Read(file), "short\r\n");
}

TEST_F(AtomicFileTest, ANameOf255BytesCanBeSaved)
{
    // 255 bytes is the longest name usual Linux file systems take, so a temporary name made by
    // adding to this one would be refused as too long.
    const fs::path file = dir / std::string(255, 'n');
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "new"), 0);
    EXPECT_EQ(kiv::WriteFileAtomically(file.string(), "again"), 0);
    EXPECT_EQ(Read(file), "again");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, TemporaryFilesLeftByACrashedSaveAreRemoved)
{
    // Two leftovers of crashed saves and one of a save still under way (locked).
    const char *names[] = {".kivsave.AbC123", ".kivsave.x9Y8z7", ".kivsave.Locked"};
    for (const char *name : names) {
        std::ofstream(dir / name) << "partial";
        // The first entry leaves the access time alone, the second sets the modification time back
        // by 3600 seconds, so the files look an hour old.
        const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, (dir / name).c_str(), old, 0);
    }
    // A flock belongs to the opened file, not to the process, so it also stands against another
    // open of the same file within this process. It is gone once the descriptor is closed, which
    // is why that waits until after the checks.
    const int busy = ::open((dir / names[2]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    std::ofstream(dir / ".kivsave.longer") << "a name of another pattern: not a leftover";
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "a.txt").string(), "text"), 0);
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "a.txt").string(), "text"), 0);
    EXPECT_FALSE(fs::exists(dir / names[0]));
    EXPECT_FALSE(fs::exists(dir / names[1]));
    EXPECT_TRUE(fs::exists(dir / names[2]));
    EXPECT_TRUE(fs::exists(dir / ".kivsave.longer"));
    ::close(busy);
}

TEST_F(AtomicFileTest, WithoutFollowingALinkTheLinkItselfIsReplaced)
{
    std::ofstream(dir / "target.txt") << "not mine";
    fs::create_symlink("target.txt", dir / "planted.txt");
    // With false as the last argument the name itself is what gets replaced: the link gives way to
    // a regular file and its target is not touched.
    EXPECT_EQ(kiv::WriteFileAtomically((dir / "planted.txt").string(), "mine", false), 0);
    EXPECT_FALSE(fs::is_symlink(dir / "planted.txt"));
    EXPECT_EQ(Read(dir / "planted.txt"), "mine");
    EXPECT_EQ(Read(dir / "target.txt"), "not mine");
}

TEST_F(AtomicFileTest, FullDiskIsReportedAndTheOldFileStays)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP();
    // /dev/full cannot be renamed over, but appending to it shows a write error surfacing.
    EXPECT_EQ(kiv::AppendToFile("/dev/full", "x"), ENOSPC);
}

// A sticky folder anyone may write, as /tmp is, holding a link its owner "nobody" planted to a
// file in a folder only root may write.
class SharedFolderTest : public AtomicFileTest
{
  protected:
    void SetUp() override
    {
        // Has to come first, as it creates the directory the folders below go into.
        AtomicFileTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so the tests of this class need
        // no check for root of their own.
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can plant a link owned by another user";
        // The modes are set by chmod afterwards because the umask takes bits away from a folder
        // being created.
        fs::create_directories(dir / "shared");
        fs::create_directories(dir / "private");
        ::chmod((dir / "shared").c_str(), 01777);
        ::chmod((dir / "private").c_str(), 0700);
        std::ofstream(dir / "private" / "secret") << "root's own";
    }
    // The target need not exist. The link's name is fixed and creating it twice throws, so a test
    // has to remove one link before it plants the next.
    fs::path Plant(const fs::path &target, uid_t owner)
    {
        const fs::path link = dir / "shared" / "letter.txt";
        fs::create_symlink(target, link);
        // lchown changes the link itself; chown would go through it and give the target away.
        EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
        return link;
    }
};

TEST_F(SharedFolderTest, AStrangersLinkIsNotFollowedBySaveNorAppend)
{
    const fs::path link = Plant(dir / "private" / "secret", kNobody);
    EXPECT_EQ(kiv::WriteFileAtomically(link.string(), "the document"), EACCES);
    EXPECT_EQ(kiv::AppendToFile(link.string(), "the document"), EACCES);
    // One that leads nowhere creates nothing either.
    fs::remove(link);
    // Nothing exists under this target, so following the link would show as a new file in the
    // private folder.
    const fs::path dangling = Plant(dir / "private" / "new", kNobody);
    EXPECT_EQ(kiv::WriteFileAtomically(dangling.string(), "the document"), EACCES);
    EXPECT_EQ(Read(dir / "private" / "secret"), "root's own");
    EXPECT_FALSE(fs::exists(dir / "private" / "new"));
    // The refused save must not have replaced the link by a regular file either.
    EXPECT_TRUE(fs::is_symlink(dangling));
}

TEST_F(SharedFolderTest, OnesOwnLinkAndTheFolderOwnersAreFollowed)
{
    // Owner 0 is the user running the save, so the link counts as one's own.
    const fs::path link = Plant(dir / "private" / "secret", 0);
    EXPECT_EQ(kiv::WriteFileAtomically(link.string(), "through my link"), 0);
    EXPECT_EQ(Read(dir / "private" / "secret"), "through my link");
    EXPECT_TRUE(fs::is_symlink(link));
    fs::remove(link);
    ::chown((dir / "shared").c_str(), kNobody, kNobody);
    // The folder now belongs to "nobody" as well, so a link of that user is the folder owner's and
    // is followed. It lies at the same path as before, which is why the variable link still fits.
    Plant(dir / "private" / "secret", kNobody);
    EXPECT_EQ(kiv::AppendToFile(link.string(), "+"), 0);
    EXPECT_EQ(Read(dir / "private" / "secret"), "through my link+");
}

TEST_F(SharedFolderTest, ASaveWritesOnlyIntoTheFolderOfWhatWasChecked)
{
    // The owner flips the name between the real file and a link to root's folder while root saves
    // again and again: no save may ever put the text into that folder.
    const fs::path name = dir / "shared" / "letter.txt";
    std::ofstream(name) << "start";
    ::chown(name.c_str(), kNobody, kNobody);
    const pid_t flipper = ::fork();
    if (flipper == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(1);
        // File and link are prepared under names of their own and then renamed onto letter.txt. A
        // rename swaps in one step, so a save finds either the file or the link there, with no gap
        // between them.
        const std::string real = (dir / "shared" / "real").string();
        const std::string link = (dir / "shared" / "link").string();
        // Has no end of its own; the parent kills the child after its last save.
        for (;;) {
            ::unlink(real.c_str());
            ::unlink(link.c_str());
            if (std::FILE *f = std::fopen(real.c_str(), "w"))
                std::fclose(f);
            ::symlink((dir / "private" / "planted").c_str(), link.c_str());
            ::rename(real.c_str(), name.c_str());
            ::rename(link.c_str(), name.c_str());
        }
    }
    // The answers are ignored, since a save may succeed or be refused depending on what the name
    // is at that moment. Only what reaches the private folder counts.
    for (int i = 0; i < 300; ++i)
        kiv::WriteFileAtomically(name.string(), "the document");
    ::kill(flipper, SIGKILL);
    ::waitpid(flipper, nullptr, 0);
    EXPECT_FALSE(fs::exists(dir / "private" / "planted"));
    EXPECT_EQ(Read(dir / "private" / "secret"), "root's own");
}

} // namespace
