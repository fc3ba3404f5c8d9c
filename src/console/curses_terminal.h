// The real terminal: ncursesw draws the screen model and decodes keys.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace tarven {

class CursesTerminal : public Terminal {
public:
    // Sets up the terminal on standard input and output. Returns nullptr,
    // with the reason in `error`, when they are not a terminal or the
    // terminal cannot be used. Without `use_colour` every cell is plain text.
    static std::unique_ptr<CursesTerminal> open(std::string& error, bool use_colour = true);

    // Puts the terminal back as it was (modes, cursor, colours), leaving the
    // last screen readable. Safe to call more than once.
    virtual void restore() = 0;
};

// The notice shown instead of the screen while the terminal is too small.
inline constexpr const char* kTooSmallNotice =
    "TARVEN Tool needs a terminal of at least 80x24 - please enlarge it";
// The smallest terminal the screen fits: row 25 is used by nothing ordinary.
inline constexpr int kMinRows = 24;

}  // namespace tarven
