#include "console/terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "console/curses_terminal.h"

namespace tarven::terminal_signals {
namespace {

// What the signal handlers may touch.
int g_in_fd = STDIN_FILENO;
int g_out_fd = STDOUT_FILENO;
int g_wake_pipe[2] = {-1, -1};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop_requested = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_armed = 0;
termios g_saved_termios{};
char g_reset[256];
std::size_t g_reset_length = 0;
// The terminal's device, opened a second time, non-blocking, when a signal
// must reset it: a write there never waits for a terminal that has stopped
// reading, and the flag does not touch the descriptor the program shares
// with the shell. Opened only then (open is async-signal-safe): opening a
// terminal at start-up costs time on every run.
char g_reset_path[256] = {};
bool g_stop_ignored = false;

void wake() {
    if (g_wake_pipe[1] >= 0) {
        const char byte = 'w';
        [[maybe_unused]] ssize_t n = write(g_wake_pipe[1], &byte, 1);
    }
}

void on_resize(int) {
    const int saved_errno = errno;
    g_resized = 1;
    wake();
    errno = saved_errno;
}

void on_stop_request(int) {
    const int saved_errno = errno;
    g_stop_requested = 1;
    wake();
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    g_continued = 1;
    wake();
    errno = saved_errno;
}

// A termination signal puts the terminal back with async-signal-safe calls
// only, then ends the program by the signal's default action.
void on_terminate(int sig) {
    reset_at_once();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);  // delivered when the handler returns
}

// Installs `handler` for `sig` unless the signal is ignored (as under nohup).
void catch_signal(int sig, void (*handler)(int)) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) return;
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: poll() must wake up
    sigaction(sig, &act, nullptr);
}

void append_reset(const char* name) {
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
    const std::string plain = without_padding(text);
    if (g_reset_length + plain.size() >= sizeof g_reset) return;
    std::memcpy(g_reset + g_reset_length, plain.data(), plain.size());
    g_reset_length += plain.size();
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

bool install(int in_fd, int out_fd, std::string& error) {
    g_in_fd = in_fd;
    g_out_fd = out_fd;
    if (tcgetattr(in_fd, &g_saved_termios) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return false;
    }
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    if (g_reset_path[0] == '\0' && ttyname_r(out_fd, g_reset_path, sizeof g_reset_path) != 0)
        g_reset_path[0] = '\0';
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) catch_signal(sig, on_terminate);
    catch_signal(SIGWINCH, on_resize);
    struct sigaction stop {};
    sigaction(SIGTSTP, nullptr, &stop);
    g_stop_ignored = stop.sa_handler == SIG_IGN;
    catch_signal(SIGTSTP, on_stop_request);
    catch_signal(SIGCONT, on_continue);
    return true;
}

const termios& saved_modes() { return g_saved_termios; }

int wake_fd() { return g_wake_pipe[0]; }

void drain_wake() {
    char buffer[64];
    while (read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool take_resized() { return take(g_resized); }
bool take_stop_requested() { return take(g_stop_requested); }
bool take_continued() { return take(g_continued); }
bool stop_ignored() { return g_stop_ignored; }

void stop_process() {
    struct sigaction dfl {}, ours {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    g_continued = 0;
}

void prepare_reset() {
    g_reset_length = 0;
    g_reset[g_reset_length++] = '\x18';
    append_reset("sgr0");
    append_reset("cnorm");
    append_reset("rmkx");
    append_reset("rmcup");
    if (g_reset_length + 2 < sizeof g_reset) {
        g_reset[g_reset_length++] = '\r';
        g_reset[g_reset_length++] = '\n';
    }
}

void arm(bool armed) { g_armed = armed ? 1 : 0; }

void reset_at_once() {
    if (!g_armed) return;
    g_armed = 0;
    if (g_reset_length > 0) {
        const int fd =
            g_reset_path[0] != '\0' ? open(g_reset_path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (fd >= 0) {
            [[maybe_unused]] ssize_t n = write(fd, g_reset, g_reset_length);
            close(fd);
        } else {
            pollfd out = {g_out_fd, POLLOUT, 0};
            if (poll(&out, 1, 0) == 1 && (out.revents & POLLOUT)) {
                [[maybe_unused]] ssize_t n = write(g_out_fd, g_reset, g_reset_length);
            }
        }
    }
    tcsetattr(g_in_fd, TCSANOW, &g_saved_termios);
    tcflush(g_in_fd, TCIFLUSH);
}

}  // namespace tarven::terminal_signals
