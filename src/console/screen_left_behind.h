// The screen the program leaves on the terminal when it ends: a pure
// function of the screen model and what the terminal can do, so that it is
// tested without a terminal.
#pragma once

#include <array>
#include <string>

#include "console/console.h"

namespace tarven {

// The terminal's abilities the screen left behind needs, as text ready to
// write (padding removed); an empty text where the terminal lacks one.
struct TerminalAbilities {
    int lines = kRows;     // the terminal's size now
    int columns = kColumns;
    std::string plain;     // sgr0: attributes and colours off
    std::string clear;     // clear the screen
    std::string cursor_address;  // cup, with its parameters still in it
    // Writing the last cell of the screen scrolls it (auto margins without
    // the delayed wrap).
    bool last_cell_scrolls = false;
    // What turns each PC colour on after `plain`; empty for plain text.
    std::array<std::string, 16> colour{};
    // Each code page 850 byte as the locale writes it.
    std::array<std::string, 256> glyph{};
};

// On a terminal the screen fits, every cell of it in its colour and the
// cursor where the model has it; on a smaller one, the model's rows from
// the first to the last that holds text, one line each, without trailing
// blanks. Empty when there is nothing to show.
std::string screen_left_behind(const ScreenModel& model, const TerminalAbilities& abilities);

}  // namespace tarven
