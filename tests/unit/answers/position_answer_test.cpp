// A station's position as the answer to its call's question: each mapped
// country's real places, boundaries giving candidates, fillers left out,
// and where the position stands among the other sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "answers/needed_sheet.h"
#include "answers/other_contacts.h"
#include "answers/position_answer.h"
#include "answers/sheet_collector.h"
#include "answers/written_answer.h"
#include "search/search.h"
#include "geo/geo.h"

namespace tarven {
namespace {

struct PlaceCase {
    const char* place;
    const char* call;
    const char* lat;   // LAT and LON, or null
    const char* lon;
    const char* grid;  // GRIDSQUARE, or null
    ContactStatus status;
    const char* answer;      // the answer judged ("" for none)
    const char* candidates;  // left open ("" for none)
};

// A city, a village near a border, an island and a coastal place of each
// country a position answers for, and the countries it does not.
const PlaceCase kPlaces[] = {
    {"Torino", "I1ABC", "N045 04.218", "E007 41.214", nullptr, ContactStatus::placed, "TO", ""},
    {"Torino by locator", "IW1ABC", nullptr, nullptr, "JN35UB", ContactStatus::placed, "TO", ""},
    {"Domodossola near the Swiss border", "IK1ABC", "N046 06.900", "E008 17.520", nullptr, ContactStatus::placed,
     "VB", ""},
    {"Ischia", "I8ABC", "N040 44.760", "E013 56.580", nullptr, ContactStatus::placed, "NA", ""},
    {"Paris", "F5ABC", "N048 51.396", "E002 21.132", nullptr, ContactStatus::placed, "75", ""},
    {"Bastia", "F5ABC", "N042 41.820", "E009 27.000", nullptr, ContactStatus::placed, "20", ""},
    {"Brest on the coast, by locator", "F5ABC", nullptr, nullptr, "IN78RK", ContactStatus::placed, "29", ""},
    {"Madrid", "EA4ABC", "N040 25.008", "W003 42.228", nullptr, ContactStatus::placed, "28", ""},
    {"Valencia", "EA5ABC", "N039 28.200", "W000 22.560", nullptr, ContactStatus::placed, "46", ""},
    {"Lisboa", "CT1ABC", "N038 43.380", "W009 08.340", nullptr, ContactStatus::placed, "1000", ""},
    {"Faro", "CT1ABC", "N037 01.164", "W007 55.932", nullptr, ContactStatus::placed, "8000", ""},
    {"Aveiro, whose district spans two ranges", "CT1ABC", "N040 38.400", "W008 39.180", nullptr,
     ContactStatus::needs_answer, "", "3000|4000"},
    {"Gent", "ON4ABC", "N051 03.258", "E003 43.044", nullptr, ContactStatus::placed, "2000", ""},
    {"Liège", "ON4ABC", "N050 37.956", "E005 34.782", nullptr, ContactStatus::placed, "4000", ""},
    {"Amsterdam", "PA3ABC", "N052 22.056", "E004 54.246", nullptr, ContactStatus::placed, "10", ""},
    {"Vlissingen on the coast", "PA3ABC", "N051 27.216", "E003 34.284", nullptr, ContactStatus::placed, "45", ""},
    {"Aarhus", "OZ1ABC", "N056 09.720", "E010 12.180", nullptr, ContactStatus::placed, "60", ""},
    {"Odense, Syddanmark", "OZ1ABC", "N055 24.228", "E010 24.144", nullptr, ContactStatus::needs_answer, "",
     "10|60"},
    {"Mariehamn on Aland", "OH1ABC", "N060 05.838", "E019 56.088", nullptr, ContactStatus::placed, "22", ""},
    {"Helsinki", "OH2ABC", "N060 10.194", "E024 56.304", nullptr, ContactStatus::needs_answer, "", ""},
    {"Växjö", "SM7ABC", "N056 52.680", "E014 48.540", nullptr, ContactStatus::placed, "G", ""},
    {"Malmö: L and M place alike", "SM7ABC", "N055 36.300", "E013 00.228", nullptr, ContactStatus::placed, "L|M",
     ""},
    {"Warszawa", "SP5ABC", "N052 13.782", "E021 00.732", nullptr, ContactStatus::placed, "R", ""},
    {"Szczecin", "SP1ABC", "N053 25.680", "E014 33.180", nullptr, ContactStatus::placed, "Z", ""},
    {"Cork", "EI2ABC", "N051 53.910", "W008 28.536", nullptr, ContactStatus::placed, "4", ""},
    {"Galway", "EI2ABC", "N053 16.242", "W009 03.408", nullptr, ContactStatus::placed, "7", ""},
    {"London", "G4ABC", "N051 30.444", "W000 07.668", nullptr, ContactStatus::placed, "41", ""},
    {"Truro", "G4ABC", "N050 15.792", "W005 03.060", nullptr, ContactStatus::placed, "15", ""},
    {"Newport on the Isle of Wight", "G4ABC", "N050 42.000", "W001 17.520", nullptr, ContactStatus::placed, "33",
     ""},
    // An authority the county list holds in an entry of its county, or
    // reads two ways: the candidates, placed where they share a region.
    {"Derby, in Derbyshire", "G4ABC", "N052 55.350", "W001 28.476", nullptr, ContactStatus::placed, "19", ""},
    {"Darlington, in Durham", "G4ABC", "N054 31.416", "W001 33.570", nullptr, ContactStatus::placed, "23", ""},
    {"Crewe, Cheshire East", "G4ABC", "N053 05.940", "W002 26.400", nullptr, ContactStatus::placed, "14", ""},
    {"Huddersfield, Kirklees", "G4ABC", "N053 38.700", "W001 47.100", nullptr, ContactStatus::placed, "30|78",
     ""},
    {"Bury, Greater Manchester", "G4ABC", "N053 35.598", "W002 17.796", nullptr, ContactStatus::placed, "42|36",
     ""},
    {"Altrincham, Trafford", "G4ABC", "N053 23.028", "W002 21.282", nullptr, ContactStatus::placed, "14|42|36",
     ""},
    {"Birkenhead, the Wirral", "G4ABC", "N053 23.520", "W003 00.840", nullptr, ContactStatus::placed, "40|14", ""},
    {"St Helens near Warrington", "G4ABC", "N053 26.700", "W002 44.100", nullptr, ContactStatus::placed, "62|14",
     ""},
    {"West Bromwich, Sandwell, near Birmingham", "G4ABC", "N052 32.100", "W001 59.400", nullptr,
     ContactStatus::placed, "4|63|77", ""},
    // Humberside or Lincolnshire: two regions, the candidates left open.
    {"Scunthorpe, North Lincolnshire", "G4ABC", "N053 34.854", "W000 39.012", nullptr,
     ContactStatus::needs_answer, "", "31|39"},
    {"Grimsby, North East Lincolnshire", "G4ABC", "N053 34.050", "W000 04.812", nullptr,
     ContactStatus::needs_answer, "", "31|39"},
    {"Edinburgh", "GM4ABC", "N055 57.198", "W003 11.334", nullptr, ContactStatus::placed, "8", ""},
    {"Kirkwall on Orkney", "GM4ABC", "N058 58.920", "W002 57.600", nullptr, ContactStatus::placed, "17", ""},
    {"Aberdeen, in Aberdeenshire", "GM4ABC", "N057 08.982", "W002 05.658", nullptr, ContactStatus::placed, "1",
     ""},
    {"Dundee, in Angus", "GM4ABC", "N056 29.400", "W002 59.100", nullptr, ContactStatus::placed, "2", ""},
    {"Paisley, Renfrewshire", "GM4ABC", "N055 49.800", "W004 25.800", nullptr, ContactStatus::placed, "12|11",
     ""},
    // Cardiff and the Vale of Glamorgan lie in one region: both place alike.
    {"Cardiff near the Vale", "GW4ABC", "N051 28.860", "W003 10.740", nullptr, ContactStatus::placed, "5|25", ""},
    {"A Welsh call in Shrewsbury", "GW4ABC", "N052 42.420", "W002 45.180", nullptr, ContactStatus::needs_answer,
     "", ""},
    // No unit decides a DOK, a Czech region or a Greek IOTA number.
    {"München", "DL1ABC", "N048 08.106", "E011 34.920", nullptr, ContactStatus::needs_answer, "", ""},
    {"Praha", "OK1ABC", "N050 04.560", "E014 26.280", nullptr, ContactStatus::needs_answer, "", ""},
    // A position in another country answers nothing.
    {"An Italian call in Bern", "I1ABC", "N046 56.880", "E007 26.844", nullptr, ContactStatus::needs_answer, "",
     ""},
    // A whole square decides only where all of it lies in one answer.
    {"A square across provinces", "I1ABC", nullptr, nullptr, "JN45", ContactStatus::needs_answer, "", ""},
    {"A locator not read", "I1ABC", nullptr, nullptr, "JN45O", ContactStatus::needs_answer, "", ""},
    // Coordinates decide alone: a locator beside them is not read.
    {"Coordinates not read", "I1ABC", "45.0703", "7.6869", "JN35UB", ContactStatus::needs_answer, "", ""},
    {"Coordinates at sea", "I1ABC", "N044 00.000", "E008 30.000", "JN35UB", ContactStatus::needs_answer, "", ""},
};

TEST(PositionAnswer, RealPlacesOfEachCountry) {
    for (const PlaceCase& t : kPlaces) {
        ContactFields f;
        f.call = t.call;
        f.qso_date = "20240601";
        if (t.lat) f.lat = t.lat;
        if (t.lon) f.lon = t.lon;
        if (t.grid) f.gridsquare = t.grid;
        const Contact c = judge_contact(f, JudgeSettings{});
        EXPECT_EQ(c.status, t.status) << t.place << ": " << status_text(c);
        EXPECT_EQ(c.answer, t.answer) << t.place;
        EXPECT_EQ(c.position_candidates, t.candidates) << t.place;
        if (c.status == ContactStatus::placed) {
            EXPECT_EQ(status_text(c), t.lat && std::string_view(t.lat).size() == 11
                                          ? std::string("placed: by its coordinates")
                                          : "placed: by its locator " + std::string(t.grid))
                << t.place;
        }
    }
}

TEST(PositionAnswer, StandsAfterTheRecordsFieldsAndBeforeAnotherContact) {
    ContactFields f;
    f.call = "I1ABC";
    f.qso_date = "20240601";
    f.lat = "N045 04.218";
    f.lon = "E007 41.214";
    // STATE is the record's own word: it comes first.
    f.state = "CN";
    EXPECT_EQ(judge_contact(f, JudgeSettings{}).answer, "CN");
    f.state.reset();
    // Another contact of the call carried AL: the position comes first.
    OtherContacts others;
    Contact carried;
    carried.status = ContactStatus::placed;
    carried.call = "I1ABC";
    carried.answer = "AL";
    carried.answer_from = "STATE";
    carried.date = Date{2024, 1, 1};
    others.add(carried);
    JudgeSettings settings;
    settings.others = &others;
    Contact c = judge_contact(f, settings);
    EXPECT_EQ(c.answer, "TO");
    EXPECT_EQ(c.answer_from, kCoordinatesSource);
    // Where the position leaves candidates, the other contact answers.
    f.lat = "N040 38.400";
    f.lon = "W008 39.180";
    f.call = "CT1ABC";
    carried.call = "CT1ABC";
    carried.answer = "3800";
    others.add(carried);
    c = judge_contact(f, settings);
    EXPECT_EQ(c.answer, "3800");
    EXPECT_EQ(c.answer_from, kOtherContactSource);
    EXPECT_EQ(c.position_candidates, "");
}

TEST(PositionAnswer, ALocatorLoggedForCallsOfTwoCountriesOrForManyCallsIsAFiller) {
    ContactFields f;
    f.call = "IW1ABC";
    f.gridsquare = "JN35UB";
    JudgeSettings settings;
    // Calls of one country, fewer than kFillerCalls: trusted.
    OtherContacts italian;
    for (int i = 0; i < 9; ++i) italian.note_locator("IK1A" + std::string(1, static_cast<char>('A' + i)), "jn35ub");
    italian.note_locator("IK1AA", "JN35UB");  // the same call again counts once
    settings.others = &italian;
    EXPECT_EQ(judge_contact(f, settings).answer, "TO");
    // A call of another country by the same subsquare: the log's own locator.
    italian.note_locator("DL1ABC", "JN35UB37");
    EXPECT_EQ(judge_contact(f, settings).status, ContactStatus::needs_answer);
    EXPECT_FALSE(italian.trusted_locator("jn35ub"));
    EXPECT_TRUE(italian.trusted_locator("JN35UC"));
    // kFillerCalls different calls of one country: a country's centre.
    OtherContacts centre;
    for (std::size_t i = 0; i < OtherContacts::kFillerCalls; ++i) {
        centre.note_locator("IK1" + std::string(1, static_cast<char>('A' + i % 26)) +
                                std::string(1, static_cast<char>('A' + i / 26)),
                            "JN35UB");
        EXPECT_EQ(centre.trusted_locator("JN35UB"), i + 1 < OtherContacts::kFillerCalls) << i;
    }
}

// The table of squares against a plain map of each locator's calls and
// countries, over enough squares to make the table grow and a few logged
// for many calls: every square's verdict agrees, the unseen ones trusted.
TEST(PositionAnswer, FillerLocatorsAreThoseOfAPlainMapOfTheirCalls) {
    std::mt19937 random(20270105);
    const auto letter = [&random](int count) { return static_cast<char>('A' + random() % count); };
    std::vector<std::string> locators;
    for (int i = 0; i < 6000; ++i) {
        std::string l = {letter(18), letter(18), static_cast<char>('0' + random() % 10),
                         static_cast<char>('0' + random() % 10)};
        if (i % 3) l += {letter(24), letter(24)};
        locators.push_back(l);
    }
    struct Plain {
        std::set<std::string> calls;
        std::set<char> countries;  // I for Italy, D for Germany
    };
    std::map<std::string, Plain> plain;
    OtherContacts others;
    for (int i = 0; i < 60000; ++i) {
        // A tenth of the contacts on ten squares, so that those fill up.
        const std::string& locator = locators[i % 10 == 0 ? random() % 10 : random() % locators.size()];
        const bool german = random() % 200 == 0;
        const std::string call = std::string(german ? "DL1" : "IK1") + letter(26) + letter(26);
        others.note_locator(call, locator);
        plain[locator].calls.insert(call);
        plain[locator].countries.insert(german ? 'D' : 'I');
    }
    std::size_t fillers = 0;
    for (const auto& [locator, logged] : plain) {
        const bool filler = logged.countries.size() > 1 || logged.calls.size() >= OtherContacts::kFillerCalls;
        fillers += filler;
        EXPECT_EQ(others.trusted_locator(locator), !filler) << locator;
        std::string lower = locator;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(others.trusted_locator(lower), !filler) << lower;
    }
    EXPECT_GT(fillers, 10u);
    EXPECT_LT(fillers, plain.size() / 2);
    EXPECT_TRUE(others.trusted_locator("RR99XX"));
}

TEST(PositionAnswer, TheSheetHintsGiveTheCandidates) {
    NeededSheet sheet;
    SheetCollector collector(sheet);
    MemorySource in("<EOH>\n<CALL:6>OZ1ABC<LAT:11>N055 24.228<LON:11>E010 24.144<EOR>\n");
    walk_log(in, collector, [](const LogNotice&) {}, AdifReader::kMaxRecord);
    ASSERT_EQ(sheet.rows().size(), 1u);
    EXPECT_EQ(sheet.rows()[0].hints_text().substr(0, 14), "position 10|60");
}

// Each answer a unit of the table gives is one its question accepts, and
// judged as typed it is judged as written.
TEST(PositionAnswer, EveryMappedUnitAnswersItsQuestion) {
    for (const char* call : {"I1ABC", "F5ABC", "EA4ABC", "CT1ABC", "ON4ABC", "PA3ABC", "OZ1ABC", "OH1ABC",
                             "SM7ABC", "SP5ABC", "EI2ABC", "G4ABC", "GM4ABC", "GW4ABC"}) {
        const Resolution asking = resolve(call);
        ASSERT_EQ(asking.status, Status::needs_answer) << call;
        const Rule& rule = rule_for(*asking.rule);
        for (std::uint16_t id = 0; id < geo_unit_count(); ++id) {
            const auto answer = unit_answer_by_id(rule, id);
            if (!answer) continue;
            const struct {
                std::string_view unit;
            } u{geo_unit(id)};
            std::string_view rest = *answer;
            while (!rest.empty()) {
                const std::size_t bar = rest.find('|');
                const Resolution r = resolve(call, rest.substr(0, bar));
                // In the question's form: judged as typed is judged as written.
                const Resolution written = resolve_written(decompose(call), resolve(call), rest.substr(0, bar));
                EXPECT_EQ(written.status, r.status) << call << " " << u.unit;
                EXPECT_EQ(written.region, r.region) << call << " " << u.unit;
                // Italy's and Spain's call areas refuse the others' provinces;
                // the other rules place every answer their units give.
                if (rule.id != RuleId::spain && rule.id != RuleId::italy)
                    EXPECT_EQ(r.status, Status::placed) << call << " " << u.unit << " " << rest.substr(0, bar);
                else
                    EXPECT_NE(r.status, Status::needs_answer) << call << " " << u.unit;
                rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
            }
        }
    }
}

// Every British local authority but Northern Ireland's (whose calls the
// prefix places) answers the question of exactly one of Great Britain's
// three rules: none forgotten, none in two lists.
TEST(PositionAnswer, EveryBritishAuthorityAnswersOneRule) {
    constexpr std::string_view kNorthernIreland[] = {
        "GB-ANT", "GB-ARD", "GB-ARM", "GB-BFS", "GB-BLA", "GB-BLY", "GB-BNB", "GB-CGV", "GB-CKF",
        "GB-CKT", "GB-CLR", "GB-CSR", "GB-DGN", "GB-DOW", "GB-DRY", "GB-FER", "GB-LMV", "GB-LRN",
        "GB-LSB", "GB-MFT", "GB-MYL", "GB-NDN", "GB-NTA", "GB-NYM", "GB-OMH", "GB-STB"};
    const Rule* rules[] = {&rule_for(RuleId::england), &rule_for(RuleId::scotland), &rule_for(RuleId::wales)};
    std::size_t british = 0;
    for (std::uint16_t id = 0; id < geo_unit_count(); ++id) {
        const std::string_view unit = geo_unit(id);
        if (!unit.starts_with("GB-")) continue;
        ++british;
        int answering = 0;
        for (const Rule* rule : rules) answering += !unit_answer(*rule, unit).empty();
        const bool northern = std::find(std::begin(kNorthernIreland), std::end(kNorthernIreland), unit) !=
                              std::end(kNorthernIreland);
        EXPECT_EQ(answering, northern ? 0 : 1) << unit;
    }
    EXPECT_GT(british, std::size(kNorthernIreland));
}

// A position's answer judged through the verdicts kept for a rule, the
// parts it reads and the answer, against resolving the call afresh: calls
// of one rule that differ in the parts it reads (Italy's and Spain's call
// areas, Portugal's CT1 and CT2) and in those it does not, taken in turns
// so that each finds the verdicts the others left.
TEST(PositionAnswer, KeptVerdictsAgreeWithResolvingAfresh) {
    const char* const calls[] = {"I1ABC",  "I8ABC",  "IK8ZZ",  "IZ0ABC", "I1ABC/P", "EA4ABC", "EA1ABC", "EA4ZZ",
                                 "CT1ABC", "CT2ABC", "OH1ABC", "OH2ZZ",  "SM7ABC",  "SM7ZZ",  "SP5ABC", "OZ1ABC",
                                 "ON4ABC", "PA3ABC", "F5ABC",  "EI2ABC", "G4ABC",   "M0XYZ",  "GM4ABC", "GW4ABC"};
    std::size_t placed = 0, refused = 0;
    for (std::uint16_t id = 0; id < geo_unit_count(); ++id) {
        for (const char* call : calls) {
            const CallsignParts parts = decompose(call);
            const Resolution asking = resolve_parts(parts, std::nullopt);
            ASSERT_EQ(asking.status, Status::needs_answer) << call;
            const auto answer = unit_answer_by_id(rule_for(*asking.rule), id);
            if (!answer || answer->empty()) continue;
            std::string_view rest = *answer;
            while (!rest.empty()) {
                const std::size_t bar = rest.find('|');
                const std::string_view piece = rest.substr(0, bar);
                Resolution kept = asking;
                judge_position_answer(parts, kept, piece);
                const Resolution fresh = resolve_parts(parts, piece);
                EXPECT_EQ(kept.status, fresh.status) << call << " " << piece;
                EXPECT_EQ(kept.region, fresh.region) << call << " " << piece;
                EXPECT_TRUE(kept.messages == fresh.messages) << call << " " << piece;
                EXPECT_TRUE(kept.notes == fresh.notes && kept.validity == fresh.validity) << call << " " << piece;
                EXPECT_EQ(kept.rule, fresh.rule) << call << " " << piece;
                placed += fresh.status == Status::placed;
                refused += fresh.status == Status::refused;
                rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
            }
        }
    }
    // Both verdicts met: Italy's and Spain's areas refuse the others' provinces.
    EXPECT_GT(placed, 0u);
    EXPECT_GT(refused, 0u);
}

// The reads made once for each rule and unit against reading the rule's
// tables for the unit's code.
TEST(PositionAnswer, EveryUnitARuleNamesIsInTheTable) {
    for (int r = 0; r < kRuleCount; ++r) {
        const Rule& rule = rule_for(static_cast<RuleId>(r));
        for (const UnitAnswer& u : rule.places.units) {
            bool found = false;
            for (std::uint16_t id = 0; id < geo_unit_count() && !found; ++id) found = geo_unit(id) == u.unit;
            EXPECT_TRUE(found) << rule.label << " " << u.unit;
        }
    }
}

TEST(PositionAnswer, UnitReadsMadeOnceAgreeWithTheTables) {
    std::size_t answered = 0;
    for (int r = 0; r < kRuleCount; ++r) {
        const Rule& rule = rule_for(static_cast<RuleId>(r));
        for (std::uint16_t id = 0; id < geo_unit_count(); ++id) {
            const std::string_view unit = geo_unit(id);
            const std::string_view country = unit.substr(0, unit.find('-'));
            bool read = !rule.places.country_as_state.empty() && rule.places.country_as_state == country;
            for (const UnitAnswer& u : rule.places.units) read |= u.unit.substr(0, u.unit.find('-')) == country;
            const auto cached = unit_answer_by_id(rule, id);
            ASSERT_EQ(cached.has_value(), read) << rule.label << " " << unit;
            if (!cached) continue;
            EXPECT_EQ(*cached, unit_answer(rule, unit)) << rule.label << " " << unit;
            if (!cached->empty()) ++answered;
        }
    }
    EXPECT_GT(answered, 300u);  // Italy's and France's provinces alone are 200
}

}  // namespace
}  // namespace tarven
