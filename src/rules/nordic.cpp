// Denmark, Finland and Sweden: postal-code figures, the Finnish islands from
// the callsign, and the Swedish call areas with a county letter for area 7.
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

Verdict decide_denmark(const CallsignParts&, const Answer* answer) {
    if (!answer) {
        return Verdict::ask({"Please insert first two figures of the Zip Code: ", AnswerKind::number,
                             Topic::postal_code});
    }
    return placed_or(find_range(kDanishPostalCodes, answer->number),
                     Verdict::refuse({"Wrong Zip, try again."}, Retry::opening));
}

Verdict decide_finland(const CallsignParts& p, const Answer* answer) {
    if (p.second == "J" && p.area == "0") return Verdict::placed_in(131);  // Market Reef
    if (p.area == "0") return Verdict::placed_in(130);                     // Aland Islands
    if (!answer) {
        return Verdict::ask({"Insert the first two figures of the Zip Code: ", AnswerKind::number,
                             Topic::postal_code});
    }
    return placed_or(find_range(kFinnishPostalCodes, answer->number),
                     Verdict::refuse({"Wrong Zip, try again"}, Retry::opening));
}

Verdict decide_sweden(const CallsignParts& p, const Answer* answer) {
    if (const auto region = find_code(kSwedishCallAreas, p.area)) return Verdict::placed_in(*region);
    if (p.area != "7") return Verdict::decline({" This call seems to be wrong, please check."});
    if (!answer) {
        return Verdict::ask({"Please insert the 1 letter code (F, G, H, K, L, M): ", AnswerKind::text,
                             Topic::region_letter});
    }
    return placed_or(find_code(kSwedishArea7Letters, answer->text),
                     Verdict::refuse({" The letter you inserted is not concerning the call-area #7, please check."},
                                     Retry::cleared_opening));
}

constexpr std::string_view kDenmarkOpening[] = {"Denmark: contacts are valid from 1st January 1973"};
constexpr std::string_view kFinlandOpening[] = {"Finland: contacts are valid from 1st January 1995", ""};
constexpr std::string_view kSwedenOpening[] = {"Sweden: contact are valid from 1st January 1995", ""};

}  // namespace

const Rule kDenmark{RuleId::denmark, "Denmark", kDenmarkOpening, 1, {1973, 1, 1}, decide_denmark};
const Rule kFinland{RuleId::finland, "Finland", kFinlandOpening, 1, {1995, 1, 1}, decide_finland};
const Rule kSweden{RuleId::sweden, "Sweden", kSwedenOpening, 1, {1995, 1, 1}, decide_sweden};

}  // namespace tarven
