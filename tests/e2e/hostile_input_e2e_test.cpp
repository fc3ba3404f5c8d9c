// Input that tries to fool the program, through the built binary: answers
// sheets without bounds, control characters meant for the terminal, cells
// a spreadsheet would run, typed answers a filter would drop, and an output
// pipe that closes early.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;

// Runs the program with the test's folder as its working directory, so files are given by bare
// name and the expected messages can say `long.tsv:2` with no path. `args` is taken by value
// because the program is inserted at the front. An empty `input` leaves standard input at the
// default of CommandOptions.
CommandResult tarven(std::vector<std::string> args, const TempFolder& dir, const std::string& input = {}) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    options.cwd = dir.path();
    if (!input.empty()) options.stdin_path = (dir.path() / input).string();
    return run_command(args, options);
}

// A shell line run in `dir`, with $T the program.
CommandResult shell(const std::string& script, const TempFolder& dir) {
    CommandOptions options;
    options.cwd = dir.path();
    // The program's path goes in through the environment, so scripts can write "$T" in quotes and
    // the path needs no escaping inside the script.
    options.env = {std::string("T=") + TARVEN_BINARY};
    return run_command({"/bin/sh", "-c", script}, options);
}

// The sheet's rows: call to answer.
std::map<std::string, std::string> answers_in(const std::string& sheet) {
    // Skips the header line, then cuts each row at its tabs. It relies on each line ending in a
    // newline, since `end + 1` is the start of the next row only then. A call that appears twice
    // keeps its later answer.
    std::map<std::string, std::string> rows;
    std::size_t at = sheet.find('\n') + 1;
    while (at < sheet.size()) {
        const std::size_t end = sheet.find('\n', at);
        const std::string line = sheet.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        // For "I1ABC\t'=1+2\t..." the tabs are at 5 and 11, so the answer is the 11 - 5 - 1 = 5
        // characters after the first tab. In a row with no second tab the length comes out huge
        // and substr cuts it at the end of the line.
        rows[line.substr(0, tab)] = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
        at = end + 1;
    }
    return rows;
}

TEST(HostileInput, AnAnswersFileOutOfBoundsIsRefusedWithItsPlace) {
    TempFolder dir;
    dir.write("log.adi", "<CALL:5>G3ABC <QSO_DATE:8>20240101 <EOR>\n");
    const std::string header = "call\tanswer\n";
    // The limit is on the whole line, call and tab included: "G3ABC\t" takes 6 bytes, which is why
    // the file that just fits has 6 fewer digits than 1 MiB.
    dir.write("long.tsv", header + "G3ABC\t" + std::string((1 << 20) + 1, '1') + "\n");
    dir.write("fits.tsv", header + "G3ABC\t" + std::string((1 << 20) - 6, '1') + "\n");  // the line is 1 MiB
    // The overlong line is the third, after two that end in a bare CR. The expected place
    // `mac.tsv:3` therefore also proves that CR is counted as a line end.
    dir.write("mac.tsv", "call\tanswer\rG3ABC\t41\r" + std::string((1 << 20) + 1, ' '));  // CR line ends
    dir.write("big.tsv", header + std::string(3000, '\n'));
    // UTF-16 with its mark: the line is counted in characters of two bytes.
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes its byte and a zero byte, low byte first as the mark says. The
    // long line has 614,406 characters, under 1 MiB if counted singly, but takes 1,228,812 bytes,
    // so the refusal shows that the width of the characters counts.
    for (char c : header + "G3ABC\t" + std::string(600 * 1024, '1')) utf16 += std::string{c, '\0'};
    dir.write("utf16.tsv", utf16);
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: used
    };
    const Case cases[] = {
        {{"--answers=long.tsv", "g3abc"}, "long.tsv:2: a line is longer than 1 MiB"},
        {{"--answers=fits.tsv", "g3abc"}, ""},
        {{"--answers=mac.tsv", "g3abc"}, "mac.tsv:3: a line is longer than 1 MiB"},
        {{"--answers=utf16.tsv", "g3abc"}, "utf16.tsv:2: a line is longer than 1 MiB"},
        {{"--answers=/dev/zero", "g3abc"}, "/dev/zero:1: a line is longer than 1 MiB"},
        {{"--max-sheet=2K", "--answers=big.tsv", "g3abc"}, "big.tsv:2038: the file is larger than 2 KiB"},
        {{"--max-sheet=2k", "--answers=big.tsv", "--report", "log.adi"}, "big.tsv:2038: the file is larger than 2 KiB"},
        {{"--max-sheet=4K", "--answers=big.tsv", "--batch"}, ""},
        {{"--answers=big.tsv", "--needed", "log.adi"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        // log.adi is standard input in all the cases, so that --batch, which is given no file to
        // read, has input that ends.
        const CommandResult r = tarven(c.args, dir, "log.adi");
        if (c.error.empty()) {
            // Only status 2, the refusal, is ruled out: these cases are about the sheet being
            // accepted, not about what the run then finds.
            EXPECT_NE(r.status, 2) << r.err;
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "tarven: " + c.error + "\n");
        }
    }
    // Standard input as the answers, without end: refused as well.
    const CommandResult piped = shell("head -c 3000000 /dev/zero | \"$T\" --answers - g3abc", dir);
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "tarven: standard input:1: a line is longer than 1 MiB\n");
    // A bad size is a usage error.
    for (const char* bad : {"--max-sheet=0", "--max-sheet=12X", "--max-sheet=M", "--max-sheet=99999999999G"}) {
        const CommandResult r = tarven({bad, "--answers=big.tsv", "g3abc"}, dir);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("invalid --max-sheet"), std::string::npos) << r.err;
    }
    // The sheet --needed -o would write over is bounded too, and left as it was.
    const CommandResult over = tarven({"--needed", "--max-sheet=2K", "-o", "big.tsv", "log.adi"}, dir);
    EXPECT_EQ(over.status, 2);
    EXPECT_EQ(over.err, "tarven: big.tsv:2038: the file is larger than 2 KiB\ntarven: big.tsv is left as it was\n");
    EXPECT_EQ(dir.read("big.tsv"), header + std::string(3000, '\n'));
}

TEST(HostileInput, AFifoAsTheAnswersFileIsReadAsAStream) {
    TempFolder dir;
    // A fifo has no size to ask for, and a read can return before the writer is done. The script
    // pauses between the header and the row, so a reader that took the first piece for the whole
    // file would miss G4XYZ's answer.
    ASSERT_EQ(::mkfifo((dir.path() / "answers").c_str(), 0600), 0);
    const CommandResult r =
        shell("(printf 'call\\tanswer\\n'; sleep 0.2; printf 'G4XYZ\\t41\\n') > answers & \"$T\" --answers answers g4xyz",
              dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ER 136"), std::string::npos) << r.out;
}

TEST(HostileInput, ControlCharactersFromInputReachNoMessageRaw) {
    TempFolder dir;
    // The literal is split after \x9B because a hex escape takes all the hex digits that follow,
    // and the 2 of "2J" would become part of it. The bytes C2 9B are the UTF-8 form of the control
    // character U+009B, which the message is to show as \x9B. The second call is in lower case and
    // must still count as the same call.
    dir.write("twice.tsv", "call\tanswer\nG3ABC\t\x1B]0;owned\x07\ng3abc\t\xC2\x9B" "2J\n");
    dir.write("a.tsv", "call\tanswer\nG3ABC\t\x1B[2J\n");
    dir.write("b.tsv", "call\tanswer\nG3ABC\t\xC2\x85x\n");
    dir.write("tag.adi", "<CALL:\x1B]0;x\x07>G5ABC <EOR>\n");
    dir.write("refused.adi", "<CALL:5>G4ABC <QSO_DATE:8>20240101 <APP_TARVEN_ANSWER:4>\x1B[2J <EOR>\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Two different answers for one call inside one file are a conflict, told with both lines;
    // across two files the later one replaces the earlier, and the message names both places.
    const Case cases[] = {
        {{"--answers=twice.tsv", "g3abc"},
         "tarven: twice.tsv:3: G3ABC is given the answer \"\\x9B2J\" here and \"\\x1B]0;owned\\x07\" on line 2\n"},
        {{"--annotate", "--answers=a.tsv", "--answers=b.tsv", "tag.adi"},
         "tarven: b.tsv:2: the answer \"\\x85x\" for G3ABC replaces \"\\x1B[2J\" given at a.tsv:2\n"
         "tarven: tag.adi: record 1, byte 0: the length '\\x1B]0;x\\x07' of CALL is not a number\n"
         "tarven: 1 row of the answers files matched no contact\n"},
        {{"G\x1B[2J\x01"}, ""},  // read as a call: not told on standard error
        {{"--format=\x1B[2J", "g3abc"},
         "tarven: invalid format '\\x1B[2J' (text, json, tsv, html or svg) (try 'tarven --help')\n"},
        {{"--annotate", "no\x1B]0;x\x07.adi"}, "tarven: no\\x1B]0;x\\x07.adi: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandResult r = tarven(c.args, dir);
        // An empty `err` means the text is not compared; the loop below still checks that case for
        // raw control bytes.
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
        // comparison. The loop looks for bytes below 0x20 other than newline; the characters
        // U+0080 to U+009F are covered by the exact texts above.
        for (char ch : r.err) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n') << r.err;
    }
    // The status text APP_TARVEN_STATUS quotes the refused answer the same way.
    const CommandResult annotated = tarven({"--annotate", "refused.adi"}, dir);
    EXPECT_NE(annotated.out.find("refused: '\\x1B[2J' from APP_TARVEN_ANSWER"), std::string::npos) << annotated.out;
}

TEST(HostileInput, TheTextReportAndTheSheetShowControlCharactersAsHex) {
    TempFolder dir;
    // The ADIF lengths count bytes, not characters: the call is 6 because U+0085 takes two, and
    // the QTH is 5 with its escape byte. That literal too is split, to keep "AB" out of the hex
    // escape.
    dir.write("log.adi",
              "<CALL:6>G3\xC2\x85" "AB <QSO_DATE:8>20240101 <QTH:5>a\x1B[2J <EOR>\n"
              "<CALL:5>I1ABC <QSO_DATE:8>20240101 <STATE:4>=1+2 <EOR>\n");
    const CommandResult report = tarven({"--report", "log.adi"}, dir);
    EXPECT_NE(report.out.find("1 contact, 1 call: G3\\x85AB\n"), std::string::npos) << report.out;
    const CommandResult needed = tarven({"--needed", "-o", "sheet.tsv", "log.adi"}, dir);
    ASSERT_EQ(needed.status, 0) << needed.err;
    const std::string sheet = dir.read("sheet.tsv");
    EXPECT_NE(sheet.find("\nG3\\x85AB\t\t"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("QTH a\\x1B[2J"), std::string::npos) << sheet;
    // The refused STATE is the answer a spreadsheet would have computed: as text.
    EXPECT_EQ(answers_in(sheet).at("I1ABC"), "'=1+2");
    // Tab is allowed here besides newline, as it separates the sheet's cells.
    for (char ch : sheet) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\n' || ch == '\t');
    // Given back, the sheet's guarded cell is the answer as it was.
    const CommandResult again = tarven({"--needed", "--answers=sheet.tsv", "-o", "sheet.tsv", "log.adi"}, dir);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(answers_in(dir.read("sheet.tsv")).at("I1ABC"), "'=1+2");
    // Ireland's -1, written as text, still answers.
    dir.write("ei.tsv", "call\tanswer\nEI2ABC\t'-1\n");
    const CommandResult ireland = tarven({"--answers=ei.tsv", "ei2abc"}, dir);
    // The expected result comes from a second run with the answer typed as an argument, so no
    // output text is fixed here. The "--" keeps "-1" from being read as an option.
    EXPECT_EQ(ireland.status, tarven({"--", "EI2ABC", "-1"}, dir).status);
    EXPECT_EQ(ireland.out, tarven({"--", "EI2ABC", "-1"}, dir).out);
}

TEST(HostileInput, AFilterKeepsTheRowsOfCallsWhoseAnswerWasTyped) {
    TempFolder dir;
    dir.write("log.adi",
              "<CALL:5>G3ABC <QSO_DATE:8>20240101 <BAND:3>20m <EOR>\n"
              "<CALL:5>G4ABC <QSO_DATE:8>20240101 <BAND:3>40m <EOR>\n"
              "<CALL:5>G5ABC <QSO_DATE:8>20240101 <BAND:3>40m <EOR>\n"
              "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <BAND:3>40m <DARC_DOK:3>C01 <EOR>\n");
    // G4ABC's answer was typed; DL1ABC no longer waits (its DOK came), nor
    // does G9ZZZ, which the log no longer holds.
    dir.write("sheet.tsv", "call\tanswer\nG3ABC\t\nG4ABC\t41\nG5ABC\t\nDL1ABC\tC\nG9ZZZ\t5\n");
    // The band filter matches G3ABC's contact alone. The other two match nothing, as the log has
    // no MODE field and its dates are all in 2024, so just the typed answer can keep a row there.
    for (const std::vector<std::string>& filter :
         {std::vector<std::string>{"--band=20m"}, std::vector<std::string>{"--mode=cw"},
          std::vector<std::string>{"--since=2025-01-01"}}) {
        SCOPED_TRACE(filter.front());
        // Each run writes over out.tsv, so it is filled again from the untouched sheet; otherwise
        // a filter would start from the rows the previous one left.
        dir.write("out.tsv", dir.read("sheet.tsv"));
        std::vector<std::string> args = {"--needed", "-o", "out.tsv", "log.adi"};
        args.insert(args.begin() + 1, filter.begin(), filter.end());
        const CommandResult r = tarven(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        std::map<std::string, std::string> want = {{"G4ABC", "41"}};
        // G3ABC still waits and passes this filter, so its blank row stays. G5ABC waits too, but
        // on 40m and with nothing typed, so its row goes.
        if (filter.front() == "--band=20m") want["G3ABC"] = "";
        EXPECT_EQ(answers_in(dir.read("out.tsv")), want);
    }
}

// The program with standard input from `input` (in `dir`), standard output
// into a pipe of which one line is read (or none, the pipe closed before it
// starts) before it is closed, and SIGPIPE at its default: the status, and
// what standard error held.
std::pair<int, std::string> through_closed_pipe(const std::vector<std::string>& args, const TempFolder& dir,
                                                const std::string& input, bool read_a_line) {
    int out[2];
    // Close-on-exec keeps the child from inheriting the read end. If it did, the pipe would still
    // have a reader after the test closes its own, and the child's writes would not fail. The
    // copies that dup2 makes as descriptors 0 to 2 do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) return {-1, ""};
    // Closed before the program starts, so that its first write already finds no reader, whatever
    // the timing.
    if (!read_a_line) ::close(out[0]);
    const int in = ::open((dir.path() / input).c_str(), O_RDONLY | O_CLOEXEC);
    const int err = ::open((dir.path() / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // Changes the directory in the child alone; the test process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipe_signal);  // as a shell leaves it
    // The signal set above has no effect without this flag. An ignored SIGPIPE is inherited
    // through exec, so the outcome would otherwise depend on how the test runner was started.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), TARVEN_BINARY);
    std::vector<char*> raw;
    // The pointers lead into the strings of `argv`, so the program's path is inserted before this
    // loop and the vector must not change until the spawn is done.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, TARVEN_BINARY, &actions, &attr, raw.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(out[1]);
    ::close(in);
    ::close(err);
    // The parent's own write end is closed by now, so a program that ends without a full line
    // gives end of file here instead of a read that waits forever. Reading single bytes takes no
    // more than the one line.
    if (read_a_line) {
        char c = 0;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
        }
        ::close(out[0]);
    }
    // Must come before waitpid: without a started child `pid` names no process to wait for, and -1
    // would mean any child.
    if (!started) return {-1, ""};
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is reported as a shell does, 128 plus its number: SIGPIPE, 13 on Linux,
    // gives 141. That keeps it apart from the status 1 the test wants, which the program must
    // choose itself. The error file is read after the wait, when it is complete.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), dir.read("err")};
}

TEST(HostileInput, EveryFrontEndWhoseOutputPipeClosesEndsWithStatusOneQuietly) {
    TempFolder dir;
    std::string log, calls;
    for (int i = 0; i < 20000; ++i) {
        // Gives 20000 different calls. The three last letters repeat after 26 * 26 * 26 = 17576,
        // but the digit has then moved on by 6: 0 gives G0AAAA and 17576 gives G6AAAA. 27 gives
        // G7ABBA.
        const std::string call = "G" + std::to_string(i % 10) + "A" + std::string(1, static_cast<char>('A' + i % 26)) +
                                 std::string(1, static_cast<char>('A' + i / 26 % 26)) +
                                 std::string(1, static_cast<char>('A' + i / 676 % 26));
        log += "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>20240101 <EOR>\n";
        calls += call + "\n";
    }
    // The log comes to 840,000 bytes and the calls to 140,000, more than the 64 KiB a Linux pipe
    // holds by default. This gives the runs of which one line is read plenty still to handle when
    // the pipe closes.
    dir.write("log.adi", log);
    dir.write("calls.txt", calls);
    // DL9ZZZ matches no contact: not told once the output is gone (--needed
    // and --report tell it before they write).
    dir.write("sheet.tsv", "call\tanswer\nG0AAAA\t41\nDL9ZZZ\tC\n");
    dir.write("own.tsv", "call\tanswer\nG0AAAA\t41\n");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        bool read_a_line;
    };
    // Where the log is named as an argument, calls.txt merely serves as standard input. The last
    // case answers a single call, so a closed pipe has to be noticed even when there is little to
    // write.
    const Case cases[] = {
        {{"--batch", "--answers=sheet.tsv"}, "calls.txt", true},
        {{"--annotate", "--answers=sheet.tsv"}, "log.adi", true},
        {{"--needed", "--answers=own.tsv", "log.adi"}, "calls.txt", true},
        {{"--report", "--answers=own.tsv", "log.adi"}, "calls.txt", false},
        {{"--batch"}, "calls.txt", false},
        {{"--annotate", "log.adi"}, "calls.txt", false},
        {{"g3abc", "41"}, "calls.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.read_a_line ? ", a line read" : ", closed at once"));
        const auto [status, err] = through_closed_pipe(c.args, dir, c.input, c.read_a_line);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, "");
    }
}

}  // namespace
}  // namespace tarven::test
