// tarven --claim: the claim in every format, the endorsement against an
// earlier claim, and the page as one file with nothing of the log as markup.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
// Built from the source folder, so the tests find the log from any working folder.
const fs::path kLog = fs::path(TARVEN_SOURCE_DIR) / "tests" / "fixtures" / "claim" / "claim.adi";

// Runs the program with default options; the list is taken by value because the program's path is
// put in front.
CommandResult tarven(std::vector<std::string> args) {
    args.insert(args.begin(), TARVEN_BINARY);
    return run_command(args, {});
}

// The text is compared whole, so the order of countries and regions and the wording count too. The
// three countries hold 1, 1 and 2 regions, which gives the 4 of the first line. A contact without
// a time, like GB2X<Y, shows only its date.
TEST(Claim, OneConfirmedContactARegionInEveryFormat) {
    const CommandResult text = tarven({"--claim", kLog.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "Award claim: 4 regions confirmed, of 242\n"
              "One contact a region, confirmed by qsl, lotw: a card first, then LoTW, then the earliest\n"
              "Placed by hand: 1 region (marked 'by hand')\n"
              "\nGermany: 1 region\n"
              "  59 Sued Bayern: DL2ABC 2024-04-10 09:00 40m SSB, qsl, answer DARC_DOK\n"
              "\nUnited Kingdom: 1 region\n"
              "  136 London & The Home Counties: GB2X<Y 2024-03-12 20m SSB, qsl, by hand\n"
              "\nAustria: 2 regions\n"
              "  160 Wien: OE1XYZ 2024-04-10 40m FT8, lotw, call\n"
              "  161 Salzburg: OE2ABC/P 2024-04-11 10:15:30 20m FT8, lotw, home call\n");

    const auto json = nlohmann::json::parse(tarven({"--claim", "-f", "json", kLog.string()}).out);
    EXPECT_EQ(json.at("regions"), 4);
    EXPECT_EQ(json.at("placed_by_hand"), 1);
    // Null because no earlier claim was given.
    EXPECT_TRUE(json.at("claimed").is_null());
    // The third country, in the same order as in the text.
    const auto& austria = json.at("countries").at(2);
    EXPECT_EQ(austria.at("country"), "Austria");
    EXPECT_EQ(austria.at("regions").at(1).at("call"), "OE2ABC/P");
    EXPECT_EQ(austria.at("regions").at(1).at("time"), "10:15:30");
    EXPECT_EQ(austria.at("regions").at(1).at("placed"), "home call");

    // eQSL counted: DL3ABC's earlier contact still gives way to a card.
    const CommandResult eqsl = tarven({"--claim", "--confirmed-by", "qsl,lotw,eqsl", "-f", "tsv", kLog.string()});
    EXPECT_NE(eqsl.out.find("\tDL2ABC\t"), std::string::npos);
    EXPECT_EQ(eqsl.out.find("DL3ABC"), std::string::npos);
    // A claim for one band.
    const CommandResult band = tarven({"--claim", "--band", "20m", "-f", "tsv", kLog.string()});
    // Region 59 now goes to DL1ABC, confirmed by LoTW, because the card from DL2ABC is for 40m.
    // Wien was worked on 40m only and drops out, leaving three regions. A missing time gives an
    // empty column, so the later columns keep their places.
    EXPECT_EQ(band.out,
              "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tconfirmed\tplaced\n"
              "59\tSued Bayern\tGermany\tDL1ABC\t2024-03-12\t12:00\t20m\tCW\tlotw\tanswer DARC_DOK\n"
              "136\tLondon & The Home Counties\tUnited Kingdom\tGB2X<Y\t2024-03-12\t\t20m\tSSB\tqsl\tby hand\n"
              "161\tSalzburg\tAustria\tOE2ABC/P\t2024-04-11\t10:15:30\t20m\tFT8\tlotw\thome call\n");
}

// The earlier claim is the program's own TSV for 20m, with regions 59, 136 and 161. Of the four
// regions on all bands only 160 is new. Region 59 is left out although the full claim would use
// another contact for it, so regions are compared, not contacts.
TEST(Claim, AnEndorsementListsOnlyTheRegionsTheEarlierClaimLacks) {
    TempFolder dir;
    const CommandResult first = tarven({"--claim", "--band", "20m", "-f", "tsv", kLog.string()});
    const fs::path earlier = dir.write("claim.tsv", first.out);
    const CommandResult text = tarven({"--claim", "--claimed", earlier.string(), kLog.string()});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("Endorsement: 1 region not in " + earlier.string() + " (which holds 3 regions)\n"))
        << text.out;
    EXPECT_NE(text.out.find("\nAustria: 1 region\n  160 Wien: OE1XYZ"), std::string::npos);
    EXPECT_EQ(text.out.find("Sued Bayern"), std::string::npos);
    EXPECT_EQ(text.out.find("Salzburg"), std::string::npos);
    EXPECT_EQ(text.out.find("London"), std::string::npos);
    const auto json = nlohmann::json::parse(tarven({"--claim", "--claimed", earlier.string(), "-f", "json", kLog.string()}).out);
    EXPECT_EQ(json.at("claimed_before"), 3);
    EXPECT_EQ(json.at("regions"), 1);

    // A file that is not a claim is refused, and nothing is written.
    const CommandResult wrong = tarven({"--claim", "--claimed", kLog.string(), kLog.string()});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("not a claim"), std::string::npos);
}

// The call GB2X<Y is in the log for this test: unescaped, its < would open a tag.
TEST(Claim, ThePageIsOnePrintableFileWithTheLogEscaped) {
    TempFolder dir;
    const CommandResult page = tarven({"--claim", "-f", "html", kLog.string()});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_NE(page.out.find("@page{size:A4"), std::string::npos);
    EXPECT_NE(page.out.find("section{break-inside:avoid"), std::string::npos);
    EXPECT_NE(page.out.find("<td>GB2X&lt;Y</td>"), std::string::npos);
    EXPECT_EQ(page.out.find("GB2X<Y"), std::string::npos);
    EXPECT_EQ(page.out.find("<script"), std::string::npos);
    // Without any "http" in it the page names no web address, so it needs nothing from the
    // network.
    EXPECT_EQ(page.out.find("http"), std::string::npos);
    const fs::path html = dir.write("claim.html", page.out);
    const CommandResult tidy = run_command({"tidy", "-q", "-e", html.string()});
    // Fails the test when tidy is not installed, rather than letting the check pass unseen.
    ASSERT_TRUE(tidy.started);
    // tidy exits with 1 for warnings and 2 for errors, so warnings are let through.
    EXPECT_LT(tidy.status, 2) << tidy.err;
}

TEST(Claim, WrongUsesAreRefused) {
    // Options that contradict each other or lack the one they belong to. Each must end with 2 and
    // leave standard output empty, so a redirected file never receives half a result.
    const std::vector<std::vector<std::string>> cases = {
        {"--claim", "--report"},
        {"--claim", "--by", "band", "x.adi"},
        {"--claim", "--qsl-wanted", "x.adi"},
        {"--claim", "-f", "svg", "x.adi"},
        {"--claimed", "x.tsv", "--report", "x.adi"},
        {"--with-callbook", "dl1abc"},
        {"--claim", "--claimed", "-"},  // standard input holds the log
    };
    for (const auto& args : cases) {
        // Adds the arguments to a failure message, as the cases share the same checks.
        SCOPED_TRACE(testing::PrintToString(args));
        const CommandResult r = tarven(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // --with-callbook is taken: no callbook places a contact yet.
    EXPECT_EQ(tarven({"--claim", "--with-callbook", kLog.string()}).out, tarven({"--claim", kLog.string()}).out);
}

}  // namespace
}  // namespace tarven::test
