// The farewell: the thanks, the date and time, and "73 DE QL8MT" in Morse.
#include <vector>

#include "screens/screens.h"

namespace tarven {

Next farewell(Session& s) {
    Console& c = s.console;
    const LocalTime now = round_to_second(s.clock());
    c.set_colour(kBrightWhite);
    c.print_line("");
    c.print_line("Thanks for using TARVEN Tool. Best 73 de QL8MT");
    c.print_line("Date (mm-dd-yyyy): " + format_date(now));
    c.print_line("Local time:        " + format_time(now));
    c.present();

    MusicState music;
    std::vector<ToneEvent> tune;
    for (std::string_view text : farewell_tune()) {
        auto events = parse_music(text, music);
        tune.insert(tune.end(), events.begin(), events.end());
    }
    // The tune stops for a Ctrl+C, and when the terminal goes away: the
    // program then ends as for any lost terminal.
    Terminal& terminal = c.terminal();
    bool lost = false;
    const bool finished = s.speaker.play(tune, [&terminal, &lost] {
        if (terminal.interrupt_pending()) return true;
        lost = terminal.input_lost();
        return lost;
    });
    if (!finished) {
        if (lost) throw ProgramEnd(kExitInputLost);
        c.print_line("*Break*");
        c.present();
        throw ProgramEnd(kExitBreak);
    }
    s.exit_status = 0;
    return {};
}

}  // namespace tarven
