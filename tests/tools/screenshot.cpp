// Takes a picture of the real program's screen: runs it in a pseudo-terminal
// of 80x25, types the given keys, reads what it draws with libvterm and
// writes the cells with their colours as an SVG file.
//
//   tarven_screenshot PROGRAM OUT.svg STEP...
//
// A step is "wait:TEXT" (wait until TEXT is on the screen) or "type:KEYS"
// (send KEYS; \r is Enter, \e Escape, \\ a backslash). After the last step
// the screen is taken once the program has drawn nothing for a moment.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kFontSize = 16;
constexpr int kStepTimeoutMs = 10000;
constexpr int kQuietMs = 300;

// The text-mode palette, by ANSI colour index (0 black, 1 red, ... 15 white).
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff"};
constexpr const char* kDefaultForeground = "#aaaaaa";

struct Terminal {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    int master = -1;
    bool cursor_visible = true;
};

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Terminal*>(user)->cursor_visible = value->boolean;
    return 1;
}

void on_output(const char* bytes, size_t length, void* user) {
    const int fd = static_cast<Terminal*>(user)->master;
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

std::string utf8(uint32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

struct Cell {
    std::string text;  // one character, UTF-8
    const char* colour = kDefaultForeground;
};

Cell cell_at(const Terminal& t, int row, int column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(t.screen, VTermPos{row, column}, &cell);
    Cell out;
    out.text = cell.chars[0] == 0 ? " " : utf8(cell.chars[0]);
    if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
        int index = cell.fg.indexed.idx;
        if (index < 8 && cell.attrs.bold) index += 8;  // bold shows as bright
        if (index < 16) out.colour = kPalette[index];
    } else if (cell.attrs.bold) {
        out.colour = kPalette[15];
    }
    return out;
}

std::string screen_text(const Terminal& t) {
    std::string text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) text += cell_at(t, r, c).text;
        text += '\n';
    }
    return text;
}

// Reads what the program writes for up to `timeout_ms`; false when the
// program has closed the terminal.
bool pump(Terminal& t, int timeout_ms) {
    pollfd fd{t.master, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(t.master, buffer, sizeof buffer);
    if (n <= 0) return false;
    vterm_input_write(t.vt, buffer, static_cast<size_t>(n));
    return true;
}

bool wait_for(Terminal& t, const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    while (screen_text(t).find(wanted) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !pump(t, 50)) return false;
    }
    return true;
}

void settle(Terminal& t) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStepTimeoutMs);
    for (;;) {
        pollfd fd{t.master, POLLIN, 0};
        if (poll(&fd, 1, kQuietMs) <= 0 || std::chrono::steady_clock::now() > deadline) return;
        if (!pump(t, 0)) return;
    }
}

std::string unescape(const std::string& keys) {
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '\\' || i + 1 == keys.size()) {
            out += keys[i];
            continue;
        }
        const char next = keys[++i];
        out += next == 'r' ? '\r' : next == 'e' ? '\x1b' : next == 'n' ? '\n' : next;
    }
    return out;
}

std::string xml_escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
    return out;
}

// One <text> per run of cells of one colour; runs of blanks are skipped.
std::string render_svg(const Terminal& t) {
    const int width = kColumns * kCellWidth + 2 * kCellWidth;
    const int height = kRows * kCellHeight + kCellHeight;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
                      " " + std::to_string(height) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"#000000\"/>\n";
    svg += "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" +
           std::to_string(kFontSize) + "\">\n";
    const int x0 = kCellWidth;
    const int y0 = kCellHeight / 2;
    for (int r = 0; r < kRows; ++r) {
        int c = 0;
        while (c < kColumns) {
            const Cell first = cell_at(t, r, c);
            if (first.text == " ") {
                ++c;
                continue;
            }
            std::string run;
            int end = c;
            // A run takes cells of one colour, blanks included, up to the next
            // cell of another colour or the last non-blank.
            int last = c;
            for (int k = c; k < kColumns; ++k) {
                const Cell cell = cell_at(t, r, k);
                if (cell.text == " ") continue;
                if (std::string(cell.colour) != first.colour) break;
                last = k;
            }
            for (end = c; end <= last; ++end) run += cell_at(t, r, end).text;
            const int length = last - c + 1;
            // xml:space on each <text>: browsers do not take it from the group
            // around, and would collapse the run's inner blanks.
            svg += "<text xml:space=\"preserve\" x=\"" + std::to_string(x0 + c * kCellWidth) + "\" y=\"" +
                   std::to_string(y0 + r * kCellHeight + kFontSize - 1) + "\" fill=\"" + first.colour +
                   "\" textLength=\"" + std::to_string(length * kCellWidth) +
                   "\" lengthAdjust=\"spacingAndGlyphs\">" + xml_escape(run) + "</text>\n";
            c = last + 1;
        }
    }
    svg += "</g>\n";
    if (t.cursor_visible) {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(t.vt), &pos);
        if (pos.row >= 0 && pos.row < kRows && pos.col >= 0 && pos.col < kColumns)
            svg += "<rect x=\"" + std::to_string(x0 + pos.col * kCellWidth) + "\" y=\"" +
                   std::to_string(y0 + pos.row * kCellHeight + kCellHeight - 4) + "\" width=\"" +
                   std::to_string(kCellWidth) + "\" height=\"3\" fill=\"" + kDefaultForeground + "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM OUT.svg [wait:TEXT | type:KEYS]...\n", argv[0]);
        return 2;
    }
    Terminal t;
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    const pid_t child = forkpty(&t.master, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("NO_COLOR");
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }

    t.vt = vterm_new(kRows, kColumns);
    vterm_set_utf8(t.vt, 1);
    vterm_output_set_callback(t.vt, on_output, &t);
    t.screen = vterm_obtain_screen(t.vt);
    vterm_screen_enable_altscreen(t.screen, 1);
    static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, on_termprop,
                                                   nullptr, nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(t.screen, &callbacks, &t);
    vterm_screen_reset(t.screen, 1);

    int status = 0;
    for (int i = 3; i < argc && status == 0; ++i) {
        const std::string step = argv[i];
        if (step.rfind("wait:", 0) == 0) {
            if (!wait_for(t, step.substr(5))) {
                std::fprintf(stderr, "%s: '%s' did not appear; the screen was:\n%s", argv[2],
                             step.substr(5).c_str(), screen_text(t).c_str());
                status = 1;
            }
        } else if (step.rfind("type:", 0) == 0) {
            const std::string keys = unescape(step.substr(5));
            on_output(keys.data(), keys.size(), &t);
        } else {
            std::fprintf(stderr, "unknown step '%s'\n", step.c_str());
            status = 2;
        }
    }
    if (status == 0) {
        settle(t);
        std::ofstream out(argv[2], std::ios::binary);
        out << render_svg(t);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            status = 1;
        }
    }
    kill(child, SIGTERM);
    // Read until the program has closed the terminal, so it never blocks
    // on a full pseudo-terminal while it puts the terminal back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (pump(t, 100) && std::chrono::steady_clock::now() < deadline) {
    }
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    vterm_free(t.vt);
    close(t.master);
    return status;
}
