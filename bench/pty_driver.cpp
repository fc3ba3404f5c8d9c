// Runs programs in an 80x25 pseudo-terminal for the benchmarks: types keys,
// reads what they write, and never hangs (a child past its deadline is
// killed).
//
//   pty_driver startup RUNS PROMPT CMD_A -- CMD_B
//       Times both commands from fork to their first screen fully drawn,
//       alternately, RUNS times each; prints the medians and their ratio.
//   pty_driver session [--record FILE] [--quiet-ms N] [--deadline-s N] SCRIPT -- CMD...
//       Plays SCRIPT (see below) against CMD, waits for it to end and prints
//       bytes=, maxrss_kib=, status=, wall_ms=.
//
// A script has one step a line ('#' starts a comment):
//   expect TEXT   wait until the output since the last expect holds TEXT
//   send TEXT     write TEXT
//   key TEXT      write TEXT a byte at a time, each followed by settle
//   settle        wait until the output has been quiet for --quiet-ms
// TEXT takes the escapes \r \n \t \e \\ \xHH; leading and trailing blanks
// are part of it only when written as \x20.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = long long;  // nanoseconds, monotonic

Clock now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Clock>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

pid_t g_running = -1;  // killed when the driver gives up

[[noreturn]] void fail(const std::string& message) {
    if (g_running > 0) kill(g_running, SIGKILL);
    std::fprintf(stderr, "pty_driver: %s\n", message.c_str());
    std::exit(2);
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'e': out += '\x1b'; break;
        case 'x':
            if (i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            break;
        default: out += c;
        }
    }
    return out;
}

// One child on a pseudo-terminal, and everything it has written.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) fail(std::string("forkpty: ") + std::strerror(errno));
        if (pid_ == 0) {
            execvp(args[0], args.data());
            std::fprintf(stderr, "exec %s: %s\n", args[0], std::strerror(errno));
            _exit(127);
        }
        g_running = pid_;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Child() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            reap(true);
        }
        if (master_ >= 0) close(master_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads what is there, waiting up to `timeout_ms` for the first bytes.
    // False once the terminal is closed and nothing more can come.
    bool pump(int timeout_ms) {
        if (eof_) return false;
        pollfd fd{master_, POLLIN, 0};
        const int ready = poll(&fd, 1, std::max(timeout_ms, 0));
        if (ready < 0 && errno != EINTR) fail(std::string("poll: ") + std::strerror(errno));
        if (ready <= 0) return true;
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                output_.append(buffer, static_cast<std::size_t>(n));
                last_output_ = now_ns();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return true;
            eof_ = true;  // EIO: every slave descriptor is closed
            return false;
        }
    }

    void write_all(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
                pump(1);
                continue;
            }
            if (n < 0) fail(std::string("write: ") + std::strerror(errno));
            done += static_cast<std::size_t>(n);
        }
    }

    // Waits for the child to end; true when it has.
    bool reap(bool block) {
        if (reaped_) return true;
        int status = 0;
        const pid_t r = wait4(pid_, &status, block ? 0 : WNOHANG, &usage_);
        if (r == pid_) {
            reaped_ = true;
            status_ = status;
            g_running = -1;
        }
        return reaped_;
    }

    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }
    Clock last_output() const { return last_output_; }
    const rusage& usage() const { return usage_; }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    Clock last_output_ = now_ns();
    bool eof_ = false;
    bool reaped_ = false;
    int status_ = 0;
    rusage usage_{};
};

// --- startup ------------------------------------------------------------

// Bytes a command writes for its first screen: everything up to the prompt
// and then until the output has been quiet for a while.
std::size_t first_screen_bytes(const std::vector<std::string>& argv, const std::string& prompt) {
    Child child(argv);
    const Clock deadline = now_ns() + 10'000'000'000LL;
    while (child.output().find(prompt) == std::string::npos) {
        if (now_ns() > deadline || !child.pump(50)) fail("no prompt from " + argv[0]);
    }
    while (now_ns() - child.last_output() < 300'000'000LL) child.pump(50);
    return child.output().size();
}

// Nanoseconds from fork to `bytes` of output holding `prompt`.
Clock time_to_screen(const std::vector<std::string>& argv, const std::string& prompt,
                     std::size_t bytes) {
    const Clock start = now_ns();
    Child child(argv);
    const Clock deadline = start + 10'000'000'000LL;
    while (child.output().size() < bytes || child.output().find(prompt) == std::string::npos) {
        if (now_ns() > deadline || !child.pump(1000)) fail("first screen not reached: " + argv[0]);
    }
    return now_ns() - start;
}

double median_ms(std::vector<Clock> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const Clock m = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return static_cast<double>(m) / 1e6;
}

double quantile_ms(std::vector<Clock> v, double q) {
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))]) / 1e6;
}

int startup(int argc, char** argv) {
    if (argc < 5) fail("usage: startup RUNS PROMPT CMD_A -- CMD_B");
    const int runs = std::atoi(argv[0]);
    const std::string prompt = unescape(argv[1]);
    std::vector<std::string> a, b;
    bool second = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--") second = true;
        else (second ? b : a).push_back(argv[i]);
    }
    if (runs < 1 || a.empty() || b.empty()) fail("usage: startup RUNS PROMPT CMD_A -- CMD_B");

    const std::size_t bytes_a = first_screen_bytes(a, prompt);
    const std::size_t bytes_b = first_screen_bytes(b, prompt);
    if (first_screen_bytes(a, prompt) != bytes_a || first_screen_bytes(b, prompt) != bytes_b)
        fail("the first screen's size varies from run to run");
    // A few unrecorded runs first, so that both start from a warm cache.
    for (int i = 0; i < 5; ++i) {
        time_to_screen(a, prompt, bytes_a);
        time_to_screen(b, prompt, bytes_b);
    }
    std::vector<Clock> ta, tb;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither gains from the other.
        if (i % 2 == 0) {
            ta.push_back(time_to_screen(a, prompt, bytes_a));
            tb.push_back(time_to_screen(b, prompt, bytes_b));
        } else {
            tb.push_back(time_to_screen(b, prompt, bytes_b));
            ta.push_back(time_to_screen(a, prompt, bytes_a));
        }
    }
    const double ma = median_ms(ta), mb = median_ms(tb);
    std::printf("a_median_ms=%.3f a_p10_ms=%.3f a_p90_ms=%.3f a_bytes=%zu\n", ma,
                quantile_ms(ta, 0.1), quantile_ms(ta, 0.9), bytes_a);
    std::printf("b_median_ms=%.3f b_p10_ms=%.3f b_p90_ms=%.3f b_bytes=%zu\n", mb,
                quantile_ms(tb, 0.1), quantile_ms(tb, 0.9), bytes_b);
    std::printf("runs=%d ratio=%.3f\n", runs, ma / mb);
    return 0;
}

// --- session ------------------------------------------------------------

struct Step {
    std::string op;
    std::string text;
};

std::vector<Step> read_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<Step> steps;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first);
        const auto space = line.find(' ');
        Step step{line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)};
        while (!step.text.empty() && (step.text.back() == ' ' || step.text.back() == '\t'))
            step.text.pop_back();
        step.text = unescape(step.text);
        if (step.op != "expect" && step.op != "send" && step.op != "key" && step.op != "settle")
            fail("unknown step: " + line);
        steps.push_back(step);
    }
    return steps;
}

long resident_kib_of_self() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int session(int argc, char** argv) {
    std::string record;
    int quiet_ms = 100;
    int deadline_s = 60;
    int i = 0;
    for (; i < argc && argv[i][0] == '-' && std::string(argv[i]) != "--"; i += 2) {
        if (i + 1 >= argc) fail("option without a value");
        const std::string opt = argv[i];
        if (opt == "--record") record = argv[i + 1];
        else if (opt == "--quiet-ms") quiet_ms = std::atoi(argv[i + 1]);
        else if (opt == "--deadline-s") deadline_s = std::atoi(argv[i + 1]);
        else fail("unknown option " + opt);
    }
    if (i + 2 >= argc || std::string(argv[i + 1]) != "--")
        fail("usage: session [options] SCRIPT -- CMD...");
    const std::vector<Step> steps = read_script(argv[i]);
    std::vector<std::string> cmd(argv + i + 2, argv + argc);

    // The child's peak includes what it inherited at fork; this tells
    // whether that floor matters.
    const long driver_kib = resident_kib_of_self();
    const Clock start = now_ns();
    const Clock deadline = start + Clock{deadline_s} * 1'000'000'000;
    Child child(cmd);
    auto check_deadline = [&](const std::string& what) {
        if (now_ns() > deadline) fail("deadline passed at: " + what);
    };
    auto settle = [&] {
        // Quiet from now on, not merely since the last output.
        const Clock from = now_ns();
        while (now_ns() - std::max(from, child.last_output()) < Clock{quiet_ms} * 1'000'000) {
            check_deadline("settle");
            if (!child.pump(quiet_ms / 4 + 1)) return;
        }
    };

    std::size_t seen = 0;
    for (const Step& step : steps) {
        if (step.op == "expect") {
            for (;;) {
                const auto at = child.output().find(step.text, seen);
                if (at != std::string::npos) {
                    seen = at + step.text.size();
                    break;
                }
                check_deadline("expect " + step.text);
                if (!child.pump(100) && child.output().find(step.text, seen) == std::string::npos)
                    fail("the program ended before: " + step.text);
            }
        } else if (step.op == "send") {
            child.write_all(step.text);
        } else if (step.op == "key") {
            for (char c : step.text) {
                child.write_all(std::string(1, c));
                settle();
            }
        } else {
            settle();
        }
    }
    while (!child.reap(false)) {
        check_deadline("the end of the program");
        child.pump(20);
    }
    while (child.pump(0)) {
    }

    if (!record.empty()) {
        std::ofstream out(record, std::ios::binary);
        out << child.output();
    }
    const int st = child.status();
    std::printf("bytes=%zu maxrss_kib=%ld status=%d wall_ms=%.1f driver_kib=%ld\n",
                child.output().size(), child.usage().ru_maxrss,
                WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st),
                static_cast<double>(now_ns() - start) / 1e6, driver_kib);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup") return startup(argc - 2, argv + 2);
    if (mode == "session") return session(argc - 2, argv + 2);
    std::fprintf(stderr,
                 "usage: pty_driver startup RUNS PROMPT CMD_A -- CMD_B\n"
                 "       pty_driver session [--record FILE] [--quiet-ms N] [--deadline-s N] "
                 "SCRIPT -- CMD...\n");
    return 2;
}
