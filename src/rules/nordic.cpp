// Denmark, Finland and Sweden: postal-code figures, the Finnish islands from
// the callsign, and the Swedish call areas with a county letter for area 7.
#include <string>

#include "rules/common.h"

namespace tarven {

namespace {

// The first two figures of the Danish postal code; Bornholm's 37 is tested
// before the range that holds it.
constexpr RangeRow kDanishPostalCodes[] = {
    {37, 37, 83},  // Bornholm
    {10, 59, 82},  // Sjaelland-Lolland-Falster-Fyn
    {60, 99, 84},  // Jylland
};

// The first two figures of the Finnish postal code; 0 to 99 without a gap.
constexpr RangeRow kFinnishPostalCodes[] = {
    {0, 10, 128},   // Uusimaa
    {11, 17, 127},  // Haame
    {18, 19, 126},  // Savonselka
    {20, 21, 129},  // Satakunta-Varsinais Suomi
    {22, 22, 130},  // Aland Islands
    {23, 29, 129},
    {30, 31, 127},
    {32, 32, 129},
    {33, 37, 127},
    {38, 39, 129},
    {40, 44, 124},  // Suomenselka-Haameenselka
    {45, 49, 125},  // Salpausselka
    {50, 52, 126},
    {53, 56, 125},
    {57, 58, 126},
    {59, 59, 125},
    {60, 69, 124},
    {70, 75, 123},  // Karjala-Kuopio
    {76, 77, 126},
    {78, 83, 123},
    {84, 93, 122},  // Oulu
    {94, 99, 121},  // Lappi
};

// Swedish call areas; area 7 asks for the county letter instead.
constexpr CodeRow kSwedishCallAreas[] = {
    {"0", 120},  // Stockholm
    {"1", 112},  // Gotland
    {"2", 113},  // Lappland-Norrland
    {"3", 114},  // Central Sweden
    {"4", 115},  // Dalarna-Svealand
    {"5", 116},  // Eastern Sweden
    {"6", 117},  // West Goetaland
};

// County letters of call area 7.
constexpr CodeRow kSwedishArea7Letters[] = {
    {"F", 118}, {"G", 118}, {"H", 118}, {"K", 118},  // Goetaland-Smaaland
    {"L", 119}, {"M", 119},                          // Skaane
};

constexpr Question kDanishQuestion{"Please insert first two figures of the Zip Code: ", AnswerKind::number,
                                   Topic::postal_code};
constexpr Question kFinnishQuestion{"Insert the first two figures of the Zip Code: ", AnswerKind::number,
                                    Topic::postal_code};
constexpr Question kSwedishQuestion{"Please insert the 1 letter code (F, G, H, K, L, M): ", AnswerKind::text,
                                    Topic::region_letter};

// STATE in Denmark: each county (amt) lies on Zealand, Lolland-Falster or
// Funen, on Bornholm, or in Jutland.
constexpr StateCode kDanishStates[] = {
    {"015", "10"}, {"020", "10"}, {"025", "10"}, {"030", "10"}, {"035", "10"}, {"042", "10"},
    {"101", "10"}, {"147", "10"},                                              // Sjaelland-Lolland-Falster-Fyn
    {"040", "37"},                                                             // Bornholm
    {"050", "60"}, {"055", "60"}, {"060", "60"}, {"065", "60"}, {"070", "60"},
    {"076", "60"}, {"080", "60"},                                              // Jylland
};

// STATE in Finland: the Aland municipalities (Maerket, Market Reef, is no
// postal area). The mainland municipalities would need their postal codes.
constexpr StateCode kFinnishStates[] = {
    {"001", "22"}, {"002", "22"}, {"003", "22"}, {"004", "22"}, {"005", "22"}, {"006", "22"},
    {"007", "22"}, {"008", "22"}, {"009", "22"}, {"010", "22"}, {"011", "22"}, {"012", "22"},
    {"013", "22"}, {"014", "22"}, {"015", "22"}, {"016", "22"},
};

// The county letters of call area 7 (the län letters of the Swedish
// registration plates before 1973) with the län names, then other names;
// Skåne, since 1997 the län of L and M, is either.
constexpr PlaceName kSwedishNames[] = {
    {"Jönköpings län", "F"}, {"Kronobergs län", "G"}, {"Kalmar län", "H"}, {"Blekinge län", "K"},
    {"Kristianstads län", "L"}, {"Malmöhus län", "M"},
    {"Jönköping", "F"}, {"Jonkoping County", "F"}, {"Kronoberg", "G"}, {"Kronoberg County", "G"},
    {"Växjö", "G"}, {"Kalmar", "H"}, {"Kalmar County", "H"}, {"Blekinge", "K"}, {"Blekinge County", "K"},
    {"Karlskrona", "K"}, {"Kristianstad", "L"}, {"Malmöhus", "M"}, {"Malmö", "M"}, {"Skåne", "L|M"},
    {"Skåne län", "L|M"}, {"Scania", "L|M"}, {"Skane County", "L|M"},
};

// The first two figures of a Swedish postnummer (NNN NN) and the county
// letter of their post towns, from PostNord's numbering (2 Skåne and
// Blekinge, 3 Småland, 5 Jönköping and Östergötland); codes of the other
// counties, and 29 (Kristianstad and Blekinge's Sölvesborg), 36 and 57
// (towns of two counties) are left undecided.
constexpr PostalPrefix kSwedishPostalCodes[] = {
    {"20", "M"}, {"21", "M"}, {"22", "L|M"}, {"23", "M"}, {"24", "L|M"}, {"25", "M"}, {"26", "L|M"},
    {"27", "L|M"}, {"28", "L"}, {"29", "L|K"},
    {"33", "F"}, {"34", "G"}, {"35", "G"}, {"36", "G|H"}, {"37", "K"}, {"38", "H"}, {"39", "H"},
    {"55", "F"}, {"56", "F"}, {"57", "F|H"},
};

constexpr std::string_view kSwedishLetters[] = {"SE", "S"};

std::string_view swedish_postal_answer(std::string_view written) {
    const std::string code = postal_figures(written, kSwedishLetters, 5, 3);
    return code.empty() ? std::string_view() : longest_prefix_answer(kSwedishPostalCodes, code);
}

Verdict decide_denmark(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kDanishQuestion);
    return placed_or(find_range(kDanishPostalCodes, answer->number),
                     Verdict::refuse({"Wrong Zip, try again."}, Retry::opening));
}

Verdict decide_finland(const CallsignParts& p, const Answer* answer) {
    if (p.second == "J" && p.area == "0") return Verdict::placed_in(131);  // Market Reef
    if (p.area == "0") return Verdict::placed_in(130);                     // Aland Islands
    if (!answer) return Verdict::ask(kFinnishQuestion);
    return placed_or(find_range(kFinnishPostalCodes, answer->number),
                     Verdict::refuse({"Wrong Zip, try again"}, Retry::opening));
}

Verdict decide_sweden(const CallsignParts& p, const Answer* answer) {
    if (const auto region = find_code(kSwedishCallAreas, p.area)) return Verdict::placed_in(*region);
    if (p.area != "7") return Verdict::decline({" This call seems to be wrong, please check."});
    if (!answer) return Verdict::ask(kSwedishQuestion);
    return placed_or(find_code(kSwedishArea7Letters, answer->text),
                     Verdict::refuse({" The letter you inserted is not concerning the call-area #7, please check."},
                                     Retry::cleared_opening));
}

constexpr std::string_view kDenmarkOpening[] = {"Denmark: contacts are valid from 1st January 1973"};
constexpr std::string_view kFinlandOpening[] = {"Finland: contacts are valid from 1st January 1995", ""};
constexpr std::string_view kSwedenOpening[] = {"Sweden: contact are valid from 1st January 1995", ""};

// A station's position. Denmark's regions: Syddanmark holds Funen and
// southern Jutland, Hovedstaden Copenhagen and Bornholm. Finland: Aland
// alone (the table keeps it whole, as AX); the mainland's regions do not
// fix two figures of a postal code. Sweden: the counties of the question;
// Skaane holds both L and M, which place alike.
constexpr UnitAnswer kDanishUnits[] = {
    {"DK-81", "60"}, {"DK-82", "60"}, {"DK-83", "10|60"}, {"DK-84", "10|37"}, {"DK-85", "10"},
};
constexpr UnitAnswer kFinnishUnits[] = {{"AX", "22"}};
constexpr UnitAnswer kSwedishUnits[] = {
    {"SE-F", "F"}, {"SE-G", "G"}, {"SE-H", "H"}, {"SE-K", "K"}, {"SE-M", "L|M"},
};

}  // namespace

const Rule kDenmark{.id = RuleId::denmark, .country = "Denmark", .opening = kDenmarkOpening, .validity_lines = 1,
                    .valid_from = {1973, 1, 1}, .decide = decide_denmark, .label = "Denmark",
                    .question = kDanishQuestion, .state = {kDanishStates},
                    .postal = PostalForm{{"DK", ""}, PostalShape::figures, 4, 2}, .reads = kReadsNone,
                    .places = {kDanishUnits, {}}};
const Rule kFinland{.id = RuleId::finland, .country = "Finland", .opening = kFinlandOpening, .validity_lines = 1,
                    .valid_from = {1995, 1, 1}, .decide = decide_finland, .label = "Finland",
                    .question = kFinnishQuestion, .state = {kFinnishStates},
                    .postal = PostalForm{{"FI", "FIN"}, PostalShape::figures, 5, 2},
                    .reads = kReadsSecond | kReadsArea, .places = {kFinnishUnits, {}}};
// STATE holds the county letter itself.
const Rule kSweden{.id = RuleId::sweden, .country = "Sweden", .opening = kSwedenOpening, .validity_lines = 1,
                   .valid_from = {1995, 1, 1}, .decide = decide_sweden, .label = "Sweden",
                   .question = kSwedishQuestion, .field = {"STATE"}, .state = {{}, true},
                   .names = kSwedishNames, .postal_answer = swedish_postal_answer, .reads = kReadsArea,
                   .places = {kSwedishUnits, {}}};

}  // namespace tarven
