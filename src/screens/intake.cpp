// "Euro-Region Search": reads the callsign, shows it back, splits it and
// acts on the routing's decision.
#include "screens/screens.h"

namespace tarven {

namespace {

// Works on the parts that region_search stored in the session. Text in to.before is printed first,
// whatever the kind of route.
Next prefix_routing(Session& s) {
    const Route to = route(s.parts);
    Console& c = s.console;
    if (!to.before.empty()) c.print_line(to.before);
    switch (to.kind) {
    case Route::Kind::rule: return run_rule(s, rule_for(to.rule));
    case Route::Kind::direct:
        s.region = to.region;
        // A direct route must carry a validity, since the pointer is followed unchecked; an empty
        // line in it prints nothing.
        if (!to.validity->line.empty()) c.print_line(to.validity->line);
        return {show_result};
    case Route::Kind::give_up: return {ask_another_search};
    case Route::Kind::not_eu: break;
    }
    return {reject_not_eu};
}

}  // namespace

Next region_search(Session& s) {
    Console& c = s.console;
    c.clear_screen();
    s.parts.call.clear();
    c.set_colour(kYellow);
    c.move_to(1, 15);
    c.print_line("Euro-Region Search");
    c.print_line("");
    const std::string typed = c.ask_text("Insert the callsign: ");
    c.print_line("");
    // Capitals come first because the rules compare with capital letters: sy2a has to become SY2A
    // for decide_greece to match its Y.
    s.parts = decompose(upper_case(typed));

    c.clear_screen();
    c.print_line("Callsign: " + s.parts.call);
    c.print_line("");
    if (italian_warning(s.parts)) c.print_line(kItalianWarning);
    return {prefix_routing};
}

}  // namespace tarven
