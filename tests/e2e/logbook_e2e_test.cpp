// The built program over ADIF logbooks: tarven --annotate to standard
// output or in place with -o, and tarven --report in a pipe, as JSON or
// TSV, and on a terminal in colour.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"
#include "answers/contact.h"
#include "regions/regions.h"
#include "support/pty_harness.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;

using LogFolder = TempFolder;

// Takes args by value, so putting the program's path in front as argv[0] leaves the caller's list
// alone. A test names input to feed a file through standard input, and cwd to use file names
// relative to a test folder.
CommandResult tarven(std::vector<std::string> args, const fs::path& input = {}, const fs::path& cwd = {}) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    options.stdin_path = input.string();
    options.cwd = cwd;
    return run_command(args, options);
}

// The first record holds enough to settle a region and carries a received QSL, so it counts as
// worked and confirmed. The second leaves a question open. The free text before the header and the
// CRLF line ends are there because annotating must carry them over unchanged.
const std::string kLog =
    "Exported by a logger\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n"
    "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <DARC_DOK:3>C01 <QSL_RCVD:1>Y <EOR>\r\n"
    "<CALL:5>F5ABC <QSO_DATE:8>20240102 <EOR>\r\n";
// New fields go in just before each <EOR>, after the record's own. The number in a tag is the
// length of its value: "Sued Bayern" gives 11, and the status text gives 14 for "needs_answer: ",
// 13 for "postal_code: " and 45 for the question, 72 in all. A change to the question's wording
// changes that length too.
const std::string kAnnotated =
    "Exported by a logger\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n"
    "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <DARC_DOK:3>C01 <QSL_RCVD:1>Y "
    "<APP_TARVEN_ER:2>59 <APP_TARVEN_ER_NAME:11>Sued Bayern <EOR>\r\n"
    "<CALL:5>F5ABC <QSO_DATE:8>20240102 "
    "<APP_TARVEN_STATUS:72>needs_answer: postal_code: Insert the first two figures of the Zip Code: <EOR>\r\n";

// A log with a bad record between two good ones.
const std::string kBadLog = "<CALL:6>OE1ABC <EOR>\n<CALL:6>OE2ABC <RST_SENT:x>59 <EOR>\n<CALL:6>OE1ABC <EOR>\n";

TEST(Annotate, WritesTheLogWithItsRegionsToStandardOutput) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    // Three ways to name the same input: a file argument, no file at all with the log on standard
    // input, and "-" for standard input. All must give the same bytes.
    for (const auto& [args, input] : std::vector<std::pair<std::vector<std::string>, fs::path>>{
             {{"--annotate", log.string()}, {}}, {{"-a"}, log}, {{"--annotate", "-"}, log}}) {
        // The last argument differs in each round (the path, "-a" or "-"), so it is enough to tell
        // which form failed.
        SCOPED_TRACE(args.back());
        const CommandResult r = tarven(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, kAnnotated);
        EXPECT_EQ(r.err, "");
    }
}

TEST(Annotate, SeveralFilesFollowEachOther) {
    LogFolder dir;
    const fs::path a = dir.write("a.adi", kLog);
    const fs::path b = dir.write("b.adi", "<CALL:6>OE1ABC <EOR>\n");
    const CommandResult r = tarven({"--annotate", a.string(), b.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The second file has no header, and its record follows the first file's last line with
    // nothing put between them.
    EXPECT_EQ(r.out, kAnnotated + "<CALL:6>OE1ABC <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n");
}

TEST(Annotate, MalformedInputIsToldByFileRecordAndByteAndFailsTheRun) {
    LogFolder dir;
    const fs::path bad = dir.write("bad.adi", kBadLog);
    const fs::path good = dir.write("good.adi", "<CALL:6>OE1ABC <EOR>\n");
    // The bad file comes first, so the good one's record in the output shows that a malformed
    // record stops neither its own file nor the next.
    const CommandResult r = tarven({"--annotate", bad.string(), good.string()});
    EXPECT_EQ(r.status, 1);
    // The byte is an offset from 0 in the file, not in the record: the first record with its
    // newline takes 21 bytes and "<CALL:6>OE2ABC " another 15, so the faulty tag starts at 36.
    EXPECT_EQ(r.err, "tarven: " + bad.string() + ": record 2, byte 36: the length 'x' of RST_SENT is not a number\n");
    // The bad record is copied as it is; the others are annotated.
    const std::string wien = " <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n";
    EXPECT_EQ(r.out, "<CALL:6>OE1ABC" + wien + "<CALL:6>OE2ABC <RST_SENT:x>59 <EOR>\n<CALL:6>OE1ABC" + wien +
                         "<CALL:6>OE1ABC" + wien);

    // Without a file name the message says "standard input" in its place; record and byte stay the
    // same.
    const CommandResult in = tarven({"--annotate"}, bad);
    EXPECT_EQ(in.err, "tarven: standard input: record 2, byte 36: the length 'x' of RST_SENT is not a number\n");
}

TEST(Annotate, RefusesWhatItCannotRead) {
    LogFolder dir;
    struct Case {
        std::string name, text, says;
    };
    // Each says is what follows the file's path in the message. The comparison is with the whole
    // of standard error, so one extra line fails the case.
    const std::vector<Case> cases = {
        {"log.adx", "<?xml version=\"1.0\"?>\n<ADX><HEADER/><RECORDS/></ADX>\n",
         ": byte 0: an ADX (XML) file is not supported; export the log as ADIF (.adi)\n"},
        {"letter.txt", "Dear OM, tnx fer QSO\n",
         ": byte 0: no ADIF field, <EOH> or <EOR> found: this is not an ADIF file\n"},
        {"missing.adi", "", ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text means the file is not written, which is how missing.adi comes to be
        // missing.
        if (!c.text.empty()) dir.write(c.name, c.text);
        const fs::path p = dir.path() / c.name;
        const CommandResult r = tarven({"--annotate", p.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tarven: " + p.string() + c.says);
    }
}

TEST(Annotate, InPlaceReplacesTheInputAndKeepsItsMode) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    ::chmod(log.c_str(), 0640);
    // Input and output are the same relative name, resolved in the test folder. The whole log has
    // to be read before the file under that name is replaced.
    const CommandResult r = tarven({"--annotate", "-o", "log.adi", "log.adi"}, {}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.read("log.adi"), kAnnotated);
    struct stat st{};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"log.adi"}) << "a temporary file was left behind";

    // Annotated again in place: nothing changes.
    EXPECT_EQ(tarven({"-a", "--output=" + log.string(), log.string()}).status, 0);
    // The input already holds the APP_TARVEN fields here, so equal bytes mean they were not added
    // a second time.
    EXPECT_EQ(dir.read("log.adi"), kAnnotated);
}

TEST(Annotate, InPlaceLeavesTheOutputAsItWasWhenTheRunFails) {
    LogFolder dir;
    const fs::path out = dir.write("out.adi", kLog);
    dir.write("log.adx", "<?xml version=\"1.0\"?>\n<ADX/>\n");
    // out.adi is a good log and comes first, so the run has valid input to annotate before it
    // meets the one it cannot read. Even so, none of that may reach the output.
    for (const std::string input : {"missing.adi", "log.adx"}) {
        SCOPED_TRACE(input);
        const CommandResult r = tarven({"--annotate", "-o", "out.adi", "out.adi", input}, {}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("tarven: out.adi is left as it was\n"), std::string::npos) << r.err;
        EXPECT_EQ(dir.read("out.adi"), kLog);
        // Exactly the two files written above: no temporary file stays, and missing.adi was not
        // created.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"log.adx", "out.adi"}));
    }
    // A folder that does not exist: nothing is made.
    const CommandResult r = tarven({"--annotate", "-o", (dir.path() / "no" / "out.adi").string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot create a temporary file"), std::string::npos) << r.err;
}

TEST(Annotate, MalformedRecordsStillReplaceTheOutput) {
    // The run reads every byte: the output holds the whole log, annotated
    // where it could be, and the status tells that something was wrong.
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kBadLog);
    const CommandResult r = tarven({"--annotate", "-o", log.string(), log.string()});
    EXPECT_EQ(r.status, 1);
    const std::string annotated = dir.read("log.adi");
    // Status 1 alone does not mean the output was kept. An input that cannot be read leaves it as
    // it was, while a malformed record, as here, still lets it be replaced.
    EXPECT_NE(annotated, kBadLog);
    EXPECT_NE(annotated.find("<CALL:6>OE2ABC <RST_SENT:x>59 <EOR>\n"), std::string::npos);
}

TEST(Annotate, WillNotWriteOverItsInputWithoutO) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    CommandOptions options;
    // The output is redirected to the log instead of being named with -o, so the clash is between
    // an argument and an already open descriptor.
    options.stdout_path = (dir.path() / "log.adi").string();
    // Standard output is the input itself (opened for writing, emptied):
    // told, and nothing is written.
    const CommandResult r = run_command({TARVEN_BINARY, "--annotate", log.string()}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the input is also the output"), std::string::npos) << r.err;
}

TEST(Report, InAPipeIsPlainText) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    const CommandResult r = tarven({"--report", log.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    // rfind with position 0 can match only at the very start, so this is a prefix test. F5ABC is
    // not among the worked regions, because its question is still open.
    EXPECT_EQ(r.out.rfind("Euro-Regions worked: 1 of 242, confirmed: 1\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  needs_answer: France: Insert the first two figures of the Zip Code:\n"
                         "    1 contact, 1 call: F5ABC\n"
                         "    set APP_TARVEN_ANSWER; run tarven --needed to list them\n"),
              std::string::npos)
        << r.out;
}

TEST(Report, JsonAndTsvForScripts) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    const CommandResult json = tarven({"--report", "--format=json", log.string()});
    EXPECT_EQ(json.status, 0) << json.err;
    const nlohmann::json j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["worked"], 1);
    EXPECT_EQ(j["confirmed"], 1);
    // The keys scripts read, then the first contacts and the confirmations.
    nlohmann::json regions = j["regions"];
    // Erasing a key that is absent does nothing, so this loop does not prove that the three keys
    // exist. It only leaves the stable ones for the exact comparison below.
    for (auto& r : regions)
        for (const char* key : {"confirmed_by", "first", "first_confirmed"}) r.erase(key);
    EXPECT_EQ(regions, nlohmann::json::parse(
                           R"([{"region":59,"name":"Sued Bayern","country":"Germany","qsos":1,"confirmed":true}])"));

    // The columns scripts read, then new ones.
    const CommandResult tsv = tarven({"-r", "-f", "tsv"}, log);
    EXPECT_EQ(tsv.status, 0) << tsv.err;
    EXPECT_EQ(tsv.out.rfind("region\tname\tcountry\tqsos\tconfirmed\t", 0), 0u);
    // Unlike the JSON list, which holds only the worked region, the TSV also has rows for regions
    // with no contact. The leading newline ties the number to the start of a row, so that 1 is not
    // found at the end of 241.
    EXPECT_NE(tsv.out.find("\n1\tPiemonte\tItaly\t0\tno\t"), std::string::npos);
    EXPECT_NE(tsv.out.find("\n59\tSued Bayern\tGermany\t1\tyes\t"), std::string::npos);
}

TEST(Report, MalformedRecordsAreToldAndFailTheRun) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kBadLog);
    const CommandResult r = tarven({"--report", "--format=json", log.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarven: " + log.string() + ": record 2, byte 36: the length 'x' of RST_SENT is not a number\n");
    // The messages go to standard error, so standard output is still one valid JSON document even
    // when the run fails.
    EXPECT_EQ(nlohmann::json::parse(r.out)["records"]["malformed"], 1);
}

// The report of kLog on a terminal tall enough to hold all of it.
struct ReportOnTerminal {
    // The options are built in a lambda because the session takes them when it is constructed.
    // Entries of options_first go between --report and the log's path.
    explicit ReportOnTerminal(const fs::path& log, std::vector<std::pair<std::string, std::string>> env = {},
                              std::vector<std::string> options_first = {})
        : session([&] {
              PtyOptions options;
              options.args = {"--report"};
              options.args.insert(options.args.end(), options_first.begin(), options_first.end());
              options.args.push_back(log.string());
              options.rows = 100;
              options.env = std::move(env);
              return options;
          }()) {
        // Waits for the program to end, so the tests look at the finished report and not at a
        // half-drawn screen.
        status = session.wait_exit();
    }
    // Row and column of the grid cell of region `n`: the grid's rows hold
    // nothing but numbers and their marks.
    std::pair<int, int> cell_of(int n) const {
        const std::string number = std::to_string(n);
        for (int row = 1; row <= session.rows(); ++row) {
            const std::string text = session.row_text(row, true);
            if (text.find_first_not_of(" 0123456789*+") != std::string::npos ||
                text.find_first_of("0123456789") == std::string::npos)
                continue;
            for (std::size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
                // The number must stand by itself: a search for 59 passes over 159, and one for 1
                // passes over 10. A blank or a mark has to follow, so a number at the very end of
                // the text is not accepted.
                const bool alone = (at == 0 || text[at - 1] == ' ') && at + number.size() < text.size() &&
                                   (text[at + number.size()] == ' ' || text[at + number.size()] == '*' ||
                                    text[at + number.size()] == '+');
                // Text positions count from 0 and screen columns from 1.
                if (alone) return {row, static_cast<int>(at) + 1};
            }
        }
        // Row 0 is no screen row, so callers check for a row above 0 before they use the cell.
        return {0, 0};
    }
    PtySession session;
    ExitStatus status;
};

TEST(Report, OnATerminalColoursTheGridByCountry) {
    LogFolder dir;
    const ReportOnTerminal t(dir.write("log.adi", kLog));
    ASSERT_TRUE(t.status.exited) << t.session.screen_text();
    EXPECT_EQ(t.status.code, 0);
    const auto [row, column] = t.cell_of(59);
    ASSERT_GT(row, 0) << t.session.screen_text();
    EXPECT_EQ(t.session.row_text(row).find("59*"), static_cast<std::size_t>(column - 1));
    // Confirmed: its country's colour, in bold.
    const ScreenCell confirmed = t.session.cell(row, column);
    EXPECT_EQ(pc_colour_of(confirmed.index, false), block_colour(59));
    EXPECT_TRUE(confirmed.bold);
    // A region not worked is dim, in the terminal's own colour.
    const auto [row1, column1] = t.cell_of(1);
    ASSERT_GT(row1, 0);
    EXPECT_EQ(t.session.cell(row1, column1).index, -1);
    EXPECT_FALSE(t.session.cell(row1, column1).bold);
    // Dimness is looked for in the raw output: SGR 2 (faint) directly before the number, which is
    // padded to four columns.
    EXPECT_NE(t.session.output().find("\x1b[2m   1"), std::string::npos);
}

TEST(Report, ColorChoiceOverridesTheTerminalAndNoColor) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    CommandOptions options;
    // NO_COLOR is set and the output is a pipe, two reasons for plain text, and --color=always
    // must win over both.
    options.env = {"NO_COLOR=1", "TERM=xterm"};
    const CommandResult always = run_command({TARVEN_BINARY, "--report", "--color=always", log.string()}, options);
    EXPECT_EQ(always.status, 0) << always.err;
    EXPECT_NE(always.out.find("\x1b[1;"), std::string::npos);
    const CommandResult in_a_pipe = run_command({TARVEN_BINARY, "--report", "--color=auto", log.string()}, options);
    EXPECT_EQ(in_a_pipe.out.find('\x1b'), std::string::npos);

    // The reverse case: a real terminal and no NO_COLOR from the test, so the option alone has to
    // keep the escape sequences out.
    const ReportOnTerminal never(log, {}, {"--color=never"});
    ASSERT_TRUE(never.status.exited);
    EXPECT_EQ(never.status.code, 0);
    EXPECT_EQ(never.session.output().find("\x1b["), std::string::npos);
}

TEST(Report, OnATerminalWithNoColorIsPlain) {
    LogFolder dir;
    const fs::path log = dir.write("log.adi", kLog);
    const ReportOnTerminal t(log, {{"NO_COLOR", "1"}});
    ASSERT_TRUE(t.status.exited);
    EXPECT_EQ(t.session.output().find("\x1b["), std::string::npos);
    // cell_of goes by the text and its marks, not by colour, so it finds the cell in a plain
    // report too.
    const auto [row, column] = t.cell_of(59);
    ASSERT_GT(row, 0) << t.session.screen_text();
    EXPECT_EQ(t.session.pc_colour(row, column), -1);
}

TEST(Manual, DocumentsEveryLogbookFieldAndStatus) {
    std::ifstream in(fs::path(TARVEN_SOURCE_DIR) / "doc" / "tarven.1");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string manual = text.str();
    const std::size_t from = manual.find(".SH LOGBOOKS\n");
    ASSERT_NE(from, std::string::npos);
    // The section runs up to the next .SH line. If it is the last one, find gives npos, the count
    // becomes huge and substr stops at the end of the text.
    const std::string section = manual.substr(from, manual.find("\n.SH ", from + 1) - from);
    for (std::string_view name : {kRegionField, kRegionNameField, kStatusField, kAnswerField})
        EXPECT_NE(section.find(name), std::string::npos) << name;
    for (const char* field : {"CALL", "DARC_DOK", "STATE", "IOTA", "QSO_DATE", "QSL_RCVD", "LOTW_QSL_RCVD"})
        EXPECT_NE(section.find(field), std::string::npos) << field;
    // Walks the enum by number, so the statuses must stay contiguous between these two. One added
    // outside them is not checked until the bounds are moved.
    for (int s = static_cast<int>(ContactStatus::needs_answer); s <= static_cast<int>(ContactStatus::bad_date); ++s) {
        const std::string_view word = contact_status_name(static_cast<ContactStatus>(s));
        // The newline after the word makes it the whole argument of .B, so a longer name that
        // merely begins with it does not count.
        EXPECT_NE(section.find(".B " + std::string(word) + "\n"), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace tarven::test
