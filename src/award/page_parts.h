// What the page (page_html.cpp) and its tile map (tile_map.cpp) share:
// the terminal's colours, escaping for HTML and XML, the words for a
// region's state, the heading of counts.
#pragma once

#include <string>
#include <string_view>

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

// "confirmed", "worked, not confirmed", "not worked".
std::string_view state_words(RegionState state);

// --with-contacts (page_contacts.cpp): "#er-59", or "#er-59-20m" for a
// column of the matrix; and the section of the contacts they link to.
std::string contacts_anchor(RegionNumber n, std::string_view column = {});
void append_region_contacts(std::string& out, const AwardReport& report);

// "12 of 242 Euro-Regions worked, 3 confirmed".
std::string counts_heading(const AwardReport& report);

}  // namespace tarven
