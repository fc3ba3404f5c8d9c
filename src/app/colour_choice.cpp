// Whether the report is coloured, and for which background.
#include "app/options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {

// Decides from the option given, the terminal and the environment whether to colour, and whether
// the background is light. Each decision has a form that takes the environment's values as
// arguments, and a shorter one that reads them with getenv and passes them on.
bool colour_wanted(const char* no_color) { return no_color == nullptr || *no_color == '\0'; }

bool colour_wanted() { return colour_wanted(std::getenv("NO_COLOR")); }

bool colour_chosen(ColourChoice choice, bool terminal, const char* no_color, const char* term) {
    switch (choice) {
    case ColourChoice::always: return true;
    case ColourChoice::never: return false;
    case ColourChoice::automatic: break;
    }
    // The null test on TERM must come before it is dereferenced; unset, empty or "dumb" all mean
    // no colour.
    return terminal && colour_wanted(no_color) && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool colour_chosen(ColourChoice choice, bool terminal) {
    return colour_chosen(choice, terminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
}

bool light_background(Background choice, const char* colorfgbg) {
    if (choice != Background::automatic) return choice == Background::light;
    if (colorfgbg == nullptr) return false;
    // rxvt's form, "fg;bg" or "fg;xpm;bg": the background is the last number.
    std::string_view text(colorfgbg);
    const std::size_t semicolon = text.rfind(';');
    if (semicolon == std::string_view::npos) return false;
    text.remove_prefix(semicolon + 1);
    // One or two digits only, so std::stoi can neither throw nor overflow; "15;default" stops here
    // as not light.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), is_digit)) return false;
    const int bg = std::stoi(std::string(text));
    // "0;15" gives 15, light; "15;0" gives 0 and "7;8" gives 8, both dark.
    return bg == 7 || (bg >= 9 && bg <= 15);
}

bool light_background(Background choice) { return light_background(choice, std::getenv("COLORFGBG")); }

}  // namespace tarven
