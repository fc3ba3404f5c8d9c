// Kept apart: <term.h> names capabilities by macros (lines, tab, bell, ...).
#include "support/pty_harness.h"

#include <curses.h>
#include <map>
#include <term.h>
#include <unistd.h>

namespace tarven::test {

std::string terminfo_string(const std::string& term, const char* name) {
    static std::map<std::pair<std::string, std::string>, std::string> cache;
    const auto key = std::pair{term, std::string(name)};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TERMINAL* saved = cur_term;
    int error = 0;
    std::string value;
    // With an error pointer given, setupterm returns on an unknown type instead of ending the
    // process; the empty value is then cached as well.
    if (setupterm(term.c_str(), STDERR_FILENO, &error) == OK) {
        TERMINAL* mine = cur_term;
        const char* text = tigetstr(name);
        if (text != nullptr && text != reinterpret_cast<char*>(-1)) value = text;
        // The saved terminal becomes current again before `mine` is freed, and `value` already
        // holds a copy of the string.
        set_curterm(saved);
        del_curterm(mine);
    }
    return cache[key] = value;
}

}  // namespace tarven::test
