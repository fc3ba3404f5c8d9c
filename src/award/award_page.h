// The award's progress as a page (one self-contained HTML file) and as a
// picture (SVG): a tile map of the 242 regions, grouped by member state and
// placed roughly where the countries lie, with the tables beside it. Pure
// renderers over a small input of their own; no script, font or picture
// from the network, so the page opens anywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "award/region_state.h"
#include "regions/regions.h"

namespace tarven {

// One member state's line of the table. `colour` is the code page colour
// of its block (-1: none); `missing` the regions not worked, in order.
struct MemberStateRow {
    std::string name;
    int colour = -1;
    std::size_t worked = 0;
    std::size_t confirmed = 0;
    std::size_t regions = 0;
    std::vector<RegionNumber> missing;
};

// A region worked but not confirmed, and a contact to ask a QSL for.
struct QslRequest {
    RegionNumber region = kNoRegion;
    std::string call, date, band, mode;
};

// Contacts not placed until someone answers the country's question.
struct OpenQuestion {
    std::string country;
    std::string question;
    std::size_t contacts = 0;
    std::vector<std::string> calls;  // the first few
    bool more_calls = false;         // other calls than these
};

// The state of each given region by band (or another `dimension`):
// rows[i].cells[j] belongs to columns[j].
struct Breakdown {
    struct Row {
        RegionNumber region = kNoRegion;
        std::vector<RegionState> cells;
    };
    std::string dimension = "band";
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

struct RecordCounts {
    std::size_t read = 0;
    std::size_t counted = 0;
    std::size_t not_placed = 0;
    std::size_t before_validity = 0;
    std::size_t malformed = 0;
};

// Texts other than the region names are UTF-8 (invalid bytes show as
// U+FFFD); region names come from the region table.
struct AwardPage {
    std::array<RegionState, kRegionCount + 1> regions{};  // by number; [0] unused
    RecordCounts records;
    std::string source;  // what was read (the logs' names), shown under the heading
    std::vector<MemberStateRow> member_states;
    std::vector<QslRequest> qsl_requests;
    std::vector<OpenQuestion> open_questions;
    std::optional<Breakdown> breakdown;

    RegionState state(RegionNumber n) const { return regions[static_cast<std::size_t>(n)]; }
    // Worked counts confirmed regions too.
    std::size_t worked() const;
    std::size_t confirmed() const;
};

// The table's rows for the page's region states: every member state with a
// region worked, or all 28 with `all_states`.
std::vector<MemberStateRow> member_state_rows(const AwardPage& page, bool all_states = false);

// Where a member state's block lies on the tile map, in tiles from the top
// left: its name's line at `top`, its tiles below in rows of `columns`.
struct BlockPlace {
    std::string_view country;
    double left, top;
    int columns;
};
std::span<const BlockPlace> award_map_places();

// The tile map alone, with its heading and legend.
std::string render_award_svg(const AwardPage& page);
// The whole page, with the tile map inline.
std::string render_award_html(const AwardPage& page);

}  // namespace tarven
