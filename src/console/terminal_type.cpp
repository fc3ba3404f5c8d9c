// Kept apart: <term.h> names capabilities by macros (lines, bell, ...).
#include "console/curses_terminal.h"

#include <curses.h>
#include <string>
#include <term.h>
#include <unistd.h>

namespace tarven {

bool can_drive_terminal(const char* term, std::string& error) {
    TERMINAL* saved = cur_term;
    int status = 0;
    // Given a status pointer, setupterm() returns an error instead of printing a message and
    // ending the program.
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        set_curterm(saved);
        error = std::string("cannot use the terminal type '") + term + "'";
        return false;
    }
    TERMINAL* probe = cur_term;
    const char* cup = tigetstr("cup");
    const bool moves = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    // The earlier terminal becomes current again before the probe is freed, so `cur_term` is not
    // left pointing at freed memory.
    set_curterm(saved);
    del_curterm(probe);
    if (!moves) error = std::string("cannot use the terminal type '") + term + "': it cannot move the cursor";
    return moves;
}

}  // namespace tarven
