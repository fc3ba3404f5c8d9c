// The report of the built program without the view options is what it
// was before they came (the outputs kept beside the fixture logs), and
// with them it writes its page and picture.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = TARVEN_SOURCE_DIR;
const fs::path kFixtures = kSource / "tests" / "fixtures" / "report";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CommandResult tarven(std::vector<std::string> args) {
    args.insert(args.begin(), TARVEN_BINARY);
    return run_command(args, {});
}

// The first `columns` cells of each line.
std::string first_columns(const std::string& tsv, std::size_t columns) {
    std::string out;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < columns && at != std::string::npos; ++i) at = line.find('\t', at + (i > 0));
        out += line.substr(0, at) + "\n";
    }
    return out;
}

// The text without the line naming the stations and the dates (and the
// lines it wraps onto), which the report did not have.
std::string without_logs_line(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    bool in_logs = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Logs of ")) in_logs = true;
        else if (!line.starts_with("    ")) in_logs = false;
        if (!in_logs) out += line + "\n";
    }
    return out;
}

struct Log {
    const char* name;
    fs::path path;
};

TEST(ReportViews, WithoutTheNewOptionsTheReportIsWhatItWas) {
    const Log logs[] = {{"views", kFixtures / "views.adi"}, {"example", kSource / "doc" / "example.adi"}};
    for (const Log& log : logs) {
        SCOPED_TRACE(log.name);
        const std::string before = (kFixtures / log.name).string() + ".report";
        const CommandResult text = tarven({"--report", "--color=never", log.path.string()});
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_NE(text.out.find("\nLogs of "), std::string::npos);
        EXPECT_EQ(without_logs_line(text.out), read_file(before + ".txt"));
        const CommandResult colour = tarven({"--report", "--color=always", log.path.string()});
        EXPECT_EQ(without_logs_line(colour.out), read_file(before + ".colour.txt"));
        // The default confirmations, given: the same report.
        const CommandResult given = tarven({"--report", "--color=never", "--confirmed-by=qsl,lotw", log.path.string()});
        EXPECT_EQ(given.out, text.out);

        // JSON: every key it had, in its place, then the new ones.
        const CommandResult json = tarven({"--report", "--format=json", log.path.string()});
        nlohmann::ordered_json now = nlohmann::ordered_json::parse(json.out);
        for (auto& r : now["regions"])
            for (const char* key : {"confirmed_by", "first", "first_confirmed"}) {
                EXPECT_TRUE(r.contains(key)) << key;
                r.erase(key);
            }
        // The keys the views and the placing of portable and special calls add.
        // And what the report counts: the filters, the stations, the dates.
        for (const char* key : {"confirmations_counted", "placed_by_home_call", "at_sea_or_air", "special_event",
                                "filters", "stations", "more_stations", "contacts_without_station", "first_date",
                                "last_date", "warning"}) {
            EXPECT_TRUE(now.contains(key)) << key;
            now.erase(key);
        }
        EXPECT_EQ(now.dump(2), nlohmann::ordered_json::parse(read_file(before + ".json")).dump(2));

        // TSV: its five columns as they were, new ones after.
        const CommandResult tsv = tarven({"--report", "--format=tsv", log.path.string()});
        EXPECT_EQ(first_columns(tsv.out, 5), read_file(before + ".tsv"));
    }
}

// A filter that lets everything pass changes nothing but the line that
// says so.
TEST(ReportViews, AFilterEveryContactPassesLeavesTheCountsAsTheyAre) {
    const fs::path log = kFixtures / "views.adi";
    const CommandResult plain = tarven({"--report", "--color=never", log.string()});
    const CommandResult all = tarven({"--report", "--color=never", "--since=1900-01-01", log.string()});
    // The one contact without QSO_DATE is left out.
    EXPECT_NE(all.out.find("Left out by the filters: 1 contact: 1 without QSO_DATE\n"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find("168+"), std::string::npos);
    EXPECT_NE(plain.out.find("168+"), std::string::npos);
}

TEST(ReportViews, ThePageAndThePictureFromTheProgram) {
    const fs::path log = kFixtures / "views.adi";
    const CommandResult html = tarven({"--report", "--format=html", "--by=band", log.string()});
    ASSERT_EQ(html.status, 0) << html.err;
    EXPECT_EQ(html.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.out.find(log.string()), std::string::npos);  // the log it was made from
    EXPECT_NE(html.out.find("id=\"breakdown\""), std::string::npos);
    // A region worked, not confirmed, with its first contact.
    EXPECT_NE(html.out.find("<th scope=\"rowgroup\" colspan=\"6\">162 Niederoesterreich, Austria</th></tr>\n"
                            "<tr><td class=\"date\">2024-03-02</td><td class=\"date\">10:05</td><td>OE3ABC</td>"
                            "<td>70cm</td><td>FM</td><td class=\"qsl-sent\">sent</td>"),
              std::string::npos);
    EXPECT_NE(html.out.find("the first contact of each (--qsl-wanted lists them all)"), std::string::npos);
    EXPECT_NE(html.out.find("What needs an answer"), std::string::npos);

    // With --qsl-wanted every contact of those regions.
    const CommandResult wanted = tarven({"--report", "--format=html", "--qsl-wanted", log.string()});
    EXPECT_NE(wanted.out.find("<td>OE3ABC</td><td>2m</td><td>SSB</td>"),
              std::string::npos);
    EXPECT_NE(wanted.out.find("contacts to ask a QSL for, oldest first</caption>"), std::string::npos);

    const CommandResult svg = tarven({"--report", "--format=svg", log.string()});
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.out.find("<html"), std::string::npos);
}

}  // namespace
}  // namespace tarven::test
