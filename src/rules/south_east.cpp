// Greece by Mount Athos, call area or IOTA number; Cyprus and Malta at once;
// Romania by call area; Bulgaria by postal code.
#include "rules/common.h"
#include "text/text.h"

namespace tarven {
namespace {

constexpr RegionNumber kMountAthos = 171;

// A Greek call area: its region; or none, and then the IOTA question or,
// for call area 0, the decline.
struct GreekArea {
    std::string_view area;
    RegionNumber region;
    bool cannot_manage;
};

constexpr GreekArea kGreekAreas[] = {
    {"1", 169, false},  // Sterea Ellas-Evvoia
    {"2", 170, false},  // Makedhonia
    {"3", 172, false},  // Peloponnisos
    {"4", 173, false},  // Thessalia
    {"5", 174, false},  // Dhodhekanissos
    {"6", 175, false},  // Ipiros
    {"7", 176, false},  // Thraki
    {"8", kNoRegion, false},
    {"9", 179, false},  // Kriti
    {"0", kNoRegion, true},
};  // anything else (a letter, another character, none): the IOTA question

const GreekArea* find_area(std::string_view area) {
    for (const GreekArea& row : kGreekAreas) {
        if (row.area == area) return &row;
    }
    return nullptr;
}

constexpr RangeRow kGreekIota[] = {
    {52, 52, 177},    // Ionian Islands
    {49, 49, 178},    // Aegean Islands
    {67, 67, 178},
    {72, 72, 178},
    {75, 75, 178},
    {113, 113, 178},
};

constexpr CodeRow kRomanianAreas[] = {
    {"2", 229},  // Banat
    {"3", 230},  // Bucuresti
    {"4", 231},  // Dobrogea-Sud Moldova
    {"5", 232},  // Nord Transilvania
    {"6", 233},  // Sud Transilvania
    {"7", 234},  // Valahia Oltenia
    {"8", 235},  // Bucovina-Moldova
    {"9", 236},  // Valahia Muntenia
};

constexpr RangeRow kBulgarianCodes[] = {
    {1000, 2999, 237},  // Sofia-Pirin
    {3000, 3999, 240},  // Dunav-Iskar
    {4000, 4999, 238},  // Rodopi
    {5000, 5999, 241},  // Iskar-Jantra
    {6000, 6999, 238},  // Rodopi
    {7000, 7999, 242},  // Ludogorije-Dobrudzha
    {8000, 8999, 239},  // Balkan-Cherno More
    {9000, 9999, 242},  // Ludogorije-Dobrudzha
};

constexpr Question kIotaQuestion{"Please insert the IOTA reference number (without EU): ", AnswerKind::number,
                                 Topic::iota};

// The number of a European IOTA reference as a log writes it ("EU-052").
bool iota_number(std::string_view iota, std::string& answer) {
    if (iota.size() < 4 || iota.size() > 6 || upper(iota[0]) != 'E' || upper(iota[1]) != 'U' || iota[2] != '-')
        return false;
    const std::string_view digits = iota.substr(3);
    for (char c : digits) {
        if (!is_digit(c)) return false;
    }
    answer.assign(digits);
    return true;
}

// A call of area 2 keeps its /A: the rule reads it as Mount Athos.
bool athos_keeps_the_a(const CallsignParts& p) { return p.third == "2"; }

constexpr Question kBulgarianQuestion{"Please insert the zip code:", AnswerKind::number, Topic::postal_code};

Verdict decide_greece(const CallsignParts& p, const Answer* answer) {
    // Call area 2 signed /A, and SY2, are Mount Athos.
    if (p.third == "2" && p.tail == "/A") return Verdict::placed_in(kMountAthos);
    if (p.second == "Y" && p.area == "2") return Verdict::placed_in(kMountAthos);
    const GreekArea* area = find_area(p.area);
    if (area && area->region != kNoRegion) return Verdict::placed_in(area->region);
    if (area && area->cannot_manage) return Verdict::decline({"Sorry I cannot manage this call."});
    // Call area 8, a letter, another character or none: the IOTA number.
    if (!answer) return Verdict::ask(kIotaQuestion);
    return placed_or(find_range(kGreekIota, answer->number),
                     Verdict::refuse({"What is this, guy? Is it the number of your shoes?", "", "Ok, again...", ""},
                                     Retry::opening));
}

Verdict decide_cyprus(const CallsignParts&, const Answer*) { return Verdict::placed_in(228); }  // Kypros
Verdict decide_malta(const CallsignParts&, const Answer*) { return Verdict::placed_in(227); }   // Maltese Archipelago

Verdict decide_romania(const CallsignParts& p, const Answer*) {
    return placed_or(find_code(kRomanianAreas, p.area),
                     Verdict::decline({" This call seems to be wrong, please check."}));
}

Verdict decide_bulgaria(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kBulgarianQuestion);
    return placed_or(find_range(kBulgarianCodes, answer->number),
                     Verdict::refuse({"Wrong ZIP, retry."}, Retry::opening));
}

constexpr std::string_view kGreeceOpening[] = {"Greece: contacts are valid from 1st January 1981", ""};
constexpr std::string_view kCyprusOpening[] = {"Cyprus: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kMaltaOpening[] = {"Malta: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kRomaniaOpening[] = {"Romania: contact are valid from 1st January 2007", ""};
constexpr std::string_view kBulgariaOpening[] = {"Bulgaria: contacts are valid from 1st January 2007"};

}  // namespace

const Rule kGreece{.id = RuleId::greece, .country = "Greece", .opening = kGreeceOpening, .validity_lines = 1,
                   .valid_from = {1981, 1, 1}, .decide = decide_greece, .label = "Greece",
                   .question = kIotaQuestion, .field = {"IOTA", iota_number},
                   .kept_marker = {"/A", athos_keeps_the_a},
                   .reads = kReadsSecond | kReadsArea | kReadsThird | kReadsSuffix};
const Rule kCyprus{.id = RuleId::cyprus, .country = "Cyprus", .opening = kCyprusOpening, .validity_lines = 1,
                   .valid_from = {2004, 5, 1}, .decide = decide_cyprus, .label = "Cyprus", .reads = kReadsNone};
const Rule kMalta{.id = RuleId::malta, .country = "Malta", .opening = kMaltaOpening, .validity_lines = 1,
                  .valid_from = {2004, 5, 1}, .decide = decide_malta, .label = "Malta", .reads = kReadsNone};
const Rule kRomania{.id = RuleId::romania, .country = "Romania", .opening = kRomaniaOpening, .validity_lines = 1,
                    .valid_from = {2007, 1, 1}, .decide = decide_romania, .label = "Romania", .reads = kReadsArea};
const Rule kBulgaria{.id = RuleId::bulgaria, .country = "Bulgaria", .opening = kBulgariaOpening,
                     .validity_lines = 1, .valid_from = {2007, 1, 1}, .decide = decide_bulgaria,
                     .label = "Bulgaria", .question = kBulgarianQuestion,
                     .postal = PostalForm{{"BG", ""}, PostalShape::figures, 4, 4}, .reads = kReadsNone};

}  // namespace tarven
