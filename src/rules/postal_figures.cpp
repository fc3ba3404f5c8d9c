// Whole postal codes of figures, as addresses print them.
#include "rules/common.h"

#include <string>

#include "text/text.h"

namespace tarven {

std::string postal_figures(std::string_view written, std::span<const std::string_view> letters,
                           std::size_t figures, std::size_t split) {
    std::string_view s = trim_blanks(written);
    for (std::string_view prefix : letters) {
        if (s.size() > prefix.size() + 1 && same_letters(s.substr(0, prefix.size()), prefix) &&
            (s[prefix.size()] == '-' || is_blank(s[prefix.size()]))) {
            s = trim_blanks(s.substr(prefix.size() + 1));
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            out += c;
            continue;
        }
        // One blank or dash, and only after the first `split` figures.
        if ((c == '-' || is_blank(c)) && split != 0 && out.size() == split && i + 1 < s.size() &&
            is_digit(s[i + 1]) && is_digit(s[i - 1])) {
            continue;
        }
        return {};
    }
    return out.size() == figures ? out : std::string();
}

}  // namespace tarven
