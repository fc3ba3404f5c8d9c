// The award's tile map, alone (render_svg) or inline in the page: a tile
// for each region, grouped by member state.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "award/summary.h"
#include "regions/regions.h"

namespace tarven {

// Where a member state's block lies on the tile map, in tiles from the top
// left: its name's line at `top`, its tiles below in rows of `columns`.
// Keyed by the block's first region in the region table.
struct BlockPlace {
    RegionNumber first;
    double left, top;
    int columns;
};
std::span<const BlockPlace> award_map_places();

// Where each region's tile lies, as fractions of the map's width and
// height: for the page's links over the map.
struct TileSpot {
    RegionNumber region;
    double left, top, width, height;
};
std::vector<TileSpot> tile_spots(const AwardReport& report);

// The tile map as an <svg> element; `standalone` adds the XML namespace
// and a fixed size, for a file of its own.
std::string tile_map(const AwardReport& report, bool standalone);
void append_tile_map(std::string& out, const AwardReport& report, bool standalone);

// Region n's tile (a <g> and a line end) in `state` at its place on the
// map; empty for a number that has no tile. map_tile() is the same, made
// when first asked for and kept: a map is these and its texts.
std::string region_tile(RegionNumber n, RegionState state);
const std::string& map_tile(RegionNumber n, RegionState state);

}  // namespace tarven
