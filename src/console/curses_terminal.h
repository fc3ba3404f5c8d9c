// The real terminal: ncursesw draws the screen model; keys are read and
// decoded here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace tarven {

class CursesTerminal : public Terminal {
public:
    // Sets up the terminal on standard input and output. Returns nullptr,
    // with the reason in `error`, when they are not a terminal or the
    // terminal cannot be used; the terminal is then as it was. Without
    // `use_colour` every cell is plain text.
    static std::unique_ptr<CursesTerminal> open(std::string& error, bool use_colour = true);

    // Puts the terminal back as it was (modes, cursor, colours), leaves the
    // last screen on it exactly as the model holds it, and discards keys
    // typed but not read. Safe to call more than once.
    virtual void restore() = 0;

    // For the fatal path: puts the terminal's modes back at once, from
    // anywhere (a signal handler, std::terminate), and never blocks, even
    // when the terminal has stopped reading. The screen is not reprinted.
    static void restore_at_once();
};

// The smallest terminal the screen fits: row 25 is used by nothing ordinary.
inline constexpr int kMinRows = 24;

// The notice shown instead of the screen while the terminal is too small,
// with the terminal's size, wrapped at word boundaries to `columns`; at
// most `rows` lines.
std::vector<std::string> too_small_notice(int columns, int rows);

// Whether writing `sgr0` (exit_attribute_mode) also puts back the
// terminal's default colours, as `op` (orig_pair) does: sgr0's last SGR is
// an SGR 0 and op is the ECMA-48 default foreground and background.
bool sgr0_restores_default_colours(std::string_view sgr0, std::string_view op);

// A terminfo string without its padding markers ("$<5>", "$<2/>"), which
// only tputs understands.
std::string without_padding(std::string_view capability);

}  // namespace tarven
