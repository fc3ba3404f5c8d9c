// How the report's renderers show a region, a call, a date: the words they
// share, in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "award/award_views.h"
#include "regions/regions.h"
#include "rules/rules.h"

namespace tarven {

// "59 Sued Bayern".
std::string region_label(RegionNumber n);
// The name of the region's member state; empty outside 1..242.
std::string_view country_of(RegionNumber n);
// A call from the log, shown: control characters as \xNN, at most 40
// bytes, valid UTF-8.
std::string shown_call(std::string_view call);
// The band's name, or empty without one.
std::string_view shown_band(const std::optional<BandIndex>& band);
// "band" or "mode": what the matrix is by.
std::string_view dimension_name(ViewBy by);
std::string joined(const std::vector<std::string_view>& names, std::string_view separator);

}  // namespace tarven
