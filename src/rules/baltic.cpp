// Estonia, Latvia and Lithuania: the Estonian call areas, and one question
// for the first two postal-code digits in Latvia and Lithuania.
#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

namespace {

// Estonian call areas; "9" is a special call and has no region.
constexpr CodeRow kEstonianCallAreas[] = {
    {"0", 181},                                      // Eesti Baltic Islands
    {"1", 182}, {"2", 182}, {"3", 182}, {"4", 182},  // North Eesti
    {"5", 183}, {"6", 183}, {"7", 183}, {"8", 183},  // South Eesti
};

// The first two digits of the Latvian postal code.
constexpr RangeRow kLatvianPostalCodes[] = {
    {10, 10, 184}, {20, 21, 184}, {30, 30, 184}, {39, 39, 184}, {50, 52, 184},  // Riga-Zemgale
    {31, 38, 185},                                                              // Kurzeme
    {40, 48, 186}, {53, 57, 186},                                               // Livonija
};

// The first two digits of the Lithuanian postal code; 43 is in no row.
constexpr RangeRow kLithuanianPostalCodes[] = {
    {0, 0, 188},    // Baltic Lietuva
    {1, 42, 189},   // Eastern Lietuva
    {44, 71, 190},  // Southern Lietuva
    {72, 75, 188},
    {76, 90, 187},  // Zemaitija
    {91, 99, 188},
};

}  // namespace

Next rule_estonia(Session& s) {
    Console& c = s.console;
    print_opening(c, "Estonia: contacts are valid from 1st May 2004");
    if (const auto region = find_code(kEstonianCallAreas, s.parts.area)) return found(s, *region);
    if (s.parts.area == "9") {
        c.print_line("This is a special call. Sorry I cannot detect the ER");
    } else {
        // A letter from a "/" suffix, or no call-area character at all.
        c.print_line(" This call seems to be wrong, please check.");
    }
    return {ask_another_search};
}

Next rule_latvia(Session& s) {
    Console& c = s.console;
    c.print_line("Latvia: contacts are valid from 1st May 2004");
    const int zip = c.ask_number("Insert first 2 digits of the ZIP Code: ");
    if (const auto region = find_range(kLatvianPostalCodes, zip)) return found(s, *region);
    c.print_line("Sorry I cannot manage this ZIP Code");
    return {ask_another_search};
}

Next rule_lithuania(Session& s) {
    Console& c = s.console;
    c.print_line("Lithuania: contacts are valid from 1st May 2004");
    const int zip = c.ask_number("Insert the ZIP Code (2 digits): ");
    if (const auto region = find_range(kLithuanianPostalCodes, zip)) return found(s, *region);
    c.print_line("Sorry, cannot recognize this ZIP Code");
    return {ask_another_search};
}

}  // namespace tarven
