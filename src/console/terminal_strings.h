// The terminal's terminfo strings as the console reads and writes them,
// outside curses' own output.
#pragma once

#include <string>

namespace tarven {

// A terminfo string capability, or nullptr when the terminal lacks it.
const char* capability(const char* name);

// All of `text` onto standard output, whatever a signal interrupts.
void write_all(const std::string& text);

// A capability written directly, without its padding. Curses' output has
// all been written by then, so it comes after it, in order.
void write_capability(const char* name);

// Curses ends every update with the default colours; see the definition.
void drop_repeated_default_colours();

}  // namespace tarven
