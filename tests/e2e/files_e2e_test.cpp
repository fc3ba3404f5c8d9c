// The built program's inputs and outputs as a careful user meets them:
// closed standard descriptors, signals while -o OUT is written, a broken
// pipe, OUT as it stands on disk (a link, read-only, a FIFO, a long name),
// temporary files left by runs that died, and an output that goes away.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "e2e/run_command.h"
#include "support/pty_harness.h"

extern char** environ;

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A test's folder, and the temporary files of -o in it.
class Folder : public TempFolder {
public:
    std::vector<std::string> temporaries() const {
        std::vector<std::string> found;
        for (const std::string& n : names())
            if (n.find(".tarven-") != std::string::npos) found.push_back(n);
        return found;
    }
};

// A shell line run in `dir`, with $T the program.
CommandResult shell(const std::string& script, const fs::path& dir) {
    CommandOptions options;
    options.cwd = dir;
    options.env = {std::string("T=") + TARVEN_BINARY};
    return run_command({"/bin/sh", "-c", script}, options);
}

CommandResult tarven(std::vector<std::string> args, const fs::path& dir) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    options.cwd = dir;
    return run_command(args, options);
}

// A process started with the given descriptors (-1: closed) in `dir`.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& dir, int in, int out, int err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[] = {in, out, err};
    for (int target = 0; target < 3; ++target) {
        if (fds[target] < 0) posix_spawn_file_actions_addclose(&actions, target);
        else posix_spawn_file_actions_adddup2(&actions, fds[target], target);
    }
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// The exit status, or 128 + the signal; -1 when it did not end in time.
int wait_for(pid_t pid, std::chrono::seconds timeout = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(2ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A PID that no process has: a child that has ended and been waited for.
pid_t dead_pid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

const std::string kLog = "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:6>OE1ABC <EOR>\n";
const std::string kAnnotated =
    "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:6>OE1ABC <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n";
// A record the program reads with a warning on standard error: the length
// counts characters.
const std::string kWarnedLog = "<CALL:6>OE1ABC <COMMENT:2>\xc3\xa4" "b <EOR>\n";
const std::string kWarnedAnnotated =
    "<CALL:6>OE1ABC <COMMENT:2>\xc3\xa4" "b <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n";

TEST(StandardDescriptors, AClosedOneIsNeverTakenByAFileAndIsAnErrorOnlyWhereItIsUsed) {
    struct Case {
        const char* script;
        int status;
        std::string file;       // the file the run may write, and what it holds afterwards
        std::string holds;
        std::string out;        // standard output
        std::string err_has;    // part of standard error
    };
    const std::vector<Case> cases = {
        // Standard input closed: no log is read from it, OUT stays.
        {"\"$T\" -a -o s.adi <&-", 1, "s.adi", kLog, "", "tarven: standard input: closed\n"},
        {"\"$T\" -a <&-", 1, "s.adi", kLog, "", "tarven: standard input: closed\n"},
        {"\"$T\" -r <&-", 1, "s.adi", kLog, "", "tarven: standard input: closed\n"},
        {"\"$T\" -b <&-", 1, "s.adi", kLog, "", "tarven: standard input: closed\n"},
        {"\"$T\" -a -o s.adi s.adi <&-", 0, "s.adi", kAnnotated, "", ""},
        // Standard output closed: no result can be written to it.
        {"\"$T\" -a s.adi >&-", 1, "s.adi", kLog, "", "tarven: standard output: closed\n"},
        {"\"$T\" -r s.adi >&-", 1, "s.adi", kLog, "", "tarven: standard output: closed\n"},
        {"\"$T\" OE1ABC >&-", 1, "s.adi", kLog, "", "tarven: standard output: closed\n"},
        {"\"$T\" --version >&-", 1, "s.adi", kLog, "", "tarven: standard output: closed\n"},
        {"\"$T\" -a -o s.adi s.adi >&-", 0, "s.adi", kAnnotated, "", ""},
        // Standard error closed: the warnings go nowhere, never into a log.
        {"\"$T\" -a -o w.adi w.adi 2>&-", 0, "w.adi", kWarnedAnnotated, "", ""},
        {"\"$T\" -a w.adi 2>&-", 0, "w.adi", kWarnedLog, kWarnedAnnotated, ""},
        // An empty log that is really given is a log.
        {"\"$T\" -a -o e.adi e.adi", 0, "e.adi", "", "", ""},
        {"\"$T\" -a </dev/null", 0, "e.adi", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Folder dir;
        dir.write("s.adi", kLog);
        dir.write("w.adi", kWarnedLog);
        dir.write("e.adi", "");
        const CommandResult r = shell(c.script, dir.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(dir.read(c.file), c.holds);
        EXPECT_EQ(r.out, c.out);
        if (c.err_has.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
        }
        EXPECT_EQ(dir.temporaries(), std::vector<std::string>{});
    }
}

TEST(InPlace, EverySignalThatEndsTheRunRemovesTheTemporaryFile) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(strsignal(sig));
        Folder dir;
        dir.write("out.adi", kLog);
        ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
        // The run waits on the FIFO with its temporary file made.
        const pid_t pid = spawn({"/bin/sh", "-c", std::string("ulimit -c 0; exec '") + TARVEN_BINARY +
                                                      "' -a -o out.adi out.adi fifo"},
                                dir.path(), -1, -1, -1);
        ASSERT_GT(pid, 0);
        for (int i = 0; i < 5000 && dir.temporaries().empty(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_EQ(dir.temporaries().size(), 1u);
        ::kill(pid, sig);
        EXPECT_EQ(wait_for(pid), 128 + sig);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"fifo", "out.adi"}));
        EXPECT_EQ(dir.read("out.adi"), kLog);
    }
}

TEST(InPlace, AFileSizeLimitReachedLeavesOutAsItWas) {
    Folder dir;
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "<CALL:6>OE1ABC <EOR>\n";
    dir.write("log.adi", big);
    // 64 blocks of 512 bytes: the annotated log is larger.
    const CommandResult r = shell("ulimit -f 64; exec \"$T\" -a -o log.adi log.adi", dir.path());
    EXPECT_EQ(r.status, 128 + SIGXFSZ);
    EXPECT_EQ(dir.read("log.adi"), big);
    EXPECT_EQ(dir.temporaries(), std::vector<std::string>{});
}

TEST(InPlace, ABrokenPipeOnStandardErrorEndsTheRunCleanlyOrIsIgnored) {
    struct Case {
        const char* prelude;
        int status;
        std::string holds;
    };
    // By SIGPIPE's default; or, with SIGPIPE ignored, the messages are lost
    // and the log is annotated.
    for (const Case& c : {Case{"", 128 + SIGPIPE, kWarnedLog}, Case{"trap '' PIPE; ", 0, kWarnedAnnotated}}) {
        SCOPED_TRACE(c.prelude);
        Folder dir;
        dir.write("q.adi", kWarnedLog);
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        ::close(pipe_fds[0]);  // nobody reads standard error
        const pid_t pid = spawn({"/bin/sh", "-c", std::string(c.prelude) + "exec '" + TARVEN_BINARY +
                                                      "' -a -o q.adi q.adi"},
                                dir.path(), -1, -1, pipe_fds[1]);
        ::close(pipe_fds[1]);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(wait_for(pid), c.status);
        EXPECT_EQ(dir.read("q.adi"), c.holds);
        EXPECT_EQ(dir.temporaries(), std::vector<std::string>{});
    }
}

// "HOST-SPACE-" of the temporary files this machine's runs make here: the
// host name and the inode of the PID namespace.
std::string here_mark() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    struct stat st{};
    ::stat("/proc/self/ns/pid", &st);
    return std::string(host) + "-" + std::to_string(st.st_ino) + "-";
}

void make_old(const fs::path& file) {
    const timespec two_days_ago[2] = {{::time(nullptr) - 2 * 86400, 0}, {::time(nullptr) - 2 * 86400, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), two_days_ago, AT_SYMLINK_NOFOLLOW);
}

TEST(InPlace, ALaterRunRemovesOnlyTheTemporaryFilesOfRunsThatDied) {
    Folder dir;
    dir.write("log.adi", kLog);
    dir.write("victim", "kept");
    const std::string here = here_mark();
    const std::string dead = std::to_string(dead_pid());
    const std::string alive = std::to_string(::getpid());
    const auto temporary = [](const std::string& mark) { return ".log.adi.tarven-" + mark + "-abcdef"; };
    struct Case {
        std::string name;
        bool removed;
        bool old = false;  // left over two days ago
    };
    const std::vector<Case> cases = {
        {temporary(here + dead), true},
        {temporary(here + alive), false},
        // Another machine's or another namespace's PID says nothing here.
        {temporary("other-host-" + here.substr(here.find('-') + 1) + dead), false},
        {temporary(here.substr(0, here.find('-') + 1) + "4026530000-" + dead), false},
        {temporary("other-host-4026530000-" + alive), false},
        // Any of them once it is a day old, and the older form of the name.
        {temporary("other-host-4026530000-" + dead), true, true},
        {temporary(dead), false},
        {temporary(dead).replace(temporary(dead).size() - 6, 6, "uvwxyz"), true, true},
        {temporary(here + alive).replace(temporary(here + alive).size() - 6, 6, "uvwxyz"), true, true},
        // Another log's, and names that are not a temporary file's.
        {".other.adi.tarven-" + here + dead + "-abcdef", false},
        {temporary(here + "x" + dead), false},
        {".log.adi.tarven-" + here + dead + "-abc", false},
    };
    std::vector<std::string> kept = {"log.adi", "victim"};
    for (const Case& c : cases) {
        make_old(dir.write(c.name, "left by a run"));
        if (!c.old) dir.write(c.name, "left by a run");
        if (!c.removed) kept.push_back(c.name);
    }
    // A link and a folder of a dead run's name, another user's file.
    const std::string link = temporary(here + dead).replace(temporary(here + dead).size() - 6, 6, "ghijkl");
    fs::create_symlink("victim", dir.path() / link);
    const std::string folder = temporary(here + dead).replace(temporary(here + dead).size() - 6, 6, "mnopqr");
    fs::create_directory(dir.path() / folder);
    kept.insert(kept.end(), {link, folder});
    if (::geteuid() == 0) {
        const std::string theirs = temporary(here + dead).replace(temporary(here + dead).size() - 6, 6, "stuvwx");
        const fs::path path = dir.write(theirs, "another user's");
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        make_old(path);
        kept.push_back(theirs);
    }
    const CommandResult r = tarven({"-a", "-o", "log.adi", "log.adi"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("log.adi"), kAnnotated);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.names(), kept);
    EXPECT_EQ(dir.read("victim"), "kept");
}

TEST(InPlace, ALogEndingInAnUnfinishedRecordIsLeftAsItWas) {
    // A logging program may be writing its last record: in place, the log
    // stays; written elsewhere, it is copied with that record unchanged.
    const std::string unfinished = kLog + "<CALL:6>DL1ABC <QSO_DA";
    Folder dir;
    dir.write("log.adi", unfinished);
    const CommandResult in_place = tarven({"-a", "-o", "log.adi", "log.adi"}, dir.path());
    EXPECT_EQ(in_place.status, 1);
    EXPECT_NE(in_place.err.find("tarven: log.adi: the log ends in an unfinished record (is a logging program still "
                                "writing it?)\ntarven: log.adi is left as it was\n"),
              std::string::npos)
        << in_place.err;
    EXPECT_EQ(dir.read("log.adi"), unfinished);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"log.adi"});

    const CommandResult copy = tarven({"-a", "-o", "copy.adi", "log.adi"}, dir.path());
    EXPECT_EQ(copy.status, 1);
    EXPECT_EQ(dir.read("copy.adi"), kAnnotated + "<CALL:6>DL1ABC <QSO_DA");
}

TEST(InPlace, OutAsItStandsOnDisk) {
    // A link is followed: its target is replaced, the link kept.
    {
        Folder dir;
        fs::create_directory(dir.path() / "logs");
        dir.write("logs/real.adi", kLog);
        fs::create_symlink("logs/real.adi", dir.path() / "link.adi");
        const CommandResult r = tarven({"-a", "-o", "link.adi", "link.adi"}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "link.adi"));
        EXPECT_EQ(dir.read("logs/real.adi"), kAnnotated);
        EXPECT_EQ(dir.names("logs"), std::vector<std::string>{"real.adi"});
    }
    // Read-only: refused, even for root, unless forced; the mode is kept.
    {
        Folder dir;
        const fs::path log = dir.write("log.adi", kLog);
        ::chmod(log.c_str(), 0444);
        const CommandResult refused = tarven({"-a", "-o", "log.adi", "log.adi"}, dir.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "tarven: log.adi: the file is read-only (use --force to replace it)\n");
        EXPECT_EQ(dir.read("log.adi"), kLog);
        const CommandResult forced = tarven({"-a", "--force", "-o", "log.adi", "log.adi"}, dir.path());
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_EQ(dir.read("log.adi"), kAnnotated);
        struct stat st{};
        ASSERT_EQ(::stat(log.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"log.adi"});
    }
    // A long name: the temporary name is shortened.
    {
        Folder dir;
        const std::string name = std::string(246, 'x') + ".adi";
        dir.write(name, kLog);
        const CommandResult r = tarven({"-a", "-o", name, name}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(dir.read(name), kAnnotated);
        EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    }
    // A FIFO is written directly.
    {
        Folder dir;
        dir.write("log.adi", kLog);
        const fs::path fifo = dir.path() / "out.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string got;
        std::thread reader([&] {
            std::ifstream in(fifo, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            got = text.str();
        });
        const CommandResult r = tarven({"-a", "-o", "out.fifo", "log.adi"}, dir.path());
        reader.join();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(got, kAnnotated);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"log.adi", "out.fifo"}));
    }
}

TEST(InPlace, KeepsTheOwnerAndTheExtendedAttributes) {
    Folder dir;
    const fs::path log = dir.write("log.adi", kLog);
    const bool attributes = ::setxattr(log.c_str(), "user.tarven.test", "59", 2, 0) == 0;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(log.c_str(), 4321, 4321), 0);
    }
    if (!attributes && !root) GTEST_SKIP() << "no user attributes here, and not root";
    const CommandResult r = tarven({"-a", "-o", "log.adi", "log.adi"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("log.adi"), kAnnotated);
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(::getxattr(log.c_str(), "user.tarven.test", value, sizeof value), 2);
        EXPECT_EQ(std::string(value), "59");
    }
    if (root) {
        struct stat st{};
        ASSERT_EQ(::stat(log.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4321u);
    }
}

// Feeds a log into a pipe until the reader is gone: the bytes it took.
std::uint64_t feed_until_closed(int fd, std::uint64_t limit) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);  // EPIPE instead, in this thread
    std::string block;
    while (block.size() < (1 << 16)) block += "<CALL:6>OE1ABC <EOR>\n";
    std::uint64_t fed = 0;
    while (fed < limit) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        fed += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return fed;
}

TEST(Annotate, StopsReadingWhenItsOutputIsGone) {
    // 10 bytes of the annotated log are read, then the pipe closes; with
    // SIGPIPE ignored the run ends with an error instead of the signal.
    for (const std::string prelude : {"", "trap '' PIPE; "}) {
        SCOPED_TRACE(prelude);
        Folder dir;
        int in[2], out[2], err[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
        const pid_t pid =
            spawn({"/bin/sh", "-c", prelude + "exec '" + TARVEN_BINARY + "' -a"}, dir.path(), in[0], out[1], err[1]);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        ASSERT_GT(pid, 0);
        constexpr std::uint64_t kLimit = std::uint64_t{1} << 30;
        std::uint64_t fed = 0;
        std::thread feeder([&] { fed = feed_until_closed(in[1], kLimit); });
        char first[10];
        std::size_t got = 0;
        while (got < sizeof first) {
            const ssize_t n = ::read(out[0], first + got, sizeof first - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(out[0]);
        const int status = wait_for(pid);
        feeder.join();
        std::string message(4096, '\0');
        message.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(err[0], message.data(), message.size()))));
        ::close(err[0]);
        EXPECT_EQ(std::string(first, got), "<CALL:6>OE");
        if (prelude.empty()) {
            EXPECT_EQ(status, 128 + SIGPIPE);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(message, "tarven: standard output: write error: Broken pipe\n");
        }
        // The pipe holds 64 KiB, the program reads and writes 256 KiB at a time.
        EXPECT_LT(fed, std::uint64_t{16} << 20) << "the run read on after its output was gone";
    }
}

TEST(Report, IsNotPrintedWhenAnInputCannotBeRead) {
    Folder dir;
    dir.write("good.adi", kLog);
    fs::create_directory(dir.path() / "folder.adi");
    for (const char* bad : {"missing.adi", "folder.adi"}) {
        SCOPED_TRACE(bad);
        const CommandResult r = tarven({"--report", "good.adi", bad}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tarven: " + std::string(bad) + ": " +
                             std::strerror(std::string(bad) == "missing.adi" ? ENOENT : EISDIR) + "\n");
    }
}

TEST(Logbooks, SayTheyReadALogWhenStandardInputIsATerminal) {
    for (const char* option : {"--annotate", "--report"}) {
        SCOPED_TRACE(option);
        PtyOptions options;
        options.args = {option};
        PtySession session(options);
        EXPECT_TRUE(session.wait_for_text("tarven: reading an ADIF log from standard input (end it with Ctrl+D)"))
            << session.screen_text();
        session.type("\x04");
        const ExitStatus status = session.wait_exit();
        EXPECT_TRUE(status.exited);
        EXPECT_EQ(status.code, 0);
    }
    // Not in a pipe.
    Folder dir;
    const CommandResult r = shell("printf '' | \"$T\" -a", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tarven::test
