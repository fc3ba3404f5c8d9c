// Denmark, Finland and Sweden: postal-code figures, the Finnish islands from
// the callsign, and the Swedish call areas with a county letter for area 7.
#include "rules/common.h"
#include "rules/rules.h"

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

}  // namespace

Next rule_denmark(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.print_line("Denmark: contacts are valid from 1st January 1973");
        const int zip = c.ask_number("Please insert first two figures of the Zip Code: ");
        if (const auto region = find_range(kDanishPostalCodes, zip)) return found(s, *region);
        c.print_line("Wrong Zip, try again.");
    }
}

Next rule_finland(Session& s) {
    Console& c = s.console;
    const CallsignParts& p = s.parts;
    for (;;) {
        print_opening(c, "Finland: contacts are valid from 1st January 1995");
        if (p.second == "J" && p.area == "0") return found(s, 131);  // Market Reef
        if (p.area == "0") return found(s, 130);                     // Aland Islands
        const int zip = c.ask_number("Insert the first two figures of the Zip Code: ");
        if (const auto region = find_range(kFinnishPostalCodes, zip)) return found(s, *region);
        c.print_line("Wrong Zip, try again");
    }
}

Next rule_sweden(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Sweden: contact are valid from 1st January 1995");
        if (const auto region = find_code(kSwedishCallAreas, s.parts.area)) return found(s, *region);
        if (s.parts.area != "7") {
            c.print_line(" This call seems to be wrong, please check.");
            return {ask_another_search};
        }
        const std::string letter = upper_case(c.ask_text("Please insert the 1 letter code (F, G, H, K, L, M): "));
        if (const auto region = find_code(kSwedishArea7Letters, letter)) return found(s, *region);
        c.clear_screen();
        c.print_line(" The letter you inserted is not concerning the call-area #7, please check.");
    }
}

}  // namespace tarven
