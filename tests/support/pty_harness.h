// End-to-end harness: runs a program (by default the built tarven) in a new
// pseudo-terminal and reads everything it writes with libvterm, so a test
// sees the screen as a user would: text, colours, cursor, bell.
//
//   PtySession s;                         // 80x25, xterm-256color, C.UTF-8
//   ASSERT_TRUE(s.wait_for_text("Choose an option: ")) << s.screen_text();
//   s.type("3\r");
//   EXPECT_EQ(s.wait_exit().code, 0);
//
// Every wait has a timeout, so no test can hang.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace tarven::test {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultTimeout{5000};

// A temporary HOME whose .asoundrc makes ALSA's default device a null sink,
// so the farewell's tune is silent and quick. Removed with the object.
class SilentHome {
public:
    SilentHome();
    ~SilentHome();
    SilentHome(const SilentHome&) = delete;
    SilentHome& operator=(const SilentHome&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct PtyOptions {
    std::string program = TARVEN_BINARY;
    std::vector<std::string> args;
    int columns = 80;
    int rows = 25;
    std::string term = "xterm-256color";  // empty: TERM not set
    std::string lang = "C.UTF-8";         // LANG and LC_ALL
    std::string home;                     // empty: a SilentHome of the session
    std::vector<std::pair<std::string, std::string>> env;  // added or overriding
    bool ignore_sighup = false;           // start with SIGHUP ignored (as nohup)
    // When set, the child runs this (with the environment above, standard
    // input, output and error on the terminal) instead of `program`, and
    // exits with what it returns.
    std::function<int()> run;
};

// Keys as the terminal of the session's TERM sends them (from terminfo,
// keypad-transmit mode), or the plain control bytes.
enum class KeyName {
    enter, tab, backspace, escape, ctrl_c,
    left, right, up, down, home, end, insert, delete_char, page_up, f1, f10,
};

struct ScreenCell {
    std::string text;     // UTF-8; " " for an empty cell
    int pc_colour = -1;   // the PC colour number (0-15) the cell shows; -1 default or other
    int index = -1;       // the terminal colour index of the foreground; -1 default or RGB
    bool bold = false;
    int background = -1;  // the terminal colour index of the background; -1 default or RGB
    bool other_attributes = false;  // underline, italic, blink, reverse or strike-out
};

// Every cell of the screen, text and looks, for comparing whole screens.
struct ScreenShot {
    std::vector<std::string> rows;   // each row's text with its trailing blanks
    std::vector<std::string> looks;  // per cell: foreground and background as two
                                     // hex digits ('.' default), '*' bold, '!' other attributes
    bool operator==(const ScreenShot&) const = default;
};
// The rows of a shot that differ from another, for failure messages.
std::string describe_difference(const ScreenShot& want, const ScreenShot& got);

// The modes a program can set in the terminal and should leave as found.
struct EmulatorModes {
    bool alternate_screen = false;
    bool cursor_visible = true;
    bool application_cursor_keys = false;  // the arrows send ESC O A rather than ESC [ A
    bool application_keypad = false;       // the keypad sends ESC O p rather than 0
    bool plain_pen = true;                 // no attributes, default colours
    std::string title;                     // the window title, "" when never set
    int title_changes = 0;                 // window and icon title settings received
    bool operator==(const EmulatorModes&) const = default;
};
void PrintTo(const EmulatorModes& modes, std::ostream* os);

struct CursorPos {
    int row = 0;          // 1-based
    int column = 0;       // 1-based
    bool visible = true;
    bool blinking = false;  // xterm shows its "very visible" cursor so
};

struct ExitStatus {
    bool timed_out = false;
    bool exited = false;  // by exit(): `code`; otherwise killed by `signal`
    int code = -1;
    int signal = 0;
};

// A terminfo string capability of terminal type `term`; empty when absent.
std::string terminfo_string(const std::string& term, const char* name);

// The PC colour number (0-15) a terminal colour index shows: 0-7 with bold
// count as bright (an 8-colour terminal), 8-15 are bright; -1 otherwise.
int pc_colour_of(int index, bool bold);

// True when the modes a program could leave changed (flags, control
// characters, speeds) are the same in both.
bool same_modes(const termios& a, const termios& b);

class PtySession {
public:
    explicit PtySession(PtyOptions options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Input, as typed on the keyboard ("\r" is Enter).
    void type(std::string_view bytes);
    void press(KeyName key);
    // The key's bytes as type() would send them.
    std::string key_bytes(KeyName key) const;
    // Types as much of `bytes` as the terminal takes without reading what
    // the program writes; returns how many bytes went in.
    std::size_t type_unread(std::string_view bytes);
    // Bytes typed that the program has not read yet.
    int pending_input() const;
    // True while the program is blocked writing to the terminal.
    bool blocked_writing() const;
    // The processes the program (a shell, say) has started.
    std::vector<pid_t> children() const;

    // Wait until `text` shows on `row` (1-based; 0: any row). False on timeout.
    bool wait_for_text(std::string_view text, int row = 0, milliseconds timeout = kDefaultTimeout);
    // Wait until `done()` holds, reading what the program writes. False on timeout.
    bool wait_until(const std::function<bool()>& done, milliseconds timeout = kDefaultTimeout);
    // Wait until the program has written nothing for `quiet`.
    void wait_settled(milliseconds quiet = milliseconds(150), milliseconds timeout = kDefaultTimeout);

    // The screen as shown now. Rows and columns count from 1.
    // UTF-8, trailing blanks removed unless kept.
    std::string row_text(int row, bool keep_trailing_blanks = false) const;
    std::string screen_text() const;      // all rows, one per line (for messages)
    ScreenCell cell(int row, int column) const;
    int pc_colour(int row, int column) const { return cell(row, column).pc_colour; }
    CursorPos cursor() const { return cursor_; }
    // The whole screen, or its top-left `rows` x `columns`.
    ScreenShot screenshot(int rows = 0, int columns = 0) const;
    EmulatorModes emulator_modes() const;
    int bell_count() const { return bells_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const std::string& output() const { return output_; }  // every byte received

    // Resize the terminal (the program gets SIGWINCH).
    void resize(int columns, int rows);
    // Blank the emulator's screen without telling the program, as some
    // terminals do on a resize: only a full redraw brings the text back.
    void forget_screen();
    // Close the terminal's master side: a hang-up.
    void close_pty();
    void send_signal(int sig);
    ExitStatus wait_exit(milliseconds timeout = kDefaultTimeout);
    // The same, without reading what the program writes meanwhile.
    ExitStatus wait_exit_unread(milliseconds timeout = kDefaultTimeout);

    // The terminal settings as set up before the program started, and now.
    const termios& modes_before() const { return modes_before_; }
    termios modes_now() const;

    pid_t pid() const { return pid_; }

private:
    // Reads what the program wrote, for up to `timeout`; true when any came.
    bool pump(milliseconds timeout);
    void write_master(std::string_view bytes);
    void feed(const char* bytes, std::size_t length);

    friend struct PtyCallbacks;

    PtyOptions options_;
    SilentHome* own_home_ = nullptr;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    ExitStatus status_;
    termios modes_before_{};
    int rows_ = 25;
    int columns_ = 80;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    CursorPos cursor_;
    bool alternate_screen_ = false;
    std::string title_;
    int title_changes_ = 0;
    int bells_ = 0;
    std::string output_;
};

// The program run with standard input, output and error on pipes.
struct PipeRun {
    ExitStatus status;
    std::string out, err;
};
PipeRun run_without_terminal(std::vector<std::string> args = {}, std::string_view input = {},
                             std::string program = TARVEN_BINARY);

}  // namespace tarven::test
