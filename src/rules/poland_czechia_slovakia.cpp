// Poland by province letter; the Czech Republic by OL call area or region
// letter; Slovakia by the first three postal-code figures.
#include "rules/common.h"

namespace tarven {
namespace {

constexpr CodeRow kPolishProvinces[] = {
    {"B", 196},  // Lubuskie
    {"C", 200},  // Lodzkie
    {"D", 201},  // Dolnoslaskie
    {"F", 192},  // Pomorskie
    {"G", 203},  // Slaskie
    {"J", 193},  // Warminsko-Mazurskie
    {"K", 206},  // Podkarpackie
    {"L", 195},  // Lubelskie
    {"M", 205},  // Malopolskie
    {"O", 194},  // Podlaskie
    {"P", 198},  // Kujawsko-Pomorskie
    {"R", 199},  // Mazowieckie
    {"S", 204},  // Swjetokrzyskie
    {"U", 202},  // Opolskie
    {"W", 197},  // Wielkopolskie
    {"Z", 191},  // Zachodnio-Pomorskie
};

constexpr CodeRow kCzechOlAreas[] = {
    {"1", 207},  // Strdocesky
    {"2", 208},  // Jichocesky
    {"3", 209},  // Zapadocesky
    {"4", 210},  // Severocesky
    {"5", 211},  // Vychodocesky
    {"6", 212},  // Jichomoravsky
    {"7", 213},  // Severomoravsky
};

constexpr CodeRow kCzechLetters[] = {
    {"A", 207}, {"B", 207},  // Strdocesky
    {"C", 208},              // Jichocesky
    {"D", 209},              // Zapadocesky
    {"E", 210},              // Severocesky
    {"F", 211},              // Vychodocesky
    {"G", 212},              // Jichomoravsky
    {"H", 213},              // Severomoravsky
};

constexpr RangeRow kSlovakFigures[] = {
    {10, 14, 215},    // Strdoslovensko
    {17, 20, 214},    // Zapadoslovensko
    {22, 38, 215},    // Strdoslovensko
    {40, 93, 216},    // Vychodoslovensko
    {811, 851, 215},  // Strdoslovensko
    {900, 958, 214},  // Zapadoslovensko
    {971, 972, 214},  // Zapadoslovensko
    {974, 990, 215},  // Strdoslovensko
};

constexpr Question kPolishQuestion{
    "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z): ",
    AnswerKind::text, Topic::region_letter};
constexpr Question kCzechQuestion{"Please insert the one letter code of the Czech Region (from A to H) ",
                                  AnswerKind::text, Topic::region_letter};
constexpr Question kSlovakQuestion{"Please insert the first 3 figures of the zip code: ", AnswerKind::number,
                                   Topic::postal_code};

// STATE in the Czech Republic: a district code's first letter is its
// region letter.
constexpr StateCode kCzechStates[] = {
    {"APA", "A"}, {"APB", "A"}, {"APC", "A"}, {"APD", "A"}, {"APE", "A"}, {"APF", "A"}, {"APG", "A"},
    {"APH", "A"}, {"API", "A"}, {"APJ", "A"}, {"BBE", "B"}, {"BBN", "B"}, {"BKD", "B"}, {"BKH", "B"},
    {"BKO", "B"}, {"BMB", "B"}, {"BME", "B"}, {"BNY", "B"}, {"BPB", "B"}, {"BPV", "B"}, {"BPZ", "B"},
    {"BRA", "B"}, {"CBU", "C"}, {"CCK", "C"}, {"CJH", "C"}, {"CPE", "C"}, {"CPI", "C"}, {"CPR", "C"},
    {"CST", "C"}, {"CTA", "C"}, {"DCH", "D"}, {"DDO", "D"}, {"DKL", "D"}, {"DKV", "D"}, {"DPJ", "D"},
    {"DPM", "D"}, {"DPS", "D"}, {"DRO", "D"}, {"DSO", "D"}, {"DTA", "D"}, {"ECH", "E"}, {"ECL", "E"},
    {"EDE", "E"}, {"EJA", "E"}, {"ELI", "E"}, {"ELO", "E"}, {"ELT", "E"}, {"EMO", "E"}, {"ETE", "E"},
    {"EUL", "E"}, {"FCR", "F"}, {"FHB", "F"}, {"FHK", "F"}, {"FJI", "F"}, {"FNA", "F"}, {"FPA", "F"},
    {"FRK", "F"}, {"FSE", "F"}, {"FSV", "F"}, {"FTR", "F"}, {"FUO", "F"}, {"GBL", "G"}, {"GBM", "G"},
    {"GBR", "G"}, {"GBV", "G"}, {"GHO", "G"}, {"GJI", "G"}, {"GKR", "G"}, {"GPR", "G"}, {"GTR", "G"},
    {"GUH", "G"}, {"GVY", "G"}, {"GZL", "G"}, {"GZN", "G"}, {"GZS", "G"}, {"HBR", "H"}, {"HFM", "H"},
    {"HJE", "H"}, {"HKA", "H"}, {"HNJ", "H"}, {"HOL", "H"}, {"HOP", "H"}, {"HOS", "H"}, {"HPR", "H"},
    {"HSU", "H"}, {"HVS", "H"},
};

Verdict decide_poland(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kPolishQuestion);
    return placed_or(find_code(kPolishProvinces, answer->text),
                     Verdict::refuse({"The code you entered is wrong, please try again", ""}, Retry::cleared_opening));
}

Verdict decide_czech(const CallsignParts& p, const Answer* answer) {
    if (p.second == "L") {
        if (const auto region = find_code(kCzechOlAreas, p.area)) return Verdict::placed_in(*region);
    }
    if (!answer) return Verdict::ask(kCzechQuestion);
    return placed_or(find_code(kCzechLetters, answer->text),
                     Verdict::refuse({"The Code you entered is wrong plese try again"}, Retry::opening));
}

Verdict decide_slovakia(const CallsignParts&, const Answer* answer) {
    if (!answer) return Verdict::ask(kSlovakQuestion);
    return placed_or(find_range(kSlovakFigures, answer->number),
                     Verdict::refuse({"Sorry, you entered a wrong code, plese try again"}, Retry::cleared_opening));
}

constexpr std::string_view kPolandOpening[] = {"Poland: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kCzechOpening[] = {"Czech Republic: Contacts are valid from 1st May 2004", ""};
constexpr std::string_view kSlovakiaOpening[] = {"Slovakia: contacts are valid from 1st May 2004", ""};
constexpr Date k2004{2004, 5, 1};

}  // namespace

// STATE holds the province letter itself.
const Rule kPoland{.id = RuleId::poland, .country = "Poland", .opening = kPolandOpening, .validity_lines = 1,
                   .valid_from = k2004, .decide = decide_poland, .label = "Poland", .question = kPolishQuestion,
                   .field = {"STATE"}, .state = {{}, true}};
const Rule kCzech{.id = RuleId::czech, .country = "Czech Republic", .opening = kCzechOpening, .validity_lines = 1,
                  .valid_from = k2004, .decide = decide_czech, .label = "Czech Republic",
                  .question = kCzechQuestion, .state = {kCzechStates}};
const Rule kSlovakia{.id = RuleId::slovakia, .country = "Slovakia", .opening = kSlovakiaOpening,
                     .validity_lines = 1, .valid_from = k2004, .decide = decide_slovakia, .label = "Slovakia",
                     .question = kSlovakQuestion, .postal = PostalForm{{"SK", ""}, PostalShape::slovak, 5, 3}};

}  // namespace tarven
