// The built program in a pseudo-terminal, read back through libvterm: what a
// user sees, and that the terminal is left as it was found.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

using namespace std::chrono_literals;

// The first tests check the harness itself with small shell scripts, since the later ones rest on
// its colour mapping, mode comparison and exit reports. A typical program test then opens a
// PtySession, waits for the menu prompt in row 8, sends keys, a signal or a new size, and lets the
// output settle before it reads the screen, cursor and bells. A check made too early could see
// half a screen. Where line settings are compared, wait_exit comes first, so that the program has
// had its chance to put them back.
constexpr const char* kPrompt = "Choose an option: ";
// The prompt as row_text shows it, without the trailing blank.
constexpr const char* kPromptRow = "Choose an option:";

// ---------------------------------------------------------------- the harness

PtyOptions shell(std::string script) {
    PtyOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", std::move(script)};
    return options;
}

TEST(PtyHarness, ReadsTextColoursAndBells) {
    // Three ways of colouring a letter, then an accented letter in the default colour and two
    // bells. The sleep keeps the shell alive while the screen is examined.
    PtySession s(shell("printf '\\033[1;35mA\\033[0;95mB\\033[31mC\\033[0m\\303\\251\\a\\a'; sleep 5"));
    ASSERT_TRUE(s.wait_for_text("ABC\xC3\xA9", 1)) << s.screen_text();
    s.wait_settled();
    // ANSI magenta is 5 and bold adds 8, which gives 13, the same as the bright magenta of the
    // next cell.
    EXPECT_EQ(s.pc_colour(1, 1), 13);  // magenta + bold on an 8-colour terminal
    EXPECT_TRUE(s.cell(1, 1).bold);
    EXPECT_EQ(s.pc_colour(1, 2), 13);  // bright magenta
    EXPECT_EQ(s.cell(1, 2).index, 13);
    EXPECT_EQ(s.pc_colour(1, 3), 4);   // ANSI red is PC colour 4
    EXPECT_EQ(s.pc_colour(1, 4), -1);  // default colour
    EXPECT_EQ(s.cell(1, 4).text, "\xC3\xA9");
    EXPECT_EQ(s.bell_count(), 2);
    EXPECT_EQ(s.cursor().row, 1);
    // The accented letter is two bytes but one column: four characters leave the cursor in column
    // 5.
    EXPECT_EQ(s.cursor().column, 5);
}

TEST(PtyHarness, NoticesAProgramThatLeavesRawModeOn) {
    PtySession tidy(shell("true"));
    EXPECT_EQ(tidy.wait_exit().code, 0);
    EXPECT_TRUE(same_modes(tidy.modes_before(), tidy.modes_now()));

    // The counterpart of the tidy run: it shows that same_modes can fail, without which
    // expect_restored would prove nothing.
    PtySession careless(shell("stty raw -echo"));
    EXPECT_EQ(careless.wait_exit().code, 0);
    EXPECT_FALSE(same_modes(careless.modes_before(), careless.modes_now()));
}

TEST(PtyHarness, ReportsSignalsAndTimesOut) {
    PtySession s(shell("sleep 30"));
    s.send_signal(SIGTERM);
    const ExitStatus killed = s.wait_exit();
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, SIGTERM);

    PtySession stuck(shell("trap '' TERM; sleep 30"));
    // The sleep far outlasts 300 ms, so the wait has to come back with timed_out set.
    EXPECT_TRUE(stuck.wait_exit(300ms).timed_out);
}

// ---------------------------------------------------------------- the program

void expect_restored(const PtySession& s) {
    // Call this after wait_exit: while the program runs, its own line settings are in force.
    EXPECT_TRUE(same_modes(s.modes_before(), s.modes_now())) << "terminal modes not restored";
    EXPECT_TRUE(s.cursor().visible) << "cursor left hidden";
}

struct TermCase {
    const char* term;
    bool sixteen_colours;  // bright colours as bright indexes, else as bold
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TermCase.
void PrintTo(const TermCase& c, std::ostream* os) { *os << c.term; }

// Each TEST_P below runs once per terminal type; a test that opens its session without options()
// would run on the default type every time.
class Terminals : public ::testing::TestWithParam<TermCase> {
protected:
    PtyOptions options() const {
        PtyOptions o;
        o.term = GetParam().term;
        return o;
    }
};

TEST_P(Terminals, MainMenuTextsPositionsAndColours) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.wait_settled();
    struct Text {
        int row, column;
        std::string text;
        int colour;
    };
    const Text texts[] = {
        {1, 15, "TARVEN Tool \xC2\xA9 QL8MT", 15},
        {4, 8, "1 - ER Search", 13},
        {5, 8, "2 - ER Lookup", 13},
        {6, 8, "3 - End program", 13},
        {8, 1, kPrompt, 13},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(s.row_text(t.row, true).substr(0, t.column - 1 + t.text.size()), std::string(t.column - 1, ' ') + t.text) << s.screen_text();
        for (int c = t.column; c < t.column + 3; ++c) {
            const ScreenCell cell = s.cell(t.row, c);
            EXPECT_EQ(cell.pc_colour, t.colour) << "row " << t.row << " column " << c;
            if (GetParam().sixteen_colours) {
                // The palette index can be compared with the PC colour because 13 and 15 are the
                // same in both numberings. A red would not do: it is 1 in ANSI and 4 on the PC.
                EXPECT_EQ(cell.index, t.colour) << "a bright colour, not bold";
                EXPECT_FALSE(cell.bold);
            } else {
                EXPECT_TRUE(cell.bold) << "an 8-colour terminal shows bright as bold";
            }
        }
    }
    // The title starts in column 15 and has 12 characters before the sign: 15 + 12 = 27.
    EXPECT_EQ(s.cell(1, 27).text, "\xC2\xA9");
    for (int r : {2, 3, 7, 9, 24, 25}) EXPECT_EQ(s.row_text(r), "") << "row " << r;
    EXPECT_EQ(s.cursor().row, 8);
    EXPECT_EQ(s.cursor().column, 19);
    EXPECT_TRUE(s.cursor().visible);
}

TEST_P(Terminals, FarewellStaysOnScreenAndTheTerminalIsRestored) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type("3\r");
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal << (status.timed_out ? " (timed out)" : "");
    EXPECT_EQ(status.code, 0);
    // The last screen is still readable after the program has gone.
    const std::string screen = s.screen_text();
    EXPECT_NE(screen.find("TARVEN Tool \xC2\xA9 QL8MT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Choose an option: 3"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Thanks for using TARVEN Tool. Best 73 de QL8MT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Date (mm-dd-yyyy): "), std::string::npos) << screen;
    EXPECT_NE(screen.find("Local time:        "), std::string::npos) << screen;
    expect_restored(s);
}

TEST_P(Terminals, CtrlCPrintsBreakAndEndsWithStatus130) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type("12");
    s.press(KeyName::ctrl_c);
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    // 130 is the shell's convention for an interrupt, 128 + 2. The program exits with it by
    // itself, hence status.exited above.
    EXPECT_EQ(status.code, 130);
    EXPECT_NE(s.screen_text().find("*Break*"), std::string::npos) << s.screen_text();
    EXPECT_EQ(s.screen_text().find("Thanks for using"), std::string::npos);
    expect_restored(s);
}

TEST_P(Terminals, EditingKeysChangeTheEchoedLine) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    struct Step {
        std::string typed;
        KeyName key;
        std::string line;  // row 8 after the step
        int cursor_column;
    };
    // The steps share one session, so each starts from the line the one before left. After x12 the
    // cursor is in column 22 and left moves it to 21; backspace then removes the 1, giving x2 with
    // the cursor in column 20. A row's text is typed before its key is pressed.
    const Step steps[] = {
        {"x12", KeyName::left, "x12", 21},
        {"", KeyName::backspace, "x2", 20},
        {"", KeyName::home, "x2", 19},
        {"", KeyName::delete_char, "2", 19},
        {"3", KeyName::end, "32", 21},
        {"", KeyName::left, "32", 20},
        {"", KeyName::insert, "32", 20},  // overwrite from here on
        {"9", KeyName::right, "39", 21},
        {"", KeyName::up, "39", 21},      // keys without a character do nothing
        {"", KeyName::f1, "39", 21},
    };
    for (const auto& step : steps) {
        s.type(step.typed);
        s.press(step.key);
        // Some steps change nothing on the screen, so there is no new text to wait for, just
        // quiet.
        s.wait_settled();
        EXPECT_EQ(s.row_text(8), kPrompt + step.line) << "after '" << step.typed << "' and a key";
        EXPECT_EQ(s.cursor().column, step.cursor_column) << "after '" << step.typed << "' and a key";
    }
    EXPECT_EQ(s.row_text(9), "");
}

TEST_P(Terminals, AnUnusableAnswerIsAskedAgain) {
    PtySession s(options());
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type("abc\r");
    ASSERT_TRUE(s.wait_for_text("Redo from start", 10)) << s.screen_text();
    // The new prompt follows the message, so finding the message does not mean that row 11 is
    // drawn.
    s.wait_settled();
    EXPECT_EQ(s.row_text(8), "Choose an option: abc");
    EXPECT_EQ(s.row_text(9), "");
    EXPECT_EQ(s.row_text(11), kPromptRow);
    EXPECT_EQ(s.pc_colour(10, 1), 13);
    EXPECT_EQ(s.cursor().row, 11);
    EXPECT_EQ(s.cursor().column, 19);
}

INSTANTIATE_TEST_SUITE_P(E2E, Terminals,
                         ::testing::Values(TermCase{"xterm-256color", true}, TermCase{"screen", false},
                                           TermCase{"linux", false}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so
                             // xterm-256color becomes xterm_256color.
                             std::string name = info.param.term;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST(TerminalE2E, TheLongestLineIsRefusedWithTheBell) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type(std::string(255, '1'));
    s.wait_settled();
    EXPECT_EQ(s.bell_count(), 0);
    // One more than the 255 that fit. It is a 2 so that the search below can tell it from the
    // accepted digits.
    s.type("2");
    s.wait_settled();
    EXPECT_EQ(s.bell_count(), 1);
    // 18 prompt characters and 255 typed ones fill rows 8 to 11.
    EXPECT_EQ(s.row_text(11), std::string(273 - 240, '1'));
    // Row 8 has room for 62 digits after the prompt, rows 9 and 10 take 80 each and row 11 the
    // last 33: 255 in all.
    EXPECT_EQ(s.row_text(8), kPrompt + std::string(80 - 18, '1'));
    for (int r = 9; r <= 12; ++r) EXPECT_EQ(s.row_text(r).find('2'), std::string::npos) << "row " << r;
}

TEST(TerminalE2E, TypedBytesNeverReachTheTerminalAsControls) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.wait_settled();
    // Escape sequences ncurses does not know, a lone Escape, control bytes.
    s.type("\x1b[2J\x1b[31m\x1b]0;owned\x07");
    s.wait_settled();
    s.type("\x1b");
    // The pause keeps the Escape alone; with the next bytes right behind it, it could be read as
    // the start of a sequence.
    s.wait_settled();
    s.type("\x0e\x1b[1;5A\x05");
    s.wait_settled();
    // Had the typed clear-screen sequence been obeyed, the title would be gone.
    EXPECT_EQ(s.row_text(1), "              TARVEN Tool \xC2\xA9 QL8MT");
    EXPECT_EQ(s.pc_colour(4, 8), 13);
    // What is left of the OSC after its introducer is ordinary text.
    s.type("\r");
    s.wait_settled();
    EXPECT_EQ(s.row_text(8).find('\x1b'), std::string::npos);
    // The raw output is searched because a title sequence leaves no mark on the emulated screen.
    EXPECT_EQ(s.output().find("owned\x07"), std::string::npos) << "the title sequence was echoed";
    EXPECT_EQ(s.output().find("\x1b[2J\x1b[31m"), std::string::npos);
}

TEST(TerminalE2E, TypedAccentsBecomeCodePage850OrAreRefused) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type("\xC3\xA9\xC3\xA7");  // e acute, c cedilla: both in code page 850
    ASSERT_TRUE(s.wait_for_text("Choose an option: \xC3\xA9\xC3\xA7", 8)) << s.screen_text();
    s.type("\xE2\x82\xAC");  // the euro sign is not
    s.wait_settled();
    // Three bytes, one bell: the euro sign is refused as one character, and the line stays as it
    // was.
    EXPECT_EQ(s.bell_count(), 1);
    EXPECT_EQ(s.row_text(8), "Choose an option: \xC3\xA9\xC3\xA7");
}

TEST(TerminalE2E, WithoutUtf8TheCopyrightSignIsAQuestionMark) {
    PtyOptions options;
    options.lang = "C";
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.wait_settled();
    // The question mark takes one column like the sign it replaces, so the rest of the title does
    // not move.
    EXPECT_EQ(s.row_text(1), "              TARVEN Tool ? QL8MT");
}

TEST(TerminalE2E, WithoutATerminalItSaysSoAndExits2) {
    // The input is a valid choice to end the program, so a run that accepted it would not give
    // status 2.
    const PipeRun run = run_without_terminal({}, "3\r\n");
    ASSERT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.code, 2);
    EXPECT_EQ(run.err, "tarven: standard input is not a terminal\n");
    EXPECT_EQ(run.out, "");
}

TEST(TerminalE2E, TerminationSignalsRestoreTheTerminal) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        // The signal ends the program, so each one needs a new session.
        PtySession s;
        ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
        s.wait_settled();
        s.send_signal(sig);
        const ExitStatus status = s.wait_exit();
        EXPECT_FALSE(status.exited);
        // The program dies of the signal itself, so its parent sees the real cause. This differs
        // from the Ctrl+C key, which ends in an ordinary exit with 130.
        EXPECT_EQ(status.signal, sig);
        expect_restored(s);
    }
}

TEST(TerminalE2E, AHangUpEndsTheProgram) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.close_pty();
    // Closing the terminal's other end makes the kernel send SIGHUP. No modes are compared, as the
    // terminal is gone.
    const ExitStatus status = s.wait_exit();
    EXPECT_FALSE(status.timed_out);
    EXPECT_EQ(status.signal, SIGHUP);
}

TEST(TerminalE2E, ALostTerminalEndsTheProgramEvenWhenHangUpsAreIgnored) {
    PtyOptions options;
    // With SIGHUP ignored the signal cannot end the program; it has to notice the loss by itself
    // and exit.
    options.ignore_sighup = true;
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.close_pty();
    const ExitStatus status = s.wait_exit();
    ASSERT_FALSE(status.timed_out) << "the program kept running on a dead terminal";
    ASSERT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_NE(status.code, 0);
}

TEST(TerminalE2E, TooSmallATerminalShowsANoticeAndKeysWait) {
    PtyOptions options;
    options.columns = 60;
    options.rows = 20;
    PtySession s(options);
    // Wrapped at words, with the size it has now; the notice may arrive in
    // pieces, so its end is waited for.
    ASSERT_TRUE(s.wait_for_text("(now 60x20)", 2)) << s.screen_text();
    s.wait_settled();
    // These words take 55 columns, and enlarge would make it 63, over the 60 there are. At 30
    // columns the line breaks after terminal, at 28, for the same reason.
    EXPECT_EQ(s.row_text(1), "TARVEN Tool needs a terminal of at least 80x24 - please");
    EXPECT_EQ(s.row_text(2), "enlarge it (now 60x20)");
    s.resize(30, 10);
    EXPECT_TRUE(s.wait_for_text("(now 30x10)", 3)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.row_text(1), "TARVEN Tool needs a terminal");
    s.type("3\r");  // kept until the menu can be seen
    // The longer quiet time gives a menu drawn by mistake the chance to appear before the search
    // for it.
    s.wait_settled(300ms);
    EXPECT_EQ(s.screen_text().find("Choose"), std::string::npos) << s.screen_text();

    // 24 rows are enough, one fewer than the full screen has. The kept 3 and Enter now end the
    // program with nothing more typed.
    s.resize(80, 24);
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    const std::string screen = s.screen_text();
    EXPECT_NE(screen.find("Choose an option: 3"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Thanks for using TARVEN Tool"), std::string::npos) << screen;
}

TEST(TerminalE2E, CtrlCStillEndsATooSmallTerminal) {
    PtyOptions options;
    // One column short of the 80 needed. Other keys are kept until the menu can be seen, but
    // Ctrl+C acts at once.
    options.columns = 79;
    PtySession s(options);
    ASSERT_TRUE(s.wait_for_text("needs a terminal of at least 80x24")) << s.screen_text();
    s.press(KeyName::ctrl_c);
    const ExitStatus status = s.wait_exit();
    ASSERT_TRUE(status.exited);
    EXPECT_EQ(status.code, 130);
    expect_restored(s);
}

TEST(TerminalE2E, AResizeRedrawsTheScreen) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kPrompt, 8)) << s.screen_text();
    s.type("12");
    s.wait_settled();
    s.resize(70, 25);
    // Waiting for the notice keeps the two resizes apart; sent together, the program might see
    // just the last size and have nothing to redraw over.
    ASSERT_TRUE(s.wait_for_text("needs a terminal of at least 80x24")) << s.screen_text();
    s.resize(100, 30);
    ASSERT_TRUE(s.wait_for_text("Choose an option: 12", 8)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.row_text(1), "              TARVEN Tool \xC2\xA9 QL8MT");
    EXPECT_EQ(s.row_text(4), "       1 - ER Search");
    EXPECT_EQ(s.pc_colour(4, 8), 13);
    // The larger screen must not keep remains of the notice.
    EXPECT_EQ(s.screen_text().find("needs a terminal"), std::string::npos);
    EXPECT_EQ(s.cursor().row, 8);
    // The 18 prompt characters and the 12 typed before the resizes put the cursor in column 21, so
    // the line being edited has survived.
    EXPECT_EQ(s.cursor().column, 21);
}

}  // namespace
}  // namespace tarven::test
