// The built program's inputs and outputs as a careful user meets them:
// closed standard descriptors, signals while -o OUT is written, a broken
// pipe, OUT as it stands on disk (a link, read-only, a FIFO, a long name),
// temporary files left by runs that died, and an output that goes away;
// OUT held open by another process, links in shared folders, loops, and
// another user's file.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <pthread.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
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
        // SIGPIPE, the signal of an output that is gone, ends it with status 1.
        EXPECT_EQ(wait_for(pid), sig == SIGPIPE ? 1 : 128 + sig);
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
    // With SIGPIPE at its default the run ends with status 1, OUT as it was;
    // or, with SIGPIPE ignored, the messages are lost and the log is annotated.
    for (const Case& c : {Case{"", 1, kWarnedLog}, Case{"trap '' PIPE; ", 0, kWarnedAnnotated}}) {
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

// --- Held open, shared folders, another user's files -------------------

constexpr uid_t kOther = 65534;  // a user the tests are not (they run as root)
constexpr uid_t kTheTest = static_cast<uid_t>(-1);

// Becomes `uid` (and its group of the same number), in a child just forked.
bool become(uid_t uid) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// A process that holds `file` open for writing, as a logging program holds
// its log, until it is ended: called `program`, run as `uid`.
class Holder {
public:
    Holder(const fs::path& file, const char* program, uid_t uid = kTheTest) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (uid != kTheTest && !become(uid)) ::_exit(1);
            ::prctl(PR_SET_DUMPABLE, 1);  // its open files readable by its user
            ::prctl(PR_SET_NAME, program);
            const char c = ::open(file.c_str(), O_WRONLY | O_APPEND) >= 0 ? 'y' : 'n';
            if (::write(ready[1], &c, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c != 'y') stop();
        ::close(ready[0]);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() { stop(); }
    pid_t pid() const { return pid_; }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The program run as `uid` in `dir`: its status and standard error.
CommandResult tarven_as(uid_t uid, const std::vector<std::string>& args, const fs::path& dir) {
    CommandResult r;
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return r;
    std::vector<std::string> argv = {TARVEN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // The user's own answers book, in a folder of the user's.
    char data_template[] = "/tmp/tarven-data-XXXXXX";
    if (::mkdtemp(data_template) == nullptr) return r;
    const fs::path data = data_template;
    if (::chown(data.c_str(), uid, uid) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(126);
        if (::chdir(dir.c_str()) != 0 || !become(uid)) ::_exit(126);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(err[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) r.err.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    r.started = pid > 0;
    r.status = pid > 0 ? wait_for(pid) : -1;
    fs::remove_all(data);
    return r;
}

std::string held_open_by(const std::string& file, const std::string& who) {
    return "tarven: " + file + ": the file is held open for writing by " + who +
           ": export the log from that program or close it, or write to another file (--force replaces it all the "
           "same)\n";
}

TEST(HeldOpen, AFileAnotherProcessHoldsOpenForWritingIsNotReplacedUnlessForced) {
    struct Case {
        std::vector<std::string> args;  // without --force
        const char* out;
    };
    const std::vector<Case> cases = {
        {{"-a", "-o", "log.adi", "log.adi"}, "log.adi"},       // a log annotated in place
        {{"-n", "-o", "sheet.tsv", "log.adi"}, "sheet.tsv"},   // a sheet written over itself
        {{"-a", "-o", "other.adi", "log.adi"}, "other.adi"},   // any OUT replaced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        Folder dir;
        dir.write("log.adi", kLog);
        dir.write("other.adi", kLog);
        ASSERT_EQ(tarven({"-n", "-o", "sheet.tsv", "log.adi"}, dir.path()).status, 0);
        const std::string before = dir.read(c.out);
        {
            Holder logger(dir.path() / c.out, "logger");
            ASSERT_GT(logger.pid(), 0);
            const CommandResult refused = tarven(c.args, dir.path());
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(refused.err, held_open_by(c.out, "logger (pid " + std::to_string(logger.pid()) + ")"));
            EXPECT_EQ(dir.read(c.out), before);
            EXPECT_EQ(dir.temporaries(), std::vector<std::string>{});
            std::vector<std::string> forced = c.args;
            forced.insert(forced.begin(), "--force");
            const CommandResult replaced = tarven(forced, dir.path());
            EXPECT_EQ(replaced.status, 0) << replaced.err;
            EXPECT_NE(dir.read(c.out), std::string(c.out) == "sheet.tsv" ? "" : before);
        }
        // Closed: replaced as before.
        dir.write("log.adi", kLog);
        const CommandResult r = tarven(c.args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// Where the lease cannot be taken (another user's file), the open files
// under /proc tell, of the user's own processes only; where the lease says
// a writer is there that /proc does not show, the run says so unnamed.
TEST(HeldOpen, WhereNoLeaseCanBeTakenTheProcessesTheUserMaySeeAreFound) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    struct Case {
        const char* name;
        uid_t file_owner;
        uid_t holder;
        std::string refused_by;  // empty: not found, the log is replaced
    };
    const std::vector<Case> cases = {
        {"root's file, held by the user's own process", 0, kOther, "logger (pid PID)"},
        {"the user's file, held by root's process", kOther, kTheTest, "another process (one you may not see)"},
        {"root's file, held by root's process: not seen", 0, kTheTest, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        fs::permissions(dir.path(), fs::perms::all);
        const fs::path log = dir.write("log.adi", kLog);
        fs::permissions(log, fs::perms::all);  // everyone may write it
        ASSERT_EQ(::chown(log.c_str(), c.file_owner, c.file_owner), 0);
        Holder logger(log, "logger", c.holder);
        ASSERT_GT(logger.pid(), 0);
        const CommandResult r = tarven_as(kOther, {"-a", "-o", "log.adi", "log.adi"}, dir.path());
        if (c.refused_by.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(dir.read("log.adi"), kAnnotated);
            continue;
        }
        std::string who = c.refused_by;
        if (const std::size_t at = who.find("PID"); at != std::string::npos)
            who.replace(at, 3, std::to_string(logger.pid()));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, held_open_by("log.adi", who));
        EXPECT_EQ(dir.read("log.adi"), kLog);
    }
}

TEST(SharedFolder, ALinkIsFollowedOnlyWhereTheKernelsRuleWouldFollowIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
    struct Case {
        const char* name;
        fs::perms folder;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    };
    const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
    const std::vector<Case> cases = {
        {"another user's link in a shared folder", shared, 0, kOther, false},
        {"the user's own link", shared, 0, 0, true},
        {"the folder owner's link", shared, kOther, kOther, true},
        {"a folder that is not sticky", fs::perms::all, 0, kOther, true},
        {"a sticky folder not everyone may write", shared & ~fs::perms::others_write, 0, kOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        const fs::path target = dir.write("target.adi", kLog);
        dir.write("in.adi", kLog);
        fs::create_directory(dir.path() / "shared");
        const fs::path link = dir.path() / "shared" / "report.adi";
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(::chown((dir.path() / "shared").c_str(), c.folder_owner, c.folder_owner), 0);
        fs::permissions(dir.path() / "shared", c.folder);
        const CommandResult r = tarven({"-a", "-o", "shared/report.adi", "in.adi"}, dir.path());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(dir.names("shared"), std::vector<std::string>{"report.adi"});
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.adi", "shared", "target.adi"}));
        if (c.followed) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(dir.read("target.adi"), kAnnotated);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(dir.read("target.adi"), kLog);
            EXPECT_NE(r.err.find("tarven: shared/report.adi: the link belongs to "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("(uid 65534), in a folder that every user may write: it is not followed (name the "
                                 "file it points to)\n"),
                      std::string::npos)
                << r.err;
        }
    }
    // Every link on the way counts: the user's own link that names another
    // user's in a shared folder.
    Folder dir;
    const fs::path target = dir.write("target.adi", kLog);
    dir.write("in.adi", kLog);
    fs::create_directory(dir.path() / "shared");
    fs::create_symlink(target, dir.path() / "shared" / "theirs.adi");
    ASSERT_EQ(::lchown((dir.path() / "shared" / "theirs.adi").c_str(), kOther, kOther), 0);
    fs::permissions(dir.path() / "shared", shared);
    fs::create_symlink("shared/theirs.adi", dir.path() / "mine.adi");
    const CommandResult r = tarven({"-a", "-o", "mine.adi", "in.adi"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("target.adi"), kLog);
}

TEST(InPlace, ALinkLoopIsAnErrorAndOutIsLeftAlone) {
    Folder dir;
    dir.write("in.adi", kLog);
    fs::create_symlink("loop2.adi", dir.path() / "loop1.adi");
    fs::create_symlink("loop1.adi", dir.path() / "loop2.adi");
    fs::create_symlink("self.adi", dir.path() / "self.adi");
    for (const char* out : {"loop1.adi", "self.adi"}) {
        SCOPED_TRACE(out);
        const CommandResult r = tarven({"-a", "-o", out, "in.adi"}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tarven: " + std::string(out) + ": " + std::strerror(ELOOP) + "\n");
        EXPECT_TRUE(fs::is_symlink(dir.path() / out));
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.adi", "loop1.adi", "loop2.adi", "self.adi"}));
    }
    EXPECT_EQ(fs::read_symlink(dir.path() / "loop1.adi"), "loop2.adi");
}

// Root's file with mode 0644, in a folder another user may write: that
// user may not write it, and replaces it only with --force, told that the
// new file is theirs.
TEST(AnotherUsersFile, IsRefusedUnlessForcedAndTheRunSaysTheOwnerWasNotKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
    Folder dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path log = dir.write("root.adi", kLog);
    fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
    const fs::path in = dir.write("in.adi", kLog);
    const CommandResult refused = tarven_as(kOther, {"-a", "-o", "root.adi", "in.adi"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    const passwd* root = ::getpwuid(0);
    const group* root_group = ::getgrgid(0);
    const std::string root_name = root != nullptr ? std::string(root->pw_name) + " (uid 0)" : "uid 0";
    const std::string group_name = root_group != nullptr ? std::string(root_group->gr_name) + " (gid 0)" : "gid 0";
    EXPECT_EQ(refused.err, "tarven: root.adi: the file belongs to " + root_name +
                               " and you may not write it (use --force to replace it by a file of your own)\n");
    EXPECT_EQ(dir.read("root.adi"), kLog);

    const CommandResult forced = tarven_as(kOther, {"-a", "--force", "-o", "root.adi", "in.adi"}, dir.path());
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.err, "tarven: root.adi: the new file is yours: the owner " + root_name + " and the group " +
                              group_name + " of the file replaced could not be kept\n");
    EXPECT_EQ(dir.read("root.adi"), kAnnotated);
    struct stat st{};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOther);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.adi", "root.adi"}));

    // The user's own file in a group the user is not one of: the owner is
    // kept, the group is not, and the run says so.
    const fs::path own = dir.write("own.adi", kLog);
    ASSERT_EQ(::chown(own.c_str(), kOther, 0), 0);
    const CommandResult grouped = tarven_as(kOther, {"-a", "-o", "own.adi", "own.adi"}, dir.path());
    EXPECT_EQ(grouped.status, 0) << grouped.err;
    EXPECT_EQ(grouped.err,
              "tarven: own.adi: the new file is in your group: the group " + group_name + " of the file replaced could "
              "not be kept\n");
    EXPECT_EQ(dir.read("own.adi"), kAnnotated);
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
    // 10 bytes of the annotated log are read, then the pipe closes: the run
    // ends with status 1 and no message, SIGPIPE at its default or ignored.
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
        EXPECT_EQ(status, 1);
        EXPECT_EQ(message, "");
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
