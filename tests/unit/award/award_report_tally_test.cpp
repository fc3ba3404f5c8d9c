// The award report tallied over a small log: each region counted once and
// confirmed when any of its contacts is, the groups of contacts not placed
// and too early, and the same figures in text, JSON and TSV.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "award/report.h"

namespace tarven {
namespace {

// Runs small ADIF logs from memory through tally_log into an AwardReport, then checks its counts,
// its groups and what the text, JSON and TSV renderings make of them. Log notices are kept only
// when a test passes a vector for them. Every test but the one on example calls uses the constant
// kLog, so changing one of its records moves the figures in several tests at once.
std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

AwardReport report_of(const std::string& log, std::vector<LogNotice>* notices = nullptr) {
    AwardReport report;
    MemorySource in(log);
    tally_log(in, report, [notices](const LogNotice& n) {
        if (notices) notices->push_back(n);
    });
    return report;
}

// Two Viennese contacts (one confirmed), Bavaria twice unconfirmed, an
// early Austrian, a French call without its answer twice, an American, and
// one malformed record.
const std::string kLog = "Test log\n<EOH>\n"
                         "<CALL:6>OE1ABC <QSO_DATE:8>20200101 <EOR>\n"
                         "<CALL:6>OE1XYZ <QSO_DATE:8>20210101 <LOTW_QSL_RCVD:1>Y <EOR>\n"
                         "<CALL:6>DL1ABC <DARC_DOK:3>C01 <QSL_RCVD:1>N <EOR>\n"
                         "<CALL:6>DL2ABC <DARC_DOK:3>C12 <EOR>\n"
                         "<CALL:6>OE3ABC <QSO_DATE:8>19900101 <EOR>\n"
                         "<CALL:5>F5ABC <EOR>\n"
                         "<CALL:5>F6XYZ <EOR>\n"
                         "<CALL:5>F6XYZ <EOR>\n"
                         "<CALL:4>W1AW <EOR>\n"
                         "<CALL:6>OE1ABC <QSO_DATE:x>2020 <EOR>\n";

TEST(AwardReport, CountsEachRegionOnceAndConfirmedWhenAnyContactIs) {
    std::vector<LogNotice> notices;
    const AwardReport r = report_of(kLog, &notices);
    // The two OE1 calls fall in region 160 and the two DOKs C01 and C12 in region 59, so four
    // contacts make two regions.
    EXPECT_EQ(r.worked(), 2u);
    EXPECT_EQ(r.confirmed(), 1u);
    EXPECT_EQ(r.region(160).qsos, 2u);
    // One confirmed contact is enough: OE1XYZ has LOTW_QSL_RCVD Y, OE1ABC nothing. The N of DL1ABC
    // confirms nothing, so 59 stays unconfirmed.
    EXPECT_TRUE(r.region(160).confirmed);
    EXPECT_EQ(r.region(59).qsos, 2u);
    EXPECT_FALSE(r.region(59).confirmed);
    // Each record ends in exactly one count: 4 counted, 4 not placed, 1 early and 1 malformed make
    // the 10. A malformed record is still a record.
    EXPECT_EQ(r.records(), 10u);
    EXPECT_EQ(r.counted(), 4u);
    EXPECT_EQ(r.not_placed(), 4u);
    EXPECT_EQ(r.early(), 1u);
    EXPECT_EQ(r.malformed(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    // Records are numbered from 1. The tenth is the one whose QSO_DATE has an x for its length.
    EXPECT_EQ(notices[0].record, 10u);

    const std::vector<UnplacedGroup> groups = r.unplaced_groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].status, ContactStatus::needs_answer);
    EXPECT_EQ(groups[0].topic, "postal_code");
    // Contacts are counted, but calls listed once: F6XYZ is in the log twice, so 3 contacts show 2
    // calls.
    EXPECT_EQ(groups[0].count, 3u);
    EXPECT_EQ(groups[0].calls, (std::vector<std::string>{"F5ABC", "F6XYZ"}));
    EXPECT_EQ(groups[1].status, ContactStatus::not_eu);
    const std::vector<EarlyGroup> early = r.early_groups();
    ASSERT_EQ(early.size(), 1u);
    // OE3ABC is dated 1990, before Austria counts from 1995-01-01. It goes to this group and not
    // among those not placed.
    EXPECT_EQ(early[0].country, "Austria");
    EXPECT_EQ(early[0].calls, std::vector<std::string>{"OE3ABC"});
}

TEST(AwardReport, GroupsShowAFewCallsEach) {
    std::string log;
    // Twenty different calls, F0ABC to F19ABC, all lacking the same answer and so in one group.
    // The count goes on to 20 while the list stops at kExampleCalls, and the text marks the cut
    // with an ellipsis.
    for (int i = 0; i < 20; ++i) log += f("CALL", "F" + std::to_string(i) + "ABC") + " <EOR>\n";
    const std::vector<UnplacedGroup> groups = report_of(log).unplaced_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 20u);
    EXPECT_EQ(groups[0].calls.size(), kExampleCalls);
    EXPECT_NE(render_text(report_of(log), false).find("F0ABC, F1ABC, F2ABC, F3ABC, F4ABC, ...\n"), std::string::npos);
}

TEST(AwardReport, JsonHoldsTheCountsAndEachRegionWorked) {
    const nlohmann::json j = nlohmann::json::parse(render_json(report_of(kLog)));
    EXPECT_EQ(j["worked"], 2);
    EXPECT_EQ(j["confirmed"], 1);
    ASSERT_EQ(j["regions"].size(), 2u);
    // The keys it always had; the first contacts follow them.
    nlohmann::json first = j["regions"][0];
    // Taken out of a copy, so that the rest can be compared as a whole object. That way a key
    // added, lost or renamed among the old ones fails; the order of keys does not matter.
    for (const char* key : {"confirmed_by", "first", "first_confirmed"}) first.erase(key);
    EXPECT_EQ(first, nlohmann::json::parse(
                         R"({"region":59,"name":"Sued Bayern","country":"Germany","qsos":2,"confirmed":false})"));
    // The regions come by number, not in the order of the log, where 160 is met first.
    EXPECT_EQ(j["regions"][1]["region"], 160);
    EXPECT_EQ(j["regions"][1]["confirmed"], true);
    // Austria: worked one of its nine, the others missing.
    const auto& countries = j["countries"];
    const auto austria = std::find_if(countries.begin(), countries.end(),
                                      [](const auto& c) { return c["country"] == "Austria"; });
    ASSERT_NE(austria, countries.end());
    EXPECT_EQ((*austria)["worked"], 1);
    // Nine regions less the one worked leave eight. The total is read from the same object, so
    // this checks that its figures agree.
    EXPECT_EQ((*austria)["missing"].size(), static_cast<std::size_t>((*austria)["regions"]) - 1);
    EXPECT_EQ(j["not_placed"][0]["count"], 3);
    EXPECT_EQ(j["before_validity"][0]["country"], "Austria");
}

TEST(AwardReport, TsvHasARowForEveryRegion) {
    const std::string tsv = render_tsv(report_of(kLog));
    // The columns it always had, the first contacts' after them.
    EXPECT_EQ(tsv.rfind("region\tname\tcountry\tqsos\tconfirmed\t", 0), 0u);
    // One line for the header and one for each region, the last ending in a newline as well.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), kRegionCount + 1);
    // The newline in front and the tab behind pin the first five columns exactly, and leave the
    // later ones free to change.
    EXPECT_NE(tsv.find("\n160\tWien\tAustria\t2\tyes\t"), std::string::npos);
    EXPECT_NE(tsv.find("\n59\tSued Bayern\tGermany\t2\tno\t"), std::string::npos);
    // A region never worked still has its row, with 0 contacts, and its name is in UTF-8.
    EXPECT_NE(tsv.find("\n111\tA\xC3\xA7ores\tPortugal\t0\tno\t"), std::string::npos);
}

TEST(AwardReport, TextSaysTheSameInColourAndWithout) {
    const AwardReport r = report_of(kLog);
    const std::string plain = render_text(r, false);
    const std::string colour = render_text(r, true);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_NE(colour.find("\x1b["), std::string::npos);
    // Without its colour sequences the coloured text is the plain one.
    std::string stripped;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        if (colour[i] == '\x1b') {
            // Jumps to the 'm' that ends a colour sequence, and the loop's own step then passes
            // it. This relies on every sequence in the text being one that ends in 'm'.
            i = colour.find('m', i);
            continue;
        }
        stripped += colour[i];
    }
    EXPECT_EQ(stripped, plain);

    // In the grid a star marks a confirmed region and a plus one that is only worked, as with 160
    // and 59. The other pieces pin the wording for the missing regions, the open question, the
    // early contact and the malformed record.
    for (const char* piece : {"Euro-Regions worked: 2 of 242, confirmed: 1\n", " 160*", "  59+",
                              "  missing: 161 Salzburg, 162 Niederoesterreich, 163 Burgenland,",
                              "  needs_answer: France: Insert the first two figures of the Zip Code:\n"
                              "    3 contacts, 2 calls: F5ABC, F6XYZ\n"
                              "    set APP_TARVEN_ANSWER; run tarven --needed to list them\n",
                              "Austria, valid from 1995-01-01: 1 contact: OE3ABC", "1 malformed"})
        EXPECT_NE(plain.find(piece), std::string::npos) << piece << "\n" << plain;
    // Every region number is in the grid.
    for (int n : {1, 100, 241, 242}) EXPECT_NE(plain.find(" " + std::to_string(n)), std::string::npos) << n;
}

}  // namespace
}  // namespace tarven
