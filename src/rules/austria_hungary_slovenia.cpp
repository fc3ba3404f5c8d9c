// Austria and Hungary by call area; Slovenia by the first postal-code digit.
#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {
namespace {

constexpr CodeRow kAustrianAreas[] = {
    {"1", 160},  // Wien
    {"2", 161},  // Salzburg
    {"3", 162},  // Niederoesterreich
    {"4", 163},  // Burgenland
    {"5", 164},  // Oberoesterreich
    {"6", 165},  // Steiermark
    {"7", 166},  // Tirol
    {"8", 167},  // Kaerntern
    {"9", 168},  // Vorarlberg
};  // "0", any other character or none: declined

constexpr CodeRow kHungarianAreas[] = {
    {"0", 223},  // Tisza
    {"1", 217},  // Zala-Raba
    {"2", 218},  // Bacony
    {"3", 220},  // Duna West
    {"4", 218},  // Bacony
    {"5", 219},  // Budapest
    {"6", 222},  // Duna North
    {"7", 222},  // Duna North
    {"8", 221},  // Duna East
    {"9", 223},  // Tisza
};  // anything else: not from the European Union

constexpr RangeRow kSlovenianDigits[] = {
    {1, 1, 225}, {4, 4, 225}, {8, 8, 225},  // Sava
    {2, 2, 226}, {3, 3, 226}, {9, 9, 226},  // Drava
    {5, 5, 224}, {6, 6, 224},               // Juli-Kras-Adria
};

// A call area "M" (as in OEM6 or HAM5) stands for the fourth character.
void replace_m_area(CallsignParts& parts) {
    if (parts.area == "M") parts.area = parts.fourth;
}

}  // namespace

Next rule_austria(Session& s) {
    s.console.print_line("Austria: contacts are valid from 1st January 1995");
    replace_m_area(s.parts);
    if (auto region = find_code(kAustrianAreas, s.parts.area)) return found(s, *region);
    s.console.print_line("Sorry, I cannot manage this call.");
    return {ask_another_search};
}

Next rule_hungary(Session& s) {
    print_opening(s.console, "Hungary: contacts are valid from 1st May 2004");
    replace_m_area(s.parts);
    if (auto region = find_code(kHungarianAreas, s.parts.area)) return found(s, *region);
    return {reject_not_eu};
}

Next rule_slovenia(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, "Slovenia: contacts are valid from 1st May 2004");
        const int digit = c.ask_number("Please insert the first digit of the ZIP Code: ");
        if (auto region = find_range(kSlovenianDigits, digit)) return found(s, *region);
        c.print_line("This digit is wrong, please try again");
    }
}

}  // namespace tarven
