/*
 * Checks how kiv::FolderEntry turns a path into a folder and a name, and which links it goes
 * through on the way. The rule for links is tested from a table with made-up owners and modes, so
 * it needs neither root nor files. The remaining tests use real links: Resolve settles the name,
 * Stat looks at what is there, and OpenChecked opens it only if it is still what Stat saw.
 */
#include "platform/FolderEntry.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

constexpr uid_t kUser = 1000;
constexpr uid_t kFolderOwner = 0;
constexpr uid_t kStranger = 65534;

// The folder belongs to kFolderOwner and the link is followed by kUser in each case; only the mode
// and the link's owner vary.
struct LinkRuleCase {
    const char *name;
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
};

class LinkRuleTest : public ::testing::TestWithParam<LinkRuleCase>
{
};

TEST_P(LinkRuleTest, FollowsOnlyWhereTheProtectedSymlinksRuleAllows)
{
    struct stat folder {
    };
    folder.st_mode = S_IFDIR | GetParam().folderMode;
    folder.st_uid = kFolderOwner;
    EXPECT_EQ(kiv::FolderEntry::MayFollow(folder, GetParam().linkOwner, kUser), GetParam().followed);
}

// A link is refused only when the folder is both sticky and writable by everyone and the link
// belongs to neither the user nor the folder's owner. 0777 lacks the sticky bit and 01770 the
// write permission for others, so a stranger's link passes in both.
const LinkRuleCase kLinkRuleCases[] = {
    {"StrangersLinkInStickySharedFolder", 01777, kStranger, false},
    {"OwnLinkInStickySharedFolder", 01777, kUser, true},
    {"FolderOwnersLinkInStickySharedFolder", 01777, kFolderOwner, true},
    {"StrangersLinkInSharedFolderWithoutStickyBit", 0777, kStranger, true},
    {"StrangersLinkInStickyGroupFolder", 01770, kStranger, true},
    {"StrangersLinkInPrivateFolder", 0700, kStranger, true},
};

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LinkRuleTest, ::testing::ValuesIn(kLinkRuleCases),
                         [](const auto &info) { return std::string(info.param.name); });

class FolderEntryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kiv-entry-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FolderEntryTest, FollowsAChainOfLinksToTheFolderAndNameTheyLeadTo)
{
    std::ofstream(dir / "sub" / "real.txt") << "x";
    fs::create_symlink("sub/real.txt", dir / "first");
    fs::create_symlink(dir / "first", dir / "second");
    kiv::FolderEntry entry;
    ASSERT_EQ(entry.Resolve((dir / "second").string(), kiv::FolderEntry::Links::Follow), 0);
    EXPECT_EQ(entry.Name(), "real.txt");
    struct stat st {
    };
    ASSERT_TRUE(entry.Stat(st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Normalising both sides lets the same folder compare equal when its path is spelled with
    // detours such as "sub/../sub/".
    EXPECT_EQ(fs::path(entry.FolderPath()).lexically_normal(), (dir / "sub/").lexically_normal());

    kiv::FolderEntry self;
    ASSERT_EQ(self.Resolve((dir / "second").string(), kiv::FolderEntry::Links::Replace), 0);
    EXPECT_EQ(self.Name(), "second");
}

TEST_F(FolderEntryTest, ALoopOfLinksAndADanglingLinkAreToldApart)
{
    fs::create_symlink("b", dir / "a");
    fs::create_symlink("a", dir / "b");
    fs::create_symlink("sub/new.txt", dir / "dangling");
    kiv::FolderEntry entry;
    EXPECT_EQ(entry.Resolve((dir / "a").string(), kiv::FolderEntry::Links::Follow), ELOOP);
    // The folder of the missing file exists, so resolving succeeds, which is what a save creating
    // a new file needs; only Stat tells that nothing is there yet.
    ASSERT_EQ(entry.Resolve((dir / "dangling").string(), kiv::FolderEntry::Links::Follow), 0);
    EXPECT_EQ(entry.Name(), "new.txt");
    struct stat st {
    };
    EXPECT_FALSE(entry.Stat(st));
}

TEST_F(FolderEntryTest, ANameSwappedAfterTheCheckIsNotOpened)
{
    std::ofstream(dir / "file.txt") << "x";
    kiv::FolderEntry entry;
    ASSERT_EQ(entry.Resolve((dir / "file.txt").string(), kiv::FolderEntry::Links::Follow), 0);
    struct stat checked {
    };
    ASSERT_TRUE(entry.Stat(checked));
    // Created while file.txt still exists, so the two cannot share an inode number and the swap is
    // sure to be noticeable.
    std::ofstream(dir / "other.txt") << "y";
    fs::rename(dir / "other.txt", dir / "file.txt");
    // Errors come back negated here, unlike the positive ones of Resolve.
    EXPECT_EQ(entry.OpenChecked(O_RDONLY, checked), -ESTALE);
    fs::remove(dir / "file.txt");
    fs::create_symlink("sub", dir / "file.txt");
    EXPECT_EQ(entry.OpenChecked(O_RDONLY, checked), -ELOOP);
}

} // namespace
