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
    // terminal cannot be used.
    static std::unique_ptr<CursesTerminal> open(std::string& error);

    // Puts the terminal back as it was (modes, cursor, colours), leaving the
    // last screen readable. Safe to call more than once.
    virtual void restore() = 0;
};

}  // namespace tarven
