#include "console/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <deque>
#include <exception>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "text/cp850.h"
#include "console/key_decoding.h"
#include "console/key_queue.h"
#include "console/screen_left_behind.h"
#include "console/terminal_signals.h"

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

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
    const char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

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

// Curses ends every update by going back to colour pair 0, here the
// terminal's default colours: it writes orig_pair and then, since it counts
// the old pair among the attributes, exit_attribute_mode. Where sgr0 is an
// SGR 0, which puts the default colours back by itself, orig_pair only
// repeats it (8 of the 25 bytes a typed key wrote on xterm), so the copy of
// the terminal's description that curses loaded for this program gets an
// empty orig_pair; the terminal database is not touched. Sound only while
// curses goes to pair 0 with plain attributes alone, always followed by
// sgr0: so only with the default colours as pair 0 and every style in a
// pair of its own.
void drop_repeated_default_colours() {
    char* op = tigetstr("op");
    const char* sgr0 = capability("sgr0");
    if (op == nullptr || op == reinterpret_cast<char*>(-1) || sgr0 == nullptr) return;
    if (sgr0_restores_default_colours(without_padding(sgr0), without_padding(op))) op[0] = '\0';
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
    // Colour pair 0 as the terminal's own colours: curses returns to pair 0
    // at the end of every update, and with pair 0 white on black that cost
    // the default colours and white on black again after each key. No cell
    // is drawn in pair 0.
    const bool default_colours = use_default_colors() == OK;
    bool every_pair = true;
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
        } else {
            every_pair = false;
        }
    }
    if (default_colours && every_pair) drop_repeated_default_colours();
    return styles;
}

// Whether the locale's character set can show `ch` in one column.
bool displayable(wchar_t ch) {
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(buffer, ch, &state) != static_cast<std::size_t>(-1) && wcwidth(ch) == 1;
}

using Glyphs = std::array<wchar_t, 256>;

// What each code page 850 byte shows as in this locale ('?' where it
// cannot). Converting the code page may fail: this runs before the
// terminal is touched.
Glyphs make_glyphs() {
    Glyphs glyphs{};
    for (int b = 0; b < 256; ++b) {
        wchar_t ch = cp850_to_wide(static_cast<unsigned char>(b));
        if (b < 0x20 || b == 0x7F) ch = L' ';
        else if (!displayable(ch)) ch = L'?';
        glyphs[b] = ch;
    }
    return glyphs;
}

void write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(kOutFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

class CursesTerminalImpl final : public CursesTerminal {
public:
    CursesTerminalImpl(SCREEN* screen, bool use_colour, const Glyphs& glyphs)
        : screen_(screen), glyphs_(glyphs), decoder_(terminal_keys()), escape_delay_ms_(escape_delay()) {
        set_term(screen_);
        raw();
        noecho();
        nonl();
        // Keys are read and decoded here, not by curses: keypad mode is
        // switched on and off by hand (see refresh).
        keypad(stdscr, FALSE);
        // Draw every update to the end even while keys are waiting: keys are
        // queued here, so an update cut short would stay unfinished.
        typeahead(-1);
        styles_ = make_styles(use_colour);
        // What curses erases with, and the colours of text drawn without a
        // pair (the too-small notice): light grey on black, as pair 0 was.
        wbkgdset(stdscr, COLOR_PAIR(styles_[kLightGrey].pair) | styles_[kLightGrey].attr | ' ');
        curs_set(0);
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
        const TerminalAbilities abilities = this->abilities();
        leave_curses();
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
    }

private:
    static bool too_small() { return LINES < kMinRows || COLS < kColumns; }

    void flush() {
        if (dirty_) draw();
    }

    // Cursor mode, keypad mode and the normal screen back as the shell had
    // them; curses puts the line settings back.
    void leave_curses() {
        curs_set(1);
        cursor_shape_ = -1;
        if (keypad_on_) write_capability("rmkx");
        keypad_on_ = false;
        endwin();
    }

    // Curses' output has all been written by now: a capability written
    // directly comes after it, in order.
    static void write_capability(const char* name) {
        if (const char* text = capability(name)) write_all(without_padding(text));
    }

    // Curses brings the terminal up to date; the first time, and again
    // after a stop, keypad mode goes on before any key is read.
    void refresh() {
        wrefresh(stdscr);
        if (!keypad_on_) write_capability("smkx");
        keypad_on_ = true;
    }

    // What the screen left behind needs of this terminal, as it is now.
    TerminalAbilities abilities() const {
        TerminalAbilities out;
        out.lines = LINES;
        out.columns = COLS;
        auto text = [](const char* name) {
            const char* value = capability(name);
            return value != nullptr ? without_padding(value) : std::string();
        };
        out.plain = text("sgr0");
        out.clear = text("clear");
        if (const char* cup = capability("cup")) out.cursor_address = cup;
        out.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
        const char* setaf = capability("setaf");
        const char* setab = capability("setab");
        const std::string bold = text("bold");
        for (int n = 0; n < 16; ++n) {
            const Style& style = styles_[n];
            if (style.foreground >= 0 && setaf && setab) {
                out.colour[n] = without_padding(tiparm(setaf, style.foreground));
                out.colour[n] += without_padding(tiparm(setab, COLOR_BLACK));
            }
            if (style.attr & A_BOLD) out.colour[n] += bold;
        }
        for (int b = 0; b < 256; ++b) {
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            const std::size_t n = std::wcrtomb(bytes, glyphs_[b], &state);
            if (n != static_cast<std::size_t>(-1)) out.glyph[b].assign(bytes, n);
        }
        return out;
    }

    // 0 hidden, 1 normal, 2 very visible (the block cursor of overwrite
    // mode, where the terminal has one).
    void set_cursor(int shape) {
        if (cursor_shape_ == shape) return;
        if (shape != 2 || curs_set(2) == ERR) curs_set(shape == 2 ? 1 : shape);
        cursor_shape_ = shape;
    }

    void draw() {
        dirty_ = false;
        if (restored_) return;
        if (too_small()) {
            werase(stdscr);
            wattrset(stdscr, A_NORMAL);
            const std::vector<std::string> lines = too_small_notice(COLS, LINES);
            for (std::size_t i = 0; i < lines.size(); ++i)
                mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), COLS);
            set_cursor(0);
            refresh();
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
        set_cursor(model_.cursor_visible ? (model_.cursor_block ? 2 : 1) : 0);
        refresh();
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

    // Everything drawn again from the model, whatever the terminal shows.
    void redraw_all() {
        clearok(curscr, TRUE);
        werase(stdscr);
        drawn_valid_ = false;
        draw();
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
        leave_curses();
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
        keypad_on_ = false;
        read_size();
        cursor_shape_ = -1;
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
    std::array<Style, 16> styles_{};
    Glyphs glyphs_;
    ScreenModel model_;
    bool have_model_ = false;
    bool dirty_ = false;
    ScreenModel drawn_;  // what stdscr holds, valid after a full drawing
    bool drawn_valid_ = false;
    int cursor_shape_ = 0;
    bool keypad_on_ = false;
    KeyQueue queue_;
    int taken_since_reading_ = 0;
    KeyDecoder decoder_;
    std::deque<Key> decoded_;
    int escape_delay_ms_;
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
    // Everything that can fail without the terminal comes first.
    Glyphs glyphs;
    try {
        glyphs = make_glyphs();
    } catch (const std::exception& e) {
        error = std::string("cannot show code page 850: ") + e.what();
        return nullptr;
    }
    if (!can_drive_terminal(term, error)) return nullptr;
    // The handlers go in before ncurses starts, so that it keeps its own
    // hands off the signals.
    if (!signals::install(kInFd, kOutFd, error)) return nullptr;

    SCREEN* screen = newterm(term, stdout, stdin);
    if (screen == nullptr) {
        error = std::string("cannot use the terminal type '") + term + "'";
        return nullptr;
    }
    try {
        return std::make_unique<CursesTerminalImpl>(screen, use_colour, glyphs);
    } catch (const std::exception& e) {
        signals::arm(false);
        endwin();
        delscreen(screen);
        tcsetattr(kInFd, TCSANOW, &signals::saved_modes());
        error = std::string("cannot set up the terminal: ") + e.what();
        return nullptr;
    }
}

std::vector<std::string> too_small_notice(int columns, int rows) {
    const std::string text = "TARVEN Tool needs a terminal of at least " + std::to_string(kColumns) + "x" +
                             std::to_string(kMinRows) + " - please enlarge it (now " + std::to_string(columns) +
                             "x" + std::to_string(rows) + ")";
    std::vector<std::string> lines;
    if (columns <= 0 || rows <= 0) return lines;
    const auto width = static_cast<std::size_t>(columns);
    std::string line;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < static_cast<std::size_t>(rows)) {
        const std::size_t space = text.find(' ', at);
        std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // A word longer than a whole line is cut where the line ends.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
    return lines;
}

bool sgr0_restores_default_colours(std::string_view sgr0, std::string_view op) {
    if (op != "\x1b[39;49m" && op != "\x1b[49;39m") return false;
    // The last SGR in sgr0 decides its colours: only an SGR 0 (no
    // parameters, or a single 0) leaves the default ones.
    std::string_view last;
    bool any = false;
    for (std::size_t at = sgr0.find("\x1b["); at != std::string_view::npos; at = sgr0.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < sgr0.size() && !(sgr0[end] >= 0x40 && sgr0[end] <= 0x7e)) ++end;
        if (end == sgr0.size()) return false;
        if (sgr0[end] != 'm') continue;
        last = sgr0.substr(at + 2, end - at - 2);
        any = true;
    }
    return any && (last.empty() || last == "0");
}

std::string without_padding(std::string_view capability) {
    std::string out;
    out.reserve(capability.size());
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
            const std::size_t close = capability.find('>', i + 2);
            if (close != std::string_view::npos &&
                capability.substr(i + 2, close - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(capability[i]);
    }
    return out;
}

}  // namespace tarven
