// Terminals the program cannot drive, setting up and taking down the
// terminal when things go wrong, and the ways out that must never wait:
// whatever happens, the terminal is left as it was found.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "console/curses_terminal.h"
#include "e2e/run_command.h"
#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

void expect_untouched(const PtySession& s) {
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal line settings changed";
    EXPECT_EQ(s.emulator_modes(), EmulatorModes{}) << s.screen_text();
}

TEST(TerminalSetup, ATerminalThatCannotMoveTheCursorIsRefused) {
    const struct {
        const char* term;
        const char* message;
    } cases[] = {
        {"dumb", "tarven: cannot use the terminal type 'dumb': it cannot move the cursor"},
        {"no-such-terminal", "tarven: cannot use the terminal type 'no-such-terminal'"},
    };
    // newterm, refusing a type it cannot find, leaves the screen it began
    // allocated (ncurses' new_prescr); the program ends at once, so the
    // sanitizer build is told to pass over that one.
    SilentHome home;
    const std::filesystem::path suppressions = home.path() / "lsan.supp";
    std::ofstream(suppressions) << "leak:new_prescr\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        PtyOptions options;
        options.term = c.term;
        options.env = {{"LSAN_OPTIONS", "print_suppressions=0:suppressions=" + suppressions.string()}};
        PtySession s(options);
        const ExitStatus status = s.wait_exit();
        ASSERT_TRUE(status.exited);
        EXPECT_EQ(status.code, 2);
        // One line, and nothing else reached the terminal.
        EXPECT_EQ(s.output(), std::string(c.message) + "\r\n");
        expect_untouched(s);
    }
}

// A terminal type that can switch to its alternate screen but cannot move
// the cursor: what curses set up for it never reaches the terminal.
TEST(TerminalSetup, ATerminalWithAnAlternateScreenButNoCursorMovesIsLeftUntouched) {
    SilentHome home;
    const std::filesystem::path source = home.path() / "entry.ti";
    std::ofstream(source) << "tarven-no-cup|alternate screen without cursor addressing,\n"
                             "\tam, cols#80, lines#24, smcup=\\E[?1049h, rmcup=\\E[?1049l, clear=\\E[H\\E[2J,\n"
                             "\tsgr0=\\E[m, civis=\\E[?25l, cnorm=\\E[?25h, smkx=\\E[?1h, rmkx=\\E[?1l,\n";
    const std::filesystem::path terminfo = home.path() / ".terminfo";
    const CommandResult tic = run_command({"tic", "-o", terminfo.string(), source.string()});
    ASSERT_EQ(tic.status, 0) << tic.err;
    PtyOptions options;
    options.term = "tarven-no-cup";
    options.home = home.path().string();
    options.env = {{"TERMINFO", terminfo.string()}};
    PtySession s(options);
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.code, 2);
    EXPECT_EQ(s.output(), "tarven: cannot use the terminal type 'tarven-no-cup': it cannot move the cursor\r\n");
    expect_untouched(s);
}

// The fatal path (what std::terminate calls) puts the terminal back at once.
TEST(TerminalSetup, TheFatalPathRestoresTheTerminal) {
    PtyOptions options;
    options.run = [] {
        rlimit none{};
        setrlimit(RLIMIT_CORE, &none);
        std::setlocale(LC_ALL, "");
        std::string error;
        auto terminal = CursesTerminal::open(error);
        if (!terminal) return 1;
        ScreenModel model;
        model.at(1, 1).ch = 'X';
        model.cursor_visible = false;
        terminal->present(model);
        std::set_terminate([] {
            CursesTerminal::restore_at_once();
            std::abort();
        });
        std::terminate();
    };
    PtySession s(options);
    const ExitStatus status = s.wait_exit();
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.signal, SIGABRT);
    expect_untouched(s);
}

// Keys typed while the program no longer reads (during the farewell's
// tune, say) must not reach the shell after it.
TEST(TerminalSetup, KeysTypedButNeverReadAreDiscardedOnTheWayOut) {
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    PtyOptions options;
    options.run = [&] {
        std::setlocale(LC_ALL, "");
        std::string error;
        auto terminal = CursesTerminal::open(error);
        if (!terminal) return 1;
        terminal->present(ScreenModel{});
        char byte = 'r';
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) return 1;
        terminal->restore();
        return 0;
    };
    PtySession s(options);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    s.type("exit 7\r");
    ASSERT_TRUE(s.wait_until([&] { return s.pending_input() == 7; })) << s.pending_input();
    ASSERT_EQ(write(go[1], &byte, 1), 1);
    const ExitStatus status = s.wait_exit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(s.pending_input(), 0) << "typed keys left for the shell";
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// A terminal that has stopped reading: the program is blocked writing to
// it, the input is full too. A termination signal still ends the program
// at once, with the line settings restored.
class StalledTerminal : public ::testing::TestWithParam<int> {};

TEST_P(StalledTerminal, ATerminationSignalStillEndsTheProgram) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.wait_settled();
    // Every list page is a whole screen to draw. A visit of the list is
    // typed at a time, slowly enough for each page to be drawn (a paste is
    // not drawn key by key), until the terminal's output and input are full.
    const std::string visit = "2\r0\r     ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t typed = 0;
    while (!(s.blocked_writing() && s.pending_input() > 0)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the program never blocked writing";
        typed += s.type_unread(std::string_view(visit).substr(typed % visit.size()));
        usleep(10000);
    }
    s.send_signal(GetParam());
    const ExitStatus status = s.wait_exit_unread(std::chrono::seconds(5));
    ASSERT_FALSE(status.timed_out) << "the signal did not end the program";
    EXPECT_FALSE(status.exited);
    EXPECT_EQ(status.signal, GetParam());
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal line settings not restored";
}

INSTANTIATE_TEST_SUITE_P(E2E, StalledTerminal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace tarven::test
