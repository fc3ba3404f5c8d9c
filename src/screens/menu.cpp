// The main menu, and the loop that runs the screens.
#include "screens/screens.h"

namespace tarven {

Next main_menu(Session& s) {
    Console& c = s.console;
    c.clear_screen();
    c.set_colour(kBrightWhite);
    c.move_to(1, 15);
    c.print_line("TARVEN Tool \xB8 QL8MT");
    c.move_to(4, 8);
    c.set_colour(kLightMagenta);
    c.print_line("1 - ER Search");
    c.move_to(5, 8);
    c.print_line("2 - ER Lookup");
    c.move_to(6, 8);
    c.print_line("3 - End program");
    c.print_line("");
    switch (c.ask_number("Choose an option: ")) {
    case 1: return {region_search};
    case 2: return {region_lookup};
    case 3: return {farewell};
    // Any other number brings the menu up again as a new step, without a message.
    default: return {main_menu};
    }
}

// Screens return their successor instead of calling it, and an empty Next, as farewell returns,
// ends the loop. A ProgramEnd thrown inside a screen or on_step ends it early with its own status;
// other exceptions pass through to the caller.
int run_screens(Session& s, Screen first, const std::function<void()>& on_step) {
    try {
        for (Next next{first}; next.screen != nullptr; next = next.screen(s)) {
            if (on_step) on_step();
        }
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return s.exit_status;
}

int run_program(Session& s) { return run_screens(s, main_menu); }

}  // namespace tarven
