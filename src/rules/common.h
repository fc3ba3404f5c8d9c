// What the country rules share: their tables' shapes and the opening lines.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/session.h"

namespace tarven {

// A range of answers, bounds included, and the region they give.
struct RangeRow {
    int low, high;
    RegionNumber region;
};

// A text answer (a letter, a code) and the region it gives.
struct CodeRow {
    std::string_view code;
    RegionNumber region;
};

// The first row that holds `value`, or nothing.
inline std::optional<RegionNumber> find_range(std::span<const RangeRow> rows, int value) {
    for (const RangeRow& row : rows) {
        if (value >= row.low && value <= row.high) return row.region;
    }
    return std::nullopt;
}

// The row whose code is exactly `answer`, or nothing.
inline std::optional<RegionNumber> find_code(std::span<const CodeRow> rows, std::string_view answer) {
    for (const CodeRow& row : rows) {
        if (row.code == answer) return row.region;
    }
    return std::nullopt;
}

// The country's validity line, then an empty line.
inline void print_opening(Console& c, std::string_view validity) {
    c.print_line(validity);
    c.print_line("");
}

// The region is found: set it and end with the result line.
inline Next found(Session& s, RegionNumber region) {
    s.region = region;
    return {show_result};
}

}  // namespace tarven
