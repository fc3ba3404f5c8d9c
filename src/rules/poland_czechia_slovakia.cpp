// Poland by province letter; the Czech Republic by OL call area or region
// letter; Slovakia by the first three postal-code figures.
#include "rules/common.h"
#include "rules/rules.h"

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

}  // namespace

Next rule_poland(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Poland: contacts are valid from 1st May 2004");
        const std::string letter = upper_case(c.ask_text(
            "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z): "));
        if (auto region = find_code(kPolishProvinces, letter)) return found(s, *region);
        c.clear_screen();
        c.print_line("The code you entered is wrong, please try again");
        c.print_line("");
    }
}

Next rule_czech(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Czech Republic: Contacts are valid from 1st May 2004");
        if (s.parts.second == "L") {
            if (auto region = find_code(kCzechOlAreas, s.parts.area)) return found(s, *region);
        }
        const std::string letter =
            upper_case(c.ask_text("Please insert the one letter code of the Czech Region (from A to H) "));
        if (auto region = find_code(kCzechLetters, letter)) return found(s, *region);
        c.print_line("The Code you entered is wrong plese try again");
    }
}

Next rule_slovakia(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Slovakia: contacts are valid from 1st May 2004");
        const int figures = c.ask_number("Please insert the first 3 figures of the zip code: ");
        if (auto region = find_range(kSlovakFigures, figures)) return found(s, *region);
        c.clear_screen();
        c.print_line("Sorry, you entered a wrong code, plese try again");
    }
}

}  // namespace tarven
