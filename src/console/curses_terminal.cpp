#include "console/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/cp850.h"
#include "console/key_decoding.h"

namespace tarven {
namespace {

constexpr int kInFd = STDIN_FILENO;
constexpr int kOutFd = STDOUT_FILENO;
// Escape and the start of an escape sequence are told apart this quickly
// unless the user set ESCDELAY.
constexpr int kEscDelayMs = 25;
// Wake-ups that found input "ready" but yielded no key, in a row, before the
// input counts as gone (a dead terminal must never make a busy loop).
constexpr int kMaxEmptyWakeups = 20;

// What the signal handlers may touch. A termination signal puts the
// terminal back with write() and tcsetattr() only (both async-signal-safe),
// then ends the program by the signal's default action.
int g_wake_pipe[2] = {-1, -1};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_armed = 0;
termios g_saved_termios{};
char g_reset[256];
std::size_t g_reset_length = 0;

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

void on_terminate(int sig) {
    if (g_armed) {
        if (g_reset_length > 0) {
            [[maybe_unused]] ssize_t n = write(kOutFd, g_reset, g_reset_length);
        }
        tcsetattr(kInFd, TCSANOW, &g_saved_termios);
    }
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
    const std::size_t length = std::strlen(text);
    // Padding markers ($<...>) are left in: terminals ignore them as text
    // only where none is used, and the capabilities used here carry none.
    if (g_reset_length + length >= sizeof g_reset) return;
    std::memcpy(g_reset + g_reset_length, text, length);
    g_reset_length += length;
}

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
    const char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

// The sequence a termination signal writes: cancel any half-written escape
// sequence (CAN), plain attributes, the cursor shown, keypad mode off, back
// to the normal screen, and a fresh line for the shell's prompt.
void prepare_reset_sequence() {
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

// How a PC colour number shows on this terminal.
struct Style {
    attr_t attr = A_NORMAL;
    short pair = 0;
    short foreground = -1;  // the curses colour, -1 for plain text
};

// PC colour bits 0-2 (blue, green, red) as curses colours.
constexpr std::array<short, 8> kCursesBase = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The one place that decides colours: bright PC colours (8-15) are the bright
// curses colours where the terminal has 16, else the base colour in bold; the
// background is black; no colour at all when off or unsupported.
std::array<Style, 16> make_styles(bool use_colour) {
    std::array<Style, 16> styles{};
    if (!use_colour || !has_colors() || start_color() == ERR) return styles;
    const bool sixteen = COLORS >= 16;
    for (int n = 0; n < 16; ++n) {
        const bool bright = n >= 8;
        const short base = kCursesBase[n & 7];
        const short fg = static_cast<short>(bright && sixteen ? base + 8 : base);
        Style& style = styles[n];
        style.attr = bright && !sixteen ? A_BOLD : A_NORMAL;
        const short pair = static_cast<short>(n + 1);
        if (pair < COLOR_PAIRS && init_pair(pair, fg, COLOR_BLACK) == OK) {
            style.pair = pair;
            style.foreground = fg;
        }
    }
    return styles;
}

// Whether the locale's character set can show `ch` in one column.
bool displayable(wchar_t ch) {
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(buffer, ch, &state) != static_cast<std::size_t>(-1) && wcwidth(ch) == 1;
}

class CursesTerminalImpl final : public CursesTerminal {
public:
    CursesTerminalImpl(SCREEN* screen, bool use_colour) : screen_(screen) {
        set_term(screen_);
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        // Draw every update to the end even while keys are waiting: keys are
        // queued here, so an update cut short would stay unfinished.
        typeahead(-1);
        if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
        styles_ = make_styles(use_colour);
        for (int b = 0; b < 256; ++b) {
            wchar_t ch = cp850_to_wide(static_cast<unsigned char>(b));
            if (b < 0x20 || b == 0x7F) ch = L' ';
            else if (!displayable(ch)) ch = L'?';
            glyphs_[b] = ch;
        }
        curs_set(0);
        prepare_reset_sequence();
        g_armed = 1;
    }

    ~CursesTerminalImpl() override { restore(); }

    void present(const ScreenModel& model) override {
        model_ = model;
        have_model_ = true;
        draw();
    }

    // While the terminal is too small to show the screen, only Ctrl+C (and
    // the end of input) get through; other keys wait, in order, until the
    // screen can be seen again.
    Key read_key() override {
        for (;;) {
            if (!too_small() && !queue_.empty()) {
                const Key key = queue_.front();
                queue_.pop_front();
                return key;
            }
            if (too_small() && interrupt_queued()) return Key::of(Key::Kind::interrupt);
            if (input_lost_) return Key::of(Key::Kind::end_of_input);
            wait_for_input(-1);
        }
    }

    bool interrupt_pending() override {
        if (!input_lost_) wait_for_input(0);
        return interrupt_queued();
    }

    bool input_lost() override {
        if (!input_lost_) wait_for_input(0);
        return input_lost_;
    }

    void bell() override {
        if (!restored_) beep();
    }

    void restore() override {
        if (restored_) return;
        restored_ = true;
        g_armed = 0;
        const bool alternate_screen = capability("rmcup") != nullptr;
        // Without an alternate screen the last screen simply stays, but
        // leaving curses moves the cursor to the bottom row and clears it:
        // when the screen reaches that row, scroll it up by one first.
        if (!alternate_screen && have_model_ && !too_small() && LINES <= kRows && !blank_row(LINES)) {
            wmove(stdscr, LINES - 1, 0);
            wrefresh(stdscr);
            [[maybe_unused]] ssize_t n = write(kOutFd, "\r\n", 2);
        }
        curs_set(1);
        endwin();
        // Leaving the alternate screen took the last screen away: print it
        // again on the normal screen, so that it stays readable.
        if (alternate_screen && have_model_) write_all(last_screen_text());
        delscreen(screen_);
        screen_ = nullptr;
    }

private:
    // Takes the first Ctrl+C out of the queue; true when there was one.
    bool interrupt_queued() {
        const auto it = std::find(queue_.begin(), queue_.end(), Key::of(Key::Kind::interrupt));
        if (it == queue_.end()) return false;
        queue_.erase(it);
        return true;
    }

    static bool too_small() { return LINES < kMinRows || COLS < kColumns; }

    // The model's rows from the first to the last that holds text, with
    // their colours, as the terminal's own sequences, for the normal screen.
    std::string last_screen_text() const {
        int first = 0, last = 0;
        for (int r = 1; r <= kRows; ++r) {
            if (blank_row(r)) continue;
            if (first == 0) first = r;
            last = r;
        }
        std::string out;
        if (first == 0) return out;
        const char* plain = capability("sgr0");
        const char* setaf = capability("setaf");
        const char* setab = capability("setab");
        const char* bold = capability("bold");
        for (int r = first; r <= last; ++r) {
            int end = kColumns;
            while (end > 0 && model_.at(r, end).ch == ' ') --end;
            int current = -1;
            for (int c = 1; c <= end; ++c) {
                const Cell& cell = model_.at(r, c);
                const Style& style = styles_[cell.colour & 15];
                if (cell.colour != current) {
                    current = cell.colour;
                    if (plain) out += plain;
                    if (style.foreground >= 0 && setaf && setab) {
                        out += tiparm(setaf, style.foreground);
                        out += tiparm(setab, COLOR_BLACK);
                    }
                    if ((style.attr & A_BOLD) && bold) out += bold;
                }
                char bytes[MB_LEN_MAX];
                std::mbstate_t state{};
                const std::size_t n = std::wcrtomb(bytes, glyphs_[cell.ch], &state);
                if (n != static_cast<std::size_t>(-1)) out.append(bytes, n);
            }
            if (plain) out += plain;
            out += "\r\n";
        }
        return out;
    }

    static void write_all(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(kOutFd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    bool blank_row(int row) const {
        for (int c = 1; c <= kColumns; ++c)
            if (model_.at(row, c).ch != ' ') return false;
        return true;
    }

    void set_cursor(bool visible) {
        if (cursor_shown_ == static_cast<int>(visible)) return;
        curs_set(visible ? 1 : 0);
        cursor_shown_ = visible;
    }

    void draw() {
        if (restored_) return;
        if (too_small()) {
            werase(stdscr);
            wattrset(stdscr, A_NORMAL);
            mvwaddstr(stdscr, 0, 0, kTooSmallNotice);
            set_cursor(false);
            wrefresh(stdscr);
            drawn_valid_ = false;
            return;
        }
        if (!have_model_) return;
        const int rows = std::min(LINES, kRows);
        // Only the cells that changed since the last drawing are handed to
        // curses (which in turn sends only what the terminal lacks).
        for (int r = 1; r <= rows; ++r) {
            if (drawn_valid_ && model_.same_row(drawn_, r)) continue;
            // The changed stretch of the row, handed over in one call.
            int first = 1, last = kColumns;
            if (drawn_valid_) {
                while (model_.at(r, first) == drawn_.at(r, first)) ++first;
                while (model_.at(r, last) == drawn_.at(r, last)) --last;
            }
            std::array<cchar_t, kColumns> cells;
            for (int c = first; c <= last; ++c) {
                const Cell& cell = model_.at(r, c);
                const Style& style = styles_[cell.colour & 15];
                const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
                setcchar(&cells[c - first], text, style.attr, style.pair, nullptr);
            }
            mvwadd_wchnstr(stdscr, r - 1, first - 1, cells.data(), last - first + 1);
        }
        // The first drawing lets curses clear the blank bottom rows at once.
        if (drawn_valid_) mark_bottom_right();
        // A pending wrap (column 81) shows the cursor on the last column.
        wmove(stdscr, std::clamp(model_.row, 1, rows) - 1, std::clamp(model_.column, 1, kColumns) - 1);
        set_cursor(model_.cursor_visible);
        wrefresh(stdscr);
        drawn_ = model_;
        drawn_valid_ = true;
    }

    // Before each refresh curses looks for blank rows at the bottom that a
    // clear-to-end-of-screen could clear, comparing every cell of them in
    // the old and the new screen, whenever the bottom-right cell is a plain
    // blank. On this program's mostly blank screens that scan was most of
    // the cost of a typed key. A blank with the invisible attribute there
    // looks the same and turns the scan off.
    void mark_bottom_right() {
        const int row = LINES - 1, column = COLS - 1;
        attr_t attr = A_INVIS;
        short pair = 0;
        if (row < kRows && column < kColumns) {
            const Cell& cell = model_.at(row + 1, column + 1);
            if (cell.ch != ' ') return;
            attr |= styles_[cell.colour & 15].attr;
            pair = styles_[cell.colour & 15].pair;
        }
        cchar_t cc;
        setcchar(&cc, L" ", attr, pair, nullptr);
        mvwadd_wch(stdscr, row, column, &cc);  // ERR in the last cell is harmless
    }

    void handle_resize() {
        g_resized = 0;
        winsize size{};
        if (ioctl(kOutFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resize_term(size.ws_row, size.ws_col);
        clearok(curscr, TRUE);
        werase(stdscr);
        drawn_valid_ = false;
        draw();
    }

    // Waits up to `timeout_ms` (-1: for ever) for input or a resize, then
    // queues every key that has arrived.
    void wait_for_input(int timeout_ms) {
        pollfd fds[2] = {{kInFd, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}};
        const int ready = poll(fds, 2, timeout_ms);
        if (ready < 0 && errno != EINTR) {
            input_lost_ = true;
            return;
        }
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            char buffer[64];
            while (read(g_wake_pipe[0], buffer, sizeof buffer) > 0) {
            }
        }
        if (g_resized) handle_resize();
        if (ready <= 0 || fds[0].revents == 0) return;
        if (drain_keys()) {
            empty_wakeups_ = 0;
        } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) ||
                   ++empty_wakeups_ >= kMaxEmptyWakeups) {
            input_lost_ = true;
        }
    }

    // Takes every key ncurses can give without waiting; true when any came.
    bool drain_keys() {
        bool any = false;
        for (;;) {
            wint_t ch = 0;
            const int status = wget_wch(stdscr, &ch);
            if (status == ERR) break;
            any = true;
            if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
                handle_resize();
                continue;
            }
            decoder_.feed(status, ch, queue_);
        }
        decoder_.flush(queue_);
        return any;
    }

    SCREEN* screen_;
    std::array<Style, 16> styles_{};
    std::array<wchar_t, 256> glyphs_{};
    ScreenModel model_;
    bool have_model_ = false;
    ScreenModel drawn_;  // what stdscr holds, valid after a full drawing
    bool drawn_valid_ = false;
    int cursor_shown_ = 0;
    std::deque<Key> queue_;
    KeyDecoder decoder_;
    bool input_lost_ = false;
    int empty_wakeups_ = 0;
    bool restored_ = false;
};

}  // namespace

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
    if (tcgetattr(kInFd, &g_saved_termios) != 0) {
        error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
        return nullptr;
    }
    if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // Installed before ncurses starts, so that it keeps its own hands off them.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) catch_signal(sig, on_terminate);
    catch_signal(SIGWINCH, on_resize);

    SCREEN* screen = newterm(term, stdout, stdin);
    if (screen == nullptr) {
        error = std::string("cannot use the terminal type '") + term + "'";
        return nullptr;
    }
    return std::make_unique<CursesTerminalImpl>(screen, use_colour);
}

}  // namespace tarven

