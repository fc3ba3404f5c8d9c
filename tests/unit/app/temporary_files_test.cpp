// The temporary files' names: the run's mark read back from a name (host
// names with hyphens, the older form, names that are not a mark), the
// shortened stem, and which left-over files a run removes, given a run of
// another namespace.
#include "app/temporary_files.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tarven {
namespace {

namespace fs = std::filesystem;

using Folder = test::TempFolder;

TEST(RunMark, IsReadBackFromATemporaryFilesName) {
    const struct {
        std::string rest;
        std::optional<RunMark> mark;
    } cases[] = {
        {"vm-4026531836-1234-abcdef", RunMark{"vm", 4026531836u, 1234}},
        {"shack-pc.local-4026532201-77-AbC9z0", RunMark{"shack-pc.local", 4026532201u, 77}},
        {"1234-abcdef", RunMark{"", 0, 1234}},  // the older form
        {"vm-0-1-xxxxxx", RunMark{"vm", 0, 1}},
        {"-4026531836-1234-abcdef", std::nullopt},  // no host
        {"vm-40265x1836-1234-abcdef", std::nullopt},
        {"vm-4026531836-0-abcdef", std::nullopt},
        {"vm-4026531836-99999999999-abcdef", std::nullopt},
        {"vm-4026531836-1234-abc", std::nullopt},
        {"vm-4026531836-1234_abcdef", std::nullopt},
        {"abcdef", std::nullopt},
        {"", std::nullopt},
        {std::string(65, 'h') + "-1-2-abcdef", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        EXPECT_EQ(mark_of_temporary(c.rest), c.mark);
    }
    const RunMark me = this_run();
    EXPECT_EQ(me.pid, ::getpid());
    EXPECT_FALSE(me.host.empty());
    EXPECT_EQ(mark_of_temporary(run_mark_text(me) + "-abcdef"), me);
}

TEST(TemporaryStem, ShortensOnlyWhatWouldNotFitAndNeverInsideACharacter) {
    // Room is kept for the longest mark: ".tarven-", a host name of 64
    // bytes, a namespace of 20 digits, a PID of 10, "-XXXXXX".
    constexpr std::size_t kFixed = 1 + 8 + 64 + 1 + 20 + 1 + 10 + 1 + 6;
    EXPECT_EQ(temporary_stem("log.adi"), "log.adi");
    const std::string longest(255 - kFixed, 'x');
    EXPECT_EQ(temporary_stem(longest), longest);
    EXPECT_EQ(temporary_stem(longest + "y"), longest);
    // "é" is two bytes: a cut between them moves before it.
    const std::string accented = std::string(255 - kFixed - 1, 'x') + "\xc3\xa9" + "z";
    EXPECT_EQ(temporary_stem(accented), std::string(255 - kFixed - 1, 'x'));
}

// A run in another PID namespace (a container sharing the folder) sees the
// same numbers as other processes: it leaves this namespace's files alone
// until they are a day old.
TEST(StaleTemporaries, ARunOfAnotherNamespaceLeavesThisOnesFilesUntilTheyAreADayOld) {
    Folder dir;
    const pid_t dead = [] {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return pid;
    }();
    const RunMark here = this_run();
    const RunMark dead_here{here.host, here.pid_space, static_cast<long>(dead)};
    const std::string fresh = ".log.adi.tarven-" + run_mark_text(dead_here) + "-abcdef";
    const std::string old = ".log.adi.tarven-" + run_mark_text(dead_here) + "-ghijkl";
    dir.write(fresh, "x");
    dir.write(old, "x");
    const std::time_t now = std::time(nullptr);
    const timespec day_ago[2] = {{now - kLeftOverAge - 60, 0}, {now - kLeftOverAge - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / old).c_str(), day_ago, 0), 0);
    const int dir_fd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const RunMark elsewhere{here.host, here.pid_space + 1, 1};
    EXPECT_EQ(remove_stale_temporaries(dir_fd, "log.adi", 255, elsewhere, now), 1u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{fresh});
    // A run of this namespace removes the dead process's file.
    EXPECT_EQ(remove_stale_temporaries(dir_fd, "log.adi", 255, here, now), 1u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
    ::close(dir_fd);
}

}  // namespace
}  // namespace tarven
