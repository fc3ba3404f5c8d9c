// Hostile typing: at every kind of prompt, a burst of control bytes, stray
// and partial escape sequences, invalid UTF-8 and over-long runs, then the
// line cleared and a valid answer typed. The answer still works, and none of
// the burst reached the terminal as a control: the emulator's modes, title
// and colours stay as they were, and no cell shows a control character.
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTerm = "xterm-256color";

// Sequences that would change the terminal if they were echoed.
constexpr std::array<std::string_view, 22> kSequences = {
    "\x1b[",                // a CSI cut short
    "\x1b]0;evil\x07",      // window title
    "\x1b]2;evil\x1b\\",    // window title, ended by ST
    "\x1b[?1049h",          // alternate screen
    "\x1b[?1049l",
    "\x1b[?25l",            // cursor hidden
    "\x1b[?1h",             // application cursor keys
    "\x1b=",                // application keypad
    "\x1b[31m",             // red
    "\x1b[44;5;7m",         // blue background, blinking, reversed
    "\x1bP+q544e\x1b\\",    // DCS
    "\x1b[2J",              // clear the screen
    "\x1b[H",               // cursor home
    "\x1b[6n",              // a query whose answer would come back as typing
    "\x1b" "c",             // full reset
    "\x1b#8",               // fill the screen with E
    "\x1b(0",               // line-drawing characters
    "\x1b[?1000h",          // mouse reports
    "\x1b[2~",              // Insert: the burst may leave overwrite mode on
    "\x1b",                 // a lone Escape
    "\x1b\x1b[A",           // Escape before an arrow
    "\x9b" "31m",           // an 8-bit CSI
};

// What a burst must not contain: Ctrl+C ends the program, and Enter (also
// the keypad's, ESC O M) would submit the line.
bool forbidden(char ch) { return ch == '\x03' || ch == '\r' || ch == '\n'; }

void scrub(std::string& burst) {
    std::erase_if(burst, forbidden);
    for (std::size_t at; (at = burst.find("\x1bOM")) != std::string::npos;) burst.erase(at + 2, 1);
}

// Seed 0: every sequence once. Other seeds: a reproducible random mix.
// Each holds, between two of its pieces, a run of letters far longer than
// a line may be (letters, so that no sequence before it can swallow it).
std::string hostile_burst(std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    std::vector<std::string> pieces;
    if (seed == 0) {
        pieces.assign(kSequences.begin(), kSequences.end());
    } else {
        for (int n = 0; n < 60; ++n) {
            std::string piece;
            switch (pick(0, 5)) {
                case 0: piece = kSequences[static_cast<std::size_t>(pick(0, kSequences.size() - 1))]; break;
                case 1: piece = static_cast<char>(pick(0, 0x1f)); break;     // a control byte
                case 2: piece = static_cast<char>(pick(0x80, 0xff)); break;  // invalid UTF-8 alone
                case 3: piece = "\xe2\x82"; break;                          // UTF-8 cut short
                case 4:
                    for (int k = pick(1, 12); k > 0; --k) piece += static_cast<char>(pick(0x20, 0x7e));
                    break;
                case 5: piece = static_cast<char>(pick(0, 0xff)); break;     // any byte
            }
            pieces.push_back(std::move(piece));
        }
    }
    const auto at = static_cast<std::ptrdiff_t>(pick(0, static_cast<int>(pieces.size())));
    pieces.insert(pieces.begin() + at, std::string(static_cast<std::size_t>(pick(1000, 1500)), "xyzw"[pick(0, 3)]));
    std::string burst;
    for (const std::string& piece : pieces) burst += piece;
    scrub(burst);
    return burst;
}

// End, then Backspace until the longest line is gone.
std::string clear_line() {
    std::string keys = terminfo_string(kTerm, "kend");
    const std::string backspace = terminfo_string(kTerm, "kbs");
    for (int n = 0; n < 260; ++n) keys += backspace;
    return keys;
}

// A C0 or C1 control, DEL, or the replacement character shown in a cell.
bool shows_a_control(const std::string& cell_text) {
    const auto* p = reinterpret_cast<const unsigned char*>(cell_text.data());
    if (p[0] < 0x20 || p[0] == 0x7f) return true;
    if (p[0] == 0xc2 && cell_text.size() >= 2 && p[1] >= 0x80 && p[1] <= 0x9f) return true;
    return cell_text == "\xef\xbf\xbd";
}

void expect_no_control_shown(const PtySession& s) {
    for (int r = 1; r <= s.rows(); ++r)
        for (int c = 1; c <= s.columns(); ++c)
            EXPECT_FALSE(shows_a_control(s.cell(r, c).text)) << "row " << r << " column " << c << "\n" << s.screen_text();
}

// What the program wrote since `from` holds none of the terminal controls
// of the burst (only the program's own, which never include these).
void expect_nothing_passed_through(const PtySession& s, std::size_t from) {
    const std::string written = s.output().substr(from);
    for (std::string_view control : {"\x1b]", "\x1bP", "\x1b[?1049h", "\x1b[?1000h", "\x1b[6n", "\x1b" "c", "\x1b#8",
                                     "\x1b(0", "\x1b=", "\x1b[?1h", "\x1b[44"})
        EXPECT_EQ(written.find(control), std::string::npos) << "the program wrote a typed control";
}

void at_menu(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
}

// The screen of a freshly drawn menu, to compare with.
ScreenShot fresh_menu() {
    PtyOptions options;
    options.term = kTerm;
    PtySession s(options);
    at_menu(s);
    s.wait_settled();
    return s.screenshot();
}

struct Prompt {
    const char* name;
    const char* reach;     // typed at the menu
    const char* question;  // the prompt, and its row
    int row;
    const char* answer;    // the valid answer
    const char* next;      // what it leads to, and where; "" for the menu
    int next_row;
};

void PrintTo(const Prompt& p, std::ostream* os) { *os << p.name; }

const Prompt kPrompts[] = {
    {"text", "1\r", "Insert the callsign: ", 3, "dl1abc\r", "Callsign: DL1ABC", 1},
    {"number", "", "Choose an option: ", 8, "2\r", "Enter a number from 1 to 242, type 0 for the list: ", 3},
    {"search_yes_no", "1\rfg5abc\r", "Another Search? (y/n): ", 5, "y\r", "", 0},
    {"lookup_yes_no", "2\r45\r", "another search? (y/n) ", 7, "y\r", "", 0},
};

class HostileTyping : public ::testing::TestWithParam<std::tuple<Prompt, std::uint32_t>> {};

TEST_P(HostileTyping, AValidAnswerStillWorksAndNothingReachesTheTerminal) {
    const auto& [p, seed] = GetParam();
    const ScreenShot menu = p.next[0] == '\0' ? fresh_menu() : ScreenShot{};
    PtyOptions options;
    options.term = kTerm;
    PtySession s(options);
    at_menu(s);
    s.type(p.reach);
    ASSERT_TRUE(s.wait_for_text(p.question, p.row)) << s.screen_text();
    s.wait_settled();
    const ScreenShot before = s.screenshot();
    const EmulatorModes modes = s.emulator_modes();
    const CursorPos cursor = s.cursor();
    const std::size_t from = s.output().size();

    s.type(hostile_burst(seed));
    s.wait_settled();
    EXPECT_EQ(s.row_text(p.row).rfind(p.question, 0), 0u) << s.screen_text();
    expect_no_control_shown(s);
    EXPECT_EQ(s.emulator_modes(), modes);

    s.type(clear_line());
    s.wait_until([&] { return s.screenshot() == before; });
    s.wait_settled();
    EXPECT_EQ(s.screenshot(), before) << describe_difference(before, s.screenshot());
    EXPECT_GT(s.bell_count(), 0) << "the over-long line was not refused";
    EXPECT_EQ(s.cursor().row, cursor.row);
    EXPECT_EQ(s.cursor().column, cursor.column);
    EXPECT_EQ(s.emulator_modes(), modes);
    expect_nothing_passed_through(s, from);

    s.type(p.answer);
    if (*p.next != '\0') {
        EXPECT_TRUE(s.wait_for_text(p.next, p.next_row)) << s.screen_text();
    } else {
        s.wait_until([&] { return s.screenshot() == menu; });
        EXPECT_EQ(s.screenshot(), menu) << describe_difference(menu, s.screenshot());
    }
    EXPECT_EQ(s.emulator_modes().title_changes, 0);
}

INSTANTIATE_TEST_SUITE_P(E2E, HostileTyping,
                         ::testing::Combine(::testing::ValuesIn(kPrompts), ::testing::Values(0u, 1u, 2u, 3u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// At the key wait every key turns a page: a whole escape sequence is one key
// and turns exactly one; at the last page a burst ends the list and what is
// left of it goes to the menu's prompt, which then still takes an answer.
TEST(HostileTypingE2E, AtTheKeyWaitEachSequenceIsOneKey) {
    const ScreenShot menu = fresh_menu();
    PtyOptions options;
    options.term = kTerm;
    PtySession s(options);
    at_menu(s);
    s.type("2\r0\r");
    ASSERT_TRUE(s.wait_for_text("Hit any key", 23)) << s.screen_text();
    s.wait_settled();
    const EmulatorModes modes = s.emulator_modes();
    const std::size_t from = s.output().size();

    struct Page {
        std::string_view key;
        const char* first_entry;  // row 3 of the page it turns to
        int key_row;              // where that page says "Hit any key"
    };
    const Page pages[] = {
        {"\x1b[?1049l", " 58 Franken", 23},
        {"\x1b[44;5;7m", " 115 ", 23},
        {"\x1b[?25h", " 172 ", 23},
        {"\x1b[1;5A", " 229 ", 18},  // Ctrl+Up, a key ncurses knows
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(testing::PrintToString(std::string(page.key)));
        s.type(page.key);
        ASSERT_TRUE(s.wait_for_text(page.first_entry, 3)) << s.screen_text();
        s.wait_settled();
        EXPECT_EQ(s.row_text(3).rfind(page.first_entry, 0), 0u) << "more than one page turned\n" << s.screen_text();
        EXPECT_EQ(s.row_text(page.key_row), "Hit any key") << s.screen_text();
        EXPECT_EQ(s.emulator_modes(), modes);
        expect_no_control_shown(s);
    }
    EXPECT_EQ(s.pc_colour(3, 2), 10);  // 229, Romania

    s.type(hostile_burst(4));
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.wait_settled();
    expect_no_control_shown(s);
    s.type(clear_line());
    s.wait_until([&] { return s.screenshot() == menu; });
    EXPECT_EQ(s.screenshot(), menu) << describe_difference(menu, s.screenshot());
    EXPECT_EQ(s.emulator_modes().title_changes, 0);
    EXPECT_EQ(s.emulator_modes().alternate_screen, modes.alternate_screen);
    expect_nothing_passed_through(s, from);
    s.type("2\r");
    EXPECT_TRUE(s.wait_for_text("Enter a number from 1 to 242, type 0 for the list: ", 3)) << s.screen_text();
}

}  // namespace
}  // namespace tarven::test
