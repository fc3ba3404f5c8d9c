// The built program asked from the command line, without a terminal: the
// answers to --help and --version, and the usage error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/options.h"
#include "e2e/run_command.h"

namespace tarven::test {
namespace {

// Starts the built program through run_command and compares its exit status, standard output and
// standard error with exact texts. The expected help and version answers come from help_text and
// version_text, so those cases check where an answer goes rather than its wording. Status 0 goes
// with an answer, 1 with a failed write, and 2 with a usage error or a missing terminal.
CommandResult run_tarven(std::vector<std::string> args, CommandOptions options = {}) {
    // The vector is the function's own copy, so c.args[0] in the failure messages is still the
    // option and not the program's path.
    args.insert(args.begin(), TARVEN_BINARY);
    // A terminal type is set, so only the missing terminal could stop it.
    options.env.push_back("TERM=xterm-256color");
    // Bounds the run, should the program wait for input instead of ending.
    options.timeout = std::chrono::seconds(10);
    return run_command(args, options);
}

// Counts newline characters, so a last line without one adds nothing.
int line_count(const std::string& text) {
    int lines = 0;
    for (char ch : text) lines += ch == '\n';
    return lines;
}

struct AnswerCase {
    std::vector<std::string> args;
    std::string expected_out;
};

TEST(CommandLine, HelpAndVersionAnswerOnStdoutWithoutTerminalSetUp) {
    // In the last case --version comes first and decides the answer; the unknown option after it
    // is not complained about.
    for (const AnswerCase& c : {AnswerCase{{"--help"}, help_text()}, AnswerCase{{"-h"}, help_text()},
                                AnswerCase{{"--version"}, version_text()}, AnswerCase{{"-V"}, version_text()},
                                AnswerCase{{"--version", "--bogus"}, version_text()}}) {
        const CommandResult r = run_tarven(c.args);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.expected_out) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
        // No escape sequence: the terminal was never set up.
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c.args[0];
    }
}

TEST(CommandLine, VersionNamesProgramAndNumber) {
    const CommandResult r = run_tarven({"--version"});
    // Compares the first line only; without a newline, find gives npos and substr takes the whole
    // output.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "tarven (TARVEN Tool) 1.0.0");
}

struct UsageCase {
    std::vector<std::string> args;
    std::string expected_err;
};

TEST(CommandLine, OtherArgumentsAreAOneLineUsageErrorWithStatus2) {
    // The message names the first argument refused: -x is reported although --help follows, and of
    // three plain arguments it is the third.
    for (const UsageCase& c :
         {UsageCase{{"--bogus"}, "tarven: unrecognized option '--bogus' (try 'tarven --help')\n"},
          UsageCase{{"-x", "--help"}, "tarven: unrecognized option '-x' (try 'tarven --help')\n"},
          UsageCase{{"DL1ABC", "c", "x"}, "tarven: unexpected argument 'x' (try 'tarven --help')\n"}}) {
        const CommandResult r = run_tarven(c.args);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.err, c.expected_err);
        EXPECT_EQ(line_count(r.err), 1);
        EXPECT_EQ(r.out, "") << c.args[0];
    }
}

TEST(CommandLine, WithoutATerminalTheProgramRefusesToStart) {
    const CommandResult r = run_tarven({});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tarven: standard input is not a terminal\n");
    EXPECT_EQ(r.out, "");
}

TEST(CommandLine, HelpThatCannotBeWrittenFails) {
    CommandOptions options;
    // On Linux a write to /dev/full fails with "no space left on device", which stands in for a
    // full disk.
    options.stdout_path = "/dev/full";
    const CommandResult r = run_tarven({"--help"}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarven: write error\n");
}

}  // namespace
}  // namespace tarven::test
