// Germany: the first letter of the station's DOK names the region; calls of
// the former East Germany are explained and not placed.
#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

namespace {

// J is no key: a DOK beginning with J is special and entered as Z.
constexpr CodeRow kDokLetters[] = {
    {"A", 57},  // Baden
    {"B", 58},  // Franken
    {"C", 59},  // Sued Bayern
    {"D", 60},  // Berlin
    {"E", 61},  // Hamburg
    {"F", 62},  // Hessen
    {"G", 63},  // Koeln-Aachen
    {"H", 64},  // Niedersachsen
    {"I", 65},  // Nordsee
    {"K", 66},  // Rheinland-Pfalz
    {"L", 67},  // Ruhrgebiet
    {"M", 68},  // Schleswig Holstein
    {"N", 69},  // Nord Westfalen
    {"O", 70},  // Sued Westfalen
    {"P", 71},  // Wuerttemberg
    {"Q", 72},  // Saarland
    {"R", 73},  // Nordrhein
    {"S", 74},  // Sachsen
    {"T", 75},  // Schwaben
    {"U", 76},  // Ost-Bayern
    {"V", 77},  // Mecklenburg-Vorpommern
    {"W", 78},  // Sachsen-Anhalt
    {"X", 79},  // Thueringen
    {"Y", 80},  // Brandenburg
    {"Z", 81},  // VFDB Stations and Special DOKs
};

constexpr RegionNumber kAntarctica = 180;

}  // namespace

Next rule_germany(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.print_line("Germany: contacts are valid from 1st January 1958 (West Germany)");
        c.print_line("and from 3rd October 1990 (former East Germany)");
        c.print_line("");
        if (s.parts.second == "P") return found(s, kAntarctica);

        const std::string answer = upper_case(c.ask_text("Insert the DOK letter (for Special DOKs insert Z): "));
        // An empty answer, or one not beginning with a letter, starts again silently.
        if (!code_in(answer, 'A', 'Z')) continue;
        if (answer[0] == 'J') {
            c.beep();
            c.print_line("This DOK is a Special DOK, please insert Z ");
            continue;
        }
        if (answer.size() != 1) continue;  // a longer answer starts again silently
        if (const auto region = find_code(kDokLetters, answer)) return found(s, *region);
    }
}

Next rule_former_gdr(Session& s) {
    Console& c = s.console;
    c.print_line("This call belonged to ex DDR. It can be valid only if the QSO was");
    c.print_line("on or after October 3rd 1990, before this station got a new call.");
    c.print_line("But I cannot manage this call, sorry!");
    return {ask_another_search};
}

}  // namespace tarven
