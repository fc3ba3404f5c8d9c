// The answers book through the built program: an answer given once in a
// sheet places the station's contacts in the next log, and --book lists,
// --forget removes, --no-book and a book that cannot be used leave it be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

// Runs of the program sharing the book of one folder's home.
class BookHome {
public:
    CommandResult run(std::vector<std::string> args, std::vector<std::string> env = {}) const {
        args.insert(args.begin(), TARVEN_BINARY);
        CommandOptions options;
        options.cwd = dir.path();
        options.env = {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "data").string()};
        options.env.insert(options.env.end(), env.begin(), env.end());
        return run_command(args, options);
    }
    std::filesystem::path book() const { return dir.path() / "data" / "tarven" / "book.db"; }
    TempFolder dir;
};

const std::string kFirstLog =
    "<CALL:5>G4XYZ <QSO_DATE:8>20240411 <EOR>\n"
    "<CALL:5>F5ABC <QSO_DATE:8>20240412 <EOR>\n"
    "<CALL:5>I1ABC <QSO_DATE:8>20240413 <STATE:2>XX <EOR>\n";
const std::string kSecondLog =
    "<CALL:5>G4XYZ <QSO_DATE:8>20250101 <EOR>\n"
    "<CALL:7>G4XYZ/P <QSO_DATE:8>20250102 <EOR>\n"
    "<CALL:5>I1ABC <QSO_DATE:8>20250103 <EOR>\n";

TEST(AnswerBook, AnAnswerGivenOncePlacesTheNextLog) {
    BookHome home;
    home.dir.write("first.adi", kFirstLog);
    home.dir.write("second.adi", kSecondLog);
    ASSERT_EQ(home.run({"--needed", "-o", "sheet.tsv", "first.adi"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(home.book()));  // nothing answered yet: no book
    // Filled in: G4XYZ and F5ABC typed; I1ABC's refused STATE left as written.
    std::string sheet = home.dir.read("sheet.tsv");
    sheet.replace(sheet.find("\nG4XYZ\t\t") + 7, 0, "41");
    sheet.replace(sheet.find("\nF5ABC\t\t") + 7, 0, "999");
    ASSERT_NE(sheet.find("\nI1ABC\tXX\t"), std::string::npos) << sheet;
    home.dir.write("sheet.tsv", sheet);

    const CommandResult annotated = home.run({"--annotate", "--answers", "sheet.tsv", "first.adi"});
    EXPECT_EQ(annotated.status, 0) << annotated.err;
    EXPECT_NE(annotated.out.find("<APP_TARVEN_ER:3>136"), std::string::npos) << annotated.out;
    // The refused answers are told; STATE's is the log's own, not the sheet's.
    EXPECT_EQ(annotated.err,
              "tarven: 1 refused answer: 1 from the answers files, 0 from the book\n"
              "tarven: sheet.tsv:2: F5ABC '999': Wrong Zip! Try again.\n");
    EXPECT_NE(annotated.out.find("refused: 'XX' from STATE"), std::string::npos) << annotated.out;
    ASSERT_TRUE(std::filesystem::exists(home.book()));

    // The next log: placed by the book, the portable call by its home call.
    const CommandResult second = home.run({"--annotate", "second.adi"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("<CALL:5>G4XYZ <QSO_DATE:8>20250101 <APP_TARVEN_ER:3>136 <APP_TARVEN_ER_NAME:26>London & "
                              "The Home Counties <APP_TARVEN_STATUS:51>placed: by the answer given for G4XYZ on "
                              "2024-04-11 <EOR>"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("placed: by its home call G4XYZ, by the answer given for G4XYZ on 2024-04-11"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("<CALL:5>I1ABC <QSO_DATE:8>20250103 <APP_TARVEN_STATUS"), std::string::npos);
    EXPECT_EQ(second.err, "");
    // --no-book: as if there were none.
    const CommandResult without = home.run({"--annotate", "--no-book", "second.adi"});
    EXPECT_EQ(without.out.find("APP_TARVEN_ER:"), std::string::npos) << without.out;
    // tarven CALL reads it; --batch too.
    const CommandResult call = home.run({"-f", "tsv", "G4XYZ"});
    EXPECT_EQ(call.status, 0) << call.out << call.err;
    EXPECT_NE(call.out.find("136"), std::string::npos) << call.out;
    EXPECT_EQ(home.run({"--no-book", "G4XYZ"}).status, 3);

    // Listed as a sheet, given back as one, and a station forgotten.
    const CommandResult listed = home.run({"--book"});
    EXPECT_EQ(listed.out, "call\tanswer\tqsos\tfirst\tlast\tdates\nG4XYZ\t41\t1\t2024-04-11\t2024-04-11\t2024-04-11\n");
    EXPECT_EQ(home.run({"--book", "-f", "json"}).out, "{\"call\":\"G4XYZ\",\"answer\":\"41\",\"dates\":[\"2024-04-11\"]}\n");
    EXPECT_EQ(home.run({"--book", "--forget", "g4xyz"}).status, 0);
    const CommandResult again = home.run({"--book", "--forget", "G4XYZ"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "tarven: G4XYZ is not in the answers book\n");
    EXPECT_EQ(home.run({"--book"}).out, "call\tanswer\tqsos\tfirst\tlast\tdates\n");
}

TEST(AnswerBook, ABookThatCannotBeUsedIsWarnedAboutAndLeftAsItWas) {
    BookHome home;
    home.dir.write("log.adi", "<CALL:5>G4XYZ <QSO_DATE:8>20240411 <APP_TARVEN_ANSWER:2>41 <EOR>\n");
    std::filesystem::create_directories(home.book().parent_path());
    home.dir.write("data/tarven/book.db", "not a database, but the user's file");
    const CommandResult r = home.run({"--annotate", "log.adi"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("<APP_TARVEN_ER:3>136"), std::string::npos);
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the answers book is not used in this run"), std::string::npos) << r.err;
    EXPECT_EQ(home.dir.read("data/tarven/book.db"), "not a database, but the user's file");
    // Without a home: a warning, and the run goes on.
    CommandOptions options;
    options.unset = {"HOME", "XDG_DATA_HOME"};
    options.cwd = home.dir.path();
    const CommandResult none = run_command({TARVEN_BINARY, "--annotate", "log.adi"}, options);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "tarven: warning: HOME is not set: the answers book is not used in this run\n");
    EXPECT_EQ(none.out, r.out);
}

TEST(AnswerBook, TheUsersAnswersAloneAreKept) {
    BookHome home;
    // APP_TARVEN_ANSWER is the user's; DARC_DOK is the log's own.
    home.dir.write("log.adi",
                   "<CALL:5>G4XYZ <QSO_DATE:8>20240411 <APP_TARVEN_ANSWER:2>41 <EOR>\n"
                   "<CALL:6>DL1ABC <QSO_DATE:8>20240412 <DARC_DOK:3>C01 <EOR>\n");
    ASSERT_EQ(home.run({"--report", "log.adi"}).status, 0);
    EXPECT_EQ(home.run({"--book"}).out, "call\tanswer\tqsos\tfirst\tlast\tdates\nG4XYZ\t41\t1\t2024-04-11\t2024-04-11\t2024-04-11\n");
}

}  // namespace
}  // namespace tarven::test

namespace tarven::test {
namespace {

TEST(AnswerBook, AContactTakesTheAnswerAnotherContactOfItsCallCarries) {
    BookHome home;
    // DL1ABC's DOK is on one contact of two; G4XYZ's answer on the later of two.
    home.dir.write("log.adi",
                   "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <EOR>\n"
                   "<CALL:6>DL1ABC <QSO_DATE:8>20240301 <DARC_DOK:3>C01 <EOR>\n"
                   "<CALL:5>G4XYZ <QSO_DATE:8>20200101 <APP_TARVEN_ANSWER:2>41 <EOR>\n"
                   "<CALL:5>G4XYZ <QSO_DATE:8>20240101 <APP_TARVEN_ANSWER:2>34 <EOR>\n"
                   "<CALL:5>G4XYZ <QSO_DATE:8>20231201 <EOR>\n");
    const CommandResult r = home.run({"--annotate", "--no-book", "log.adi"});
    EXPECT_EQ(r.status, 0) << r.err;
    // --no-book judges as before: neither the book nor the other contacts.
    EXPECT_EQ(r.out.find("another contact"), std::string::npos) << r.out;
    const CommandResult placed = home.run({"--annotate", "log.adi"});
    EXPECT_NE(placed.out.find("<CALL:6>DL1ABC <QSO_DATE:8>20240101 <APP_TARVEN_ER:2>59 <APP_TARVEN_ER_NAME:11>Sued Bayern "
                              "<APP_TARVEN_STATUS:50>placed: by another contact of DL1ABC on 2024-03-01 <EOR>"),
              std::string::npos)
        << placed.out;
    // The nearest in date: Kent's 34, not London's 41.
    EXPECT_NE(placed.out.find("<CALL:5>G4XYZ <QSO_DATE:8>20231201 <APP_TARVEN_ER:3>"), std::string::npos);
    EXPECT_NE(placed.out.find("on 2024-01-01 <EOR>"), std::string::npos) << placed.out;
    const CommandResult report = home.run({"--report", "-f", "json", "log.adi"});
    // G4XYZ's last answer is in the book now, which comes first.
    EXPECT_NE(report.out.find("\"placed_by_book\": 1,\n  \"placed_by_other_contact\": 1"), std::string::npos)
        << report.out;
    // From standard input the log is read once: no other contact answers.
    CommandOptions options;
    options.cwd = home.dir.path();
    options.stdin_path = (home.dir.path() / "log.adi").string();
    const CommandResult piped = run_command({TARVEN_BINARY, "--annotate"}, options);
    EXPECT_EQ(piped.out.find("another contact"), std::string::npos) << piped.out;
}

}  // namespace
}  // namespace tarven::test
