// --with-contacts: every tile and matrix cell of the page worked links to
// the contacts that count for it, shown on the same page without script;
// JSON lists them per region. Without it the page has no link at all.
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/run_command.h"
#include "support/temp_folder.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
const fs::path kLog = fs::path(TARVEN_SOURCE_DIR) / "tests" / "fixtures" / "claim" / "claim.adi";

CommandResult tarven(std::vector<std::string> args) {
    args.insert(args.begin(), TARVEN_BINARY);
    return run_command(args, {});
}

std::set<std::string> all_of(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

TEST(RegionContacts, EveryLinkOfThePageLeadsToTheContactsBehindIt) {
    const CommandResult page = tarven({"--report", "--with-contacts", "--by", "band", "-f", "html", kLog.string()});
    ASSERT_EQ(page.status, 0) << page.err;
    const std::set<std::string> links = all_of(page.out, std::regex("<a href=\"#([^\"]+)\">"));
    const std::set<std::string> ids = all_of(page.out, std::regex(" id=\"(er-[^\"]+)\""));
    EXPECT_EQ(links, ids);
    // A tile a region worked (5 here), a matrix cell a band worked of each.
    EXPECT_EQ(links, (std::set<std::string>{"er-59", "er-59-20m", "er-59-40m", "er-59-80m", "er-136", "er-136-20m",
                                            "er-160", "er-160-40m", "er-161", "er-161-20m", "er-177"}));
    // The contacts of a cell are those on its band, escaped.
    const std::size_t cell = page.out.find("<tbody id=\"er-136-20m\">");
    ASSERT_NE(cell, std::string::npos);
    const std::string part = page.out.substr(cell, page.out.find("</tbody>", cell) - cell);
    EXPECT_NE(part.find("<td>GB2X&lt;Y</td>"), std::string::npos) << part;
    EXPECT_EQ(page.out.find("GB2X<Y"), std::string::npos);
    EXPECT_EQ(page.out.find("<script"), std::string::npos);

    TempFolder dir;
    const fs::path html = dir.write("award.html", page.out);
    const CommandResult tidy = run_command({"tidy", "-q", "-e", html.string()});
    ASSERT_TRUE(tidy.started);
    EXPECT_EQ(tidy.status, 0) << tidy.err;

    // Without the option: no link to contacts, no contacts.
    const CommandResult plain = tarven({"--report", "--by", "band", "-f", "html", kLog.string()});
    EXPECT_EQ(plain.out.find("href=\"#er-"), std::string::npos);
    EXPECT_EQ(plain.out.find("id=\"er-"), std::string::npos);
}

TEST(RegionContacts, JsonListsTheContactsOfEachRegionOldestFirst) {
    const auto json = nlohmann::json::parse(tarven({"--report", "--with-contacts", "-f", "json", kLog.string()}).out);
    const auto& bayern = json.at("regions").at(0);
    ASSERT_EQ(bayern.at("region"), 59);
    std::vector<std::string> calls;
    for (const auto& c : bayern.at("contacts")) calls.push_back(c.at("call"));
    EXPECT_EQ(calls, (std::vector<std::string>{"DL3ABC", "DL1ABC", "DL2ABC"}));
    EXPECT_EQ(bayern.at("contacts").at(0).at("confirmed_by"), nlohmann::json::array());  // eQSL does not count
    EXPECT_EQ(bayern.at("contacts").at(2).at("confirmed_by"), nlohmann::json::array({"qsl"}));
    const auto plain = nlohmann::json::parse(tarven({"--report", "-f", "json", kLog.string()}).out);
    EXPECT_FALSE(plain.at("regions").at(0).contains("contacts"));
    // Not in text or TSV, nor the picture.
    for (const char* format : {"text", "tsv", "svg"})
        EXPECT_EQ(tarven({"--report", "--with-contacts", "-f", format, kLog.string()}).status, 2) << format;
}

}  // namespace
}  // namespace tarven::test
