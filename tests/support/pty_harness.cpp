/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen of what it draws, so that tests
 * can type keys and look at text, colours, cursor and modes. The constructor opens the terminal,
 * sets up the emulator and forks; from then on pump() moves output from the master side through
 * feed() into the emulator. There is no reader thread: the screen changes only while a call pumps,
 * which the wait functions do until their condition or deadline. The exit status is collected once
 * and kept. run_without_terminal is the counterpart on plain pipes.
 */
#include "support/pty_harness.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include "text/text.h"

namespace tarven::test {
namespace {

using Clock = std::chrono::steady_clock;

std::string utf8(uint32_t cp) {
    std::string out;
    tarven::append_code_point(out, cp);
    return out;
}

// The present flags are read first so that the others survive. The flag keeps the program started
// by execve from inheriting the test's own terminal descriptors.
void set_cloexec(int fd) { fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC); }

// An exit with status 3 gives exited and code 3; a death by SIGTERM gives signal 15 and leaves
// exited unset.
ExitStatus decode_status(int raw) {
    ExitStatus status;
    if (WIFEXITED(raw)) {
        status.exited = true;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.signal = WTERMSIG(raw);
    }
    return status;
}

// Waits for `pid` until `deadline`; SIGKILLs it when the time is up.
ExitStatus reap(pid_t pid, Clock::time_point deadline) {
    // waitpid has no timeout, so it is polled every 5 ms. It is asked before the clock is read, so
    // a process that has already ended is reported properly even when the deadline has passed.
    for (;;) {
        int raw = 0;
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid) return decode_status(raw);
        // With no such child left to wait for, further polling would be pointless; the caller gets
        // a default status.
        if (done < 0 && errno != EINTR) return {};
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon, and it removes the
            // zombie. The raw status is dropped in favour of timed_out.
            waitpid(pid, &raw, 0);
            ExitStatus status;
            status.timed_out = true;
            return status;
        }
        usleep(5000);
    }
}

}  // namespace

// libvterm takes plain C function pointers, hence the static members; the session comes back as
// user. The constructor registers its own this pointer there, so a session must stay at its
// address while the emulator lives.
struct PtyCallbacks {
    static int bell(void* user) {
        ++static_cast<PtySession*>(user)->bells_;
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* session = static_cast<PtySession*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE: session->cursor_.visible = value->boolean != 0; break;
            case VTERM_PROP_CURSORBLINK: session->cursor_.blinking = value->boolean != 0; break;
            case VTERM_PROP_ALTSCREEN: session->alternate_screen_ = value->boolean != 0; break;
            case VTERM_PROP_TITLE:
            // A new icon name raises the change counter as well, but only a window title replaces
            // title_.
            case VTERM_PROP_ICONNAME:
                if (prop == VTERM_PROP_TITLE) session->title_ = value->string ? value->string : "";
                ++session->title_changes_;
                break;
            default: break;
        }
        return 1;
    }
    static int movecursor(VTermPos pos, VTermPos, int, void* user) {
        auto* session = static_cast<PtySession*>(user);
        // libvterm counts rows and columns from 0, the session from 1: its top left corner (0, 0)
        // becomes row 1, column 1.
        session->cursor_.row = pos.row + 1;
        session->cursor_.column = pos.col + 1;
        return 1;
    }
};

namespace {
// The entries are positional and must keep the order of VTermScreenCallbacks. libvterm skips
// events whose entry is null.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr,                     // damage
    nullptr,                     // moverect
    PtyCallbacks::movecursor,    // movecursor
    PtyCallbacks::settermprop,   // settermprop
    PtyCallbacks::bell,          // bell
    nullptr,                     // resize
    nullptr,                     // sb_pushline
    nullptr,                     // sb_popline
};
}  // namespace

SilentHome::SilentHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarven-home-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in place, so the path is taken from pattern
    // only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // ALSA reads this file from the home directory; the null device lets the program play its
    // sounds without being heard and without a sound card.
    std::ofstream(path_ / ".asoundrc") << "pcm.!default { type null }\n";
}

SilentHome::~SilentHome() {
    // The overload with an error code does not throw for a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Bold lifts one of the eight base colours to its bright form, so bold 3 gives 6 + 8 = 14, the
// same yellow as index 11 without bold. Bold 6 gives 3 + 8 = 11, light cyan. Indexes outside 0 to
// 15 give -1.
int pc_colour_of(int index, bool bold) {
    // ANSI order (red = 1, blue = 4) to PC order (blue = 1, red = 4).
    static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (index >= 0 && index < 8) return kAnsiToPc[index] + (bold ? 8 : 0);
    if (index >= 8 && index < 16) return kAnsiToPc[index - 8] + 8;
    return -1;
}

std::string describe_difference(const ScreenShot& want, const ScreenShot& got) {
    std::string out;
    const std::size_t rows = std::max(want.rows.size(), got.rows.size());
    // A row that one screen lacks reads "(none)", so screens of different heights are reported as
    // different instead of being read past their end.
    auto at = [](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : std::string("(none)"); };
    for (std::size_t r = 0; r < rows; ++r) {
        if (at(want.rows, r) == at(got.rows, r) && at(want.looks, r) == at(got.looks, r)) continue;
        out += "row " + std::to_string(r + 1) + ":\n  want |" + at(want.rows, r) + "|\n       |" + at(want.looks, r) +
               "|\n  got  |" + at(got.rows, r) + "|\n       |" + at(got.looks, r) + "|\n";
    }
    return out.empty() ? "(same)" : out;
}

void PrintTo(const EmulatorModes& m, std::ostream* os) {
    *os << "{alternate screen " << m.alternate_screen << ", cursor visible " << m.cursor_visible
        << ", application cursor keys " << m.application_cursor_keys << ", application keypad "
        << m.application_keypad << ", plain pen " << m.plain_pen << ", title '" << m.title << "', "
        << m.title_changes << " title changes}";
}

bool same_modes(const termios& a, const termios& b) {
    // Fields are compared one by one, because a memcmp over the whole structure would also compare
    // its padding bytes.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

PtySession::PtySession(PtyOptions options)
    : options_(std::move(options)), rows_(options_.rows), columns_(options_.columns) {
    // A home made here is owned by the session. The destructor deletes it last, after the program
    // has been killed and reaped, so the directory stays in place while the program runs.
    if (options_.home.empty()) {
        own_home_ = new SilentHome;
        options_.home = own_home_->path().string();
    }
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    set_cloexec(master_);
    set_cloexec(slave_);
    // Non-blocking mode is what lets pump() read until nothing is left, and lets the writing
    // functions notice a full input queue instead of hanging in write.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Taken before the fork, so that a test can compare these modes with modes_now() once the
    // program has changed or restored them. The test keeps slave_ open for this, which also works
    // after the program has ended.
    tcgetattr(slave_, &modes_before_);

    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
    // The reset follows the callbacks because it announces the initial cursor settings, which
    // settermprop has to record.
    vterm_screen_reset(screen_, 1);

    // Everything the child needs, made before fork.
    std::map<std::string, std::string> env = {
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"HOME", options_.home},
        {"LANG", options_.lang},
        {"LC_ALL", options_.lang},
    };
    if (!options_.term.empty()) env["TERM"] = options_.term;
    // These come last and therefore replace a default of the same name, such as LANG or TERM.
    for (const auto& [name, value] : options_.env) env[name] = value;
    std::vector<std::string> env_strings;
    for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers refer into env_strings, so that vector must be complete before this loop; a
    // later push_back could move the strings. The same holds for arg_strings and argv.
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = {options_.program};
    arg_strings.insert(arg_strings.end(), options_.args.begin(), options_.args.end());
    std::vector<char*> argv;
    for (auto& a : arg_strings) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        close(master_);
        // login_tty starts a new session, makes the slave its controlling terminal and puts it on
        // descriptors 0 to 2. The child leaves through _exit here and below, so that exit handlers
        // and buffered output inherited from the test process do not run twice.
        if (login_tty(slave_) != 0) _exit(126);
        // A blocked or ignored signal stays so across execve. Without the clean mask and the
        // default actions the program would inherit the test's settings, for instance the ignored
        // SIGPIPE that run_without_terminal leaves behind.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGWINCH, SIGPIPE})
            signal(sig, SIG_DFL);
        // Must follow the loop above, which would set SIGHUP back to its default.
        if (options_.ignore_sighup) signal(SIGHUP, SIG_IGN);
        // A function given as run is executed in the forked child in place of a program. No execve
        // hands over envp here, so the environment is rebuilt by hand to hold the same variables.
        if (options_.run) {
            clearenv();
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            _exit(options_.run());
        }
        // execve does not search PATH, so program must be a usable path. Status 127 in the parent
        // points to a program that could not be started.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

PtySession::~PtySession() {
    // Once reaped, the process number may belong to another process, so it is neither signalled
    // nor waited for again.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        int raw = 0;
        waitpid(pid_, &raw, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    if (vt_ != nullptr) vterm_free(vt_);
    delete own_home_;
}

void PtySession::feed(const char* bytes, std::size_t length) {
    // The raw bytes are kept beside the interpreted screen, so output that was later overwritten
    // can still be examined.
    output_.append(bytes, length);
    vterm_input_write(vt_, bytes, length);
    // Answers to the program's queries (device attributes, cursor position).
    char reply[256];
    std::size_t n;
    while ((n = vterm_output_read(vt_, reply, sizeof reply)) > 0) write_master({reply, n});
}

// Waits up to timeout for output, then reads everything available and returns whether there was
// any. False can mean a timeout, an interrupted poll or a closed terminal alike, so callers keep
// their own deadline.
bool PtySession::pump(milliseconds timeout) {
    if (master_ < 0) {
        // Sleeping for the timeout keeps the wait loops from spinning after close_pty().
        if (timeout.count() > 0) usleep(static_cast<useconds_t>(timeout.count() * 1000));
        return false;
    }
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    bool any = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            feed(buffer, static_cast<std::size_t>(n));
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EAGAIN, or EIO once nothing holds the terminal open
    }
    // After a hangup poll returns at once, so the pause is made here for the same reason.
    if (!any && (fd.revents & (POLLHUP | POLLERR))) usleep(static_cast<useconds_t>(timeout.count() * 1000));
    return any;
}

void PtySession::write_master(std::string_view bytes) {
    while (!bytes.empty() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // A program that is itself stuck writing will not read its input. Taking its output
            // here frees it, where waiting for room alone could block both sides.
            pump(milliseconds(5));
        } else {
            return;
        }
    }
}

void PtySession::type(std::string_view bytes) {
    // A few bytes at a time, the way a fast typist (or a paste) sends them.
    write_master(bytes);
    pump(milliseconds(0));
}

void PtySession::press(KeyName key) { type(key_bytes(key)); }

std::string PtySession::key_bytes(KeyName key) const {
    // The constant reference keeps the temporary alive until the end of the function, whichever
    // branch is taken.
    const std::string& term = options_.term.empty() ? std::string("dumb") : options_.term;
    // The sequence comes from the terminal description of the program's own TERM; the fallback is
    // used when that entry has no such key.
    auto from_terminfo = [&](const char* name, std::string_view fallback) {
        const std::string text = terminfo_string(term, name);
        return text.empty() ? std::string(fallback) : text;
    };
    switch (key) {
        case KeyName::enter: return "\r";
        case KeyName::tab: return "\t";
        case KeyName::escape: return "\x1b";
        case KeyName::ctrl_c: return "\x03";
        case KeyName::backspace: return from_terminfo("kbs", "\x7f");
        case KeyName::left: return from_terminfo("kcub1", "\x1bOD");
        case KeyName::right: return from_terminfo("kcuf1", "\x1bOC");
        case KeyName::up: return from_terminfo("kcuu1", "\x1bOA");
        case KeyName::down: return from_terminfo("kcud1", "\x1bOB");
        case KeyName::home: return from_terminfo("khome", "\x1bOH");
        case KeyName::end: return from_terminfo("kend", "\x1bOF");
        case KeyName::insert: return from_terminfo("kich1", "\x1b[2~");
        case KeyName::delete_char: return from_terminfo("kdch1", "\x1b[3~");
        case KeyName::page_up: return from_terminfo("kpp", "\x1b[5~");
        case KeyName::f1: return from_terminfo("kf1", "\x1bOP");
        case KeyName::f10: return from_terminfo("kf10", "\x1b[21~");
    }
    return {};
}

// Unlike type(), this leaves the program's output unread and stops at the first full queue. The
// result is the number of bytes accepted, which may be less than the length of the text.
std::size_t PtySession::type_unread(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && master_ >= 0) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EAGAIN: the terminal's input is full
        }
    }
    return done;
}

int PtySession::pending_input() const {
    int count = 0;
    if (ioctl(slave_, FIONREAD, &count) != 0) return -1;
    return count;
}

bool PtySession::blocked_writing() const {
    // The number of the system call the process is blocked in comes first.
    std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    // For a process that is not blocked the file starts with the word "running"; reading a number
    // then fails and the answer is false.
    return static_cast<bool>(in >> number) && number == SYS_write;
}

std::vector<pid_t> PtySession::children() const {
    std::vector<pid_t> pids;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    // The kernel lists the children of the main thread, separated by blanks. A process that is
    // gone gives an empty list.
    for (pid_t pid; in >> pid;) pids.push_back(pid);
    return pids;
}

bool PtySession::wait_for_text(std::string_view text, int row, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (row > 0) {
            // Trailing blanks are kept so that a prompt ending in a blank can be found. Each row
            // is searched by itself, so a text that wraps onto the next row does not match.
            if (row_text(row, true).find(text) != std::string::npos) return true;
        } else {
            for (int r = 1; r <= rows_; ++r)
                if (row_text(r, true).find(text) != std::string::npos) return true;
        }
        if (Clock::now() >= deadline) return false;
        pump(milliseconds(10));
    }
}

bool PtySession::wait_until(const std::function<bool()>& done, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        // The clock is read after the check, so even a zero timeout tests the condition once.
        if (Clock::now() >= deadline) return false;
        pump(milliseconds(10));
    }
}

void PtySession::wait_settled(milliseconds quiet, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    auto last = Clock::now();
    while (Clock::now() < deadline) {
        // Each arrival of output restarts the quiet period. Reaching the timeout returns without a
        // sign, so a caller cannot tell steady output from a settled screen.
        if (pump(milliseconds(10))) last = Clock::now();
        else if (Clock::now() - last >= quiet) return;
    }
}

ScreenCell PtySession::cell(int row, int column) const {
    ScreenCell out;
    VTermScreenCell c{};
    // Positions outside the screen give a default cell, so row_text() of a row that does not exist
    // is empty after trimming.
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return out;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    if (c.chars[0] == 0) {
        out.text = " ";
    } else {
        // One cell can hold a base character followed by combining marks; all of them go into the
        // text.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) out.text += utf8(c.chars[i]);
    }
    out.bold = c.attrs.bold != 0;
    // Only a palette colour sets the index. The default colour and direct RGB values leave it as
    // it was initialised.
    if (VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) out.index = c.fg.indexed.idx;
    out.pc_colour = pc_colour_of(out.index, out.bold);
    if (VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) out.background = c.bg.indexed.idx;
    out.other_attributes = c.attrs.underline || c.attrs.italic || c.attrs.blink || c.attrs.reverse || c.attrs.strike;
    return out;
}

ScreenShot PtySession::screenshot(int rows, int columns) const {
    rows = rows > 0 ? std::min(rows, rows_) : rows_;
    columns = columns > 0 ? std::min(columns, columns_) : columns_;
    // A negative index becomes a dot, 0 to 15 a hex digit, higher ones a hash sign. Each cell adds
    // three characters to looks: foreground, background and attributes. Bold colour 3 on a
    // negative background index reads "3.*"; an exclamation mark for other attributes takes
    // precedence over the bold star.
    auto colour = [](int index) { return index < 0 ? '.' : index < 16 ? "0123456789abcdef"[index] : '#'; };
    ScreenShot shot;
    for (int r = 1; r <= rows; ++r) {
        std::string text, looks;
        for (int c = 1; c <= columns; ++c) {
            const ScreenCell cell = this->cell(r, c);
            text += cell.text;
            looks += colour(cell.index);
            looks += colour(cell.background);
            looks += cell.other_attributes ? '!' : cell.bold ? '*' : ' ';
        }
        shot.rows.push_back(std::move(text));
        shot.looks.push_back(std::move(looks));
    }
    return shot;
}

EmulatorModes PtySession::emulator_modes() const {
    EmulatorModes modes;
    modes.alternate_screen = alternate_screen_;
    modes.cursor_visible = cursor_.visible;
    modes.title = title_;
    modes.title_changes = title_changes_;
    // What the emulator would send for a key shows its key modes; the reply
    // is read here and never reaches the program.
    auto sent_for = [this](VTermKey key) {
        vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
        char reply[64];
        const std::size_t n = vterm_output_read(vt_, reply, sizeof reply);
        return std::string(reply, n);
    };
    // In application mode the up key sends ESC O A instead of ESC [ A, and keypad 0 sends ESC O p
    // instead of the digit.
    modes.application_cursor_keys = sent_for(VTERM_KEY_UP) == "\x1bOA";
    modes.application_keypad = sent_for(VTERM_KEY_KP_0) == "\x1bOp";
    VTermState* state = vterm_obtain_state(vt_);
    VTermValue v{};
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
        vterm_state_get_penattr(state, attr, &v);
        if (v.boolean) modes.plain_pen = false;
    }
    // Underline is a number in libvterm, with 0 for none, so it cannot go through the loop over
    // the boolean attributes.
    vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
    if (v.number != 0) modes.plain_pen = false;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) modes.plain_pen = false;
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) modes.plain_pen = false;
    return modes;
}

std::string PtySession::row_text(int row, bool keep_trailing_blanks) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) out += cell(row, c).text;
    if (!keep_trailing_blanks)
        while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string PtySession::screen_text() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) out += std::to_string(r) + "|" + row_text(r) + "\n";
    return out;
}

void PtySession::resize(int columns, int rows) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // Setting the size on the master makes the kernel send SIGWINCH to the foreground process
    // group. After close_pty() only the emulator is resized.
    if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::forget_screen() {
    // Saved and restored around the erase: cursor, pen and character set.
    static constexpr char kBlank[] = "\x1b" "7\x1b[m\x1b[2J\x1b" "8";
    // The bytes go to the emulator alone; the program and output_ know nothing of the erase, so
    // what shows afterwards was drawn after this call. The pieces of kBlank are split because a
    // digit right after \x1b would be read as part of the hex escape, and the closing null byte is
    // left out.
    vterm_input_write(vt_, kBlank, sizeof kBlank - 1);
}

void PtySession::close_pty() {
    // Closing the master hangs up the terminal, and the kernel sends SIGHUP to the session leader.
    // The value -1 then stops pump() and the writing functions from using the old descriptor.
    if (master_ >= 0) close(master_);
    master_ = -1;
}

void PtySession::send_signal(int sig) {
    if (pid_ > 0 && !reaped_) kill(pid_, sig);
}

ExitStatus PtySession::wait_exit(milliseconds timeout) {
    if (reaped_) return status_;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Output is read while waiting; otherwise a program with much left to print could block on
        // the full terminal and never reach its exit.
        pump(milliseconds(10));
        int raw = 0;
        const pid_t done = waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            status_ = decode_status(raw);
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &raw, 0);
            status_ = ExitStatus{};
            status_.timed_out = true;
            break;
        }
    }
    reaped_ = true;
    // The last output may still lie in the terminal when the process is already gone, so it is
    // read until 20 ms pass without any.
    while (pump(milliseconds(20))) {
    }
    return status_;
}

ExitStatus PtySession::wait_exit_unread(milliseconds timeout) {
    if (reaped_) return status_;
    // Nothing is pumped here, so a program blocked on its output stays blocked until the timeout
    // kills it.
    status_ = reap(pid_, Clock::now() + timeout);
    reaped_ = true;
    return status_;
}

termios PtySession::modes_now() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

PipeRun run_without_terminal(std::vector<std::string> args, std::string_view input, std::string program) {
    int in[2], out[2], err[2];
    // The close-on-exec ends vanish in the program, which keeps just the copies made by dup2 as
    // its descriptors 0 to 2.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> arg_strings = {program};
    arg_strings.insert(arg_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : arg_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        setsid();  // no controlling terminal either
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The test must give up its copies of the child's ends, or the reads below would never see the
    // end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A program may end without reading its input; the write then fails instead of killing the
    // test process. The setting stays in force for the whole process afterwards.
    signal(SIGPIPE, SIG_IGN);
    // The input goes out in one write before any output is read, so it has to fit into the pipe's
    // buffer. Closing the end afterwards gives the program its end of file.
    [[maybe_unused]] ssize_t w = write(in[1], input.data(), input.size());
    close(in[1]);
    PipeRun run;
    const auto deadline = Clock::now() + kDefaultTimeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_count = 2;
    while (open_count > 0 && Clock::now() < deadline) {
        // The short timeout brings the loop back to check the deadline. Both pipes are watched
        // together so that a full error pipe cannot stall a program whose normal output is being
        // read.
        if (poll(fds, 2, 50) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                // poll ignores negative descriptors, so a finished pipe drops out while the other
                // is still read.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    for (auto& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    // Reading and exiting share one deadline: a program that uses up the time with open pipes is
    // killed here at once.
    run.status = reap(pid, deadline);
    return run;
}

}  // namespace tarven::test
