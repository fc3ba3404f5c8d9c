// What the report keeps per region: the confirmations that count, the
// first contacts, the contacts to ask a QSL for, the matrix by band or mode.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "award/award_views.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// ---- Confirmations -----------------------------------------------------------

TEST(ViewConfirmations, OnlyTheChosenKindsCountAndEachSaysByWhat) {
    // The call's digit places the contact: OE1 to OE5 become regions 160 to 164. OE4ABC carries a
    // DCL and a card confirmation, so 163 counts under either kind. OE5ABC has only N and R,
    // neither of which confirms, so 164 is worked but stays unconfirmed under every list below.
    const std::string log = fields_record({"CALL", "OE1ABC", "QSL_RCVD", "Y"}) +
                            fields_record({"CALL", "OE2ABC", "LOTW_QSL_RCVD", "v"}) +
                            fields_record({"CALL", "OE3ABC", "EQSL_QSL_RCVD", "Y"}) +
                            fields_record({"CALL", "OE4ABC", "DCL_QSL_RCVD", "Y", "QSL_RCVD", "Y"}) +
                            fields_record({"CALL", "OE5ABC", "QSL_RCVD", "N", "EQSL_QSL_RCVD", "R"});
    struct Case {
        const char* list;
        std::vector<RegionNumber> confirmed;
    };
    // Each list gives the regions it should confirm. The last row differs from the others in its
    // letters too, so it checks that kinds are read in any case as well as that all four add up.
    const Case cases[] = {
        {"qsl,lotw", {160, 161, 163}},
        {"qsl", {160, 163}},
        {"eqsl", {162}},
        {"dcl", {163}},
        {"QSL,LoTW,eQSL,DCL", {160, 161, 162, 163}},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so a kind chosen by one list cannot carry over into the
        // next.
        ViewOptions options;
        std::string error;
        ASSERT_TRUE(parse_confirmations(c.list, options.confirmed_by, error)) << c.list;
        const AwardReport report = report_of(log, options);
        std::vector<RegionNumber> confirmed;
        // Walking the numbers upwards gives an ascending vector, which can be compared directly
        // with the row's expected one. 164 is included to show that it never gets in.
        for (RegionNumber n = 160; n <= 164; ++n)
            if (report.region(n).confirmed) confirmed.push_back(n);
        EXPECT_EQ(confirmed, c.confirmed) << c.list;
    }
    // The default is what the report always counted.
    EXPECT_EQ(ViewOptions{}.confirmed_by, kByQsl | kByLotw);
    // With all four kinds counted, 163 has two confirmations to name. The first member of the
    // options is left at its empty value, since only the kinds matter here.
    const AwardReport all = report_of(log, {{}, kByQsl | kByLotw | kByEqsl | kByDcl});
    // The names come in a fixed order, card first, although the record writes DCL_QSL_RCVD before
    // QSL_RCVD.
    EXPECT_EQ(confirmation_names(all.views().detail(163).confirmed_by), (std::vector<std::string_view>{"qsl", "dcl"}));
    const auto json = nlohmann::json::parse(render_json(all));
    for (const auto& r : json["regions"]) {
        if (r["region"] == 163) {
            EXPECT_EQ(r["confirmed_by"], (nlohmann::json{"qsl", "dcl"}));
        }
        // A worked region without a confirmation has an empty array here, not null, so a reader
        // can loop over it without a check.
        if (r["region"] == 164) {
            EXPECT_EQ(r["confirmed_by"], nlohmann::json::array());
        }
    }
    std::string error;
    ConfirmKinds kinds = 0;
    // One unknown word refuses the whole list, even after a valid "qsl", and the error has to name
    // that word.
    EXPECT_FALSE(parse_confirmations("qsl,card", kinds, error));
    EXPECT_NE(error.find("card"), std::string::npos);
}

// ---- The contacts behind each region -------------------------------------------

TEST(ViewFirstContacts, EarliestByDateAndTimeWhateverTheOrderOfTheLog) {
    // OE1BBB is written after OE1AAA but was worked a second before noon on the same day. TIME_ON
    // comes with four or six digits, so it cannot be compared as a bare number: 1200 is less than
    // 115959, which would wrongly put noon first.
    const std::string log =
        fields_record({"CALL", "OE1AAA", "QSO_DATE", "20240105", "TIME_ON", "1200", "BAND", "20m", "MODE", "CW"}) +
        fields_record({"CALL", "OE1BBB", "QSO_DATE", "20240105", "TIME_ON", "115959", "BAND", "40m", "MODE", "USB"}) +
        fields_record({"CALL", "OE1CCC", "BAND", "80m"}) +  // no date: after every dated one
        fields_record({"CALL", "OE1DDD", "QSO_DATE", "20240301", "QSL_RCVD", "Y", "FREQ", "7.1", "MODE", "FT8"}) +
        fields_record({"CALL", "OE1EEE", "QSO_DATE", "20240201", "TIME_ON", "0900", "LOTW_QSL_RCVD", "Y"}) +
        fields_record({"CALL", "OE1FFF", "QSO_DATE", "20240201", "TIME_ON", "0900", "QSL_RCVD", "Y"}) +  // a tie: the first met
        fields_record({"CALL", "OE2AAA", "BAND", "20m"}) + fields_record({"CALL", "OE2BBB", "BAND", "40m"});
    const AwardReport report = report_of(log);
    const RegionDetail& wien = report.views().detail(160);
    // Both optionals are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(wien.first && wien.first_confirmed);
    EXPECT_EQ(wien.first->call, "OE1BBB");
    EXPECT_EQ(time_text(*wien.first), "11:59:59");
    EXPECT_EQ(band_text(wien.first->band), "40m");
    // The log says USB; the report gives the mode that this submode belongs to.
    EXPECT_EQ(wien.first->mode, "SSB");
    // Three contacts confirm 160: OE1DDD in March, OE1EEE and OE1FFF at the same minute in
    // February. The tie goes to OE1EEE, the earlier in the log.
    EXPECT_EQ(wien.first_confirmed->call, "OE1EEE");
    // A contact names only its own confirmations, while the region below joins those of all its
    // contacts: lotw from OE1EEE, qsl from OE1DDD and OE1FFF.
    EXPECT_EQ(confirmation_names(wien.first_confirmed->confirmed_by), (std::vector<std::string_view>{"lotw"}));
    EXPECT_EQ(confirmation_names(wien.confirmed_by), (std::vector<std::string_view>{"qsl", "lotw"}));
    // Neither dated: the log's order.
    ASSERT_TRUE(report.views().detail(161).first);
    EXPECT_EQ(report.views().detail(161).first->call, "OE2AAA");
    EXPECT_FALSE(report.views().detail(161).first_confirmed);

    const auto json = nlohmann::json::parse(render_json(report));
    // Region numbers start at 1, yet the entry at index 0 is 160: lower regions without a contact
    // are not listed ahead of it.
    const auto& r = json["regions"][0];
    EXPECT_EQ(r["region"], 160);
    // The undated OE1CCC is counted too; a missing date only puts it last in the search for the
    // first contact.
    EXPECT_EQ(r["qsos"], 6);
    EXPECT_EQ(r["first"], (nlohmann::json{{"call", "OE1BBB"}, {"date", "2024-01-05"}, {"time", "11:59:59"},
                                          {"band", "40m"}, {"mode", "SSB"}}));
    EXPECT_EQ(r["first_confirmed"]["call"], "OE1EEE");
    // A braced list with one string makes an array of one element, so this expects ["lotw"] and
    // not the bare string.
    EXPECT_EQ(r["first_confirmed"]["by"], (nlohmann::json{"lotw"}));
    // The key is there with a null value. The parsed document is const, so reading a key that is
    // absent would not insert one.
    EXPECT_TRUE(json["regions"][1]["first_confirmed"].is_null());

    // The TSV: the same, in trailing columns.
    const std::string tsv = render_tsv(report);
    // The newline and the tab around the number tie the match to the first cell of a row. The
    // position found is that of the newline, hence the + 1 and - 1 in the cut below, which leaves
    // out the newlines at both ends.
    const std::size_t row = tsv.find("\n160\t");
    ASSERT_NE(row, std::string::npos);
    // OE1EEE was logged without band or mode, which gives the two empty cells before its lotw. The
    // empty cell after lotw is for the stations, as no record names one; the other empty cell,
    // before the last one, is for the filters.
    EXPECT_EQ(tsv.substr(row + 1, tsv.find('\n', row + 1) - row - 1),
              "160\tWien\tAustria\t6\tyes\tqsl,lotw\tOE1BBB\t2024-01-05\t40m\tSSB\tOE1EEE\t2024-02-01\t\t\tlotw"
              "\t\t2024-01-05\t2024-03-01\t\tqsl,lotw");
}

// One region of each sort: 160 with three unconfirmed contacts, 161 with a single confirmed one
// among three, and 162 with one contact that has no date.
TEST(ViewQslWanted, EachUnconfirmedRegionWithItsContactsOldestFirst) {
    const std::string log =
        fields_record({"CALL", "OE1AAA", "QSO_DATE", "20240301", "BAND", "20m", "MODE", "CW", "QSL_SENT", "Y"}) +
        fields_record({"CALL", "OE2AAA", "QSO_DATE", "20240105", "BAND", "40m", "MODE", "SSB"}) +
        fields_record({"CALL", "OE1BBB", "QSO_DATE", "20240102", "TIME_ON", "2300", "MODE", "FT8", "QSL_SENT", "R"}) +
        fields_record({"CALL", "OE1CCC", "QSO_DATE", "20240102", "TIME_ON", "0800"}) +
        fields_record({"CALL", "OE2BBB", "QSO_DATE", "20240106", "QSL_RCVD", "Y"}) +  // 161 confirmed: none listed
        fields_record({"CALL", "OE2CCC", "QSO_DATE", "20240107"}) + fields_record({"CALL", "OE3AAA"});
    ViewOptions options;
    options.qsl_wanted = true;
    const AwardReport report = report_of(log, options);
    std::vector<std::string> calls;
    // By date and then time: OE1CCC at 08:00 and OE1BBB at 23:00 on 2 January, then OE1AAA in
    // March. The log has them in another order.
    for (const ContactSeen& c : report.views().waiting(160)) calls.push_back(c.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"OE1CCC", "OE1BBB", "OE1AAA"}));
    EXPECT_TRUE(report.views().waiting(161).empty());

    const std::string tsv = render_qsl_wanted_tsv(report);
    // The whole table is compared, so a change of column or order shows. The closing cells repeat
    // in each row and cover all contacts counted: 2024-01-02 is the earliest date and 2024-03-01
    // the latest, even in the row of OE3AAA, which has no date itself.
    EXPECT_EQ(tsv,
              "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tqsl_sent"
              "\tstations\tfirst_date\tlast_date\tfilters\tconfirmations_counted\n"
              // QSL_SENT: Y yes, another value no, none unknown (empty).
              "160\tWien\tAustria\tOE1CCC\t2024-01-02\t08:00\t\t\t\t\t2024-01-02\t2024-03-01\t\tqsl,lotw\n"
              "160\tWien\tAustria\tOE1BBB\t2024-01-02\t23:00\t\tFT8\tno\t\t2024-01-02\t2024-03-01\t\tqsl,lotw\n"
              "160\tWien\tAustria\tOE1AAA\t2024-03-01\t\t20m\tCW\tyes\t\t2024-01-02\t2024-03-01\t\tqsl,lotw\n"
              "162\tNiederoesterreich\tAustria\tOE3AAA\t\t\t\t\t\t\t2024-01-02\t2024-03-01\t\tqsl,lotw\n");
    const auto json = nlohmann::json::parse(render_qsl_wanted_json(report));
    EXPECT_EQ(json["regions"], 2);
    // Three contacts of 160 and one of 162; the unconfirmed contacts of 161 are not asked for,
    // because OE2BBB already confirmed it.
    EXPECT_EQ(json["contacts"], 4);
    ASSERT_EQ(json["qsl_wanted"].size(), 2u);
    // Three answers are kept apart: null where the log has no QSL_SENT, false for R, true for Y.
    EXPECT_TRUE(json["qsl_wanted"][0]["contacts"][0]["qsl_sent"].is_null());
    EXPECT_EQ(json["qsl_wanted"][0]["contacts"][1]["qsl_sent"], false);
    EXPECT_EQ(json["qsl_wanted"][0]["contacts"][2]["qsl_sent"], true);
    const std::string text = render_qsl_wanted_text(report, false);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the text begins with the totals.
    EXPECT_EQ(text.rfind("Worked, not confirmed: 2 regions, 4 contacts", 0), 0u) << text;
    EXPECT_NE(text.find("160 Wien, Austria\n  2024-01-02 08:00    OE1CCC"), std::string::npos) << text;
    EXPECT_NE(text.find("OE1CCC                             QSL sent unknown\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FT8          QSL not sent\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CW           QSL sent\n"), std::string::npos) << text;

    // Without the option nothing is kept: memory stays that of the regions.
    EXPECT_TRUE(report_of(log).views().waiting(160).empty());
}

// ---- The matrix ----------------------------------------------------------------

TEST(ViewMatrix, CountsPerBandAndPerModeGroupInTextJsonAndTsv) {
    // 160 is worked on two bands but confirmed only on 20m. One band comes from FREQ and one is
    // written 20M, so columns must follow the band as read, not the field's text.
    const std::string log = fields_record({"CALL", "OE1ABC", "BAND", "20m", "MODE", "CW", "QSL_RCVD", "Y"}) +
                            fields_record({"CALL", "OE1ABC", "FREQ", "7.020", "MODE", "USB"}) +
                            fields_record({"CALL", "OE2ABC", "BAND", "20M", "MODE", "FT8"}) +
                            fields_record({"CALL", "OE3ABC", "MODE", "CW"}) +  // no band: no column
                            fields_record({"CALL", "W1AW", "BAND", "10m"});    // not placed: no column either
    ViewOptions by_band;
    by_band.by = ViewBy::band;
    const AwardReport report = report_of(log, by_band);
    const std::vector<ViewColumn> columns = report.views().columns();
    // Only bands with a placed contact get a column, and 40m stands before 20m although 20m is met
    // first in the log.
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "40m");
    EXPECT_EQ(columns[0].worked, 1u);
    EXPECT_EQ(columns[0].confirmed, 0u);
    EXPECT_EQ(columns[1].name, "20m");
    // Columns count regions: 160 and 161 are worked on 20m, and only 160 has a confirmation there.
    EXPECT_EQ(columns[1].worked, 2u);
    EXPECT_EQ(columns[1].confirmed, 1u);
    // This is OE3ABC alone. W1AW has a band but no region, so it is not counted here either.
    EXPECT_EQ(report.views().without_column(), 1u);

    const auto json = nlohmann::json::parse(render_json(report));
    EXPECT_EQ(json["matrix"]["by"], "band");
    EXPECT_EQ(json["matrix"]["columns"][1], (nlohmann::json{{"band", "20m"}, {"worked", 2}, {"confirmed", 1},
                                                            {"regions_total", 242}}));
    EXPECT_EQ(json["matrix"]["contacts_without"], 1);
    EXPECT_EQ(json["regions"][0]["bands"], (nlohmann::json{{"40m", "worked"}, {"20m", "confirmed"}}));
    // 161 is worked, but not on 40m, and that cell says "missing" instead of being left out.
    EXPECT_EQ(json["regions"][1]["bands"], (nlohmann::json{{"40m", "missing"}, {"20m", "worked"}}));

    // The matrix's columns, then what the report counts (the same in every row).
    const std::string tsv = render_tsv(report);
    // Five tabs make four empty cells, for stations, first date, last date and filters, before the
    // confirmations counted.
    const std::string counted = "\t\t\t\t\tqsl,lotw\n";
    EXPECT_NE(tsv.find("first_confirmed_by\t40m\t20m\tstations\t"), std::string::npos);
    // The totals put their label in the region column and leave the 14 columns after it blank, so
    // that 1 and 2 fall under 40m and 20m.
    EXPECT_NE(tsv.find("\nworked\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t1\t2" + counted +
                       "confirmed\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t0\t1" + counted),
              std::string::npos)
        << tsv;
    const std::size_t row = tsv.find("\n160\t");
    // Unlike the cut in the first contacts test, this one keeps the closing newline, because the
    // tail it is compared with ends in one.
    const std::string line = tsv.substr(row + 1, tsv.find('\n', row + 2) - row);
    const std::string tail = "\tworked\tconfirmed" + counted;
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);

    ViewOptions by_mode;
    by_mode.by = ViewBy::mode;
    const AwardReport modes = report_of(log, by_mode);
    const auto mode_json = nlohmann::json::parse(render_json(modes));
    // Grouped by mode, a group the region was not worked in is "missing", just as a band is.
    EXPECT_EQ(mode_json["regions"][0]["modes"], (nlohmann::json{{"cw", "confirmed"}, {"phone", "worked"},
                                                                {"digital", "missing"}}));
    EXPECT_EQ(mode_json["matrix"]["columns"][2]["worked"], 1);  // digital: OE2ABC
    // OE3ABC has no band but does have a mode, so it counts here while the matrix by band leaves
    // it out.
    EXPECT_EQ(mode_json["matrix"]["columns"][0]["worked"], 2);  // cw: OE1ABC, OE3ABC
}

// Each line fits 80 columns whatever bands the log holds, and each row has
// its region's number and a mark per column under the column's name.
TEST(ViewMatrix, TheTextFitsEightyColumnsWithAMarkPerColumn) {
    std::string every_band;
    // One contact on each band, the odd indexes confirmed, so the marks must alternate and the row
    // is as wide as it can get.
    for (std::size_t i = 0; i < adif_bands().size(); ++i)
        every_band += fields_record({"CALL", "OE1ABC", "BAND", adif_bands()[i].name, "QSL_RCVD", i % 2 ? "Y" : "N"});
    const std::string few = fields_record({"CALL", "OE1ABC", "BAND", "20m", "QSL_RCVD", "Y"}) +
                            fields_record({"CALL", "OE2ABC", "BAND", "70cm"}) + fields_record({"CALL", "DL1ABC", "DARC_DOK", "C01",
                                                                                "BAND", "20m"});
    for (const std::string& log : {every_band, few}) {
        ViewOptions options;
        options.by = ViewBy::band;
        const AwardReport report = report_of(log, options);
        const std::string text = render_text(report, false);
        std::size_t lines = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            // Colour is off, so the size counts no escape sequences.
            EXPECT_LE(line.size(), kReportWidth) << line;
            at = end + 1;
            ++lines;
        }
        // Wien's row: a mark a column; Salzburg's where it is worked.
        const std::size_t columns = report.views().columns().size();
        const std::size_t row = text.find("\n  160 ");
        ASSERT_NE(row, std::string::npos) << text;
        // The newline, two spaces and three digits make the 6 characters skipped. A column not
        // worked is marked with a dot, so dropping the spaces loses no column.
        std::string marks = text.substr(row + 6, text.find('\n', row + 1) - row - 6);
        std::erase(marks, ' ');
        EXPECT_EQ(marks.size(), columns) << text;
        if (columns == 2) {
            EXPECT_EQ(marks, "*.");
            EXPECT_NE(text.find("            20m 70cm\n"), std::string::npos) << text;
            EXPECT_NE(text.find("\n  161         .    +\n"), std::string::npos) << text;
            // On 20m the German contact adds a second worked region beside 160. 70cm has only 161,
            // which is not confirmed.
            EXPECT_NE(text.find("Worked        2    1\nConfirmed     1    0\n"), std::string::npos) << text;
            // The grid and the member-state table give way to the matrix.
            EXPECT_EQ(text.find("Member state"), std::string::npos);
        } else {
            // Index 0 has QSL_RCVD N and gives a plus, index 1 has Y and gives a star, and so on.
            EXPECT_EQ(marks.substr(0, 4), "+*+*");
        }
        // The legend names the regions of each member state worked.
        EXPECT_NE(text.find("Austria: 160 Wien, 161 Salzburg,"), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing worked in: Italy, France,"), std::string::npos) << text;
    }
    // In colour: a confirmed mark bold in its country's colour.
    ViewOptions options;
    options.by = ViewBy::band;
    const std::string colour = render_text(report_of(few, options), true);
    // The reset follows directly after the mark, so the spacing between columns is not coloured.
    EXPECT_NE(colour.find("\x1b[1;94m*\x1b[0m"), std::string::npos);
}

}  // namespace
}  // namespace tarven
