#include "console/curses_terminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/curses_canvas.h"
#include "console/key_decoding.h"
#include "console/key_queue.h"
#include "console/screen_left_behind.h"
#include "console/terminal_signals.h"
#include "console/terminal_strings.h"

namespace tarven {
namespace {

namespace signals = terminal_signals;

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
// How long the rest of an escape sequence may take to arrive, unless the
// user set ESCDELAY: long enough for slow links, short enough that a lone
// Escape is not felt.
constexpr int kEscDelayMs = 100;
// The bell for refused keys rings at most once in this time.
constexpr milliseconds kRefusedBellInterval{250};
// With more keys than this queued, presents are left to the next wait.
constexpr std::size_t kDrawnBacklog = 32;
// While keys are queued, input is read ahead after this many, so that a
// Ctrl+C behind a long paste is seen.
constexpr int kReadAheadEvery = 64;

// The escape delay in milliseconds: ESCDELAY when it is a number.
int escape_delay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr || *text == '\0') return kEscDelayMs;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 60000) return kEscDelayMs;
    return static_cast<int>(value);
}

// The editing keys as this terminal's terminfo entry names them.
std::vector<KeySequence> terminal_keys() {
    static constexpr std::pair<const char*, Key::Kind> kNames[] = {
        {"khome", Key::Kind::home},   {"ka1", Key::Kind::home},         {"kend", Key::Kind::end},
        {"kc1", Key::Kind::end},      {"kich1", Key::Kind::insert},     {"kdch1", Key::Kind::delete_char},
        {"kcub1", Key::Kind::left},   {"kcuf1", Key::Kind::right},      {"kent", Key::Kind::enter},
        {"kbs", Key::Kind::backspace},
    };
    std::vector<KeySequence> keys;
    for (const auto& [name, kind] : kNames) {
        const char* text = capability(name);
        if (text != nullptr && text[0] == '\x1b' && text[1] != '\0') keys.emplace_back(text, kind);
    }
    return keys;
}

// Until curses has once come back from endwin it flushes its output after
// every cursor move (it takes the program for one that uses only its
// low-level calls), so the first screen went out in a write per move,
// each a wake-up of whoever reads the terminal. Leaving once, straight
// after newterm, with what endwin writes (and what newterm queued) sent to
// /dev/null, and coming back at once turns that off: the update that comes
// back sends the set-up again, before anything else reaches the terminal.
// endwin's return to the shell's line settings fails on /dev/null, which
// curses notes as "not a terminal"; only its own cooked-mode reading looks
// at that, and keys are read here. Should the swap of the descriptor
// fail, curses simply writes as before.
void come_back_once(int curses_fd) {
    const int terminal = fcntl(curses_fd, F_DUPFD_CLOEXEC, 0);
    if (terminal < 0) return;
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0 && dup2(nowhere, curses_fd) >= 0) {
        endwin();
        dup2(terminal, curses_fd);
        doupdate();
    }
    if (nowhere >= 0) close(nowhere);
    close(terminal);
}

class CursesTerminalImpl final : public CursesTerminal {
public:
    CursesTerminalImpl(SCREEN* screen, std::FILE* output, bool use_colour, const Glyphs& glyphs)
        : screen_(screen), output_(output), decoder_(terminal_keys()), escape_delay_ms_(escape_delay()),
          canvas_(use_colour, glyphs) {
        raw();
        noecho();
        nonl();
        // Keys are read and decoded here, not by curses: keypad mode is
        // switched on and off by hand (see CursesCanvas::refresh).
        keypad(stdscr, FALSE);
        // Draw every update to the end even while keys are waiting: keys are
        // queued here, so an update cut short would stay unfinished.
        typeahead(-1);
        signals::prepare_reset();
        signals::arm(true);
    }

    ~CursesTerminalImpl() override { restore(); }

    // Drawn at once, unless a paste has queued many keys: then the next
    // wait for a key draws it, so that a paste is not drawn key by key.
    void present(const ScreenModel& model) override {
        model_ = model;
        have_model_ = true;
        dirty_ = true;
        if (queue_.size() <= kDrawnBacklog) draw();
    }

    // Ctrl+C jumps the queue. While the terminal is too small to show the
    // screen, only Ctrl+C (and the end of input) get through; other keys
    // wait, in order, until the screen can be seen again.
    Key read_key() override {
        for (;;) {
            if (!queue_.empty() && ++taken_since_reading_ >= kReadAheadEvery) {
                taken_since_reading_ = 0;
                take_input(0);
            }
            if (const std::optional<Key> key = queue_.take(too_small())) return *key;
            if (input_lost_) return Key::of(Key::Kind::end_of_input);
            wait_for_input();
        }
    }

    bool interrupt_pending() override {
        if (!input_lost_) take_input(0);
        flush();
        return queue_.take_interrupt();
    }

    bool input_lost() override {
        if (!input_lost_) take_input(0);
        flush();
        return input_lost_;
    }

    void bell() override {
        if (restored_) return;
        flush();
        beep();
        last_bell_ = SteadyClock::now();
    }

    void refuse() override {
        if (SteadyClock::now() - last_bell_ < kRefusedBellInterval) return;
        bell();
    }

    void restore() override {
        if (restored_) return;
        restored_ = true;
        const TerminalAbilities abilities = canvas_.abilities();
        canvas_.leave();
        signals::arm(false);
        if (have_model_) {
            write_all(screen_left_behind(model_, abilities));
            // Leaving the alternate screen may bring back the cursor's look
            // saved with it: shown, and normal, once more.
            write_capability("cnorm");
        }
        // Keys typed but never read (during the farewell, say) must not
        // reach the shell.
        tcflush(kInFd, TCIFLUSH);
        delscreen(screen_);
        screen_ = nullptr;
        std::fclose(output_);
        output_ = nullptr;
    }

private:
    static bool too_small() { return CursesCanvas::too_small(); }

    void flush() {
        if (dirty_) draw();
    }

    void draw() {
        dirty_ = false;
        if (!restored_) canvas_.draw(have_model_ ? &model_ : nullptr);
    }

    // Everything drawn again from the model, whatever the terminal shows.
    void redraw_all() {
        dirty_ = false;
        if (!restored_) canvas_.redraw_all(have_model_ ? &model_ : nullptr);
    }

    void read_size() {
        winsize size{};
        if (ioctl(kOutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resize_term(size.ws_row, size.ws_col);
    }

    void handle_resize() {
        read_size();
        redraw_all();
    }

    // Ctrl+Z or SIGTSTP: the terminal as the shell had it, stopped until
    // continued, then the screen as it was. Where stopping is ignored (an
    // orphaned process group, SIGTSTP ignored) the program simply goes on.
    void suspend() {
        signals::take_stop_requested();
        if (restored_ || signals::stop_ignored()) return;
        canvas_.leave();
        signals::arm(false);
        signals::stop_process();
        resume();
    }

    // Back from a stop: the program's line settings, keypad mode before
    // any key is read, the size as it is now, and everything redrawn.
    void resume() {
        signals::take_continued();
        if (restored_) return;
        reset_prog_mode();
        signals::arm(true);
        canvas_.resumed();
        read_size();
        redraw_all();
    }

    // Resizes, stops and continues that signals announced; true if any.
    bool handle_signals() {
        bool any = false;
        if (signals::take_resized()) {
            handle_resize();
            any = true;
        }
        if (signals::take_stop_requested()) {
            suspend();
            any = true;
        }
        if (signals::take_continued()) {
            resume();
            any = true;
        }
        return any;
    }

    // Waits for a key: what has already arrived is taken without drawing;
    // otherwise the screen is brought up to date and the wait begins.
    void wait_for_input() {
        if (take_input(0)) return;
        flush();
        take_input(-1);
    }

    // Waits up to `timeout_ms` (-1: for ever, but never past the escape
    // delay of an open sequence) for input or a signal, and takes what came.
    // True when anything happened.
    bool take_input(int timeout_ms) {
        int wait = timeout_ms;
        if (decoder_.pending()) {
            const auto left = std::chrono::duration_cast<milliseconds>(sequence_deadline() - SteadyClock::now());
            const int left_ms = static_cast<int>(std::max<long long>(left.count() + 1, 0));
            wait = wait < 0 ? left_ms : std::min(wait, left_ms);
        }
        pollfd fds[2] = {{kInFd, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}};
        const int ready = poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR) {
            input_lost_ = true;
            return true;
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) signals::drain_wake();
        bool any = handle_signals();
        // An open sequence whose delay has passed ends before what came after.
        if (decoder_.pending() && SteadyClock::now() >= sequence_deadline()) {
            decoder_.expire(decoded_);
            queue_keys();
            any = true;
        }
        if (ready > 0 && fds[0].revents != 0) any = read_keys() || any;
        return any;
    }

    SteadyClock::time_point sequence_deadline() const {
        return last_byte_ + milliseconds(escape_delay_ms_);
    }

    // One read of what the terminal sent; true when it brought anything
    // (bytes, or the news that input has ended).
    bool read_keys() {
        unsigned char buffer[4096];
        const ssize_t n = read(kInFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        if (n <= 0) {
            // End of file or an error: the terminal is gone.
            input_lost_ = true;
            return true;
        }
        last_byte_ = SteadyClock::now();
        decoder_.feed({reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n)}, decoded_);
        queue_keys();
        return true;
    }

    // Moves the decoded keys to the queue, acting on the terminal's own.
    void queue_keys() {
        bool stop = false, redraw = false;
        for (const Key& key : decoded_) {
            switch (key.kind) {
            case Key::Kind::suspend: stop = true; break;
            case Key::Kind::redraw: redraw = true; break;
            default: queue_.push(key); break;
            }
        }
        decoded_.clear();
        if (stop) suspend();
        if (redraw && !stop) redraw_all();
    }

    SCREEN* screen_;
    std::FILE* output_;  // curses' own handle on the terminal
    KeyDecoder decoder_;
    int escape_delay_ms_;
    CursesCanvas canvas_;
    ScreenModel model_;
    bool have_model_ = false;
    bool dirty_ = false;
    KeyQueue queue_;
    int taken_since_reading_ = 0;
    std::deque<Key> decoded_;
    SteadyClock::time_point last_byte_{};
    SteadyClock::time_point last_bell_{};
    bool input_lost_ = false;
    bool restored_ = false;
};

}  // namespace

void CursesTerminal::restore_at_once() { signals::reset_at_once(); }

std::unique_ptr<CursesTerminal> CursesTerminal::open(std::string& error, bool use_colour) {
    if (!isatty(kInFd)) {
        error = "standard input is not a terminal";
        return nullptr;
    }
    if (!isatty(kOutFd)) {
        error = "standard output is not a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "TERM is not set";
        return nullptr;
    }
    const Glyphs glyphs = make_glyphs();
    // The handlers go in before ncurses starts, so that it keeps its own
    // hands off the signals.
    if (!signals::install(kInFd, kOutFd, error)) return nullptr;

    // Curses writes through a handle of its own on the terminal: should the
    // terminal type turn out unusable, what curses queued for it is sent
    // nowhere, and the terminal is left as it was. The terminfo entry is
    // read once, by newterm.
    const int fd = dup(kOutFd);
    std::FILE* output = fd < 0 ? nullptr : fdopen(fd, "w");
    if (output == nullptr) {
        error = std::string("cannot use the terminal: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    SCREEN* screen = newterm(term, output, stdin);
    if (screen == nullptr) {
        std::fclose(output);
        error = std::string("cannot use the terminal type '") + term + "'";
        return nullptr;
    }
    if (capability("cup") == nullptr) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0) {
            dup2(nowhere, fd);
            close(nowhere);
        } else {
            close(fd);
        }
        delscreen(screen);
        std::fclose(output);
        tcsetattr(kInFd, TCSANOW, &signals::saved_modes());
        error = std::string("cannot use the terminal type '") + term + "': it cannot move the cursor";
        return nullptr;
    }
    come_back_once(fd);
    try {
        auto terminal = std::make_unique<CursesTerminalImpl>(screen, output, use_colour, glyphs);
        // The first drawing clears the screen in the colours of the blank,
        // as curses' first update did before come_back_once.
        clearok(curscr, TRUE);
        return terminal;
    } catch (const std::exception& e) {
        signals::arm(false);
        endwin();
        delscreen(screen);
        std::fclose(output);
        tcsetattr(kInFd, TCSANOW, &signals::saved_modes());
        error = std::string("cannot set up the terminal: ") + e.what();
        return nullptr;
    }
}

}  // namespace tarven
