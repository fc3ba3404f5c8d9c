// Poland by province letter; the Czech Republic by OL call area or region
// letter; Slovakia by the first three postal-code figures.
#include <string>

#include "rules/common.h"

namespace tarven {
namespace {

// Keys are capitals because read_answer upper-cases a text answer, so "b" also gives 196. The
// letters must stay in step with the list spelled out in the prompt of decide_poland; one that has
// no row, such as A, is refused.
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

// Consulted only when the second callsign part is "L"; it reaches the same regions, 207 to 213, as
// the letter table.
constexpr CodeRow kCzechOlAreas[] = {
    {"1", 207},  // Strdocesky
    {"2", 208},  // Jichocesky
    {"3", 209},  // Zapadocesky
    {"4", 210},  // Severocesky
    {"5", 211},  // Vychodocesky
    {"6", 212},  // Jichomoravsky
    {"7", 213},  // Severomoravsky
};

// Eight letters cover seven regions, since A and B share 207.
constexpr CodeRow kCzechLetters[] = {
    {"A", 207}, {"B", 207},  // Strdocesky
    {"C", 208},              // Jichocesky
    {"D", 209},              // Zapadocesky
    {"E", 210},              // Severocesky
    {"F", 211},              // Vychodocesky
    {"G", 212},              // Jichomoravsky
    {"H", 213},              // Severomoravsky
};

// Codes are compared as numbers, so a leading zero is lost: "010" is read as 10 and gives 215,
// "040" as 40 and gives 216. The rows don't overlap, and figures in a gap, such as 21 or 973, are
// refused.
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

// The provinces by their letters, then by their names in English and as
// older or shorter names (voivodeships since 1999, letters as ADIF's
// subdivisions of Poland).
constexpr PlaceName kPolishNames[] = {
    {"Lubuskie", "B"}, {"Łódzkie", "C"}, {"Dolnośląskie", "D"}, {"Pomorskie", "F"}, {"Śląskie", "G"},
    {"Warmińsko-Mazurskie", "J"}, {"Podkarpackie", "K"}, {"Lubelskie", "L"}, {"Małopolskie", "M"},
    {"Podlaskie", "O"}, {"Kujawsko-Pomorskie", "P"}, {"Mazowieckie", "R"}, {"Świętokrzyskie", "S"},
    {"Opolskie", "U"}, {"Wielkopolskie", "W"}, {"Zachodniopomorskie", "Z"},
    {"Lubusz", "B"}, {"Lodz", "C"}, {"Lower Silesian", "D"}, {"Lower Silesia", "D"}, {"Pomeranian", "F"},
    {"Pomerania", "F"}, {"Silesian", "G"}, {"Silesia", "G"}, {"Warmian-Masurian", "J"}, {"Warmia-Masuria", "J"},
    {"Subcarpathian", "K"}, {"Subcarpathia", "K"}, {"Lublin", "L"}, {"Lesser Poland", "M"}, {"Malopolska", "M"},
    {"Podlachian", "O"}, {"Podlasie", "O"}, {"Kuyavian-Pomeranian", "P"}, {"Kujawy", "P"}, {"Masovian", "R"},
    {"Masovia", "R"}, {"Mazowsze", "R"}, {"Holy Cross", "S"}, {"Swietokrzyskie", "S"}, {"Swjetokrzyskie", "S"},
    {"Opole", "U"}, {"Greater Poland", "W"}, {"Wielkopolska", "W"}, {"West Pomeranian", "Z"},
    {"Zachodnio-Pomorskie", "Z"}, {"West Pomerania", "Z"},
};

// The first two figures of a Polish postal code (NN-NNN) and the province
// of its postal district, from Poczta Polska's district numbering; where a
// district is known to reach into a second province, both are named.
constexpr PostalPrefix kPolishPostalCodes[] = {
    {"00", "R"}, {"01", "R"}, {"02", "R"}, {"03", "R"}, {"04", "R"}, {"05", "R"}, {"06", "R"},
    {"07", "R"}, {"08", "R|L"}, {"09", "R"},
    {"10", "J"}, {"11", "J"}, {"12", "J"}, {"13", "J"}, {"14", "J"},
    {"15", "O"}, {"16", "O"}, {"17", "O"}, {"18", "O"}, {"19", "J|O"},
    {"20", "L"}, {"21", "L"}, {"22", "L"}, {"23", "L"}, {"24", "L"},
    {"25", "S"}, {"26", "S|R|C"}, {"27", "S|R"}, {"28", "S"}, {"29", "S"},
    {"30", "M"}, {"31", "M"}, {"32", "M"}, {"33", "M"}, {"34", "M|G"},
    {"35", "K"}, {"36", "K"}, {"37", "K"}, {"38", "K|M"}, {"39", "K"},
    {"40", "G"}, {"41", "G"}, {"42", "G"}, {"43", "G"}, {"44", "G"},
    {"45", "U"}, {"46", "U"}, {"47", "U|G"}, {"48", "U"}, {"49", "U"},
    {"50", "D"}, {"51", "D"}, {"52", "D"}, {"53", "D"}, {"54", "D"}, {"55", "D"}, {"56", "D"},
    {"57", "D"}, {"58", "D"}, {"59", "D"},
    {"60", "W"}, {"61", "W"}, {"62", "W"}, {"63", "W"}, {"64", "W"},
    {"65", "B"}, {"66", "B"}, {"67", "B|D"}, {"68", "B"}, {"69", "B"},
    {"70", "Z"}, {"71", "Z"}, {"72", "Z"}, {"73", "Z"}, {"74", "Z"}, {"75", "Z"}, {"76", "Z|F"},
    {"77", "F|W"}, {"78", "Z"},
    {"80", "F"}, {"81", "F"}, {"82", "F|J"}, {"83", "F"}, {"84", "F"},
    {"85", "P"}, {"86", "P"}, {"87", "P"}, {"88", "P"}, {"89", "P|F|W"},
    {"90", "C"}, {"91", "C"}, {"92", "C"}, {"93", "C"}, {"94", "C"}, {"95", "C"}, {"96", "C|R"},
    {"97", "C"}, {"98", "C"}, {"99", "C"},
};

constexpr std::string_view kPolishLetters[] = {"PL"};

std::string_view polish_postal_answer(std::string_view written) {
    const std::string code = postal_figures(written, kPolishLetters, 5, 2);
    return code.empty() ? std::string_view() : longest_prefix_answer(kPolishPostalCodes, code);
}

// The regions by their letters (the kraje of 1960 to 2000, Prague A and its
// Central Bohemian region B), then other names; the names of today's
// regions where each lies in one of them.
constexpr PlaceName kCzechNames[] = {
    {"Praha", "A"}, {"Středočeský", "B"}, {"Jihočeský", "C"}, {"Západočeský", "D"}, {"Severočeský", "E"},
    {"Východočeský", "F"}, {"Jihomoravský", "G"}, {"Severomoravský", "H"},
    {"Prague", "A"}, {"Prag", "A"}, {"Hlavní město Praha", "A"}, {"Central Bohemia", "B"},
    {"Central Bohemian", "B"}, {"Středočeský kraj", "B"}, {"South Bohemia", "C"}, {"South Bohemian", "C"},
    {"Jihočeský kraj", "C"}, {"West Bohemia", "D"}, {"Plzeňský", "D"}, {"Plzeňský kraj", "D"}, {"Plzen", "D"},
    {"Pilsen", "D"}, {"Karlovarský", "D"}, {"Karlovarský kraj", "D"}, {"Karlovy Vary", "D"},
    {"North Bohemia", "E"}, {"Ústecký", "E"}, {"Ústecký kraj", "E"}, {"Liberecký", "E|F"},
    {"Liberecký kraj", "E|F"}, {"Liberec", "E"}, {"East Bohemia", "F"}, {"Královéhradecký", "F"},
    {"Královéhradecký kraj", "F"}, {"Hradec Králové", "F"}, {"Pardubický", "F"}, {"Pardubický kraj", "F"},
    {"Pardubice", "F"}, {"South Moravia", "G"}, {"South Moravian", "G"}, {"Jihomoravský kraj", "G"},
    {"Brno", "G"}, {"North Moravia", "H"}, {"Moravskoslezský", "H"}, {"Moravskoslezský kraj", "H"},
    {"Moravian-Silesian", "H"}, {"Ostrava", "H"}, {"Olomoucký", "H"}, {"Olomoucký kraj", "H"}, {"Olomouc", "H"},
    {"Vysočina", "F|G"}, {"Zlínský", "G|H"}, {"Zlínský kraj", "G|H"},
};

// The first two figures of a Czech postal code (PSČ, NNN NN) and the region
// of its postal districts, from Česká pošta's numbering by district
// (1 Prague, 2 Central Bohemia, 3 West and South Bohemia, 4 North Bohemia,
// 5 East Bohemia, 6 South Moravia, 7 North Moravia). 58 (Jihlava, Havlíčkův
// Brod) and 76 (Zlín, Vsetín) lie in two.
constexpr PostalPrefix kCzechPostalCodes[] = {
    {"10", "A"}, {"11", "A"}, {"12", "A"}, {"13", "A"}, {"14", "A"}, {"15", "A"}, {"16", "A"},
    {"17", "A"}, {"18", "A"}, {"19", "A"},
    {"25", "B"}, {"26", "B"}, {"27", "B"}, {"28", "B"}, {"29", "B"},
    {"30", "D"}, {"31", "D"}, {"32", "D"}, {"33", "D"}, {"34", "D"}, {"35", "D"}, {"36", "D"},
    {"37", "C"}, {"38", "C"}, {"39", "C"},
    {"40", "E"}, {"41", "E"}, {"43", "E"}, {"44", "E"}, {"46", "E"}, {"47", "E"},
    {"50", "F"}, {"51", "F"}, {"53", "F"}, {"54", "F"}, {"55", "F"}, {"56", "F"}, {"57", "F"},
    {"58", "F|G"}, {"59", "G"},
    {"60", "G"}, {"61", "G"}, {"62", "G"}, {"63", "G"}, {"64", "G"}, {"65", "G"}, {"66", "G"},
    {"67", "G"}, {"68", "G"}, {"69", "G"},
    {"70", "H"}, {"71", "H"}, {"72", "H"}, {"73", "H"}, {"74", "H"}, {"75", "H"}, {"76", "G|H"},
    {"77", "H"}, {"78", "H"}, {"79", "H"},
};

constexpr std::string_view kCzechLettersOfAddress[] = {"CZ"};

std::string_view czech_postal_answer(std::string_view written) {
    const std::string code = postal_figures(written, kCzechLettersOfAddress, 5, 3);
    return code.empty() ? std::string_view() : longest_prefix_answer(kCzechPostalCodes, code);
}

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

// The empty line only spaces the screen; shown_once trims it, so the resolver offers no question
// list.
constexpr std::string_view kPolandOpening[] = {"Poland: contacts are valid from 1st May 2004", ""};
constexpr std::string_view kCzechOpening[] = {"Czech Republic: Contacts are valid from 1st May 2004", ""};
constexpr std::string_view kSlovakiaOpening[] = {"Slovakia: contacts are valid from 1st May 2004", ""};
// Shared by the three rules, and has to agree with the date written in each opening.
constexpr Date k2004{2004, 5, 1};

}  // namespace

// A station's position in Poland: the voivodeship's ISO code to its letter.
constexpr UnitAnswer kPolishUnits[] = {
    {"PL-DS", "D"}, {"PL-KP", "P"}, {"PL-LB", "B"}, {"PL-LD", "C"}, {"PL-LU", "L"}, {"PL-MA", "M"},
    {"PL-MZ", "R"}, {"PL-OP", "U"}, {"PL-PD", "O"}, {"PL-PK", "K"}, {"PL-PM", "F"}, {"PL-SK", "S"},
    {"PL-SL", "G"}, {"PL-WN", "J"}, {"PL-WP", "W"}, {"PL-ZP", "Z"},
};

// STATE holds the province letter itself.
const Rule kPoland{.id = RuleId::poland, .country = "Poland", .opening = kPolandOpening, .validity_lines = 1,
                   .valid_from = k2004, .decide = decide_poland, .label = "Poland", .question = kPolishQuestion,
                   .field = {"STATE"}, .state = {{}, true}, .names = kPolishNames,
                   .postal_answer = polish_postal_answer, .reads = kReadsNone, .places = {kPolishUnits, {}}};
const Rule kCzech{.id = RuleId::czech, .country = "Czech Republic", .opening = kCzechOpening, .validity_lines = 1,
                  .valid_from = k2004, .decide = decide_czech, .label = "Czech Republic",
                  .question = kCzechQuestion, .state = {kCzechStates}, .names = kCzechNames,
                  .postal_answer = czech_postal_answer, .reads = kReadsSecond | kReadsArea};
const Rule kSlovakia{.id = RuleId::slovakia, .country = "Slovakia", .opening = kSlovakiaOpening,
                     .validity_lines = 1, .valid_from = k2004, .decide = decide_slovakia, .label = "Slovakia",
                     .question = kSlovakQuestion, .postal = PostalForm{{"SK", ""}, PostalShape::slovak, 5, 3},
                     .reads = kReadsNone};

}  // namespace tarven
