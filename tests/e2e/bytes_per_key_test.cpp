// What the program writes for one typed key on xterm-256color: the
// character itself and a bounded number of attribute and cursor bytes,
// never a repaint; and the screen the terminal shows is still the one a
// full repaint from the model shows.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

#include "console/curses_terminal.h"
#include "e2e/run_command.h"
#include "support/pty_harness.h"

namespace tarven::test {
namespace {

// The bytes without their escape sequences (CSI and the two-byte
// character-set choices ncurses writes): what the terminal prints, plus
// plain control bytes such as a backspace.
std::string printed(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') {
            out += bytes[i];
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
            i += 2;
            while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7e)) ++i;
        } else {
            i += 2;  // ESC ( B and its kind
        }
    }
    return out;
}

std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        if (ch == 0x1b) out += "\\e";
        else if (ch < 0x20) out += "^" + std::string(1, static_cast<char>(ch + 0x40));
        else out += static_cast<char>(ch);
    }
    return out;
}

struct KeyCase {
    const char* name;
    const char* reach;   // typed at the menu, then waited for
    const char* prompt;  // what shows once there
    int row;
    const char* key;     // the one key measured
    const char* prints;  // what the bytes written for it print
    std::size_t most;    // the most bytes it may write
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// A coloured character costs its colours (10 bytes), itself, and the reset
// curses writes at the end of every update (sgr0, 6 bytes; its SGR 0 puts
// back the default colours, so no orig_pair before it); a Backspace at the
// end moves back and clears to the end of the row in the blank's colours
// (one move, 3 bytes more). Before the default colours were used the reset
// also set white on black, 35 and 37 bytes; with orig_pair written before
// sgr0, 25 and 27.
//
// In the middle of the line ("dlxyz", the cursor on the "y", or on the "l"
// for the Backspace at the start) curses writes the rest of the text again
// in its colour and clears after it in the blank's colour: two colour
// changes. Those bounds are what curses leaves today, over the 20 bytes of
// the keys above.
constexpr const char* kOnY = "1\rdlxyz\x1b[D\x1b[D";
constexpr const char* kOnL = "1\rdlxyz\x1b[D\x1b[D\x1b[D\x1b[D";
constexpr const char* kTyped = "Insert the callsign: dlxyz";
const KeyCase kKeys[] = {
    {"character_at_the_callsign", "1\r", "Insert the callsign: ", 3, "d", "d", 17},
    {"second_character_at_the_callsign", "1\rd", "Insert the callsign: d", 3, "l", "l", 17},
    {"character_at_the_menu", "2", "Choose an option: 2", 8, "4", "4", 17},
    {"first_character_at_the_menu", "", "Choose an option: ", 8, "2", "2", 17},
    {"backspace_at_the_callsign", "1\rdl", "Insert the callsign: dl", 3, "\x7f", "\b", 20},
    {"backspace_after_a_backspace", "1\rdlx\x7f", "Insert the callsign: dl", 3, "\x7f", "\b", 20},
    {"character_after_a_backspace", "1\rdlx\x7f", "Insert the callsign: dl", 3, "q", "q", 17},
    {"left_at_the_end", "1\rdl", "Insert the callsign: dl", 3, "\x1b[D", "\b", 1},
    {"backspace_in_the_middle", kOnY, kTyped, 3, "\x7f", "\byz\b\b", 34},
    {"delete_in_the_middle", kOnY, kTyped, 3, "\x1b[3~", "z\b", 31},
    {"character_in_the_middle", kOnY, kTyped, 3, "q", "qyz\b\b", 21},
    {"backspace_at_the_start", kOnL, kTyped, 3, "\x7f", "\blxyz\b\b\b\b", 38},
};

class BytesPerKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BytesPerKey, WritesOnlyItselfAndTheScreenStaysTheModels) {
    const KeyCase& c = GetParam();
    PtySession s;
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.type(c.reach);
    ASSERT_TRUE(s.wait_for_text(c.prompt, c.row)) << s.screen_text();
    s.wait_settled();
    const std::size_t from = s.output().size();
    s.type(c.key);
    s.wait_settled();
    const std::string written = s.output().substr(from);
    std::cout << "[ bytes    ] " << c.name << ": " << written.size() << " B  " << visible(written) << "\n";
    EXPECT_EQ(printed(written), c.prints) << visible(written);
    EXPECT_LE(written.size(), c.most) << visible(written);
    // Between updates the terminal is left with plain attributes and its
    // default colours, for anything else that writes to it.
    EXPECT_TRUE(s.emulator_modes().plain_pen) << visible(written);

    // Ctrl+L repaints every cell from the model: the screen must not change.
    const ScreenShot typed = s.screenshot();
    const CursorPos cursor = s.cursor();
    const std::size_t before_redraw = s.output().size();
    s.type("\x0c");
    ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before_redraw; })) << "no repaint";
    s.wait_settled();
    EXPECT_EQ(s.screenshot(), typed) << describe_difference(s.screenshot(), typed);
    EXPECT_EQ(s.cursor().row, cursor.row);
    EXPECT_EQ(s.cursor().column, cursor.column);
    EXPECT_EQ(s.cursor().visible, cursor.visible);
}

INSTANTIATE_TEST_SUITE_P(E2E, BytesPerKey, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Where sgr0 leaves the colours as they are, the reset still writes the
// default colours: a private terminfo entry, xterm-256color with such an
// sgr0, compiled into the session's home.
TEST(BytesPerKeyTerminal, SgrZeroThatKeepsColoursStillGetsTheDefaultColours) {
    SilentHome home;
    const std::filesystem::path source = home.path() / "entry.ti";
    std::ofstream(source) << "tarven-sgr0-keeps-colours|xterm-256color whose sgr0 leaves the colours,\n"
                             "\tsgr0=\\E(B\\E[22;24;25;27m, use=xterm-256color,\n";
    const std::filesystem::path terminfo = home.path() / ".terminfo";
    const CommandResult tic = run_command({"tic", "-x", "-o", terminfo.string(), source.string()});
    ASSERT_EQ(tic.status, 0) << tic.err;

    PtyOptions options;
    options.term = "tarven-sgr0-keeps-colours";
    options.home = home.path().string();
    options.env = {{"TERMINFO", terminfo.string()}};
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.type("1\r");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign: ", 3)) << s.screen_text();
    s.wait_settled();
    const std::size_t from = s.output().size();
    s.type("d");
    s.wait_settled();
    const std::string written = s.output().substr(from);
    EXPECT_NE(written.find("\x1b[39;49m"), std::string::npos) << visible(written);
    EXPECT_TRUE(s.emulator_modes().plain_pen) << visible(written);
    EXPECT_EQ(s.pc_colour(3, 22), 14);
}

// Which sgr0 strings put back the default colours by themselves, so that
// orig_pair (op) before them may be left out.
TEST(BytesPerKeyTerminal, SgrZeroRestoresDefaultColoursOnlyWhenItEndsInSgrZero) {
    const std::string op = "\x1b[39;49m";
    struct Case {
        const char* sgr0;
        std::string op;
        bool restores;
    };
    const Case cases[] = {
        {"\x1b(B\x1b[m", op, true},              // xterm
        {"\x1b[m\x0f", op, true},                // screen, the Linux console
        {"\x1b[0m", op, true},
        {"\x1b[0m", "\x1b[49;39m", true},
        {"\x1b[0;10m", op, false},               // more than an SGR 0: not assumed
        {"\x1b(B\x1b[22;24;25;27m", op, false},  // attributes off one by one
        {"\x1b[m\x1b[37;40m", op, false},        // colours set again after the reset
        {"\x1b[m\x1b[1", op, false},             // an unfinished sequence
        {"\x1b(B", op, false},                   // no SGR at all
        {"", op, false},
        {"\x1b[m", "", false},                   // no orig_pair
        {"\x1b[m", "\x1b[39m\x1b[49m", false},    // not the one ECMA-48 sequence
        {"\x1b[m", "\x1b[37;40m", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sgr0_restores_default_colours(c.sgr0, c.op), c.restores) << visible(c.sgr0) << " / " << visible(c.op);
}

}  // namespace
}  // namespace tarven::test
