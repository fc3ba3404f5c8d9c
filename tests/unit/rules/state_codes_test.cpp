// Each rule's STATE codes, checked against ADIF's own list of subdivision
// codes: every code of a mapped country, read as a log's STATE field is,
// gives the region its name says, and no mapped code is one ADIF does not
// have.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "answers/state_answer.h"
#include "rules/rules.h"

namespace tarven {
namespace {

// One row of the ADIF list. `code` is the text a log's STATE holds, `name` serves the failure
// messages, and `within` is the larger region a row belongs to, which the Italian test uses to
// find the expected region.
struct Subdivision {
    int dxcc;
    std::string code, name, within;
};

// The list is read on the first call and shared by all later ones, so the reference stays valid
// for the whole run. A fixture that cannot be opened is reported only by that first read and
// leaves the list empty.
const std::vector<Subdivision>& adif_codes() {
    static const std::vector<Subdivision> rows = [] {
        std::vector<Subdivision> out;
        std::ifstream in(std::string(TARVEN_SOURCE_DIR) + "/tests/fixtures/adif/primary_subdivisions.tsv");
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // lambda must return the rows.
        EXPECT_TRUE(in) << "fixture missing";
        std::string line;
        while (std::getline(in, line)) {
            // The header has to be skipped by its text: its first cell is no number, and std::stoi
            // below would throw on it.
            if (line.empty() || line[0] == '#' || line.starts_with("dxcc\t")) continue;
            std::vector<std::string> f;
            std::stringstream s(line);
            for (std::string cell; std::getline(s, cell, '\t');) f.push_back(cell);
            // getline yields no cell after a final tab, so a row whose last column is empty comes
            // out one cell short. Padding to seven keeps f[6] readable, as an empty string.
            f.resize(7);
            // Only the entity number becomes an int. The code stays text because its leading zeros
            // count: "01" and "015" are codes as written.
            out.push_back({std::stoi(f[0]), f[2], f[3], f[6]});
        }
        return out;
    }();
    return rows;
}

// Gathers the rows of several entities in one list, since a rule may cover more than one of them,
// such as 281, 21, 29 and 32 for Spain. An entity without rows adds nothing and raises no failure
// here.
std::vector<Subdivision> codes_of(const std::vector<int>& entities) {
    std::vector<Subdivision> out;
    for (const Subdivision& s : adif_codes()) {
        for (int e : entities) {
            if (s.dxcc == e) out.push_back(s);
        }
    }
    return out;
}

// Resolves a call that is expected to stop at a question, and hands back the resolution that
// answer_from_state needs to know what was asked. The check does not stop the test, so a call that
// asks nothing still returns its resolution.
Resolution asking(std::string_view call) {
    Resolution r = resolve(call);
    EXPECT_EQ(r.status, Status::needs_answer) << call;
    return r;
}

// The region STATE's answer gives for `call`; nothing when it gives no answer.
std::optional<RegionNumber> placed_by_state(std::string_view call, const std::string& code) {
    // Two steps, as for a real log: the code is first turned into the answer the question takes,
    // then the call is resolved again with that answer. For EI5ABC, "D" becomes "6", and "6"
    // places the call in region 158.
    const auto answer = answer_from_state(asking(call), code);
    if (!answer) return std::nullopt;
    const Resolution r = resolve(call, *answer);
    EXPECT_EQ(r.status, Status::placed) << call << " " << code << " -> " << *answer;
    return r.region;
}

// A country's every ADIF code: placed in the region written here for it
// (kNoRegion: the code must give no answer), with `call` asking.
void expect_every_code(std::string_view call, const std::vector<int>& entities,
                       const std::map<std::string, RegionNumber>& expected) {
    // An entity number without rows would leave the loop below with nothing to check. The ASSERTs
    // in this helper end only the helper, not the test that called it.
    const auto codes = codes_of(entities);
    ASSERT_FALSE(codes.empty());
    std::set<std::string> seen;
    for (const Subdivision& s : codes) {
        seen.insert(s.code);
        const auto want = expected.find(s.code);
        // Must come before want->second is read, as the end iterator cannot be dereferenced. It
        // also makes a code newly added to the fixture fail until a region, or kNoRegion, is
        // written for it.
        ASSERT_NE(want, expected.end()) << "no expected region for " << s.code << " " << s.name;
        const auto got = placed_by_state(call, s.code);
        if (want->second == kNoRegion) {
            EXPECT_FALSE(got) << s.code << " " << s.name;
        } else {
            // `got` is an optional, and an empty one equals no region, so a missing answer fails
            // here just as a wrong region does.
            EXPECT_EQ(got, want->second) << s.code << " " << s.name;
        }
        // In any case and with blanks around, as logs write it.
        std::string small = " " + s.code + "\t";
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Compares the optionals themselves, so a code that must give no answer must give none in
        // this form either. "2A", for instance, is tried as " 2a" with a tab after it.
        EXPECT_EQ(answer_from_state(asking(call), small), answer_from_state(asking(call), s.code)) << s.code;
    }
    // The opposite direction to the loop above: together they require the expected table and the
    // fixture to hold exactly the same codes.
    for (const auto& [code, region] : expected) EXPECT_TRUE(seen.count(code)) << code << " is not an ADIF code";
}

// Checks one direction only: a mapped code must exist in the list, but a rule may leave codes of
// its country unmapped. A rule without an entry in `entities` must have no codes at all, so giving
// a rule its first code means adding its entity numbers here.
TEST(StateCodes, EveryMappedCodeIsAnAdifCode) {
    const std::map<RuleId, std::vector<int>> entities = {
        {RuleId::france, {227, 214}}, {RuleId::spain, {281, 21, 29, 32}}, {RuleId::portugal, {272, 256, 149}},
        {RuleId::belgium, {209}},     {RuleId::netherlands, {263}},       {RuleId::denmark, {221}},
        {RuleId::finland, {5, 224}},  {RuleId::ireland, {245}},           {RuleId::czech, {503}},
        {RuleId::italy, {248, 225}},
    };
    for (int id = 0; id < kRuleCount; ++id) {
        const RuleId rule = static_cast<RuleId>(id);
        const auto codes = rule_for(rule).state.codes;
        const auto found = entities.find(rule);
        if (found == entities.end()) {
            EXPECT_TRUE(codes.empty()) << rule_for(rule).country;
            continue;
        }
        std::set<std::string> adif;
        for (const Subdivision& s : codes_of(found->second)) adif.insert(s.code);
        for (const StateCode& c : codes) EXPECT_TRUE(adif.count(std::string(c.code))) << c.code;
    }
}

TEST(StateCodes, FranceByDepartement) {
    // The regions' départements, as the French question's table groups them.
    const std::pair<RegionNumber, std::vector<std::string>> groups[] = {
        {22, {"22", "29", "35", "56"}}, {23, {"75", "77", "78", "91", "92", "93", "94", "95"}},
        {24, {"08", "10", "51", "52"}}, {25, {"02", "60", "80"}}, {26, {"27", "76"}}, {27, {"14", "50", "61"}},
        {28, {"18", "28", "36", "37", "41", "45"}}, {29, {"59", "62"}}, {30, {"54", "55", "57", "88"}},
        {31, {"67", "68"}}, {32, {"25", "39", "70", "90"}}, {33, {"44", "49", "53", "72", "85"}},
        {34, {"19", "23", "87"}}, {35, {"03", "15", "43", "63"}}, {36, {"16", "17", "79", "86"}},
        {37, {"24", "33", "40", "47", "64"}}, {38, {"09", "12", "31", "32", "46", "65", "81", "82"}},
        {39, {"21", "58", "71", "89"}}, {40, {"01", "07", "26", "38", "42", "69", "73", "74"}},
        {41, {"11", "30", "34", "48", "66"}}, {42, {"04", "05", "06", "13", "83", "84"}}, {43, {"2A", "2B"}},
    };
    // Turns the groups round into code to region, the form expect_every_code takes. A code written
    // in two groups would silently keep the later region.
    std::map<std::string, RegionNumber> expected;
    for (const auto& [region, codes] : groups) {
        for (const std::string& c : codes) expected[c] = region;
    }
    expect_every_code("F5ABC", {227, 214}, expected);
    EXPECT_FALSE(answer_from_state(asking("F5ABC"), "20"));  // not an ADIF code
    // The code is "07"; a figure without its leading zero is not filled up to match.
    EXPECT_FALSE(answer_from_state(asking("F5ABC"), "7"));
}

// Every province is tried under each call that asks. The code always becomes the same postal
// figures, and the call area then decides whether they are accepted. "C" gives "15" under all four
// calls, places one of them in region 87 and is refused by the other three.
TEST(StateCodes, SpainByProvinceWithinTheCallArea) {
    // Province: its postal figures, and the region its name says.
    struct Province {
        const char* code;
        const char* figures;
        RegionNumber region;
    };
    // OR and OU stand for the same figures, "32", so both spellings must be accepted and lead to
    // region 87.
    const Province provinces[] = {
        {"C", "15", 87},  {"LU", "27", 87}, {"OR", "32", 87}, {"OU", "32", 87}, {"PO", "36", 87},
        {"O", "33", 88},  {"S", "39", 89},  {"AV", "05", 90}, {"BU", "09", 90}, {"LE", "24", 90},
        {"P", "34", 90},  {"SA", "37", 90}, {"SG", "40", 90}, {"SO", "42", 90}, {"VA", "47", 90},
        {"ZA", "49", 90}, {"LO", "26", 91}, {"VI", "01", 92}, {"SS", "20", 92}, {"BI", "48", 92},
        {"NA", "31", 93}, {"HU", "22", 94}, {"TE", "44", 94}, {"Z", "50", 94},  {"B", "08", 95},
        {"GI", "17", 95}, {"L", "25", 95},  {"T", "43", 95},  {"AB", "02", 96}, {"CR", "13", 96},
        {"CU", "16", 96}, {"GU", "19", 96}, {"TO", "45", 96}, {"M", "28", 97},  {"BA", "06", 98},
        {"CC", "10", 98}, {"A", "03", 99},  {"CS", "12", 99}, {"V", "46", 99},  {"MU", "30", 100},
        {"IB", "07", 101}, {"AL", "04", 102}, {"CA", "11", 102}, {"CO", "14", 102}, {"GR", "18", 102},
        {"H", "21", 102}, {"J", "23", 102}, {"MA", "29", 102}, {"SE", "41", 102}, {"GC", "35", 103},
        {"TF", "38", 103}, {"CE", "51", 104}, {"ML", "52", 104},
    };
    // The other call areas, 3 and 6 to 9, are missing because they are placed without a question
    // and would fail in asking(). They are checked at the end of the loop instead.
    const char* asking_calls[] = {"EA1ABC", "EA2ABC", "EA4ABC", "EA5ABC"};
    std::set<std::string> adif;
    for (const Subdivision& s : codes_of({281, 21, 29, 32})) adif.insert(s.code);
    std::set<std::string> tested;
    for (const Province& p : provinces) {
        tested.insert(p.code);
        EXPECT_TRUE(adif.count(p.code)) << p.code;
        int placed = 0;
        for (const char* call : asking_calls) {
            const auto answer = answer_from_state(asking(call), p.code);
            ASSERT_TRUE(answer) << p.code;
            EXPECT_EQ(*answer, p.figures) << p.code;
            const Resolution r = resolve(call, *answer);
            // Placed where the call area's set holds the province, in its
            // region; refused by every other set, like the figures typed.
            if (r.status == Status::placed) {
                EXPECT_EQ(r.region, p.region) << call << " " << p.code;
                ++placed;
            } else {
                EXPECT_EQ(r.status, Status::refused) << call << " " << p.code;
            }
        }
        // The regions the call area gives at once are asked by no set.
        EXPECT_EQ(placed, p.region == 95 || p.region >= 101 ? 0 : 1) << p.code;
        if (p.region == 95 || p.region >= 101) {
            // Region 95 belongs to area 3, and regions 101 to 104 follow areas 6 to 9 in order:
            // 103 gives '6' + 2, so EA8ABC. The formula relies on those four region numbers
            // staying consecutive.
            const char area = p.region == 95 ? '3' : static_cast<char>('6' + (p.region - 101));
            EXPECT_EQ(resolve(std::string("EA") + area + "ABC").region, p.region) << p.code;
        }
    }
    // Equality of the sets also catches an ADIF code that the table above lacks; the check inside
    // the loop only catches the reverse.
    EXPECT_EQ(tested, adif);
}

// The 27 codes share four regions, so a code mapped to the wrong county of the right province
// would still pass the region check. The exact county numbers are therefore compared for two codes
// afterwards.
TEST(StateCodes, IrelandByCountyNumber) {
    expect_every_code("EI5ABC", {245},
                      {{"CW", 158}, {"CN", 156}, {"CE", 159}, {"CO", 159}, {"C", 159},  {"DL", 156},
                       {"D", 158},  {"G", 157},  {"KY", 159}, {"KE", 158}, {"KK", 158}, {"LS", 158},
                       {"LM", 157}, {"LK", 159}, {"LD", 158}, {"LH", 158}, {"MO", 157}, {"MH", 158},
                       {"MN", 156}, {"OY", 158}, {"RN", 157}, {"SO", 157}, {"TA", 159}, {"WD", 159},
                       {"WH", 158}, {"WX", 158}, {"WW", 158}});
    // The number is the county's own on the list, not only its province's.
    EXPECT_EQ(answer_from_state(asking("EI5ABC"), "D"), "6");
    EXPECT_EQ(answer_from_state(asking("EI5ABC"), "WW"), "26");
}

TEST(StateCodes, CzechRepublicByTheDistrictsRegionLetter) {
    const std::map<char, RegionNumber> by_letter = {{'A', 207}, {'B', 207}, {'C', 208}, {'D', 209},
                                                    {'E', 210}, {'F', 211}, {'G', 212}, {'H', 213}};
    std::map<std::string, RegionNumber> expected;
    // The expected regions are built from the fixture's own codes, by first letter. A letter
    // outside A to H makes at() throw, so a new region letter cannot pass unnoticed.
    for (const Subdivision& s : codes_of({503})) expected[s.code] = by_letter.at(s.code[0]);
    expect_every_code("OK1ABC", {503}, expected);
    EXPECT_FALSE(answer_from_state(asking("OK1ABC"), "A"));  // a letter alone is no district code
}

TEST(StateCodes, BelgiumByProvince) {
    // All eleven codes are written out over three regions, because the helper stops at a code it
    // finds no entry for.
    expect_every_code("ON4ABC", {209},
                      {{"BR", 50}, {"AN", 48}, {"LB", 48}, {"OV", 48}, {"VB", 48}, {"WV", 48},
                       {"BW", 49}, {"HT", 49}, {"LG", 49}, {"LU", 49}, {"NM", 49}});
}

TEST(StateCodes, NetherlandsWhereTheProvinceLiesInOneRegion) {
    // Provinces that cannot settle the question are listed with kNoRegion instead of being left
    // out. That demands no answer at all for them, where a guess would put some calls in the wrong
    // region.
    expect_every_code("PA3ABC", {263},
                      {{"NH", 52}, {"ZH", 52}, {"UT", 52}, {"FL", 52}, {"ZE", 53}, {"ZL", 53}, {"GR", 51},
                       // Postal areas in two regions each.
                       {"GE", kNoRegion}, {"GD", kNoRegion}, {"NB", kNoRegion}, {"LI", kNoRegion},
                       {"LB", kNoRegion}, {"OV", kNoRegion}, {"DR", kNoRegion}, {"FR", kNoRegion}});
}

TEST(StateCodes, DenmarkByCounty) {
    // The codes are compared as text, so "040" needs its zero. Their numeric order says nothing
    // about the region: "101" and "147" go with "015", not with the codes next to them.
    expect_every_code("OZ1ABC", {221},
                      {{"015", 82}, {"020", 82}, {"025", 82}, {"030", 82}, {"035", 82}, {"042", 82},
                       {"101", 82}, {"147", 82}, {"040", 83}, {"050", 84}, {"055", 84}, {"060", 84},
                       {"065", 84}, {"070", 84}, {"076", 84}, {"080", 84}});
}

TEST(StateCodes, PortugalWhereTheDistrictIsOneRegion) {
    std::map<std::string, RegionNumber> expected = {{"FR", 109}, {"MD", 110}, {"AC", 111}};
    // emplace leaves an existing key alone, so the three codes set above keep their regions even
    // if entity 272 lists them too. Assigning with [] here would overwrite them with kNoRegion.
    for (const Subdivision& s : codes_of({272})) expected.emplace(s.code, kNoRegion);
    expect_every_code("CT1ABC", {272, 256, 149}, expected);
}

TEST(StateCodes, FinlandOnlyTheAlandMunicipalities) {
    std::map<std::string, RegionNumber> expected;
    // Every code of entity 5 leads to region 130 except "051", which must give no answer. This
    // loop goes first so that the emplace below cannot replace any of its regions.
    for (const Subdivision& s : codes_of({5})) expected[s.code] = s.code == "051" ? kNoRegion : 130;
    for (const Subdivision& s : codes_of({224})) expected.emplace(s.code, kNoRegion);
    expect_every_code("OH1ABC", {5, 224}, expected);
}

// Italy, Poland and Sweden take the value as their answer, as before; the
// Italian provinces newer than the rule's tables are answered by one of
// their region's older provinces.
TEST(StateCodes, ItalyByProvinceCode) {
    // The keys must match the fixture's `within` column letter for letter. A name that differs is
    // not reported but skipped, as if its region were placed from the call alone.
    const std::map<std::string, RegionNumber> region_of = {
        {"Piedmont (Piemonte)", 1}, {"Aosta Valley (Valle D'Aosta)", 2}, {"Liguria", 3},
        {"Veneto", 5}, {"Trentino-South Tyrol (Trentino-Alto Adige)", 6}, {"Friuli-Venezia Giulia", 7},
        {"Marche", 10}, {"Abruzzo", 11}, {"Puglia", 12}, {"Basilicata", 13}, {"Molise", 14},
        {"Campania", 15}, {"Calabria", 16}, {"Sardinia (Sardegna)", 18}, {"Latium (Lazio)", 19},
        {"Umbria", 20},
    };
    // For each region, a call from an area whose question accepts its provinces. Region 13 is left
    // out on purpose, as no single call fits it; a further code there besides MT and PZ would make
    // at() throw.
    const std::map<RegionNumber, const char*> asked_by = {
        {1, "I1ABC"}, {2, "I1ABC"}, {3, "I1ABC"}, {5, "IQ3ABC"}, {6, "IQ3ABC"}, {7, "IQ3ABC"},
        {10, "I6ABC"}, {11, "I6ABC"}, {12, "I7ABC"}, {14, "I8ABC"}, {15, "I8ABC"}, {16, "I8ABC"},
        {18, "I0ABC"}, {19, "I0ABC"}, {20, "I0ABC"},
    };
    int checked = 0;
    for (const Subdivision& s : codes_of({248, 225})) {
        const auto region = region_of.find(s.within);
        if (region == region_of.end()) continue;  // placed from the call alone
        // Basilicata's two provinces are asked in different call areas.
        const char* call = s.code == "MT" ? "I7ABC" : s.code == "PZ" ? "I8ABC" : asked_by.at(region->second);
        // The answer need not equal the code, since a newer province is answered by an older one.
        // Only the region reached is compared, not the answer's text.
        const auto answer = answer_from_state(asking(call), s.code);
        ASSERT_TRUE(answer) << s.code;
        const Resolution r = resolve(call, *answer);
        EXPECT_EQ(r.status, Status::placed) << s.code << " " << s.name;
        EXPECT_EQ(r.region, region->second) << s.code << " " << s.name;
        ++checked;
    }
    // Guards against the silent skip above: if the region names stopped matching the fixture, the
    // loop would check little or nothing and still pass.
    EXPECT_GT(checked, 50);
    // A value that is no province, or one of another call area, is passed
    // on as before and refused by the rule.
    EXPECT_EQ(answer_from_state(asking("I0ABC"), "xx"), "xx");
    // Under an area 0 call "MI" still comes through as an answer; it is the rule, on the second
    // resolve, that turns it down.
    EXPECT_EQ(resolve("I0ABC", *answer_from_state(asking("I0ABC"), "MI")).status, Status::refused);
}

TEST(StateCodes, PolandAndSwedenTakeTheValue) {
    const std::pair<const char*, RegionNumber> poland[] = {
        {"B", 196}, {"C", 200}, {"D", 201}, {"F", 192}, {"G", 203}, {"J", 193}, {"K", 206}, {"L", 195},
        {"M", 205}, {"O", 194}, {"P", 198}, {"R", 199}, {"S", 204}, {"U", 202}, {"W", 197}, {"Z", 191},
    };
    std::map<std::string, RegionNumber> expected(std::begin(poland), std::end(poland));
    for (const Subdivision& s : codes_of({269})) {
        // Looks the code up before expected[...] is used, because [] would insert a missing code
        // with region 0. A letter in the table that ADIF lacks is not noticed here.
        ASSERT_TRUE(expected.count(s.code)) << s.code;
        EXPECT_EQ(placed_by_state("SP5ABC", s.code), expected[s.code]) << s.code;
    }
    for (const char* code : {"F", "G", "H", "K"}) EXPECT_EQ(placed_by_state("SM7ABC", code), 118) << code;
    EXPECT_EQ(placed_by_state("SM7ABC", "M"), 119);
    // Outside call area 7: the value is passed on and refused, as before.
    EXPECT_EQ(answer_from_state(asking("SM7ABC"), "AB"), "AB");
}

// These calls do ask something, but no subdivision code can answer it. Each is tried with the
// codes of the whole list, not just its own country's, so a code borrowed from elsewhere must not
// produce an answer either.
TEST(StateCodes, NothingForQuestionsNoSubdivisionAnswers) {
    for (const char* call : {"DL1ABC", "G4ABC", "GM4ABC", "GW4ABC", "SV8ABC", "LZ1ABC", "OM3ABC", "S51ABC",
                             "YL2ABC", "LY1ABC"}) {
        const Resolution ask = asking(call);
        for (const Subdivision& s : adif_codes()) EXPECT_FALSE(answer_from_state(ask, s.code)) << call << " " << s.code;
    }
    // Without a question there is nothing to answer.
    EXPECT_FALSE(answer_from_state(resolve("EA3ABC"), "B"));
    // An empty field and one of blanks alone must behave alike: blanks around a value are ignored,
    // and what remains here is nothing, so there is no answer.
    EXPECT_FALSE(answer_from_state(asking("F5ABC"), ""));
    EXPECT_FALSE(answer_from_state(asking("F5ABC"), "  "));
}

}  // namespace
}  // namespace tarven
