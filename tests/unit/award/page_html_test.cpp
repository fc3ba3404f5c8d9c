// The award page: what the report counted, every text escaped and valid
// UTF-8, nothing from the network, and each section only when it has
// something to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "award/report.h"
#include "regions/regions.h"
#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// Holds each of the five characters that mean something in markup: both angle brackets, the
// ampersand and both kinds of quote.
const std::string kHostile = "<script>alert('x')</script> & \"q\"";

// One record for each outcome: a confirmed region, a worked one, a contact waiting for an answer
// and one outside the EU. The report's own numbers are checked first, then the page is held
// against them.
TEST(PageHtml, TilesAndTablesAreWhatTheReportCounted) {
    const AwardReport report = report_of(
        "<CALL:6>DL1ABC<QSO_DATE:8>20240312<DARC_DOK:3>C01<QSL_RCVD:1>Y<EOR>\n"   // 59, confirmed
        "<CALL:6>OE1XYZ<QSO_DATE:8>20240410<EOR>\n"                                // 160, worked
        "<CALL:5>G4XYZ<QSO_DATE:8>20240411<EOR>\n"                                 // needs its county
        "<CALL:4>W1AW<QSO_DATE:8>20240411<EOR>\n");                                // outside the EU
    // Region numbers start at 1 and run up to kRegionCount itself. Checking all of them shows that
    // the two contacts without a region marked nothing by mistake.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionState want = n == 59 ? RegionState::confirmed : n == 160 ? RegionState::worked : RegionState::missing;
        EXPECT_EQ(report.region(n).state(), want) << n;
    }
    EXPECT_EQ(report.records(), 4u);
    EXPECT_EQ(report.states().size(), country_blocks().size());
    const std::string html = render_html(report, "log.adi");
    EXPECT_NE(html.find("log.adi"), std::string::npos);
    // A contact waiting for its county counts as not placed, just like the one outside the EU, so
    // 2 counted and 2 not placed make the 4 read.
    EXPECT_NE(html.find("<p class=\"records\">Records: 4 read, 2 counted, 2 not placed, 0 before the validity date, "
                        "0 malformed</p>"),
              std::string::npos);
    // The one question waiting, England's, with its contact; the worked
    // region with its first contact to ask a card for.
    EXPECT_NE(html.find("<th scope=\"row\">England</th><td>"), std::string::npos);
    // The first number is contacts and the second is different calls; they are equal here because
    // the one call appears once.
    EXPECT_NE(html.find("<td class=\"num\">1</td><td class=\"num\">1</td><td>APP_TARVEN_ANSWER</td><td>G4XYZ</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<code>tarven --needed</code>"), std::string::npos);
    EXPECT_NE(html.find("colspan=\"6\">160 Wien, Austria</th></tr>\n<tr><td class=\"date\">2024-04-10</td>"
                        "<td class=\"date\"></td><td>OE1XYZ</td>"),
              std::string::npos);
    EXPECT_NE(render_svg(report, "log.adi").find("<svg"), std::string::npos);
}

// What the user gave (calls, modes, the logs' names) cannot add markup,
// leave the page's character set, or break the XML of the picture.
TEST(PageHtml, EveryTextIsEscapedAndValidUtf8) {
    ViewOptions options;
    // The breakdown by band is switched on so that its table is on the page as well when the texts
    // are searched.
    options.by = ViewBy::band;
    AwardReport report = mixed_report(options);
    ContactFields fields;
    fields.band = "20m";
    fields.mode = "<b>";
    // Left unconfirmed on purpose: the contact of a region still lacking a card is listed with its
    // call, band and mode, which brings the hostile call and the mode `<b>` into table cells.
    report.add(placed_contact(58, kHostile, false, Date{2024, 3, 12}), fields);
    // The call, the country and the question are all hostile here. The next contact gives the same
    // country and question under an ordinary call.
    report.add(waiting_contact(kHostile, kHostile, kHostile), ContactFields{});
    report.add(waiting_contact("G4XYZ", kHostile, kHostile), ContactFields{});
    // The byte 0xFF never occurs in UTF-8, and the control character 0x01 is not allowed in XML.
    // Each must come out as one replacement character, with the blanks around them kept.
    const std::string html = render_html(report, kHostile + " \xFF \x01");
    // The raw forms must be missing from the whole page, so the page's own markup may not use them
    // either: adding a script element or a plain `<b>` to it would fail here.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<band>"), std::string::npos);
    EXPECT_EQ(html.find("'x'"), std::string::npos);
    EXPECT_EQ(html.find("\"q\""), std::string::npos);
    // The full escaped text also shows that escaping happens once only: a second pass would turn
    // `&lt;` into `&amp;lt;` and this search would fail.
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;b&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find(" \xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos);  // U+FFFD for 0xFF and for ^A
    EXPECT_EQ(html.find('\x01'), std::string::npos);
}

TEST(PageHtml, ThePageNeedsNothingFromTheNetwork) {
    ViewOptions options;
    options.by = ViewBy::band;
    AwardReport report = mixed_report(options);
    report.add(waiting_contact("IK1ABC", "Italy", "Province?"), ContactFields{});
    const std::string html = render_html(report, "log.adi");
    // The optional sections must be there before the search for outside references means anything;
    // a page without them would pass with their markup never looked at.
    ASSERT_NE(html.find("id=\"breakdown\""), std::string::npos);
    ASSERT_NE(html.find("id=\"ask-qsl\""), std::string::npos);
    ASSERT_NE(html.find("id=\"needs-answer\""), std::string::npos);
    // Markup and styles can both fetch, so the list covers elements, attributes and CSS rules.
    // "http" also rules out plain links and any address printed as text.
    for (const char* outside : {"http", "<script", "url(", "@import", "src=", "<link", "<img", "@font-face"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // The picture alone names only its XML namespace.
    const std::string svg = render_svg(report, "log.adi");
    // The first "http" must be the start of the namespace, and a search from one character after
    // it must find no second.
    EXPECT_EQ(svg.find("http"), svg.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(svg.find("http", svg.find("http") + 1), std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
}

// The table of member states: every one, each counting its own block.
TEST(PageHtml, TheMemberStatesTableCountsEachBlock) {
    // Two regions of a large block, one of them confirmed, and the only region of a small one: a
    // partly filled state beside a complete one.
    AwardReport report;
    report.add(placed_contact(59, "DL1ABC", true));
    report.add(placed_contact(60, "DL2ABC", false));
    report.add(placed_contact(228, "5B4ABC", true));  // Cyprus, one region
    const std::vector<StateProgress> all = report.states();
    ASSERT_EQ(all.size(), country_blocks().size());
    // Finds a state by its block's name and returns a copy. The name must be spelt exactly as in
    // the block.
    const auto state = [&all](std::string_view name) {
        return *std::find_if(all.begin(), all.end(), [&](const StateProgress& s) { return s.block->name == name; });
    };
    const StateProgress germany = state("Germany");
    EXPECT_EQ(germany.block->colour, 11);
    // Worked includes confirmed, so the block's 25 regions less the 2 worked leave 23 missing; the
    // confirmed one is not subtracted again.
    EXPECT_EQ(germany.worked, 2u);
    EXPECT_EQ(germany.confirmed, 1u);
    EXPECT_EQ(germany.regions(), 25u);
    EXPECT_EQ(germany.missing.size(), 23u);
    EXPECT_EQ(std::count(germany.missing.begin(), germany.missing.end(), 59), 0);
    EXPECT_TRUE(state("Cyprus").missing.empty());
    // The sizes of all the blocks must add up to the number of regions; a block one too long or
    // too short would change the sum.
    std::size_t regions = 0;
    for (const StateProgress& s : all) regions += s.regions();
    EXPECT_EQ(regions, static_cast<std::size_t>(kRegionCount));
    EXPECT_EQ(report.worked(), 3u);
    EXPECT_EQ(report.confirmed(), 2u);
    const std::string html = render_html(report, "");
    EXPECT_NE(html.find("Germany</th><td class=\"num\">2</td><td class=\"num\">1</td><td class=\"num\">25</td>"),
              std::string::npos);
    // A finished state shows the word "none" in its last cell rather than an empty one.
    EXPECT_NE(html.find("Cyprus</th><td class=\"num\">1</td><td class=\"num\">1</td><td class=\"num\">1</td><td "
                        "class=\"missing-list\"><span class=\"none\">none</span>"),
              std::string::npos);
}

TEST(PageHtml, SectionsAppearOnlyWhenGiven) {
    // A report with no contacts, rendered with an empty log name, must still give a page. The
    // sections that depend on contacts are left out whole, heading included.
    std::string html = render_html(AwardReport{}, "");
    // Every member state has its row, with nothing worked yet.
    EXPECT_NE(html.find("<th scope=\"col\">Member state</th>"), std::string::npos);
    for (const char* section : {"id=\"breakdown\"", "id=\"ask-qsl\"", "id=\"needs-answer\""})
        EXPECT_EQ(html.find(section), std::string::npos) << section;

    ViewOptions options;
    options.by = ViewBy::band;
    AwardReport report(options);
    ContactFields forty, twenty;
    forty.band = "40m";
    twenty.band = "20m";
    twenty.mode = "CW";
    // The totals by band count regions, not contacts. On 20m the four contacts cover 59, 60 and
    // 57, and only 57 is confirmed there, by its second contact, which gives 3 / 1. Region 59 is
    // confirmed on 40m alone, giving 1 / 1. Over all bands only 60 still lacks a confirmation, so
    // it is the one to ask a card for.
    report.add(placed_contact(59, "DL1ABC", false, Date{2024, 3, 12}), twenty);
    report.add(placed_contact(59, "DL2ABC", true, Date{2024, 3, 13}), forty);
    report.add(placed_contact(60, "DL3ABC", false, Date{2024, 3, 14}), twenty);
    report.add(placed_contact(57, "DL4ABC", false, Date{2024, 3, 15}), twenty);
    report.add(placed_contact(57, "DL5ABC", true, Date{2024, 3, 16}), twenty);
    // The first call comes twice, so 7 contacts make 6 calls. The page lists the first five in log
    // order and puts dots for the rest.
    for (const char* call : {"G4XYZ", "G4XYZ", "G4AAA", "G4BBB", "G4CCC", "G4DDD", "G4EEE"})
        report.add(waiting_contact(call, "United Kingdom", "Please insert the number of the County:"),
                   ContactFields{});
    html = render_html(report, "");
    for (const char* text : {"<h2 id=\"breakdown\">By band</h2>",
                             "60 Berlin, Germany</th></tr>\n<tr><td class=\"date\">2024-03-14</td><td "
                             "class=\"date\"></td><td>DL3ABC</td><td>20m</td><td>CW</td><td class=\"qsl-sent\">unknown</td>",
                             // Seven contacts of six calls.
                             "<th scope=\"row\">United Kingdom</th><td>Please insert the number of the County:</td>"
                             "<td class=\"num\">7</td><td class=\"num\">6</td><td>APP_TARVEN_ANSWER</td>"
                             "<td>G4XYZ, G4AAA, G4BBB, G4CCC, G4DDD, ...</td>",
                             // The matrix by member state, its marks of three shapes.
                             "<tbody><tr class=\"state-row\"><th scope=\"rowgroup\" colspan=\"3\">",
                             "\xE2\x9C\x93 confirmed, \xE2\x97\x8B worked, \xE2\x80\x93 not worked",
                             // The totals by band: worked (confirmed included) / confirmed.
                             "<td class=\"num\">1 / 1</td><td class=\"num\">3 / 1</td>",
                             "<caption>", "<th scope=\"col\">Member state</th>"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    // Confirmed regions ask for no card.
    EXPECT_EQ(html.find("<td>DL1ABC</td>"), std::string::npos);
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// The page holds every section of the text report, with its counts.
TEST(PageHtml, HoldsEverySectionOfTheTextReport) {
    using namespace test;
    // Each record is meant for a section of its own, save the first and the last, which share one:
    // neither call belongs to a member state, so both are counted under not_eu. With the one at
    // sea that makes 3 not placed.
    const std::string log = fields_record({"CALL", "W1AW", "QSO_DATE", "20240101"}) +
                            fields_record({"CALL", "DL1ABC/MM", "QSO_DATE", "20240101"}) +
                            fields_record({"CALL", "HF9D", "QSO_DATE", "20240102"}) +
                            fields_record({"CALL", "OE1ABC/P", "QSO_DATE", "20240103"}) +
                            fields_record({"CALL", "OE2ABC", "QSO_DATE", "19900101"}) +
                            fields_record({"CALL", "Q<b>", "QSO_DATE", "20240104"});
    const AwardReport report = report_of(log);
    const std::string text = render_text(report, false);
    const std::string html = render_html(report, "log.adi");
    // The same fact as the text report words it and as the page does, kept side by side so that a
    // change to one without the other fails.
    struct Section {
        const char* in_text;
        const char* in_page;
    };
    // The line breaks in the text column tie a phrase to the start or end of its line, so a count
    // such as "1 contact" cannot match inside a longer line.
    const Section sections[] = {
        {"Not placed: 3 contacts\n", "<h2 id=\"not-placed\">Not placed: 3 contacts</h2>"},
        {"  not_eu: 2 contacts outside the European Union\n", "<p>not_eu: 2 contacts outside the European Union</p>"},
        {"  at_sea_or_air: at sea or in the air (/MM, /AM): in no region\n    1 contact: DL1ABC/MM\n",
         "<th scope=\"row\">at_sea_or_air</th><td>at sea or in the air (/MM, /AM): in no region</td><td "
         "class=\"num\">1</td><td>DL1ABC/MM</td>"},
        {"\nPlaced by their home call: 1 contact", "<p>Placed by their home call: 1 contact"},
        {"\nSpecial-event calls, to be checked: 1 contact\n  HF9D 2024-01-02 ER 180",
         "Special-event calls, to be checked: 1 contact</caption>"},
        {"\nBefore the validity date: 1 contact\n", "<h2 id=\"early\">Before the validity date: 1 contact</h2>"},
    };
    for (const Section& s : sections) {
        EXPECT_NE(text.find(s.in_text), std::string::npos) << s.in_text << "\n" << text;
        EXPECT_NE(html.find(s.in_page), std::string::npos) << s.in_page;
    }
    EXPECT_NE(html.find("<th scope=\"row\">HF9D</th><td class=\"date\">2024-01-02</td><td>180 "), std::string::npos);
    // The contact of 1990 lies before Austria's validity date of 1995-01-01, so it is listed with
    // that date and its call instead of counting for a region.
    EXPECT_NE(html.find("<th scope=\"row\">Austria</th><td class=\"date\">1995-01-01</td><td class=\"num\">1</td>"
                        "<td>OE2ABC</td>"),
              std::string::npos);
    // The call from the log, escaped.
    EXPECT_EQ(html.find("Q<b>"), std::string::npos);
}

}  // namespace
}  // namespace tarven
