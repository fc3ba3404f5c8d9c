// France: the first two figures of the postal code are the département
// number, which names the region.
#include <array>
#include <initializer_list>

#include "rules/common.h"

namespace tarven {

namespace {

struct DepartementGroup {
    RegionNumber region;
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

constexpr int kLastDepartement = 95;

// The groups turned into a table indexed by département number (0: none).
constexpr std::array<RegionNumber, kLastDepartement + 1> by_number() {
    std::array<RegionNumber, kLastDepartement + 1> table{};
    for (const DepartementGroup& group : kGroups) {
        for (int d : group.departements) {
            // A number out of range or given twice stops the build.
            if (d < 1 || d > kLastDepartement || table[d] != 0) throw "bad departement table";
            table[d] = group.region;
        }
    }
    for (int d = 1; d <= kLastDepartement; ++d) {
        if (table[d] == 0) throw "departement missing";
    }
    return table;
}
constexpr auto kRegionOf = by_number();

Verdict decide_france(const CallsignParts&, const Answer* answer) {
    if (!answer) {
        return Verdict::ask({"Insert the first two figures of the Zip Code: ", AnswerKind::number,
                             Topic::postal_code});
    }
    const int d = answer->number;
    if (d >= 1 && d <= kLastDepartement) return Verdict::placed_in(kRegionOf[d]);
    return Verdict::refuse({"Wrong Zip! Try again."}, Retry::opening);
}

constexpr std::string_view kOpening[] = {"France: contacts are valid from 1st January 1958", ""};

}  // namespace

const Rule kFrance{RuleId::france, "France", kOpening, 1, {1958, 1, 1}, decide_france};

}  // namespace tarven
