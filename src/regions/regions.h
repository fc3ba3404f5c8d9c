// The 242 Euro-Regions: their names and the country blocks they are laid out
// in. Pure data, used by every front end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tarven {

// 1..242 name a Euro-Region; kNoRegion (0) is the one way to say "none".
using RegionNumber = std::int16_t;
inline constexpr RegionNumber kNoRegion = 0;
inline constexpr RegionNumber kRegionCount = 242;

// The region's name as code page 850 text; the empty text for kNoRegion and
// for any number outside 1..242.
std::string_view region_name(RegionNumber number);

// One country's consecutive run of region numbers, and the colour the
// region list shows it in.
struct CountryBlock {
    std::string_view name;
    RegionNumber first, last;
    int colour;
};

// The 28 blocks in number order, covering 1..242 without a gap.
std::span<const CountryBlock> country_blocks();

// The block that holds the region, or nullptr outside 1..242.
const CountryBlock* block_of(RegionNumber number);

// The colour of the region's country block, or -1 outside 1..242.
int block_colour(RegionNumber number);

}  // namespace tarven
