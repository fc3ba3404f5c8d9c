// Belgium and the Netherlands: postal-code ranges, and the Dutch Caribbean
// calls placed from the callsign.
#include "rules/common.h"
#include "rules/rules.h"

namespace tarven {

namespace {

constexpr std::string_view kBelgiumLine = "Belgium: contacts are valid from 1st January 1958";
constexpr std::string_view kNetherlandsLine = "Netherlands: contacts are valid from 1st January 1958";

// The whole Belgian postal code.
constexpr RangeRow kBelgianPostalCodes[] = {
    {1000, 1299, 50},  // Bruxelles
    {1300, 1499, 49},  // Region Wallonne
    {1500, 3999, 48},  // Vlaams Belgie
    {4000, 7999, 49},  // Region Wallonne
    {8000, 9999, 48},  // Vlaams Belgie
};

// The first two figures of the Dutch postal code.
constexpr RangeRow kDutchPostalCodes[] = {
    {10, 42, 52},  // Holland-Central Netherlands
    {43, 64, 53},  // Zeeland-Southern Netherlands
    {65, 77, 52},
    {78, 79, 51},  // Fries-Northern Netherlands
    {80, 83, 52},
    {84, 99, 51},
};

// PJ call areas.
constexpr CodeRow kPjCallAreas[] = {
    {"5", 54}, {"6", 54}, {"7", 54}, {"8", 54},  // Dutch North America
    {"2", 55}, {"4", 55}, {"9", 55},             // Dutch South America
};

}  // namespace

Next rule_belgium(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.print_line(kBelgiumLine);
        const int zip = c.ask_number("Please insert the zip code:");
        if (const auto region = find_range(kBelgianPostalCodes, zip)) return found(s, *region);
        c.print_line("Wrong ZIP, retry.");
    }
}

Next rule_netherlands(Session& s) {
    Console& c = s.console;
    for (;;) {
        print_opening(c, kNetherlandsLine);
        const int zip = c.ask_number("Please insert first two figures of the Zip Code: ");
        if (const auto region = find_range(kDutchPostalCodes, zip)) return found(s, *region);
        c.print_line("Wrong Zip, try again.");
    }
}

Next rule_netherlands_pj(Session& s) {
    print_opening(s.console, kNetherlandsLine);
    if (const auto region = find_code(kPjCallAreas, s.parts.area)) return found(s, *region);
    s.console.print_line("Sorry, I cannot manage this call.");
    return {ask_another_search};
}

Next rule_netherlands_p4(Session& s) {
    s.console.print_line(kNetherlandsLine);
    return found(s, 55);  // Dutch South America, whatever follows P4
}

}  // namespace tarven
