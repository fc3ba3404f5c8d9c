// "Euro-Region Search": reads the callsign, shows it back, splits it.
#include "app/session.h"
#include "search/routing.h"

namespace tarven {

namespace {

// Character n (from 1) of the text, or the empty text when it is shorter.
std::string char_at(std::string_view text, std::size_t n) {
    return n <= text.size() ? std::string(1, text[n - 1]) : std::string();
}

}  // namespace

CallsignParts decompose(std::string_view call) {
    CallsignParts p;
    p.call = std::string(call);
    p.tail = std::string(call.size() < 2 ? call : call.substr(call.size() - 2));
    p.first = char_at(call, 1);
    p.second = char_at(call, 2);
    p.area = char_at(call, 3);
    p.third = p.area;
    p.fourth = char_at(call, 4);
    if (p.tail.size() == 2 && p.tail[0] == '/') p.area = p.tail.substr(1);
    return p;
}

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
    s.parts = decompose(upper_case(typed));

    c.clear_screen();
    c.print_line("Callsign: " + s.parts.call);
    c.print_line("");
    // Characters after "Z" cannot stand in an Italian call; warn, but go on.
    if (s.parts.first == "I" && code_of(s.parts.fourth) > 'Z') {
        c.print_line("This call seems to be wrong");
    }
    return {prefix_routing};
}

}  // namespace tarven
