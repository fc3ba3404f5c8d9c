/*
 * Tallies a log of four contacts and holds the award page against what went in. report_of reads
 * the ADIF text from memory into an AwardReport, and award_page_of turns that into an AwardPage
 * whose states, totals and open questions are then checked. render_html and render_svg take the
 * same report, but are searched for one mark each.
 */
#include <gtest/gtest.h>

#include <string>

#include "award/report_page.h"

namespace tarven {
namespace {

AwardReport report_of(const std::string& log) {
    AwardReport report;
    MemorySource in(log);
    tally_log(in, report, [](const LogNotice&) {});
    return report;
}

TEST(ReportPage, TilesAndTablesAreWhatTheReportCounted) {
    const AwardReport report = report_of(
        "<CALL:6>DL1ABC<QSO_DATE:8>20240312<DARC_DOK:3>C01<QSL_RCVD:1>Y<EOR>\n"   // 59, confirmed
        "<CALL:6>OE1XYZ<QSO_DATE:8>20240410<EOR>\n"                                // 160, worked
        "<CALL:5>G4XYZ<QSO_DATE:8>20240411<EOR>\n"                                 // needs its county
        "<CALL:4>W1AW<QSO_DATE:8>20240411<EOR>\n");                                // outside the EU
    const AwardPage page = award_page_of(report, "log.adi");
    // All regions are checked, so a contact placed wrongly shows both where it landed and where it
    // is wanted.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionState want = n == 59 ? RegionState::confirmed : n == 160 ? RegionState::worked : RegionState::missing;
        EXPECT_EQ(page.state(n), want) << n;
    }
    EXPECT_EQ(page.worked(), report.worked());
    EXPECT_EQ(page.confirmed(), report.confirmed());
    EXPECT_EQ(page.records.read, 4u);
    EXPECT_EQ(page.records.not_placed, report.not_placed());
    EXPECT_EQ(page.member_states.size(), country_blocks().size());
    // W1AW is not placed either, but it opens no question.
    ASSERT_EQ(page.open_questions.size(), 1u);
    EXPECT_EQ(page.open_questions[0].country, "England");
    EXPECT_EQ(page.open_questions[0].contacts, 1u);
    EXPECT_EQ(page.open_questions[0].calls, std::vector<std::string>{"G4XYZ"});

    const std::string html = render_html(report, "log.adi");
    EXPECT_NE(html.find("log.adi"), std::string::npos);
    EXPECT_NE(render_svg(report, "log.adi").find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace tarven
