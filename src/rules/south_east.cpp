// Greece by Mount Athos, call area or IOTA number; Cyprus and Malta at once;
// Romania by call area; Bulgaria by postal code.
#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {
namespace {

// Outcomes of the Greek call-area table that are not regions.
constexpr RegionNumber kAskIota = 0;
constexpr RegionNumber kCannotManage = -1;

constexpr RegionNumber kMountAthos = 171;

constexpr CodeRow kGreekAreas[] = {
    {"1", 169},            // Sterea Ellas-Evvoia
    {"2", 170},            // Makedhonia
    {"3", 172},            // Peloponnisos
    {"4", 173},            // Thessalia
    {"5", 174},            // Dhodhekanissos
    {"6", 175},            // Ipiros
    {"7", 176},            // Thraki
    {"8", kAskIota},
    {"9", 179},            // Kriti
    {"0", kCannotManage},
};  // anything else (a letter, another character, none): the IOTA question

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

// The Greek decision from the callsign alone: a region, kAskIota or
// kCannotManage.
RegionNumber greek_outcome(const CallsignParts& p) {
    // Call area 2 signed /A, and SY2, are Mount Athos.
    if (p.third == "2" && p.tail == "/A") return kMountAthos;
    if (p.second == "Y" && p.area == "2") return kMountAthos;
    return find_code(kGreekAreas, p.area).value_or(kAskIota);
}

}  // namespace

Next rule_greece(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Greece: contacts are valid from 1st January 1981");
        const RegionNumber outcome = greek_outcome(s.parts);
        if (outcome == kCannotManage) {
            c.print_line("Sorry I cannot manage this call.");
            return {ask_another_search};
        }
        if (outcome != kAskIota) return found(s, outcome);
        const int iota = c.ask_number("Please insert the IOTA reference number (without EU): ");
        if (auto region = find_range(kGreekIota, iota)) return found(s, *region);
        c.print_line("What is this, guy? Is it the number of your shoes?");
        c.print_line("");
        c.print_line("Ok, again...");
        c.print_line("");
    }
}

Next rule_cyprus(Session& s) {
    print_opening(s.console, "Cyprus: contacts are valid from 1st May 2004");
    return found(s, 228);  // Kypros
}

Next rule_malta(Session& s) {
    print_opening(s.console, "Malta: contacts are valid from 1st May 2004");
    return found(s, 227);  // Maltese Archipelago
}

Next rule_romania(Session& s) {
    print_opening(s.console, "Romania: contact are valid from 1st January 2007");
    if (auto region = find_code(kRomanianAreas, s.parts.area)) return found(s, *region);
    s.console.print_line(" This call seems to be wrong, please check.");
    return {ask_another_search};
}

Next rule_bulgaria(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.print_line("Bulgaria: contacts are valid from 1st January 2007");
        const int code = c.ask_number("Please insert the zip code:");
        if (auto region = find_range(kBulgarianCodes, code)) return found(s, *region);
        c.print_line("Wrong ZIP, retry.");
    }
}

}  // namespace tarven
