// Every view says what it counts: the filters, the confirmations, the
// logging stations and the dates of the contacts kept, and warns when they
// are of several stations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "award/counted.h"
#include "award/report.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// Two stations (one by OPERATOR alone, one in small letters) and a contact
// naming none.
std::string two_stations() {
    // The dates are out of order on purpose: the earliest is in the second record and the latest
    // in the third. No record has a confirmation, so the regions are worked only.
    return fields_record({"CALL", "OE1AAA", "QSO_DATE", "20240301", "BAND", "20m", "STATION_CALLSIGN", "DL1ABC"}) +
           fields_record({"CALL", "OE2AAA", "QSO_DATE", "20190105", "BAND", "40m", "OPERATOR", "sp9xyz"}) +
           fields_record({"CALL", "OE3AAA", "QSO_DATE", "20240601", "BAND", "20m", "STATION_CALLSIGN", "dl1abc"}) +
           fields_record({"CALL", "OE4AAA", "QSO_DATE", "20200101", "BAND", "20m"});
}

TEST(ViewsSayWhatTheyCount, StationsAndDatesOfTheContactsKept) {
    const AwardReport report = report_of(two_stations());
    // Calls are compared and listed in capitals, so dl1abc joins DL1ABC and the two records make
    // one station.
    EXPECT_EQ(report.stations(), (std::vector<std::string>{"DL1ABC", "SP9XYZ"}));
    // OE4AAA names no station. It is still counted, but apart from the list of stations.
    EXPECT_EQ(report.without_station(), 1u);
    EXPECT_EQ(report.first_date(), (Date{2019, 1, 5}));
    EXPECT_EQ(report.last_date(), (Date{2024, 6, 1}));

    const std::string text = render_text(report, false);
    // The line is wrapped to the report's width, and what follows the break is indented by four
    // spaces.
    EXPECT_NE(text.find("Logs of DL1ABC, SP9XYZ (1 contact naming none), contacts from 2019-01-05 to\n"
                        "    2024-06-01\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Warning: the contacts of 2 stations are counted together (DL1ABC, SP9XYZ);"),
              std::string::npos)
        << text;

    const auto json = nlohmann::json::parse(render_json(report));
    EXPECT_EQ(json["stations"], (nlohmann::json{"DL1ABC", "SP9XYZ"}));
    EXPECT_EQ(json["contacts_without_station"], 1);
    EXPECT_EQ(json["first_date"], "2019-01-05");
    EXPECT_EQ(json["last_date"], "2024-06-01");
    EXPECT_TRUE(json["warning"].is_string());
    // Without a filter the list is empty rather than null or absent.
    EXPECT_EQ(json["filters"]["bands"], nlohmann::json::array());

    const std::string tsv = render_tsv(report);
    // The two tabs after the last date enclose the empty filters cell, so the row still has a
    // place for it.
    EXPECT_NE(tsv.find("\tDL1ABC,SP9XYZ\t2019-01-05\t2024-06-01\t\tqsl,lotw\n"), std::string::npos);

    const std::string html = render_html(report, "log.adi");
    // The HTML and SVG views must carry the same two statements as the text, each in its own
    // element.
    EXPECT_NE(html.find("<p class=\"logs\">Logs of DL1ABC, SP9XYZ"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"warning\"><strong>Warning: the contacts of 2 stations"), std::string::npos);
    const std::string svg = render_svg(report, "log.adi");
    EXPECT_NE(svg.find(">Logs of DL1ABC, SP9XYZ"), std::string::npos);
    EXPECT_NE(svg.find(">Warning: the contacts of 2 stations"), std::string::npos);
}

// The station met last is looked at first: whatever the order, each station
// is named once, as the plain search over all of them would name it.
TEST(ViewsSayWhatTheyCount, EachStationOnceWhateverTheOrder) {
    std::string log;
    // The order holds both an immediate repeat in other letters and returns to a station after
    // others came between, so checking only the latest station would not be enough.
    const char* order[] = {"DL1ABC", "dl1abc", "SP9XYZ", "DL1ABC", "OK1AAA", "sp9xyz", "ok1aaa", "DL1ABC"};
    for (const char* station : order) log += fields_record({"CALL", "OE1AAA", "STATION_CALLSIGN", station});
    const AwardReport report = report_of(log);
    // The list follows the first meeting of each station, not the alphabet: SP9XYZ comes before
    // OK1AAA.
    EXPECT_EQ(report.stations(), (std::vector<std::string>{"DL1ABC", "SP9XYZ", "OK1AAA"}));
    EXPECT_FALSE(report.more_stations());
    EXPECT_EQ(report.without_station(), 0u);

    // Past the stations kept, the others are only told of.
    std::string many;
    // The loop runs up to and including kStationsKept, which makes one distinct station more than
    // are kept.
    for (std::size_t i = 0; i <= kStationsKept; ++i)
        many += fields_record({"CALL", "OE1AAA", "STATION_CALLSIGN", "DL" + std::to_string(i) + "ABC"});
    // A station already kept comes again after the limit was passed; the number kept must not
    // move.
    many += fields_record({"CALL", "OE1AAA", "STATION_CALLSIGN", "DL0ABC"});
    const AwardReport crowd = report_of(many);
    EXPECT_EQ(crowd.stations().size(), kStationsKept);
    EXPECT_TRUE(crowd.more_stations());
    // The wording says 50, so changing kStationsKept means changing this text too.
    EXPECT_NE(stations_warning(crowd).find("more than 50 stations"), std::string::npos);
}

// --station keeps one station's contacts: no warning, the others left out.
TEST(ViewsSayWhatTheyCount, TheFiltersInEveryViewAndItsHeading) {
    ViewOptions options;
    std::string error;
    ASSERT_TRUE(parse_band_list("20m", options.filter, error));
    ASSERT_TRUE(parse_station_list("DL1ABC", options.filter, error));
    // None of the contacts has an eQSL confirmation, so every view below shows 0 confirmed.
    options.confirmed_by = kByEqsl;
    const AwardReport report = report_of(two_stations(), options);
    // OE1AAA and OE3AAA pass both filters, the latter although its station is in small letters.
    EXPECT_EQ(report.counted(), 2u);
    // A contact left out is counted under one reason only, and the band is asked before the
    // station. SP9XYZ's contact fails both and so appears under the band.
    EXPECT_EQ(report.views().left_out(LeftOut::other_station), 0u);  // SP9XYZ's is on 40m
    EXPECT_EQ(report.views().left_out(LeftOut::no_station), 1u);
    EXPECT_EQ(report.stations(), (std::vector<std::string>{"DL1ABC"}));
    // The dates cover only the contacts kept: those of 2019 and 2020 are gone, so the range starts
    // in March 2024.
    EXPECT_EQ(report.first_date(), (Date{2024, 3, 1}));

    const std::string text = render_text(report, false);
    EXPECT_NE(text.find("\nCounted: the contacts on 20m by DL1ABC\n"), std::string::npos) << text;
    // The reasons add up to the total, 1 + 1 = 2, because no contact is counted twice.
    EXPECT_NE(text.find("Left out by the filters: 2 contacts: 1 on another band,\n    1 without STATION_CALLSIGN or "
                        "OPERATOR\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nLogs of DL1ABC, contacts from 2024-03-01 to 2024-06-01\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Warning"), std::string::npos);

    const auto json = nlohmann::json::parse(render_json(report));
    EXPECT_EQ(json["filters"]["bands"], (nlohmann::json{"20m"}));
    EXPECT_EQ(json["filters"]["stations"], (nlohmann::json{"DL1ABC"}));
    EXPECT_EQ(json["records"]["left_out"]["no_station"], 1);
    // With a single station left the key stays and its value is null, where the unfiltered report
    // has a string.
    EXPECT_TRUE(json["warning"].is_null());

    EXPECT_NE(render_tsv(report).find("\tDL1ABC\t2024-03-01\t2024-06-01\ton 20m by DL1ABC\teqsl\n"),
              std::string::npos);
    // The HTML title and the SVG heading are checked against this one string, so the two must
    // agree word for word.
    const std::string heading = "2 of 242 Euro-Regions worked on 20m by DL1ABC, 0 confirmed by eqsl";
    const std::string html = render_html(report, "log.adi");
    EXPECT_NE(html.find("<title>Euro-Regions award: " + heading + "</title>"), std::string::npos) << html;
    EXPECT_NE(html.find(", 2 left out by the filters (1 on another band, 1 without STATION_CALLSIGN or OPERATOR)"),
              std::string::npos);
    EXPECT_NE(html.find("<p class=\"counted\">Confirmations counted: eqsl</p>"), std::string::npos);
    // With the markup on both sides the heading has to be the whole content of its element, with
    // nothing added before or after.
    EXPECT_NE(render_svg(report, "").find(">" + heading + "</text>"), std::string::npos);

    // Without a filter the heading is what it was.
    EXPECT_NE(render_svg(report_of(two_stations()), "").find(">4 of 242 Euro-Regions worked, 0 confirmed</text>"),
              std::string::npos);
}

}  // namespace
}  // namespace tarven
