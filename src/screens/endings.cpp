// The four endings of a search.
#include "screens/screens.h"

namespace tarven {

// Expects s.region to be set already, by run_rule or prefix_routing. The follow-up question is
// called directly, so run_screens does not see it as a step of its own.
Next show_result(Session& s) {
    Console& c = s.console;
    c.set_colour(kLightCyan);
    c.print_text("The Euro Region is: ");
    c.print_number(s.region);
    c.print_text(", ");
    c.print_line(region_name(s.region));
    return ask_another_search(s);
}

Next ask_another_search(Session& s) {
    Console& c = s.console;
    c.set_colour(kGreen);
    c.print_line("");
    return {c.ask_yes_no("Another Search? (y/n): ") == "Y" ? main_menu : farewell};
}

// Unlike ask_another_search, where anything but Y leads to the farewell, this repeats the line and
// the question until the reply is Y or N.
Next reject_not_eu(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.set_colour(kLightMagenta);
        c.print_line(kNotEuLine);
        const std::string answer = c.ask_yes_no("Would you like to try again? (y/n)");
        if (answer == "Y") return {region_search};
        if (answer == "N") return {farewell};
    }
}

Next warn_bad_callsign(Session& s) {
    Console& c = s.console;
    c.clear_screen();
    c.print_line(kBadCallsignLine);
    c.print_line("Press any key");
    c.wait_key();
    return {main_menu};
}

}  // namespace tarven
