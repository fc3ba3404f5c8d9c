// Ctrl+Z as in any full-screen program, run from an interactive shell with
// job control: the terminal goes back to the shell, and `fg` brings the
// screen back where it was, at the terminal's size of the moment, with the
// very first key after it taken.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

enum class Stop { ctrl_z, sigtstp };

struct Case {
    const char* name;
    Stop stop;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// True when nothing shows outside the top-left 80x25.
bool blank_outside(const PtySession& s) {
    for (int r = 1; r <= s.rows(); ++r) {
        const std::string text = s.row_text(r);
        if (r > 25 ? !text.empty() : text.size() > 80) return false;
    }
    return true;
}

class Suspend : public ::testing::TestWithParam<Case> {};

TEST_P(Suspend, GivesTheTerminalToTheShellAndFgBringsTheScreenBack) {
    PtyOptions options;
    options.program = "/bin/bash";
    options.args = {"--norc", "--noprofile", "-i"};
    options.env = {{"PS1", "$ "}};
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text("$ ")) << s.screen_text();
    s.type(std::string(TARVEN_BINARY) + "\r");
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.type("12");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(8) == "Choose an option: 12" && s.cursor().column == 21; }))
        << s.screen_text();
    s.wait_settled();
    const ScreenShot before = s.screenshot();

    if (GetParam().stop == Stop::ctrl_z) {
        s.type("\x1a");
    } else {
        const std::vector<pid_t> children = s.children();
        ASSERT_EQ(children.size(), 1u);
        kill(children[0], SIGTSTP);
    }
    ASSERT_TRUE(s.wait_for_text("Stopped")) << s.screen_text();
    s.wait_settled();
    const EmulatorModes shell = s.emulator_modes();
    EXPECT_FALSE(shell.alternate_screen);
    EXPECT_TRUE(shell.cursor_visible);
    EXPECT_FALSE(shell.application_keypad);
    EXPECT_FALSE(shell.application_cursor_keys);
    EXPECT_TRUE(shell.plain_pen);

    // A resize while stopped is seen on return.
    s.resize(100, 30);
    s.type("fg\r");
    s.press(KeyName::home);  // the first key after fg
    ASSERT_TRUE(s.wait_until([&] { return s.cursor().column == 19 && s.screenshot(25, 80) == before; }))
        << describe_difference(before, s.screenshot(25, 80)) << "cursor in column " << s.cursor().column;
    s.wait_settled();
    EXPECT_EQ(s.screenshot(25, 80), before) << describe_difference(before, s.screenshot(25, 80));
    EXPECT_TRUE(blank_outside(s)) << s.screen_text();
    EXPECT_TRUE(s.emulator_modes().alternate_screen);
    EXPECT_TRUE(s.emulator_modes().application_keypad) << "keypad mode is back";

    s.type("3");
    ASSERT_TRUE(s.wait_for_text("Choose an option: 312", 8)) << "the line is still being edited\n"
                                                             << s.screen_text();
    s.press(KeyName::end);
    s.type("\x7f\x7f\r");
    ASSERT_TRUE(s.wait_for_text("Thanks for using TARVEN Tool. Best 73 de QL8MT", 10)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("$ ", 13)) << "the shell's prompt below the farewell\n" << s.screen_text();
    s.type("exit\r");
    const ExitStatus status = s.wait_exit();
    EXPECT_TRUE(status.exited) << s.screen_text();
    EXPECT_EQ(status.code, 0);
}

INSTANTIATE_TEST_SUITE_P(E2E, Suspend,
                         ::testing::Values(Case{"ctrl_z", Stop::ctrl_z}, Case{"sigtstp", Stop::sigtstp}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarven::test
