// Which contacts the award counts: the option values read into a filter,
// and the filter applied to a log's contacts, counting what it leaves out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "award/filters.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// The one record of `fields`, its text, fields and contact handed to `check`.
void with_record(std::initializer_list<std::string_view> fields,
                 const std::function<void(const std::string&, const ContactFields&, const Contact&)>& check) {
    // Counts the contacts the walk hands over. Without it, a record that yielded no contact would
    // leave `check` unrun and its expectations silently passing.
    int seen = 0;
    const std::string log = fields_record(fields);
    each_contact(log, [&](const ContactFields& r, const Contact& c) {
        ++seen;
        check(log, r, c);
    });
    ASSERT_EQ(seen, 1);
}

// Each list is parsed into a filter of its own, and its items must land in one of three places:
// whole modes, submodes, or the group bits. A row without a submodes column expects none.
TEST(ViewModes, ListsTakeModesSubmodesAndGroups) {
    struct Case {
        const char* list;
        bool ok;
        std::vector<std::string_view> modes;
        // One bit for each group: cw gives 1 and phone gives 2, so "phone,digital" giving 6 makes
        // digital 4. The bits are joined, so the order of the names in the list does not matter.
        std::uint8_t groups;
        std::vector<std::string_view> submodes = {};
    };
    // Items are matched in any case and kept once: "ft4,FT4,mfsk" gives the single submode FT4
    // beside the mode MFSK. A sideband name is a submode too, so "usb" does not widen to all of
    // SSB. An unknown name, an empty item after a comma and an empty list each refuse the whole
    // list.
    const Case cases[] = {
        {"cw", true, {}, 1},
        {"CW", true, {}, 1},
        {"phone,digital", true, {}, 6},
        {"ssb,FT8", true, {"SSB", "FT8"}, 0},  // FT8 is a mode of its own
        {"rtty, phone", true, {"RTTY"}, 2},
        {"usb", true, {}, 0, {"USB"}},
        {"ft4,FT4,mfsk", true, {"MFSK"}, 0, {"FT4"}},
        {"nosuchmode", false, {}, 0},
        {"cw,", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        // A new filter for each row, so that no row can see modes or groups left by the one
        // before.
        ContactFilter filter;
        std::string error;
        EXPECT_EQ(parse_mode_list(c.list, filter, error), c.ok) << c.list;
        // A refused list has to explain itself in `error`. What the filter holds after a refusal
        // is not looked at, so nothing here lets a caller rely on it.
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.list;
            continue;
        }
        EXPECT_EQ(filter.modes, c.modes) << c.list;
        EXPECT_EQ(filter.groups, c.groups) << c.list;
        EXPECT_EQ(filter.submodes, c.submodes) << c.list;
    }
}

// ---- Filters -----------------------------------------------------------------

TEST(ViewFilters, AContactWithoutTheFieldDoesNotPassAndSaysWhy) {
    // Each filter gets one kind of condition only, so the reason given for a contact can come from
    // nothing else.
    ContactFilter bands, modes, submodes, stations, dates;
    std::string error;
    ASSERT_TRUE(parse_band_list("20m,40M", bands, error));
    ASSERT_TRUE(parse_mode_list("cw,FT8", modes, error));
    ASSERT_TRUE(parse_mode_list("FT4", submodes, error));
    ASSERT_TRUE(parse_station_list("dl1abc, SP9XYZ/P", stations, error));
    dates.since = parse_day("2024-01-01");
    dates.until = parse_day("2024-12-31");
    // Both days must have been read before the cases run, as the two boundary rows need a bound at
    // each end.
    ASSERT_TRUE(dates.since && dates.until);
    // The field lists only view arrays that live as long as `cases`, because each Case is filled
    // in place from its braces. A constructor taking the list as a parameter would leave those
    // views dangling.
    struct Case {
        const ContactFilter* filter;
        std::initializer_list<std::string_view> fields;
        LeftOut why;
    };
    using L = LeftOut;
    // A missing or unusable field has a reason of its own, apart from a wrong value: 7.050 is read
    // as 40m and kept, 99.9 lies in no band and gives no_band, while 15m gives other_band.
    // Likewise a blank station counts as none, and a record's date written with hyphens gives
    // no_date, although the option's own days are written that way.
    const Case cases[] = {
        {&bands, {"CALL", "X", "BAND", "20m"}, L::kept},
        {&bands, {"CALL", "X", "FREQ", "7.050"}, L::kept},
        {&bands, {"CALL", "X", "BAND", "15m"}, L::other_band},
        {&bands, {"CALL", "X"}, L::no_band},
        {&bands, {"CALL", "X", "FREQ", "99.9"}, L::no_band},
        {&modes, {"CALL", "X", "MODE", "CW"}, L::kept},
        {&modes, {"CALL", "X", "MODE", "FT8"}, L::kept},
        {&modes, {"CALL", "X", "MODE", "MFSK", "SUBMODE", "FT4"}, L::other_mode},
        {&modes, {"CALL", "X", "MODE", "USB"}, L::other_mode},
        {&modes, {"CALL", "X"}, L::no_mode},
        // A submode keeps its own contacts, not its mode's others.
        {&submodes, {"CALL", "X", "MODE", "MFSK", "SUBMODE", "FT4"}, L::kept},
        {&submodes, {"CALL", "X", "MODE", "FT4"}, L::kept},  // as older logs write it
        {&submodes, {"CALL", "X", "MODE", "MFSK", "SUBMODE", "JS8"}, L::other_mode},
        {&submodes, {"CALL", "X", "MODE", "MFSK"}, L::other_mode},
        {&submodes, {"CALL", "X", "MODE", "FT8"}, L::other_mode},
        {&submodes, {"CALL", "X"}, L::no_mode},
        // The station: STATION_CALLSIGN, else OPERATOR, in any case.
        {&stations, {"CALL", "X", "STATION_CALLSIGN", "DL1ABC"}, L::kept},
        {&stations, {"CALL", "X", "STATION_CALLSIGN", "sp9xyz/p"}, L::kept},
        {&stations, {"CALL", "X", "OPERATOR", "DL1ABC"}, L::kept},
        {&stations, {"CALL", "X", "STATION_CALLSIGN", "DK0XX", "OPERATOR", "DL1ABC"}, L::other_station},
        {&stations, {"CALL", "X", "STATION_CALLSIGN", "SP9XYZ"}, L::other_station},
        {&stations, {"CALL", "X", "STATION_CALLSIGN", " "}, L::no_station},
        {&stations, {"CALL", "X"}, L::no_station},
        {&dates, {"CALL", "X", "QSO_DATE", "20240101"}, L::kept},  // both days in
        {&dates, {"CALL", "X", "QSO_DATE", "20241231"}, L::kept},
        {&dates, {"CALL", "X", "QSO_DATE", "20231231"}, L::outside_dates},
        {&dates, {"CALL", "X", "QSO_DATE", "20250101"}, L::outside_dates},
        {&dates, {"CALL", "X", "QSO_DATE", "2024-06-01"}, L::no_date},
        {&dates, {"CALL", "X"}, L::no_date},
    };
    // `check` names the reason and `passes` gives only yes or no. Both are asked about the same
    // contact, so that they cannot drift apart: yes must mean exactly `kept`.
    for (const Case& c : cases) {
        with_record(c.fields, [&](const std::string& log, const ContactFields& r, const Contact& contact) {
            EXPECT_EQ(check(*c.filter, r, contact), c.why) << log;
            EXPECT_EQ(passes(*c.filter, r, contact), c.why == L::kept) << log;
        });
    }
    // A missing field is a reason only when the filter asks about that field. With no condition
    // set, a contact that has nothing but a call passes.
    const ContactFilter none;
    with_record({"CALL", "X"}, [&](const std::string&, const ContactFields& r, const Contact& contact) {
        EXPECT_TRUE(passes(none, r, contact));
    });
}

TEST(ViewFilters, StationListsAreCallsInCapitals) {
    ContactFilter filter;
    std::string error;
    EXPECT_TRUE(parse_station_list("dl1abc,DL1ABC, sp9xyz", filter, error));
    // Three items become two: the first is put in capitals and then equals the second, and the
    // blank before the third is dropped. The order of first appearance is kept.
    EXPECT_EQ(filter.stations, (std::vector<std::string>{"DL1ABC", "SP9XYZ"}));
    EXPECT_TRUE(filter.active());
    // Blanks around an item are trimmed, but one inside it is refused, as are characters that no
    // call has. The error is cleared each time, so every refusal must write its own message and
    // cannot pass on the last one's.
    for (const char* bad : {"", "DL1ABC,", "DL1 ABC", "DL1ABC;rm", "<b>"}) {
        error.clear();
        EXPECT_FALSE(parse_station_list(bad, filter, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A day must exist in the calendar and be written in full with hyphens: 29 February passes in
// 2024, a leap year, and fails in 2023, and a month of one digit is refused. Bands are compared
// after reading, so "20m" and "20M" make one entry and the three items give two.
TEST(ViewFilters, DaysAndBandListsAreCheckedWhenRead) {
    EXPECT_TRUE(parse_day("2024-02-29"));
    EXPECT_FALSE(parse_day("2023-02-29"));
    EXPECT_FALSE(parse_day("20240101"));
    EXPECT_FALSE(parse_day("2024-1-01"));
    EXPECT_FALSE(parse_day("2024-13-01"));
    ContactFilter filter;
    std::string error;
    EXPECT_TRUE(parse_band_list("20m,20M, 40m", filter, error));
    EXPECT_EQ(filter.bands.size(), 2u);
    EXPECT_FALSE(parse_band_list("21m", filter, error));
    // The message has to quote the refused item, since a list may hold several and the user must
    // know which one to correct.
    EXPECT_NE(error.find("21m"), std::string::npos);
}

TEST(ViewFilters, TheReportCountsWhatWasLeftOutAndWhy) {
    ViewOptions options;
    std::string error;
    ASSERT_TRUE(parse_band_list("20m", options.filter, error));
    // One contact is on the wanted band, two are on 40m and one has no band at all, so 1 is kept
    // and 3 are left out, 2 for the band and 1 for the missing field.
    const std::string log = fields_record({"CALL", "OE1ABC", "BAND", "20m"}) + fields_record({"CALL", "OE2ABC", "BAND", "40m"}) +
                            fields_record({"CALL", "OE3ABC"}) + fields_record({"CALL", "W1AW", "BAND", "40m"});
    const AwardReport report = report_of(log, options);
    EXPECT_EQ(report.records(), 4u);
    // The filter is applied before a contact is counted as placed or not, so no contact is counted
    // twice: 1 counted and 3 left out make up the 4 read.
    EXPECT_EQ(report.counted(), 1u);
    EXPECT_EQ(report.not_placed(), 0u);  // W1AW is on another band
    EXPECT_EQ(report.views().left_out(), 3u);
    EXPECT_EQ(report.views().left_out(LeftOut::other_band), 2u);
    EXPECT_EQ(report.views().left_out(LeftOut::no_band), 1u);
    const std::string text = render_text(report, false);
    // The reasons in brackets must add up to the total before them, 1 + 2 = 3. The line is matched
    // whole, so their order and wording are fixed as well.
    EXPECT_NE(text.find("Left out by the filters: 3 contacts: 1 without BAND or FREQ, 2 on another band\n"),
              std::string::npos)
        << text;
    // The JSON is parsed rather than searched as text, so its spacing and the order of its keys
    // may change without failing the test.
    const auto json = nlohmann::json::parse(render_json(report));
    EXPECT_EQ(json["records"]["left_out"]["count"], 3);
    EXPECT_EQ(json["records"]["left_out"]["other_band"], 2);
    EXPECT_EQ(json["records"]["left_out"]["no_band"], 1);
}

// The gate that the report and the answers sheet both read a log through:
// the same contacts left out, counted by reason, whether it is handed the
// fields or the record.
TEST(ViewFilters, TheGateCountsWhatItLeavesOutAlikeFromFieldsOrRecord) {
    ContactFilter filter;
    std::string error;
    ASSERT_TRUE(parse_band_list("20m", filter, error));
    // Only the first day is set; the range stays open at its end. The band is judged before the
    // date: the second and third records have no date either, yet each is counted once, under its
    // band reason.
    filter.since = parse_day("2024-01-01");
    const std::string log = fields_record({"CALL", "OE1ABC", "BAND", "20m", "QSO_DATE", "20240102"}) +
                            fields_record({"CALL", "OE2ABC", "BAND", "40m"}) + fields_record({"CALL", "OE3ABC"}) +
                            fields_record({"CALL", "W1AW", "BAND", "20m", "QSO_DATE", "20230101"}) +
                            fields_record({"CALL", "W2AW", "BAND", "20m"});
    // `open` is built without a filter: it must admit every contact and count nothing.
    FilterGate by_fields(filter), by_record(filter), open;
    // The gates are held by reference because their counts are read after the walk; copies would
    // leave the outer ones at zero.
    struct Visitor final : LogVisitor {
        FilterGate &by_fields, &by_record, &open;
        std::vector<bool> kept;
        Visitor(FilterGate& a, FilterGate& b, FilterGate& c) : by_fields(a), by_record(b), open(c) {}
        void judged(const AdifSegment&, const AdifSegment& r, const Contact& c) override {
            // `admit` also counts what it refuses, so each gate is asked exactly once per contact
            // and the answer is kept in a variable. A second call would count the contact again.
            const bool from_fields = by_fields.admit(contact_fields(r), c);
            EXPECT_EQ(by_record.admit(r, c), from_fields) << r.bytes;
            EXPECT_TRUE(open.admit(r, c));
            kept.push_back(from_fields);
        }
    } visitor(by_fields, by_record, open);
    MemorySource in(log);
    walk_log(in, visitor, [](const LogNotice&) {}, AdifReader::kMaxRecord);
    // One entry per contact in log order. Only the first has both the wanted band and a day in
    // range; the last has the band but no date.
    EXPECT_EQ(visitor.kept, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(by_fields.counts(), by_record.counts());
    EXPECT_EQ(by_fields.left_out(), 4u);
    EXPECT_EQ(by_fields.left_out(LeftOut::other_band), 1u);
    EXPECT_EQ(by_fields.left_out(LeftOut::no_band), 1u);
    EXPECT_EQ(by_fields.left_out(LeftOut::outside_dates), 1u);
    EXPECT_EQ(by_fields.left_out(LeftOut::no_date), 1u);
    // `kept` is one of the reasons' values but is never tallied, though one contact was admitted;
    // otherwise the total would be 5 and not 4.
    EXPECT_EQ(by_fields.left_out(LeftOut::kept), 0u);
    EXPECT_EQ(open.left_out(), 0u);
}

}  // namespace
}  // namespace tarven
