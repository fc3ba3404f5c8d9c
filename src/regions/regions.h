// The 242 Euro-Regions: their names, their country-block colours, and the
// lookup screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarven {

struct Session;
struct Next;

// 1..242 name a Euro-Region; 0 means none.
using RegionNumber = std::int16_t;
inline constexpr RegionNumber kRegionCount = 242;

// The region's name as code page 850 text; the empty text for 0 and for any
// number outside 1..242.
std::string_view region_name(RegionNumber number);

// The colour of the region's country block, or -1 outside 1..242.
int block_colour(RegionNumber number);

// The "ER Lookup" screen.
Next region_lookup(Session& session);

}  // namespace tarven
