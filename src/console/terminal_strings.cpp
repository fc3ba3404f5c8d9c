#include "console/terminal_strings.h"

#include <cerrno>
#include <curses.h>
#include <string_view>
#include <unistd.h>

#include "console/curses_terminal.h"

namespace tarven {

const char* capability(const char* name) {
    const char* text = tigetstr(name);
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void write_capability(const char* name) {
    if (const char* text = capability(name)) write_all(without_padding(text));
}

// Curses ends every update by going back to colour pair 0, here the
// terminal's default colours: it writes orig_pair and then, since it counts
// the old pair among the attributes, exit_attribute_mode. Where sgr0 is an
// SGR 0, which puts the default colours back by itself, orig_pair only
// repeats it (8 of the 25 bytes a typed key wrote on xterm), so the copy of
// the terminal's description that curses loaded for this program gets an
// empty orig_pair; the terminal database is not touched. Sound only while
// curses goes to pair 0 with plain attributes alone, always followed by
// sgr0: so only with the default colours as pair 0 and every style in a
// pair of its own.
void drop_repeated_default_colours() {
    char* op = tigetstr("op");
    const char* sgr0 = capability("sgr0");
    if (op == nullptr || op == reinterpret_cast<char*>(-1) || sgr0 == nullptr) return;
    if (sgr0_restores_default_colours(without_padding(sgr0), without_padding(op))) op[0] = '\0';
}

bool sgr0_restores_default_colours(std::string_view sgr0, std::string_view op) {
    if (op != "\x1b[39;49m" && op != "\x1b[49;39m") return false;
    // The last SGR in sgr0 decides its colours: only an SGR 0 (no
    // parameters, or a single 0) leaves the default ones.
    std::string_view last;
    bool any = false;
    for (std::size_t at = sgr0.find("\x1b["); at != std::string_view::npos; at = sgr0.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < sgr0.size() && !(sgr0[end] >= 0x40 && sgr0[end] <= 0x7e)) ++end;
        if (end == sgr0.size()) return false;
        if (sgr0[end] != 'm') continue;
        last = sgr0.substr(at + 2, end - at - 2);
        any = true;
    }
    return any && (last.empty() || last == "0");
}

std::string without_padding(std::string_view capability) {
    std::string out;
    out.reserve(capability.size());
    for (std::size_t i = 0; i < capability.size(); ++i) {
        if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
            const std::size_t close = capability.find('>', i + 2);
            if (close != std::string_view::npos &&
                capability.substr(i + 2, close - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(capability[i]);
    }
    return out;
}

}  // namespace tarven
