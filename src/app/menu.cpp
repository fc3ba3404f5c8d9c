// The main menu, the farewell, and the loop that runs the screens.
#include <vector>

#include "app/clock.h"
#include "app/music.h"
#include "app/session.h"

namespace tarven {

// A screen returns its successor instead of calling it, so going back and forth between screens
// does not deepen the stack. A number other than 1, 2 or 3 returns the menu itself, which clears
// and draws again.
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
    default: return {main_menu};
    }
}

Next farewell(Session& s) {
    Console& c = s.console;
    // The clock is read once and both lines are formatted from that value, so date and time cannot
    // fall on different sides of midnight.
    const LocalTime now = round_to_second(s.clock());
    c.set_colour(kBrightWhite);
    c.print_line("");
    c.print_line("Thanks for using TARVEN Tool. Best 73 de QL8MT");
    c.print_line("Date (mm-dd-yyyy): " + format_date(now));
    c.print_line("Local time:        " + format_time(now));
    c.present();

    MusicState music;
    std::vector<ToneEvent> tune;
    for (std::string_view text : kFarewellTune) {
        auto events = parse_music(text, music);
        tune.insert(tune.end(), events.begin(), events.end());
    }
    Terminal& terminal = c.terminal();
    // A false result is treated as a break: the throw skips the zero status below and reaches
    // run_program, which returns kExitBreak.
    if (!s.speaker.play(tune, [&terminal] { return terminal.interrupt_pending(); })) {
        c.print_line("*Break*");
        c.present();
        throw ProgramEnd(kExitBreak);
    }
    s.exit_status = 0;
    return {};
}

int run_program(Session& s) {
    try {
        // The empty Next that farewell returns has a null screen, which ends the loop.
        for (Next next{main_menu}; next.screen != nullptr;) next = next.screen(s);
    } catch (const ProgramEnd& end) {
        return end.status;
    }
    return s.exit_status;
}

}  // namespace tarven
