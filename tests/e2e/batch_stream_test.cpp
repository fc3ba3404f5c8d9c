// tarven --batch on pipes, as a script drives it: each result comes back
// before the next line is written, a line's limit does not depend on how
// its bytes arrive, and a batch whose output is gone stops.
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

// The program with pipes to its standard input and output; its standard
// error into a pipe read at the end.
class Piped {
public:
    // `shell_prefix` runs before the program in `sh -c` (to set a signal's
    // disposition); `stdout_path`, when given, is its output instead of a pipe.
    explicit Piped(std::vector<std::string> args, const std::string& shell_prefix = "",
                   const std::string& stdout_path = "") {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        if (stdout_path.empty()) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.c_str(), O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        std::string command = shell_prefix + " exec \"$0\"";
        for (std::size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
        std::vector<std::string> argv = {"/bin/sh", "-c", command, TARVEN_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        started_ = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, raw.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        to_ = in[1];
        from_ = out[0];
        err_ = err[0];
    }

    ~Piped() {
        close_input();
        close_output();
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (err_ >= 0) ::close(err_);
    }

    bool started() const { return started_; }

    bool write(const std::string& bytes) {
        return to_ >= 0 && ::write(to_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // The next `lines` lines of output, or what came before the time ran out.
    std::string read_lines(int lines, std::chrono::milliseconds timeout = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::size_t at = 0;
            int found = 0;
            for (std::size_t nl; found < lines && (nl = pending_.find('\n', at)) != std::string::npos; at = nl + 1)
                ++found;
            if (found == lines) {
                std::string text = pending_.substr(0, at);
                pending_.erase(0, at);
                return text;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{from_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return pending_;
            char block[4096];
            const ssize_t n = ::read(from_, block, sizeof block);
            if (n <= 0) return pending_;
            pending_.append(block, static_cast<std::size_t>(n));
        }
    }

    void close_input() {
        if (to_ >= 0) ::close(to_);
        to_ = -1;
    }
    void close_output() {
        if (from_ >= 0) ::close(from_);
        from_ = -1;
    }

    // The exit status (128 + a signal), or -1 when it has not ended in time.
    int wait(std::chrono::milliseconds timeout = 5000ms) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(5ms);
        }
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string error_text() {
        std::string text;
        char block[4096];
        for (ssize_t n; (n = ::read(err_, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    bool started_ = false, waited_ = false;
    int to_ = -1, from_ = -1, err_ = -1;
    std::string pending_;
};

TEST(BatchStream, EachResultComesBackBeforeTheNextLineIsWritten) {
    struct Case {
        const char* format;
        const char* header;  // lines before the first result
        std::string first, second;
    };
    const Case cases[] = {
        {"text", "", "DL1ABC c: ER 59 Sued Bayern\n", "G3ABC 41: ER 136 London & The Home Counties\n"},
        {"tsv", "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n", "DL1ABC\tc\tplaced\t59\t",
         "G3ABC\t41\tplaced\t136\t"},
        {"json", "", "{\"call\":\"DL1ABC\",\"answer\":\"c\",\"status\":\"placed\",\"region\":59,",
         "{\"call\":\"G3ABC\",\"answer\":\"41\",\"status\":\"placed\",\"region\":136,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Piped batch({"--batch", std::string("--format=") + c.format});
        ASSERT_TRUE(batch.started());
        ASSERT_TRUE(batch.write("dl1abc c\n"));
        const int header_lines = *c.header ? 1 : 0;
        EXPECT_EQ(batch.read_lines(1 + header_lines).substr(0, std::string(c.header).size() + c.first.size()),
                  c.header + c.first);
        // A comment and a blank line give nothing; the next call its result.
        ASSERT_TRUE(batch.write("# next\n\ng3abc 41\n"));
        EXPECT_EQ(batch.read_lines(1).substr(0, c.second.size()), c.second);
        batch.close_input();
        EXPECT_EQ(batch.wait(), 0);
        EXPECT_EQ(batch.read_lines(1, 100ms), "");
    }
}

TEST(BatchStream, ALinesLimitDoesNotDependOnHowItsBytesArrive) {
    // 4,096 bytes are taken, 4,097 are not: in one write, byte by byte, and
    // split where the limit falls, the rest after a pause.
    const std::string taken = std::string(4096 - 8, ' ') + "DL1ABC c";
    const std::string too_long = " " + taken;
    ASSERT_EQ(taken.size(), 4096u);
    enum class Way { whole, bytes, split };
    for (Way way : {Way::whole, Way::bytes, Way::split}) {
        SCOPED_TRACE(static_cast<int>(way));
        Piped batch({"--batch"});
        ASSERT_TRUE(batch.started());
        for (const std::string& line : {taken, too_long}) {
            const std::string bytes = line + "\n";
            switch (way) {
            case Way::whole: ASSERT_TRUE(batch.write(bytes)); break;
            case Way::bytes:
                for (char c : bytes) ASSERT_TRUE(batch.write(std::string(1, c)));
                break;
            case Way::split:
                ASSERT_TRUE(batch.write(bytes.substr(0, 4096)));
                std::this_thread::sleep_for(50ms);
                ASSERT_TRUE(batch.write(bytes.substr(4096)));
                break;
            }
        }
        batch.close_input();
        EXPECT_EQ(batch.read_lines(2),
                  "DL1ABC c: ER 59 Sued Bayern\n-: bad_input: line 2: the line is longer than 4096 bytes\n");
        EXPECT_EQ(batch.wait(), 1);
    }
}

TEST(BatchStream, AnOutputThatIsGoneEndsTheBatchWhileInputStillWaits) {
    // A closed pipe, with SIGPIPE at its default or ignored (EPIPE), ends
    // it quietly; a full disk is told. The input stays open, so only the
    // failed write can end the run.
    struct Case {
        const char* name;
        const char* shell_prefix;
        const char* stdout_path;
        bool told;
    };
    for (const Case& c : {Case{"closed pipe", "trap - PIPE;", "", false}, Case{"closed pipe, ignored", "trap '' PIPE;", "", false},
                          Case{"full disk", "", "/dev/full", true}}) {
        SCOPED_TRACE(c.name);
        Piped batch({"--batch"}, c.shell_prefix, c.stdout_path);
        ASSERT_TRUE(batch.started());
        batch.close_output();
        ASSERT_TRUE(batch.write("dl1abc c\n"));
        EXPECT_EQ(batch.wait(), 1);
        if (c.told) {
            EXPECT_EQ(batch.error_text().rfind("tarven: write error: ", 0), 0u);
        } else {
            EXPECT_EQ(batch.error_text(), "");
        }
    }
}

}  // namespace
}  // namespace tarven::test
