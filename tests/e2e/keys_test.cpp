// Keys as terminals really send them: every common form of the editing
// keys under every terminal type, sequences split across reads, Escape
// followed by a key, the escape delay, Ctrl+L, the cursor of overwrite
// mode, a Tab, and a long paste.
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPrompt = "Choose an option: ";
constexpr const char* kPromptRow = "Choose an option:";

void at_menu(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.wait_settled();
}

// Waits until the menu's row 8 shows `line` after the prompt with the
// cursor in `column`.
::testing::AssertionResult menu_line_is(PtySession& s, const std::string& line, int column) {
    const std::string want = line.empty() ? std::string(kPromptRow) : kPrompt + line;
    if (s.wait_until([&] { return s.row_text(8) == want && s.cursor().column == column; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row 8 '" << s.row_text(8) << "', cursor in column " << s.cursor().column
                                         << "; wanted '" << want << "' and column " << column;
}

struct Step {
    const char* bytes;
    const char* line;  // row 8 after the prompt, once the bytes are typed
    int column;        // the cursor's column then
};

// The forms terminals send for Home, End, the arrows, Insert and Delete,
// in normal and in keypad-transmit mode, each under every terminal type:
// what the type's own entry names must not matter.
class KeysOnEveryTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(KeysOnEveryTerminal, EveryFormOfTheEditingKeysWorks) {
    PtyOptions options;
    options.term = GetParam();
    PtySession s(options);
    at_menu(s);
    const Step steps[] = {
        {"x12", "x12", 22},
        {"\x1b[1~", "x12", 19}, {"\x1b[4~", "x12", 22},  // Home and End as VT220, screen, tmux, Linux
        {"\x1b[7~", "x12", 19}, {"\x1b[8~", "x12", 22},  // as rxvt
        {"\x1b[H", "x12", 19},  {"\x1b[F", "x12", 22},   // as xterm in normal mode
        {"\x1bOH", "x12", 19},  {"\x1bOF", "x12", 22},   // and in keypad-transmit mode
        {"\x1b[D", "x12", 21},  {"\x1bOD", "x12", 20},   // Left
        {"\x1b[C", "x12", 21},  {"\x1bOC", "x12", 22},   // Right
        {"\x1b[A\x1bOA\x1b[B\x1bOB", "x12", 22},         // Up and Down do nothing
        {"\x1b[H\x1b[3~", "12", 19},                    // Delete
        {"\x1b[2~" "9", "92", 20},                       // Insert: overwrite
        {"\x1b[2~" "8", "982", 21},                      // and back to inserting
        {"\x1b[F\x7f\x7f\x7f", "", 19},
        {"\x1bOr", "2", 20},                             // the keypad's 2
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::PrintToString(std::string(step.bytes)));
        s.type(step.bytes);
        ASSERT_TRUE(menu_line_is(s, step.line, step.column));
    }
    s.type("\x1bOM");  // keypad Enter
    EXPECT_TRUE(s.wait_for_text("Enter a number from 1 to 242, type 0 for the list: ", 3)) << s.screen_text();
}

INSTANTIATE_TEST_SUITE_P(E2E, KeysOnEveryTerminal,
                         ::testing::Values("xterm-256color", "screen", "screen-256color", "tmux-256color", "vt100",
                                           "linux"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// Over a slow link the bytes of one key arrive in several reads.
TEST(KeysE2E, ASequenceSplitAcrossReadsIsStillOneKey) {
    PtyOptions options;
    options.env = {{"ESCDELAY", "3000"}};  // a margin for a loaded machine
    PtySession s(options);
    at_menu(s);
    s.type("x12");
    ASSERT_TRUE(menu_line_is(s, "x12", 22));
    for (const char* bytes : {"\x1b[1~", "\x1bOD", "\x1b[3~"}) {
        for (const char* b = bytes; *b != '\0'; ++b) {
            s.type(std::string(1, *b));
            usleep(3000);  // each byte a read of its own
        }
    }
    EXPECT_TRUE(menu_line_is(s, "12", 19)) << "Home, Left (nothing left of it) and Delete";
}

TEST(KeysE2E, EscapeThenAKeyIsEscapeAndThatKey) {
    struct Case {
        const char* reach;     // typed at the menu
        const char* question;  // and the row it shows on
        int row;
        const char* typed;
        const char* next;      // what the answer leads to, and its row
        int next_row;
    };
    const Case cases[] = {
        {"1\r", "Insert the callsign: ", 3, "\x1b" "dl1abc\r", "Callsign: DL1ABC", 1},
        {"1\rfg5abc\r", "Another Search? (y/n): ", 5, "\x1by\r", "1 - ER Search", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        PtySession s;
        at_menu(s);
        s.type(c.reach);
        ASSERT_TRUE(s.wait_for_text(c.question, c.row)) << s.screen_text();
        s.type(c.typed);
        EXPECT_TRUE(s.wait_for_text(c.next, c.next_row)) << s.screen_text();
    }
}

// "ESC [" then a pause, then "H": one Home key while the delay lasts,
// Escape and two more keys once it has passed.
TEST(KeysE2E, TheEscapeDelayIsShortUnlessEscDelaySaysOtherwise) {
    struct Case {
        const char* escdelay;  // nullptr: not set
        const char* line;
        int column;
    };
    const Case cases[] = {
        {"3000", "12", 19},      // still waiting for the rest: Home
        {nullptr, "12H", 22},    // the default delay has passed: a typed H
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escdelay ? c.escdelay : "default");
        PtyOptions options;
        if (c.escdelay) options.env = {{"ESCDELAY", c.escdelay}};
        PtySession s(options);
        at_menu(s);
        s.type("12\x1b[");
        s.wait_settled(500ms);
        s.type("H");
        EXPECT_TRUE(menu_line_is(s, c.line, c.column));
    }
}

TEST(KeysE2E, CtrlLRedrawsTheWholeScreen) {
    PtySession s;
    at_menu(s);
    s.type("12");
    ASSERT_TRUE(menu_line_is(s, "12", 21));
    const ScreenShot before = s.screenshot();
    s.forget_screen();
    s.type("\x0c");
    EXPECT_TRUE(s.wait_until([&] { return s.screenshot() == before; }))
        << describe_difference(before, s.screenshot());
    EXPECT_EQ(s.cursor().column, 21);
    s.type("3");
    EXPECT_TRUE(menu_line_is(s, "123", 22)) << "Ctrl+L typed nothing";
}

// xterm's "very visible" cursor blinks: overwrite mode shows it, insert
// mode the normal one, and every new prompt inserts.
TEST(KeysE2E, OverwriteModeShowsTheVeryVisibleCursor) {
    PtySession s;
    at_menu(s);
    EXPECT_FALSE(s.cursor().blinking);
    s.type("12");
    s.press(KeyName::insert);
    EXPECT_TRUE(s.wait_until([&] { return s.cursor().blinking; })) << "overwrite mode";
    s.press(KeyName::insert);
    EXPECT_TRUE(s.wait_until([&] { return !s.cursor().blinking; })) << "insert mode";
    s.press(KeyName::insert);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor().blinking; }));
    s.type("\r");  // 12: the menu again, with a new prompt
    EXPECT_TRUE(s.wait_until([&] { return !s.cursor().blinking && s.row_text(8) == kPromptRow; }));
    s.type("x");
    s.press(KeyName::home);
    s.type("3");
    EXPECT_TRUE(menu_line_is(s, "3x", 20)) << "the new prompt inserts";
}

TEST(KeysE2E, ATabInTheCallIsShownAsABlank) {
    PtySession s;
    at_menu(s);
    s.type("1\r");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign: ", 3)) << s.screen_text();
    s.type("d\tl");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign: d l", 3)) << s.screen_text();
    EXPECT_EQ(s.cursor().column, 25);
    s.type("\r");
    EXPECT_TRUE(s.wait_for_text("Callsign: D L", 1)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: D L");
}

// A megabyte pasted into a full line: the bell rings a few times a second
// at most, and the Ctrl+C behind it still ends the program.
TEST(KeysE2E, ALongRefusedPasteRingsRarelyAndCtrlCStillEnds) {
    PtySession s;
    at_menu(s);
    const auto start = std::chrono::steady_clock::now();
    s.type(std::string(std::size_t{1} << 20, '1') + "\x03");
    const ExitStatus status = s.wait_exit(std::chrono::seconds(60));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(status.exited) << (status.timed_out ? "timed out" : "killed");
    EXPECT_EQ(status.code, 130);
    EXPECT_NE(s.screen_text().find("*Break*"), std::string::npos) << s.screen_text();
    EXPECT_GE(s.bell_count(), 1);
    EXPECT_LE(s.bell_count(), static_cast<int>(seconds * 4) + 2) << "in " << seconds << " s";
}

}  // namespace
}  // namespace tarven::test
