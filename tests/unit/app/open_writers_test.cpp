// Whether another process holds a file open for writing: the lease's
// answer against the open files under /proc (the slower look it spares),
// this process's own descriptors left out, and fdinfo's flags read from a
// /proc tree made for the test.
#include "app/open_writers.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/prctl.h>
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

// A child process that holds `file` open with `flags` until it is ended.
class Holder {
public:
    Holder(const fs::path& file, int flags) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_NAME, "holder");
            const char c = ::open(file.c_str(), flags) >= 0 ? 'y' : 'n';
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

// The lease and the look under /proc agree, for no holder, a reader, a
// writer, and this process's own descriptor for writing (left out by both).
TEST(OpenWriters, TheLeaseAndTheLookUnderProcAgree) {
    enum class Other { none, reader, writer };
    const struct {
        const char* name;
        Other other;
        bool self_writes;
        bool held;
    } cases[] = {
        {"nobody", Other::none, false, false},
        {"a reader", Other::reader, false, false},
        {"a writer", Other::writer, false, true},
        {"a writer, and this process for writing", Other::writer, true, true},
        {"this process alone", Other::none, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder dir;
        const fs::path log = dir.write("log.adi", "<EOR>");
        std::unique_ptr<Holder> holder;
        if (c.other != Other::none)
            holder = std::make_unique<Holder>(log, c.other == Other::writer ? O_WRONLY | O_APPEND : O_RDONLY);
        if (holder) {
            ASSERT_GT(holder->pid(), 0);
        }
        const int own = c.self_writes ? ::open(log.c_str(), O_RDWR | O_CLOEXEC) : -1;
        const int dir_fd = ::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const FileWriters found = writers_of(dir_fd, "log.adi");
        EXPECT_EQ(found.held, c.held);
        struct stat st{};
        ASSERT_EQ(::stat(log.c_str(), &st), 0);
        std::vector<long> in_proc;
        for (const FileWriter& w : writers_in_proc("/proc", st.st_dev, st.st_ino))
            if (w.pid != ::getpid()) in_proc.push_back(w.pid);
        EXPECT_EQ(!in_proc.empty(), c.held);
        if (c.held) {
            ASSERT_EQ(found.seen.size(), 1u);
            EXPECT_EQ(found.seen[0].pid, holder->pid());
            EXPECT_EQ(found.seen[0].program, "holder");
            EXPECT_EQ(writers_text(found.seen), "holder (pid " + std::to_string(holder->pid()) + ")");
        }
        // Where the lease can say (root, or the file's owner) and says
        // nobody, /proc is not read.
        if (::geteuid() == 0 && !c.self_writes && !c.held) {
            EXPECT_FALSE(found.asked_proc);
        }
        if (own >= 0) ::close(own);
        ::close(dir_fd);
    }
}

// fdinfo's flags, in octal, say how each descriptor was opened.
TEST(OpenWriters, ReadTheOpenFlagsOfEachProcessUnderProc) {
    Folder dir;
    const fs::path log = dir.write("log.adi", "<EOR>");
    const fs::path other = dir.write("other.adi", "<EOR>");
    struct Descriptor {
        const char* pid;
        const char* fd;
        fs::path file;
        const char* flags;
    };
    const std::vector<Descriptor> descriptors = {
        {"101", "3", log, "0100000"},       // read only
        {"102", "4", log, "0102001"},       // O_WRONLY | O_APPEND
        {"103", "5", log, "02"},            // O_RDWR
        {"103", "6", log, "0100001"},       // its second: told once
        {"104", "3", other, "0100001"},     // another file
    };
    const fs::path proc = dir.path() / "proc";
    for (const Descriptor& d : descriptors) {
        fs::create_directories(proc / d.pid / "fd");
        fs::create_directories(proc / d.pid / "fdinfo");
        fs::create_symlink(d.file, proc / d.pid / "fd" / d.fd);
        dir.write("proc/" + std::string(d.pid) + "/fdinfo/" + d.fd,
                  "pos:\t0\nflags:\t" + std::string(d.flags) + "\nmnt_id:\t28\n");
        dir.write("proc/" + std::string(d.pid) + "/comm", std::string("prog") + d.pid + "\n");
    }
    fs::create_directories(proc / "self");  // not a process's number
    struct stat st{};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    std::vector<std::string> found;
    for (const FileWriter& w : writers_in_proc(proc.string(), st.st_dev, st.st_ino))
        found.push_back(w.program + " " + std::to_string(w.pid));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"prog102 102", "prog103 103"}));
    EXPECT_EQ(writers_text({}), "another process");
    EXPECT_EQ(writers_text({{7, "a"}, {8, ""}}), "a (pid 7), pid 8");
}

}  // namespace
}  // namespace tarven
