// Where -o OUT is: the kernel's rule for links in shared folders, the
// decision on a file the user may not write, links followed relative to
// the folders already open, and the new file renamed into the folder that
// was opened even when that folder is renamed meanwhile.
#include "app/out_place.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "app/files.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;

using Folder = test::TempFolder;

struct stat status_of(mode_t mode, uid_t owner) {
    struct stat st{};
    st.st_mode = mode;
    st.st_uid = owner;
    st.st_gid = owner;
    return st;
}

TEST(LinkRule, FollowsALinkInASharedFolderOnlyForItsOwnerOrTheFoldersOwner) {
    constexpr uid_t kUser = 1000, kOther = 1001, kRoot = 0;
    const struct {
        mode_t folder;
        uid_t folder_owner;
        uid_t link_owner;
        uid_t user;
        bool followed;
    } cases[] = {
        {S_IFDIR | 01777, kRoot, kOther, kUser, false},  // /tmp, another user's link
        {S_IFDIR | 01777, kRoot, kOther, kRoot, false},  // also for root
        {S_IFDIR | 01777, kRoot, kUser, kUser, true},    // the user's own
        {S_IFDIR | 01777, kOther, kOther, kUser, true},  // the folder owner's
        {S_IFDIR | 01777, kRoot, kRoot, kUser, true},
        {S_IFDIR | 00777, kRoot, kOther, kUser, true},   // not sticky
        {S_IFDIR | 01775, kRoot, kOther, kUser, true},   // not everyone's to write
        {S_IFDIR | 01733, kRoot, kOther, kUser, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.folder << std::dec << " " << c.folder_owner << " "
                                        << c.link_owner << " " << c.user);
        EXPECT_EQ(link_may_be_followed(status_of(S_IFLNK | 0777, c.link_owner), status_of(c.folder, c.folder_owner),
                                       c.user),
                  c.followed);
    }
}

TEST(WriteRefusal, RefusesWhatTheUserMayNotWriteAndAReadOnlyFileEvenForRoot) {
    const std::string read_only = "the file is read-only (use --force to replace it)";
    const std::string theirs =
        "the file belongs to uid 4242 and you may not write it (use --force to replace it by a file of your own)";
    const struct {
        mode_t mode;
        uid_t owner;
        uid_t user;
        bool kernel_allows;
        std::string why;
    } cases[] = {
        {0644, 1000, 1000, true, ""},
        {0444, 1000, 1000, false, read_only},
        {0444, 0, 0, true, read_only},          // root may write it, and is refused all the same
        {0644, 4242, 0, true, ""},              // root, another user's file: its owner kept
        {0644, 4242, 1000, false, theirs},      // another user's, in a folder the user may write
        {0664, 4242, 1000, true, ""},           // the group's to write
        {0464, 4242, 1000, true, ""},           // the owner's bit does not stand for the group
        {0644, 1000, 1000, false, read_only},   // the kernel says no (an ACL, an immutable file)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << std::dec << " owner " << c.owner << " user " << c.user);
        EXPECT_EQ(write_refusal(status_of(S_IFREG | c.mode, c.owner), c.user, c.kernel_allows), c.why);
    }
}

TEST(OutPlace, FollowsLinksRelativeToTheFoldersTheyAreIn) {
    Folder dir;
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    dir.write("b/log.adi", "log");
    fs::create_symlink("../b/log.adi", dir.path() / "a" / "link.adi");
    fs::create_symlink("a/link.adi", dir.path() / "top.adi");
    fs::create_symlink("../b/missing.adi", dir.path() / "a" / "dangling.adi");
    const struct {
        std::string out;
        std::string name;   // in the folder found
        std::string path;   // relative to dir
        std::string holds;  // what the folder found holds as `name`
    } cases[] = {
        {"top.adi", "log.adi", "a/../b/log.adi", "log"},
        {"a/link.adi", "log.adi", "a/../b/log.adi", "log"},
        {"a/dangling.adi", "missing.adi", "a/../b/missing.adi", ""},
        {"b/log.adi", "log.adi", "b/log.adi", "log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        OutPlace place;
        std::string error;
        ASSERT_TRUE(place.find((dir.path() / c.out).string(), error)) << error;
        EXPECT_EQ(place.name(), c.name);
        EXPECT_EQ(place.path(), (dir.path() / c.path).string());
        struct stat st{};
        EXPECT_EQ(::fstatat(place.dir_fd(), c.name.c_str(), &st, 0) == 0, !c.holds.empty());
    }
}

// The new file goes into the folder that was opened: renaming that folder
// while the log is written moves the output with it.
TEST(OutputFile, IsRenamedIntoTheFolderItFoundEvenWhenThatFolderMoves) {
    Folder dir;
    fs::create_directories(dir.path() / "logs");
    dir.write("logs/log.adi", "old");
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.open((dir.path() / "logs" / "log.adi").string(), false, error)) << error;
    out.write("new");
    fs::rename(dir.path() / "logs", dir.path() / "moved");
    fs::create_directories(dir.path() / "logs");
    ASSERT_TRUE(out.commit(error)) << error;
    EXPECT_EQ(dir.read("moved/log.adi"), "new");
    EXPECT_EQ(dir.names("logs"), std::vector<std::string>{});
    EXPECT_EQ(dir.names("moved"), std::vector<std::string>{"log.adi"});
}

}  // namespace
}  // namespace tarven
