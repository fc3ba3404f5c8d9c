// What the program writes for one typed key on xterm-256color: the
// character itself and a bounded number of attribute and cursor bytes,
// never a repaint; and the screen the terminal shows is still the one a
// full repaint from the model shows.
#include <gtest/gtest.h>
#include <iostream>
#include <string>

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
// curses writes at the end of every update (the default colours and plain
// attributes, 14 bytes); a Backspace moves back, blanks the cell and moves
// back again (2 bytes more). Before the default colours were used the reset
// also set white on black: 35 and 37 bytes.
const KeyCase kKeys[] = {
    {"character_at_the_callsign", "1\r", "Insert the callsign: ", 3, "d", "d", 25},
    {"second_character_at_the_callsign", "1\rd", "Insert the callsign: d", 3, "l", "l", 25},
    {"character_at_the_menu", "2", "Choose an option: 2", 8, "4", "4", 25},
    {"backspace_at_the_callsign", "1\rdl", "Insert the callsign: dl", 3, "\x7f", "\b \b", 27},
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

}  // namespace
}  // namespace tarven::test
