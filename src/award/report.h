// The award report's renderers, each over the one summary (summary.h):
// text (coloured on a terminal), JSON, tab-separated rows, the page (one
// self-contained HTML file) and its tile map alone (SVG). The QSL-wanted
// list and the matrix (--by) are views of the same summary.
#pragma once

#include <string>
#include <string_view>

#include "award/summary.h"

namespace tarven {

// `colour`: regions in their country's colour, confirmed ones in bold and
// missing ones dim, as terminal escape sequences; otherwise plain text.
// Both say the same, in lines of at most kReportWidth columns. `light`: on
// a light background, darker shades of the same colours.
std::string render_text(const AwardReport& report, bool colour, bool light = false);  // report_text.cpp
std::string render_json(const AwardReport& report);               // report_json.cpp
std::string render_tsv(const AwardReport& report);                // report_tsv.cpp

// The regions worked but not confirmed, each with its contacts oldest
// first: whom to ask for a card (the report made with qsl_wanted).
std::string render_qsl_wanted_text(const AwardReport& report, bool colour, bool light = false);
std::string render_qsl_wanted_json(const AwardReport& report);
std::string render_qsl_wanted_tsv(const AwardReport& report);

// The page and the picture; `source` names what was read (the logs).
std::string render_html(const AwardReport& report, std::string_view source);  // page_html.cpp
std::string render_svg(const AwardReport& report, std::string_view source);   // tile_map.cpp

}  // namespace tarven
