// Spain, placed by call area or province number, and Portugal, placed by
// prefix, call area or postal code.
#include <initializer_list>
#include <string_view>

#include "rules/common.h"

namespace tarven {
namespace {

// --- Spain ---

constexpr std::string_view kSpecialCall = "This could be a special call. Sorry I can't manage it.";
constexpr Question kProvinceQuestion{"Please insert first two figures of zip code: ", AnswerKind::number,
                                     Topic::postal_code};
constexpr std::string_view kNoMatch = "Sorry the Zip code does not match with call-area, please check: ";

// A call area gives a region at once, or names the province set to ask
// from; with neither it is declined.
struct AreaRow {
    std::string_view area;
    RegionNumber region;
    int set;
};

constexpr AreaRow kCallAreas[] = {
    {"3", 95, 0},   // Catalunya
    {"6", 101, 0},  // Baleares
    {"7", 102, 0},  // Andalucia
    {"8", 103, 0},  // Canarias
    {"9", 104, 0},  // Spanish Africa
    {"0", 0, 0},    // declined: a special call
    {"1", 0, 1},
    {"2", 0, 2},
    {"4", 0, 4},
    {"5", 0, 5},
};
// Any other call area, a letter or none at all, asks from this set.
constexpr AreaRow kOtherArea{"", 0, 1};

// Province numbers: the first two figures of the postal code.
struct ProvinceRow {
    int set;
    std::initializer_list<int> provinces;
    RegionNumber region;
};

constexpr ProvinceRow kProvinceSets[] = {
    {1, {15, 27, 32, 36}, 87},                   // Galicia
    {1, {33}, 88},                               // Asturias
    {1, {39}, 89},                               // Cantabria
    {1, {5, 9, 24, 34, 37, 40, 42, 47, 49}, 90}, // Castilla-Leon
    {1, {26}, 91},                               // La Rioja
    {2, {1, 20, 48}, 92},                        // Euskadi/Pays Vasco
    {2, {31}, 93},                               // Navarra
    {2, {22, 44, 50}, 94},                       // Aragon
    {4, {2, 13, 16, 19, 45}, 96},                // Castilla-La Mancha
    {4, {28}, 97},                               // Madrid
    {4, {6, 10}, 98},                            // Extremadura
    {5, {3, 12, 46}, 99},                        // Comunidad Valenciana
    {5, {30}, 100},                              // Murcia
};

const AreaRow& call_area_row(std::string_view area) {
    for (const AreaRow& row : kCallAreas) {
        if (row.area == area) return row;
    }
    return kOtherArea;
}

// The region of a province number, only within the call area's own set.
std::optional<RegionNumber> province_region(int set, int province) {
    for (const ProvinceRow& row : kProvinceSets) {
        if (row.set != set) continue;
        for (int p : row.provinces) {
            if (p == province) return row.region;
        }
    }
    return std::nullopt;
}

// --- Portugal ---

constexpr Question kPostalQuestion{"Insert the zip code: ", AnswerKind::number, Topic::postal_code};

// Below 1000 is refused.
constexpr RangeRow kPostalCodes[] = {
    {1000, 2899, 107},   // Estremadura-Ribatejo
    {2900, 2999, 108},   // Alentejo
    {3000, 3999, 106},   // Beira
    {4000, 5999, 105},   // Douro
    {6000, 6999, 106},   // Beira
    {7000, 7999, 108},   // Alentejo
    {8000, 8999, 109},   // Algarve
    {9000, 9499, 110},   // Madeira
    {9500, 32767, 111},  // Acores: no upper bound
};

Verdict decide_spain(const CallsignParts& p, const Answer* answer) {
    const AreaRow& row = call_area_row(p.area);
    if (row.region != kNoRegion) return Verdict::placed_in(row.region);
    if (row.set == 0) return Verdict::decline({kSpecialCall});
    if (!answer) return Verdict::ask(kProvinceQuestion);
    return placed_or(province_region(row.set, answer->number), Verdict::refuse({kNoMatch}, Retry::prompt));
}

Verdict decide_portugal(const CallsignParts& p, const Answer* answer) {
    if (p.second == "U") return Verdict::placed_in(111);                    // CU: Acores
    if (p.area == "3" || p.area == "9") return Verdict::placed_in(110);    // Madeira
    if (!answer) return Verdict::ask(kPostalQuestion);
    return placed_or(find_range(kPostalCodes, answer->number),
                     Verdict::refuse({"Error: please check the zip code"}, Retry::opening));
}

constexpr std::string_view kSpainOpening[] = {"Spain: contacts are valid from 1st January 1986", ""};
constexpr std::string_view kPortugalOpening[] = {"Portugal: contacts are valid from 1st January 1986", ""};

// STATE in Spain, with the Balearic and Canary Islands, Ceuta and Melilla:
// the province number, which is the first two figures of its postal codes.
// The rule accepts it only where the call area's set holds it.
constexpr StateCode kSpanishStates[] = {
    {"VI", "01"}, {"AB", "02"}, {"A", "03"},  {"AL", "04"}, {"AV", "05"}, {"BA", "06"}, {"IB", "07"},
    {"B", "08"},  {"BU", "09"}, {"CC", "10"}, {"CA", "11"}, {"CS", "12"}, {"CR", "13"}, {"CO", "14"},
    {"C", "15"},  {"CU", "16"}, {"GI", "17"}, {"GR", "18"}, {"GU", "19"}, {"SS", "20"}, {"H", "21"},
    {"HU", "22"}, {"J", "23"},  {"LE", "24"}, {"L", "25"},  {"LO", "26"}, {"LU", "27"}, {"M", "28"},
    {"MA", "29"}, {"MU", "30"}, {"NA", "31"}, {"OR", "32"}, {"OU", "32"}, {"O", "33"},  {"P", "34"},
    {"GC", "35"}, {"PO", "36"}, {"SA", "37"}, {"TF", "38"}, {"S", "39"},  {"SG", "40"}, {"SE", "41"},
    {"SO", "42"}, {"T", "43"},  {"TE", "44"}, {"TO", "45"}, {"V", "46"},  {"VA", "47"}, {"BI", "48"},
    {"ZA", "49"}, {"Z", "50"},  {"CE", "51"}, {"ML", "52"},
};

// STATE in Portugal: the districts that lie in one region (Faro is the
// Algarve) and the islands. The other districts' postal codes cross the
// rule's ranges.
constexpr StateCode kPortugueseStates[] = {
    {"FR", "8000"},  // Algarve
    {"MD", "9000"},  // Madeira
    {"AC", "9500"},  // Acores
};

// A station's position in Spain: the province's ISO code is ADIF's but for
// the Balearic Islands'. In Portugal the district, where its postal codes
// all lie in one of the rule's ranges; the candidates where they do not.
constexpr UnitAnswer kSpanishUnits[] = {{"ES-PM", "07"}};
constexpr UnitAnswer kPortugueseUnits[] = {
    {"PT-02", "7000"}, {"PT-03", "4000"}, {"PT-04", "4000"}, {"PT-05", "6000"}, {"PT-06", "3000"},
    {"PT-07", "7000"}, {"PT-08", "8000"}, {"PT-11", "1000"}, {"PT-13", "4000"}, {"PT-16", "4000"},
    {"PT-17", "4000"}, {"PT-20", "9500"}, {"PT-30", "9000"},
    {"PT-01", "3000|4000"}, {"PT-09", "6000|4000"}, {"PT-10", "1000|3000"}, {"PT-12", "7000|6000"},
    {"PT-14", "1000|6000"}, {"PT-15", "1000|2900|7000"}, {"PT-18", "3000|4000"},
};

}  // namespace

const Rule kSpain{.id = RuleId::spain, .country = "Spain", .opening = kSpainOpening, .validity_lines = 1,
                  .valid_from = {1986, 1, 1}, .decide = decide_spain, .label = "Spain",
                  .question = kProvinceQuestion, .state = {kSpanishStates},
                  .postal = PostalForm{{"E", "ES"}, PostalShape::figures, 5, 2}, .reads = kReadsArea,
                  .places = {kSpanishUnits, "ES"}};
const Rule kPortugal{.id = RuleId::portugal, .country = "Portugal", .opening = kPortugalOpening,
                     .validity_lines = 1, .valid_from = {1986, 1, 1}, .decide = decide_portugal,
                     .label = "Portugal", .question = kPostalQuestion, .state = {kPortugueseStates},
                     .postal = PostalForm{{"P", "PT"}, PostalShape::portuguese, 4, 4},
                     .reads = kReadsSecond | kReadsArea, .places = {kPortugueseUnits, {}}};

}  // namespace tarven
