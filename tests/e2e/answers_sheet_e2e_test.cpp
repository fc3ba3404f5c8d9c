// The built program's answers sheet: tarven --needed writes the calls that
// wait for an answer, the user fills in the answer column, and --answers
// gives the sheet back to --annotate, --report and --needed.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"
#include "support/pty_harness.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;

using SheetFolder = TempFolder;

CommandResult tarven(std::vector<std::string> args, const SheetFolder& dir, const std::string& input = {}) {
    args.insert(args.begin(), TARVEN_BINARY);
    CommandOptions options;
    options.cwd = dir.path();
    if (!input.empty()) options.stdin_path = (dir.path() / input).string();
    return run_command(args, options);
}

// Contacts that wait: England, Scotland, Wales, Ireland, France and
// Germany, and Italy, whose STATE is refused; the portable G3ABC/P is a call of its own; OH1ABC before
// Finland's date counts for nothing; SV1ABC is placed by its call alone.
const std::string kLog =
    "<ADIF_VER:5>3.1.4 <EOH>\n"
    "<CALL:5>G3ABC <QSO_DATE:8>20240101 <QTH:7>Bristol <EOR>\n"
    "<CALL:5>g3abc <QSO_DATE:8>20240301 <NAME:4>John <EOR>\n"
    "<CALL:7>G3ABC/P <QSO_DATE:8>20240102 <EOR>\n"
    "<CALL:6>GM3ABC <QSO_DATE:8>20240103 <EOR>\n"
    "<CALL:6>GW3ABC <QSO_DATE:8>20240104 <GRIDSQUARE:4>IO81 <EOR>\n"
    "<CALL:6>EI2ABC <QSO_DATE:8>20240105 <EOR>\n"
    "<CALL:5>F5ABC <QSO_DATE:8>20240106 <EOR>\n"
    "<CALL:5>I1ABC <QSO_DATE:8>20240109 <STATE:2>XX <EOR>\n"
    "<CALL:6>DL1ABC <QSO_DATE:8>20240107 <EOR>\n"
    "<CALL:6>OH1ABC <QSO_DATE:8>19900101 <EOR>\n"
    "<CALL:6>SV1ABC <QSO_DATE:8>20240108 <EOR>\n";

// The answers a user types in, by call.
const std::map<std::string, std::string> kAnswers = {
    {"G3ABC", "11"}, {"G3ABC/P", "41"}, {"GM3ABC", "8"}, {"GW3ABC", "5"},
    {"EI2ABC", "6"}, {"F5ABC", "75"},   {"DL1ABC", "C"}, {"I1ABC", "TO"},
};

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(by, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The sheet's rows by call, each row's fields.
std::map<std::string, std::vector<std::string>> rows_of(const std::string& sheet) {
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> lines = split(sheet, '\n');
    EXPECT_EQ(lines.back(), "");
    lines.pop_back();
    EXPECT_EQ(lines.at(0), "call\tanswer\tcountry\tquestion\tchoices\tqsos\tfirst\tlast\thints\tfrom");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = split(lines[i], '\t');
        EXPECT_EQ(fields.size(), 10u) << lines[i];
        rows[fields.at(0)] = fields;
    }
    return rows;
}

// A sheet filled in as a spreadsheet saves it: a byte-order mark, CRLF,
// every field quoted and the quotes in it doubled.
std::string filled_in(const std::string& sheet) {
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> lines = split(sheet, '\n');
    lines.pop_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> fields = split(lines[i], '\t');
        if (i > 0) fields[1] = kAnswers.at(fields[0]);
        for (std::size_t f = 0; f < fields.size(); ++f) {
            std::string quoted = "\"";
            for (char c : fields[f]) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += (f ? "\t" : "") + quoted + "\"";
        }
        out += "\r\n";
    }
    return out;
}

// A call from the shell or a batch line that gives no answer takes the
// answers files'; one that gives its own keeps it.
TEST(AnswersSheet, AnswersTheShellAndTheBatchToo) {
    SheetFolder dir;
    dir.write("sheet.tsv", "call\tanswer\nG4XYZ\t41\nDL1ABC\tC\nEI9XX\t7\n");
    const CommandResult one = tarven({"--answers", "sheet.tsv", "g4xyz"}, dir);
    EXPECT_EQ(one.status, 0) << one.out << one.err;
    EXPECT_NE(one.out.find("136"), std::string::npos) << one.out;
    EXPECT_EQ(one.err, "");  // one call: no count of the rows it did not need

    dir.write("calls.txt", "g4xyz\ndl1abc z\nf5abc\n");
    const CommandResult batch = tarven({"--batch", "--format=tsv", "--answers=sheet.tsv"}, dir, "calls.txt");
    EXPECT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::string> lines = split(batch.out, '\n');
    ASSERT_GE(lines.size(), 4u) << batch.out;
    EXPECT_EQ(lines[1].rfind("G4XYZ\t41\tplaced\t136\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("DL1ABC\tz\tplaced\t81\t", 0), 0u) << lines[2];  // the line's own answer
    EXPECT_EQ(lines[3].rfind("F5ABC\t\tneeds_answer\t", 0), 0u) << lines[3];
    EXPECT_NE(batch.err.find("1 row of the answers files matched no contact"), std::string::npos) << batch.err;  // EI9XX

    dir.write("bad.tsv", "call\n");
    const CommandResult refused = tarven({"--batch", "--answers=bad.tsv"}, dir, "calls.txt");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
}

TEST(AnswersSheet, FiltersLeaveContactsOutAndSayHowMany) {
    SheetFolder dir;
    dir.write("log.adi",
              "<CALL:5>G3ABC<QSO_DATE:8>20240101<BAND:3>20m<EOR>\n"
              "<CALL:5>G4ABC<QSO_DATE:8>20240101<BAND:3>40M<EOR>\n"
              "<CALL:5>G5ABC<QSO_DATE:8>20240101<FREQ:6>14.074<EOR>\n"
              "<CALL:5>G6ABC<QSO_DATE:8>20240101<EOR>\n");
    const CommandResult needed = tarven({"--needed", "--band=20m", "log.adi"}, dir);
    ASSERT_EQ(needed.status, 0) << needed.err;
    std::vector<std::string> calls;
    for (const auto& [call, fields] : rows_of(needed.out)) calls.push_back(call);
    EXPECT_EQ(calls, (std::vector<std::string>{"G3ABC", "G5ABC"}));  // 14.074 MHz is on 20 m
    EXPECT_NE(needed.err.find("2 contacts left out by the filters: "), std::string::npos) << needed.err;
}

TEST(AnswersSheet, TheLoopPlacesEveryCallAnswered) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    const CommandResult needed = tarven({"--needed", "log.adi"}, dir);
    ASSERT_EQ(needed.status, 0) << needed.err;
    EXPECT_EQ(needed.err, "");
    const auto rows = rows_of(needed.out);
    std::vector<std::string> calls;
    for (const auto& [call, fields] : rows) calls.push_back(call);
    EXPECT_EQ(calls, (std::vector<std::string>{"DL1ABC", "EI2ABC", "F5ABC", "G3ABC", "G3ABC/P", "GM3ABC", "GW3ABC", "I1ABC"}));
    // Two contacts of G3ABC in one row, with what the log tells of them.
    const std::vector<std::string>& g = rows.at("G3ABC");
    EXPECT_EQ(g[1], "");
    EXPECT_EQ(g[2], "United Kingdom");
    EXPECT_EQ(g[3], "Please insert the number of the County:");
    EXPECT_EQ(g[4].rfind("1 Avon; 2 Bedfordshire; ", 0), 0u) << g[4];
    EXPECT_EQ(g[5], "2");
    EXPECT_EQ(g[6], "2024-01-01");
    EXPECT_EQ(g[7], "2024-03-01");
    EXPECT_EQ(g[8], "QTH Bristol; NAME John");
    EXPECT_EQ(rows.at("GW3ABC")[8], "GRIDSQUARE IO81");
    // A refused answer stands in the answer column, the refusal in the hints.
    EXPECT_EQ(rows.at("I1ABC")[1], "XX");
    EXPECT_EQ(rows.at("I1ABC")[8], "This province does not belong to call-area #1, try again; STATE XX");
    EXPECT_EQ(rows.at("I1ABC")[4],
              "AL Alessandria; AO Aosta; AT Asti; BI Biella; CN Cuneo; GE Genova; IM Imperia; NO Novara; "
              "SP La Spezia; SV Savona; TO Torino; VB Verbano-Cusio-Ossola; VC Vercelli");
    EXPECT_EQ(rows.at("F5ABC")[4], "2 figures: 1-95");

    // The same rows as JSON.
    const CommandResult json = tarven({"--needed", "--format=json", "log.adi"}, dir);
    ASSERT_EQ(json.status, 0) << json.err;
    std::vector<std::string> lines = split(json.out, '\n');
    lines.pop_back();
    ASSERT_EQ(lines.size(), rows.size());
    for (const std::string& line : lines) {
        const auto row = nlohmann::json::parse(line);
        const std::vector<std::string>& tsv = rows.at(row["call"].get<std::string>());
        EXPECT_EQ(row["question"], tsv[3]);
        EXPECT_EQ(row["qsos"].get<int>(), std::stoi(tsv[5]));
        EXPECT_EQ(row["hints"], tsv[8]);
    }

    // Filled in, saved by a spreadsheet, given back: every answered call is
    // placed (the sheet comes before STATE); only the early contact keeps a
    // status of why not, and the portable call says it was placed by its
    // home call.
    dir.write("sheet.tsv", filled_in(needed.out));
    const CommandResult annotated = tarven({"--annotate", "--answers", "sheet.tsv", "log.adi"}, dir);
    ASSERT_EQ(annotated.status, 0) << annotated.err;
    EXPECT_EQ(annotated.err, "");
    std::vector<std::string> records = split(annotated.out, '\n');
    std::size_t statuses = 0;
    for (const std::string& record : records) {
        if (record.find("APP_TARVEN_STATUS") == std::string::npos) continue;
        if (record.find("<CALL:7>G3ABC/P ") == 0) {
            EXPECT_NE(record.find("placed: by its home call G3ABC"), std::string::npos) << record;
            continue;
        }
        ++statuses;
        EXPECT_TRUE(record.find("OH1ABC") != std::string::npos) << record;
    }
    EXPECT_EQ(statuses, 1u) << annotated.out;
    EXPECT_NE(annotated.out.find("<CALL:5>I1ABC <QSO_DATE:8>20240109 <STATE:2>XX <APP_TARVEN_ER:"),
              std::string::npos)
        << annotated.out;

    const CommandResult report = tarven({"--report", "--format=json", "--ans=sheet.tsv", "log.adi"}, dir);
    ASSERT_EQ(report.status, 0) << report.err;
    const auto tally = nlohmann::json::parse(report.out)["records"];
    EXPECT_EQ(tally["counted"], 10) << report.out;  // all but OH1ABC
    EXPECT_EQ(tally["before_validity"], 1);
    const CommandResult plain = tarven({"--report", "--format=json", "log.adi"}, dir);
    EXPECT_EQ(nlohmann::json::parse(plain.out)["records"]["counted"], 1) << plain.out;  // SV1ABC
}

// A file's bytes and modification time, to tell that it was not touched.
struct Untouched {
    std::string bytes;
    timespec mtime{};
};
Untouched look_at(const SheetFolder& dir, const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat((dir.path() / name).c_str(), &st), 0);
    return {dir.read(name), st.st_mtim};
}
// An old time, so that a file written again within the second shows.
void make_old(const SheetFolder& dir, const std::string& name) {
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / name).c_str(), times, 0), 0);
}
void expect_untouched(const SheetFolder& dir, const std::string& name, const Untouched& before) {
    const Untouched now = look_at(dir, name);
    EXPECT_EQ(now.bytes, before.bytes) << name;
    EXPECT_EQ(now.mtime.tv_sec, before.mtime.tv_sec) << name;
    EXPECT_EQ(now.mtime.tv_nsec, before.mtime.tv_nsec) << name;
}

TEST(AnswersSheet, AnAnswersFileThatCannotBeUsedIsRefusedBeforeAnyLogIsRead) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    dir.write("out.adi", "the old output\n");
    dir.write("out.tsv", "call\tanswer\nG3ABC\t11\n");
    dir.write("good.tsv", "call\tanswer\nG3ABC\t11\n");
    fs::create_directory(dir.path() / "folder.tsv");
    struct Case {
        const char* name;
        std::string text;  // empty: not written
        std::string error;
    };
    const Case cases[] = {
        {"noheader.tsv", "G3ABC\t11\n", "noheader.tsv:1: the first row is no header naming the columns call and answer (it reads \"G3ABC 11\")"},
        {"empty.tsv", "# nothing\n", "empty.tsv:2: no header row naming the columns call and answer"},
        {"nocall.tsv", "call\tanswer\nG3ABC\t11\n\t41\n", "nocall.tsv:3: a row without a call"},
        {"twice.tsv", "answer\tcall\n11\tG3ABC\n12\tg3abc\n",
         "twice.tsv:3: G3ABC is given the answer \"12\" here and \"11\" on line 2"},
        {"open.tsv", "call\tanswer\nG3ABC\t\"11\n", "open.tsv:2: a quoted field is not closed"},
        {"missing.tsv", "", "missing.tsv: No such file or directory"},
        {"folder.tsv", "", "folder.tsv: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) dir.write(c.name, c.text);
        const std::vector<std::vector<std::string>> commands = {
            {"--annotate", "-o", "out.adi", "--answers", "good.tsv", "--answers", c.name, "log.adi"},
            {"--needed", "-o", "out.tsv", "--answers", c.name, "log.adi"},
            {"--report", "--answers", c.name, "log.adi"},
            {"--annotate", "--answers", c.name, "missing.adi"},
        };
        for (const auto& args : commands) {
            SCOPED_TRACE(args.front());
            make_old(dir, "out.adi");
            make_old(dir, "out.tsv");
            const Untouched adi = look_at(dir, "out.adi"), tsv = look_at(dir, "out.tsv");
            const CommandResult r = tarven(args, dir);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            // Only the answers file is named: no log was opened.
            EXPECT_EQ(r.err, "tarven: " + c.error + "\n");
            expect_untouched(dir, "out.adi", adi);
            expect_untouched(dir, "out.tsv", tsv);
        }
    }
    // No temporary file is left.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"empty.tsv", "folder.tsv", "good.tsv", "log.adi", "nocall.tsv",
                                                     "noheader.tsv", "open.tsv", "out.adi", "out.tsv", "twice.tsv"}));
}

TEST(AnswersSheet, TellsTheRowsThatMatchedNoContactAndWhichFileWins) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    dir.write("a.tsv", "call\tanswer\nG3ABC\t12\nG4XYZ\t11\nGM3ABC\t8\n");
    dir.write("b.tsv", "call\tanswer\ng3abc\t11\nDL9ZZZ\tC\n");
    const CommandResult r = tarven({"--annotate", "--answers=a.tsv", "--answers=b.tsv", "log.adi"}, dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "tarven: b.tsv:2: the answer \"11\" for G3ABC replaces \"12\" given at a.tsv:2\n"
              "tarven: 2 rows of the answers files matched no contact\n");
    // The later file's answer placed G3ABC in Bristol's region, not Bedfordshire's.
    const CommandResult alone = tarven({"G3ABC", "11"}, dir);
    const std::string region = alone.out.substr(alone.out.find("ER "), 7);
    EXPECT_NE(r.out.find("<CALL:5>G3ABC <QSO_DATE:8>20240101 <QTH:7>Bristol <APP_TARVEN_ER:3>" + region.substr(3, 3)),
              std::string::npos)
        << r.out << alone.out;
    // Every row matched: nothing said.
    dir.write("c.tsv", "call\tanswer\nG3ABC\t11\n");
    EXPECT_EQ(tarven({"--report", "--answers=c.tsv", "log.adi"}, dir).err, "");
    const CommandResult one = tarven({"--needed", "--answers=a.tsv", "log.adi"}, dir);
    EXPECT_EQ(one.err, "tarven: 1 row of the answers files matched no contact\n");
}

TEST(AnswersSheet, ARefusedAnswerFromTheSheetNamesItsFileAndLine) {
    SheetFolder dir;
    dir.write("log.adi", "<CALL:5>F5ABC <QSO_DATE:8>20240106 <EOR>\n");
    dir.write("sheet.tsv", "# filled in\ncall\tanswer\nF5ABC\t999\n");
    const CommandResult r = tarven({"-a", "--answers", "sheet.tsv", "log.adi"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("<APP_TARVEN_STATUS:54>refused: '999' from sheet.tsv:3: Wrong Zip! Try again. <EOR>"),
              std::string::npos)
        << r.out;
    // The sheet shows the refused answer again, with why.
    const auto rows = rows_of(tarven({"-n", "--answers", "sheet.tsv", "log.adi"}, dir).out);
    EXPECT_EQ(rows.at("F5ABC")[1], "999");
    EXPECT_EQ(rows.at("F5ABC")[8], "Wrong Zip! Try again.");
    EXPECT_EQ(rows.at("F5ABC")[9], "typed");
}

// A sheet as a spreadsheet gives it back: semicolons, a decimal comma, a
// postal code without its leading zero, names and postal codes for codes.
TEST(AnswersSheet, ASpreadsheetsSheetIsReadWithWhatItLost) {
    SheetFolder dir;
    dir.write("log.adi",
              "<CALL:5>F5ABC <QSO_DATE:8>20240106 <EOR>\n<CALL:5>F5XYZ <QSO_DATE:8>20240106 <EOR>\n"
              "<CALL:5>G4ABC <QSO_DATE:8>20240106 <EOR>\n<CALL:6>SP5ABC <QSO_DATE:8>20240106 <EOR>\n"
              "<CALL:5>I1ABC <QSO_DATE:8>20240106 <EOR>\n<CALL:9>II3BOT/P <QSO_DATE:8>20240106 <EOR>\n");
    dir.write("sheet.csv", "\"call\";\"answer\";\"country\"\r\nF5ABC;2700;France\r\nF5XYZ;1000;France\r\n"
                           "G4ABC;41,0;United Kingdom\r\nSP5ABC;Masovian;Poland\r\nI1ABC;10121;Italy\r\n");
    const CommandResult r = tarven({"-a", "--answers", "sheet.csv", "log.adi"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "tarven: sheet.csv: postal codes that lost their leading zeros were read with them put back\n");
    for (const char* placed : {"<CALL:5>F5ABC <QSO_DATE:8>20240106 <APP_TARVEN_ER:2>25 ",
                               "<CALL:5>F5XYZ <QSO_DATE:8>20240106 <APP_TARVEN_ER:2>40 ",
                               "<CALL:5>G4ABC <QSO_DATE:8>20240106 <APP_TARVEN_ER:3>136 ",
                               "<CALL:6>SP5ABC <QSO_DATE:8>20240106 <APP_TARVEN_ER:3>199 ",
                               "<CALL:5>I1ABC <QSO_DATE:8>20240106 <APP_TARVEN_ER:1>1 "}) {
        EXPECT_NE(r.out.find(placed), std::string::npos) << placed << "\n" << r.out;
    }
    // A portable call's row shows its home call's choices.
    const auto rows = rows_of(tarven({"-n", "log.adi"}, dir).out);
    EXPECT_EQ(rows.at("II3BOT/P")[4].rfind("BL Belluno; BZ Bolzano; GO Gorizia; ", 0), 0u) << rows.at("II3BOT/P")[4];
}

TEST(AnswersSheet, WritingTheSheetAgainKeepsItsAnswers) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    const CommandResult first = tarven({"--needed", "-o", "sheet.tsv", "log.adi"}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    // Two answers filled in; the log grows by a call, and DL1ABC's contact
    // now carries its DOK, so it no longer waits.
    std::string sheet = dir.read("sheet.tsv");
    sheet.replace(sheet.find("\nG3ABC\t\t") + 7, 0, "11");
    sheet.replace(sheet.find("\nEI2ABC\t\t") + 8, 0, "6");
    dir.write("sheet.tsv", sheet);
    std::string log = kLog;
    log.insert(log.find("20240107 ") + 9, "<DARC_DOK:3>C01 ");
    log += "<CALL:6>GM4ABC <QSO_DATE:8>20240201 <EOR>\n";
    dir.write("log.adi", log);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--needed", "-o", "sheet.tsv", "log.adi"},
          // Given back as answers and written over itself: the answered
          // calls are placed, and their rows and answers stay.
          std::vector<std::string>{"--needed", "--answers", "sheet.tsv", "-o", "sheet.tsv", "log.adi"}}) {
        SCOPED_TRACE(args[1]);
        const CommandResult again = tarven(args, dir);
        ASSERT_EQ(again.status, 0) << again.err;
        const auto rows = rows_of(dir.read("sheet.tsv"));
        EXPECT_EQ(rows.at("G3ABC")[1], "11");
        EXPECT_EQ(rows.at("EI2ABC")[1], "6");
        EXPECT_EQ(rows.at("EI2ABC")[9], "typed");
        EXPECT_EQ(rows.at("GM4ABC")[1], "");
        EXPECT_EQ(rows.at("GM4ABC")[9], "");
        // The refused STATE is no answer of the user's.
        EXPECT_EQ(rows.at("I1ABC")[9], "STATE");
        EXPECT_EQ(rows.count("DL1ABC"), 0u);
        EXPECT_EQ(rows.size(), 8u);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"log.adi", "sheet.tsv"}));
}

TEST(AnswersSheet, AFileThatIsNoSheetIsNotReplaced) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    make_old(dir, "log.adi");
    const Untouched before = look_at(dir, "log.adi");
    const CommandResult r = tarven({"--needed", "-o", "log.adi", "log.adi"}, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "tarven: log.adi:1: the first row is no header naming the columns call and answer (it reads \"<ADIF_VER:5>3.1.4 <EOH>\")\n"
              "tarven: log.adi is not an answers sheet; it is left as it was\n");
    expect_untouched(dir, "log.adi", before);
}

TEST(AnswersSheet, AnswersFromStandardInputWhenItHoldsNoLog) {
    SheetFolder dir;
    dir.write("log.adi", kLog);
    dir.write("sheet.tsv", "call\tanswer\nG3ABC\t11\n");
    const CommandResult r = tarven({"--report", "-fjson", "--answers=-", "log.adi"}, dir, "sheet.tsv");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["records"]["counted"], 3);  // SV1ABC and G3ABC twice
    const CommandResult bad = tarven({"--report", "--answers=-"}, dir, "sheet.tsv");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "tarven: --answers - reads standard input, which holds the log here (try 'tarven --help')\n");
}

TEST(AnswersSheet, MalformedRecordsFailTheRunButTheSheetIsWritten) {
    SheetFolder dir;
    dir.write("log.adi", "<CALL:5>G3ABC <EOR>\n<CALL:6>OE2ABC <RST_SENT:x>59 <EOR>\n");
    const CommandResult r = tarven({"--needed", "log.adi"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("log.adi: record 2"), std::string::npos) << r.err;
    EXPECT_EQ(rows_of(r.out).count("G3ABC"), 1u);
    // A log that cannot be read: no sheet at all.
    const CommandResult missing = tarven({"--needed", "-o", "sheet.tsv", "log.adi", "missing.adi"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "sheet.tsv"));
}

TEST(AnswersSheet, SaysItReadsALogWhenStandardInputIsATerminal) {
    PtyOptions options;
    options.args = {"--needed"};
    PtySession session(options);
    EXPECT_TRUE(session.wait_for_text("tarven: reading an ADIF log from standard input (end it with Ctrl+D)"))
        << session.screen_text();
    session.type("\x04");
    const ExitStatus status = session.wait_exit();
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
}

}  // namespace
}  // namespace tarven::test
