// The award's tile map, alone and in the page: a tile for each region in
// its state and its country's colour, the legend, and the blocks placed
// apart, roughly where their countries lie (the browser test reads them
// back as a browser sees them).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "award/report.h"
#include "award/tile_map.h"
#include "e2e/award_tiles.h"
#include "regions/regions.h"
#include "text/cp850.h"
#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

std::string country_class(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

void expect_tiles_match(const std::vector<TileSeen>& tiles, const AwardReport& report) {
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kRegionCount));
    std::vector<int> seen(kRegionCount + 1);
    for (const TileSeen& t : tiles) {
        const int n = std::stoi(t.number);
        ASSERT_TRUE(n >= 1 && n <= kRegionCount) << t.number;
        ++seen[static_cast<std::size_t>(n)];
        const RegionState state = report.region(static_cast<RegionNumber>(n)).state();
        EXPECT_EQ(t.state, region_state_name(state)) << n;
        EXPECT_EQ(t.colour, block_colour(static_cast<RegionNumber>(n))) << n;
        EXPECT_EQ(t.country, country_class(block_of(static_cast<RegionNumber>(n))->name)) << n;
        EXPECT_NE(t.title.find(std::to_string(n) + " " + cp850_to_utf8(region_name(static_cast<RegionNumber>(n)))),
                  std::string::npos)
            << t.title;
        // A sign besides the colour: a tick when confirmed, a dot when worked.
        EXPECT_EQ(t.tick, state == RegionState::confirmed) << n;
        EXPECT_EQ(t.dot, state == RegionState::worked) << n;
    }
    for (int n = 1; n <= kRegionCount; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << n;
}

TEST(TileMap, EachRegionIsOneTileWithItsStateColourAndName) {
    const AwardReport report = mixed_report();
    expect_tiles_match(region_tiles_in(render_svg(report, "")), report);
    expect_tiles_match(region_tiles_in(render_html(report, "")), report);
}

TEST(TileMap, RegionNamesAreUtf8AndEscaped) {
    const std::string svg = render_svg(mixed_report(), "");
    EXPECT_NE(svg.find("136 London &amp; The Home Counties"), std::string::npos);
    EXPECT_NE(svg.find("111 A\xC3\xA7ores"), std::string::npos);  // from code page 850's 0x87
    EXPECT_EQ(svg.find("\x87"), std::string::npos);
}

TEST(TileMap, TheLegendShowsEachStateWithItsSign) {
    const std::vector<TileSeen> all = test::tiles_in(render_svg(AwardReport{}, ""));
    std::vector<std::string> keys;
    for (const TileSeen& t : all) {
        if (t.legend) keys.push_back(t.state);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"confirmed", "worked", "missing"}));
}

// The blocks lie apart from each other (their names included) inside the
// picture, and roughly where their countries lie.
TEST(TileMap, TheMapPlacesEachMemberStateOnceApartFromTheOthers) {
    struct Box {
        std::string_view name;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const CountryBlock& block : country_blocks()) {
        const auto places = award_map_places();
        ASSERT_EQ(std::count_if(places.begin(), places.end(), [&](const BlockPlace& p) { return p.first == block.first; }),
                  1)
            << block.name;
        const BlockPlace& p = *std::find_if(places.begin(), places.end(),
                                            [&](const BlockPlace& q) { return q.first == block.first; });
        const int count = block.last - block.first + 1;
        const int rows = (count + p.columns - 1) / p.columns;
        // A name's width in tiles (0.62 em of 11 units a character, 36 units a tile).
        const double name_width = static_cast<double>(block.name.size()) * 0.62 * 11 / 36;
        boxes.push_back({block.name, p.left, p.top, p.left + std::max<double>(p.columns, name_width),
                         p.top + 0.5 + rows});
        EXPECT_GE(p.left, 0) << block.name;
        EXPECT_LE(boxes.back().right, 27.5) << block.name;
        EXPECT_LE(boxes.back().bottom, 25) << block.name;
    }
    // Below the heading and the legend, in the top left corner.
    for (const Box& b : boxes) EXPECT_FALSE(b.left < 12 && b.top < 2.5) << b.name;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            constexpr double kGap = 0.25;  // a quarter of a tile at least between blocks
            const bool apart = a.right + kGap <= b.left || b.right + kGap <= a.left || a.bottom + kGap <= b.top ||
                               b.bottom + kGap <= a.top;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    std::map<std::string_view, Box> by_name;
    for (const Box& b : boxes) by_name[b.name] = b;
    const std::pair<std::string_view, std::string_view> west_of[] = {
        {"Ireland", "United Kingdom"}, {"Portugal", "Spain"}, {"France", "Germany"}, {"Germany", "Poland"},
        {"Sweden", "Finland"},         {"Italy", "Greece"},   {"Hungary", "Romania"}, {"Greece", "Cyprus"}};
    for (const auto& [west, east] : west_of) EXPECT_LT(by_name[west].left, by_name[east].left) << west << " " << east;
    const std::pair<std::string_view, std::string_view> north_of[] = {
        {"Finland", "Estonia"}, {"Estonia", "Latvia"},  {"Latvia", "Lithuania"}, {"Denmark", "Germany"},
        {"France", "Spain"},    {"Austria", "Slovenia"}, {"Bulgaria", "Greece"},  {"Italy", "Malta"}};
    for (const auto& [north, south] : north_of)
        EXPECT_LT(by_name[north].top, by_name[south].top) << north << " " << south;
}

}  // namespace
}  // namespace tarven
