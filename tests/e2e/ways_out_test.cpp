// Every way the program can end leaves the terminal as it was found: the
// line settings, and the emulator's modes (normal screen, cursor shown, key
// modes off, plain colours, no title), from every kind of screen.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

// ------------------------------------------------------- the checks themselves

PtyOptions shell(std::string script) {
    PtyOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", std::move(script)};
    return options;
}

TEST(EmulatorModes, AFreshTerminalHasEveryModeOff) {
    PtySession s(shell("exit 0"));
    EXPECT_EQ(s.wait_exit().code, 0);
    EXPECT_EQ(s.emulator_modes(), EmulatorModes{});
}

TEST(EmulatorModes, SeeWhatACarelessProgramLeftOn) {
    struct Case {
        const char* sequence;
        bool EmulatorModes::*mode;  // the mode it turns on; nullptr: the pen
    };
    const Case cases[] = {
        {"\\033[?1049h", &EmulatorModes::alternate_screen},
        {"\\033[?1h", &EmulatorModes::application_cursor_keys},
        {"\\033=", &EmulatorModes::application_keypad},
        {"\\033[31m", nullptr},
        {"\\033[7m", nullptr},
        {"\\033[44m", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        PtySession s(shell(std::string("printf '") + c.sequence + "'"));
        EXPECT_EQ(s.wait_exit().code, 0);
        const EmulatorModes modes = s.emulator_modes();
        if (c.mode != nullptr) {
            EXPECT_TRUE(modes.*c.mode);
            EXPECT_TRUE(modes.plain_pen);
        } else {
            EXPECT_FALSE(modes.plain_pen);
        }
    }
    PtySession hidden(shell("printf '\\033[?25l\\033]0;a title\\007'"));
    EXPECT_EQ(hidden.wait_exit().code, 0);
    const EmulatorModes modes = hidden.emulator_modes();
    EXPECT_FALSE(modes.cursor_visible);
    EXPECT_EQ(modes.title, "a title");
    EXPECT_GE(modes.title_changes, 1);
}

// ------------------------------------------------------------ the program

// Where the program is when it is made to end.
struct Place {
    const char* name;
    void (*reach)(PtySession&);
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

void at_menu(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
}

void in_the_callsign(PtySession& s) {
    at_menu(s);
    s.type("1\r");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign: ", 3)) << s.screen_text();
    s.type("dl1");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign: dl1", 3)) << s.screen_text();
}

void at_the_key_wait(PtySession& s) {
    at_menu(s);
    s.type("2\r0\r");
    ASSERT_TRUE(s.wait_for_text("Hit any key", 23)) << s.screen_text();
}

void too_small(PtySession& s) {
    at_menu(s);
    s.resize(60, 20);
    ASSERT_TRUE(s.wait_for_text("needs a terminal of at least 80x24")) << s.screen_text();
}

// The ordinary end: a screen whose answer leads to the farewell.
void after_a_search(PtySession& s) {
    at_menu(s);
    s.type("1\rfg5abc\r");
    ASSERT_TRUE(s.wait_for_text("Another Search? (y/n): ", 5)) << s.screen_text();
}

void after_a_lookup(PtySession& s) {
    at_menu(s);
    s.type("2\r45\r");
    ASSERT_TRUE(s.wait_for_text("another search? (y/n) ", 7)) << s.screen_text();
}

enum class Way { farewell, ctrl_c, signal };

struct WayOut {
    Place place;
    Way way;
    int sig = 0;            // for Way::signal
    const char* answer = "";  // for Way::farewell
    std::string term;
};

std::string case_name(const WayOut& w) {
    std::string name = std::string(w.place.name) + "_";
    switch (w.way) {
        case Way::farewell: name += "farewell"; break;
        case Way::ctrl_c: name += "ctrl_c"; break;
        case Way::signal: name += sigabbrev_np(w.sig); break;
    }
    name += "_" + w.term;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

void PrintTo(const WayOut& w, std::ostream* os) { *os << case_name(w); }

std::vector<WayOut> ways_out() {
    const Place farewell_places[] = {
        {"menu", at_menu}, {"search", after_a_search}, {"lookup", after_a_lookup}};
    const char* farewell_answers[] = {"3\r", "n\r", "n\r"};
    const Place prompts[] = {
        {"menu", at_menu}, {"callsign", in_the_callsign}, {"key_wait", at_the_key_wait}, {"too_small", too_small}};
    std::vector<WayOut> out;
    for (const char* term : {"xterm-256color", "screen", "linux"}) {
        for (int i = 0; i < 3; ++i) out.push_back({farewell_places[i], Way::farewell, 0, farewell_answers[i], term});
        for (const Place& p : prompts) {
            out.push_back({p, Way::ctrl_c, 0, "", term});
            for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) out.push_back({p, Way::signal, sig, "", term});
        }
    }
    return out;
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, LeaveTheTerminalAsFound) {
    const WayOut& w = GetParam();
    if (w.sig == SIGQUIT) {
        // No core file from the program (the limit is inherited).
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &core);
    }
    PtyOptions options;
    options.term = w.term;
    PtySession s(options);
    w.place.reach(s);
    if (HasFatalFailure()) return;
    s.wait_settled();
    // While it runs, the program has the terminal's alternate screen where
    // there is one: the check below can see a mode left on.
    EXPECT_EQ(s.emulator_modes().alternate_screen, !terminfo_string(w.term, "smcup").empty());

    switch (w.way) {
        case Way::farewell: s.type(w.answer); break;
        case Way::ctrl_c: s.press(KeyName::ctrl_c); break;
        case Way::signal: s.send_signal(w.sig); break;
    }
    const ExitStatus status = s.wait_exit();
    ASSERT_FALSE(status.timed_out) << s.screen_text();
    switch (w.way) {
        case Way::farewell:
            ASSERT_TRUE(status.exited) << "signal " << status.signal;
            EXPECT_EQ(status.code, 0);
            EXPECT_NE(s.screen_text().find("Thanks for using TARVEN Tool"), std::string::npos) << s.screen_text();
            break;
        case Way::ctrl_c:
            ASSERT_TRUE(status.exited) << "signal " << status.signal;
            EXPECT_EQ(status.code, 130);
            break;
        case Way::signal:
            EXPECT_FALSE(status.exited) << "exit code " << status.code;
            EXPECT_EQ(status.signal, w.sig);
            break;
    }
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal line settings not restored";
    EXPECT_EQ(s.emulator_modes(), EmulatorModes{}) << s.screen_text();
}

INSTANTIATE_TEST_SUITE_P(E2E, WaysOut, ::testing::ValuesIn(ways_out()),
                         [](const auto& info) { return case_name(info.param); });

// When the terminal itself goes away there are no settings left to restore
// (the device is gone with it); what matters then is that the program ends
// at once, from any kind of wait, whether hang-ups reach it or are ignored.
class HangUps : public ::testing::TestWithParam<Place> {};

TEST_P(HangUps, EndTheProgramPromptly) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "SIGHUP ignored" : "SIGHUP default");
        PtyOptions options;
        options.ignore_sighup = ignored;
        PtySession s(options);
        GetParam().reach(s);
        if (HasFatalFailure()) return;
        s.wait_settled();
        s.close_pty();
        const ExitStatus status = s.wait_exit();
        ASSERT_FALSE(status.timed_out) << "the program kept running on a dead terminal";
        if (ignored) {
            ASSERT_TRUE(status.exited) << "signal " << status.signal;
            EXPECT_NE(status.code, 0);
        } else {
            EXPECT_FALSE(status.exited) << "exit code " << status.code;
            EXPECT_EQ(status.signal, SIGHUP);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(E2E, HangUps,
                         ::testing::Values(Place{"menu", at_menu}, Place{"callsign", in_the_callsign},
                                           Place{"key_wait", at_the_key_wait}, Place{"too_small", too_small}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarven::test
