// What the page (page_html.cpp) and its tile map (tile_map.cpp) share:
// the terminal's colours, escaping for HTML and XML, the words for a
// region's state, the heading of counts.
#pragma once

#include <charconv>
#include <concepts>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "award/region_state.h"
#include "award/summary.h"

namespace tarven {

// The colour of a code page colour number (0 black, 1 blue, ... 15 white)
// as "#rrggbb"; light grey for a number that is none.
const char* palette(int colour);

// `text` (UTF-8, invalid bytes as U+FFFD) escaped for HTML and XML, both in
// text and in attributes. Control characters, which neither may hold, show
// as U+FFFD too.
void append_escaped(std::string& out, std::string_view text);
std::string escaped(std::string_view text);

// A part of append_all(): text to append escaped.
struct Escaped {
    std::string_view text;
};
inline Escaped esc(std::string_view text) { return {text}; }

inline void append_part(std::string& out, std::string_view text) { out.append(text); }
inline void append_part(std::string& out, const char* text) { out.append(text); }
inline void append_part(std::string& out, char c) { out += c; }
inline void append_part(std::string& out, Escaped text) { append_escaped(out, text.text); }
template <std::integral Number>
    requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
void append_part(std::string& out, Number n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Appends each part to `out` in turn: texts as they are, Escaped ones
// escaped, integers in decimal; no temporary strings between.
template <typename... Parts>
void append_all(std::string& out, const Parts&... parts) {
    (append_part(out, parts), ...);
}

// `value` with `decimals` digits after the point, as printf's "%.*f".
void append_fixed(std::string& out, double value, int decimals);

// The words of a region that never change, made once, escaped where the
// page escapes them.
struct RegionWords {
    std::string label;    // escaped(region_label(n)): "59 Sued Bayern"
    std::string country;  // escaped(country_of(n))
    std::string name;     // region_name(n) in UTF-8, as it is
};
// 1..242.
const RegionWords& region_words(RegionNumber n);
// escaped(region_label(n)), from region_words() where n is a region.
void append_region_label(std::string& out, RegionNumber n);

// A part of the page that depends only on a region and its state (a tile,
// a row of the region list), made by `make` when first asked for and kept:
// a page asks for 242 of them. Kept for one thread, as thread_local.
class RegionParts {
public:
    using Make = void (*)(std::string& out, RegionNumber n, RegionState state);
    explicit RegionParts(Make make) : make_(make), parts_(kRegionCount + 1) {}
    // Region n's part (1..242) in `state`.
    const std::string& operator()(RegionNumber n, RegionState state);

private:
    Make make_;
    std::vector<std::array<std::string, 3>> parts_;
    std::vector<std::array<bool, 3>> made_ = std::vector<std::array<bool, 3>>(kRegionCount + 1);
};

// "confirmed", "worked, not confirmed", "not worked".
std::string_view state_words(RegionState state);

// --with-contacts (page_contacts.cpp): "#er-59", or "#er-59-20m" for a
// column of the matrix; and the section of the contacts they link to.
std::string contacts_anchor(RegionNumber n, std::string_view column = {});
void append_contacts_anchor(std::string& out, RegionNumber n, std::string_view column = {});
void append_region_contacts(std::string& out, const AwardReport& report);

// "12 of 242 Euro-Regions worked, 3 confirmed".
std::string counts_heading(const AwardReport& report);

}  // namespace tarven
