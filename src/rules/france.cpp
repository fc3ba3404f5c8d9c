// France: the first two figures of the postal code are the département
// number, which names the region.
#include <array>
#include <initializer_list>

#include "rules/common.h"

namespace tarven {

namespace {

// Places a French station in a region from its département number. The groups are written region
// by region for easy checking, then turned at compile time into an array indexed by département,
// so a decision at run time is a range check and one lookup. The rule at the end ties together the
// question, the decision function and the STATE codes, whose answers are numbers from the same 1
// to 95 range.
struct DepartementGroup {
    RegionNumber region;
    // Refers to its numbers without owning them. They last here because kGroups has static
    // storage; a group built inside a function and returned would be left dangling.
    std::initializer_list<int> departements;
};

// Each region with its départements; every number 1 to 95 occurs once.
constexpr DepartementGroup kGroups[] = {
    {22, {22, 29, 35, 56}},                      // Bretagne
    {23, {75, 77, 78, 91, 92, 93, 94, 95}},      // Ile-de-France
    {24, {8, 10, 51, 52}},                       // Champagne-Ardenne
    {25, {2, 60, 80}},                           // Picardie
    {26, {27, 76}},                              // Haute-Normandie
    {27, {14, 50, 61}},                          // Basse-Normandie
    {28, {18, 28, 36, 37, 41, 45}},              // Centre-Val-de-Loire
    {29, {59, 62}},                              // Nord-Pas-de-Calais
    {30, {54, 55, 57, 88}},                      // Lorraine
    {31, {67, 68}},                              // Alsace
    {32, {25, 39, 70, 90}},                      // Franche-Comtee
    {33, {44, 49, 53, 72, 85}},                  // Pays-de-la-Loire
    {34, {19, 23, 87}},                          // Limousin
    {35, {3, 15, 43, 63}},                       // Auvergne
    {36, {16, 17, 79, 86}},                      // Poitou-Charentes
    {37, {24, 33, 40, 47, 64}},                  // Aquitaine
    {38, {9, 12, 31, 32, 46, 65, 81, 82}},       // Midi-Pyrenees
    {39, {21, 58, 71, 89}},                      // Bourgogne
    {40, {1, 7, 26, 38, 42, 69, 73, 74}},        // Rhone-Alpes
    {41, {11, 30, 34, 48, 66}},                  // Languedoc-Roussillon
    {42, {4, 5, 6, 13, 83, 84}},                 // Provence-Alpes-Cote-d'Azur
    {43, {20}},                                  // Corse
};

// Sizes the table and bounds both the build checks and the user's answer. Raising it to 96 without
// listing 96 in a group stops the build.
constexpr int kLastDepartement = 95;

// The groups turned into a table indexed by département number (0: none).
constexpr std::array<RegionNumber, kLastDepartement + 1> by_number() {
    // The braces zero every entry, and both checks below read 0 as "not yet filled", so no region
    // may be numbered 0.
    std::array<RegionNumber, kLastDepartement + 1> table{};
    for (const DepartementGroup& group : kGroups) {
        // The range is tested before table[d] is read, so a number such as 96 never indexes past
        // the end.
        for (int d : group.departements) {
            // A number out of range or given twice stops the build.
            if (d < 1 || d > kLastDepartement || table[d] != 0) throw "bad departement table";
            table[d] = group.region;
        }
    }
    // Starts at 1 because entry 0 stays empty. Dropping 20 from the groups, for example, would
    // leave table[20] at 0 and be caught here.
    for (int d = 1; d <= kLastDepartement; ++d) {
        if (table[d] == 0) throw "departement missing";
    }
    return table;
}
// constexpr forces the evaluation at compile time, which is what turns a throw in by_number into a
// build error; with plain const it could become a failure at startup.
constexpr auto kRegionOf = by_number();

constexpr Question kQuestion{"Insert the first two figures of the Zip Code: ", AnswerKind::number,
                             Topic::postal_code};

Verdict decide_france(const CallsignParts&, const Answer* answer) {
    // A null answer means nothing has been asked yet, so this must come before the pointer is
    // read.
    if (!answer) return Verdict::ask(kQuestion);
    const int d = answer->number;
    // The lower bound keeps 0 from returning the empty entry as a region. An answer of 75 gives
    // region 23, and 20 gives 43.
    if (d >= 1 && d <= kLastDepartement) return Verdict::placed_in(kRegionOf[d]);
    return Verdict::refuse({"Wrong Zip! Try again."}, Retry::opening);
}

constexpr std::string_view kOpening[] = {"France: contacts are valid from 1st January 1958", ""};

// STATE: the département number; Corsica's two codes are département 20.
constexpr StateCode kStateCodes[] = {
    {"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}, {"07", "07"},
    {"08", "08"}, {"09", "09"}, {"10", "10"}, {"11", "11"}, {"12", "12"}, {"13", "13"}, {"14", "14"},
    {"15", "15"}, {"16", "16"}, {"17", "17"}, {"18", "18"}, {"19", "19"}, {"2A", "20"}, {"2B", "20"},
    {"21", "21"}, {"22", "22"}, {"23", "23"}, {"24", "24"}, {"25", "25"}, {"26", "26"}, {"27", "27"},
    {"28", "28"}, {"29", "29"}, {"30", "30"}, {"31", "31"}, {"32", "32"}, {"33", "33"}, {"34", "34"},
    {"35", "35"}, {"36", "36"}, {"37", "37"}, {"38", "38"}, {"39", "39"}, {"40", "40"}, {"41", "41"},
    {"42", "42"}, {"43", "43"}, {"44", "44"}, {"45", "45"}, {"46", "46"}, {"47", "47"}, {"48", "48"},
    {"49", "49"}, {"50", "50"}, {"51", "51"}, {"52", "52"}, {"53", "53"}, {"54", "54"}, {"55", "55"},
    {"56", "56"}, {"57", "57"}, {"58", "58"}, {"59", "59"}, {"60", "60"}, {"61", "61"}, {"62", "62"},
    {"63", "63"}, {"64", "64"}, {"65", "65"}, {"66", "66"}, {"67", "67"}, {"68", "68"}, {"69", "69"},
    {"70", "70"}, {"71", "71"}, {"72", "72"}, {"73", "73"}, {"74", "74"}, {"75", "75"}, {"76", "76"},
    {"77", "77"}, {"78", "78"}, {"79", "79"}, {"80", "80"}, {"81", "81"}, {"82", "82"}, {"83", "83"},
    {"84", "84"}, {"85", "85"}, {"86", "86"}, {"87", "87"}, {"88", "88"}, {"89", "89"}, {"90", "90"},
    {"91", "91"}, {"92", "92"}, {"93", "93"}, {"94", "94"}, {"95", "95"},
};

}  // namespace

// Designated initialisers must follow the order in which Rule declares its members. validity_lines
// counts only the first line of kOpening, not the empty one after it.
const Rule kFrance{.id = RuleId::france, .country = "France", .opening = kOpening, .validity_lines = 1,
                   .valid_from = {1958, 1, 1}, .decide = decide_france, .label = "France", .question = kQuestion,
                   .state = {kStateCodes}, .postal = PostalForm{{"F", "FR"}, PostalShape::figures, 5, 2},
                   .reads = kReadsNone, .places = {{}, "FR"}};

}  // namespace tarven
