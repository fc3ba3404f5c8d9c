// Where a station is: a position (latitude and longitude, or a Maidenhead
// locator) to the first subdivisions below the country that it lies in,
// from a generated table of locator subsquares. Pure data and pure
// decisions; nothing here reads a log or knows a rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarven {

struct GeoPoint {
    double lat = 0;  // degrees, north positive
    double lon = 0;  // degrees, east positive
};

// The units a position may lie in: ISO 3166-2 codes ("IT-TO", "FR-2A")
// for the countries whose units the table tells apart, ISO 3166-1 codes
// ("DE", "CH") for the others. One unit decides; more are the candidates
// of a position on or near a boundary; none is the sea or a place outside
// the table.
class GeoUnits {
public:
    static constexpr std::size_t kCapacity = 12;
    const std::string_view* begin() const { return units_.data(); }
    const std::string_view* end() const { return units_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0 && !more_; }
    // True when exactly one unit holds the whole area looked at.
    bool decided() const { return count_ == 1 && !more_; }
    // True when more units than kCapacity were met (a wide area).
    bool more() const { return more_; }
    std::string_view operator[](std::size_t i) const { return units_[i]; }
    // The number of the i-th unit in the table, below geo_unit_count().
    std::uint16_t id(std::size_t i) const { return ids_[i]; }
    // Adds the table's unit `id` unless it is there already.
    void add(std::uint16_t id);

private:
    std::array<std::string_view, kCapacity> units_{};
    std::array<std::uint16_t, kCapacity> ids_{};
    std::size_t count_ = 0;
    bool more_ = false;
};

// A locator's area: its south-west corner and its size in degrees.
struct LocatorArea {
    GeoPoint south_west;
    double height = 0;
    double width = 0;
};

// A Maidenhead locator of 4, 6 or 8 characters (any case, blanks around
// it removed): its area; none for anything else.
std::optional<LocatorArea> read_locator(std::string_view locator);

// ADIF's LAT or LON, "XDDD MM.MMM" (N or S for a latitude, E or W for a
// longitude, degrees of three figures, minutes below 60): the degrees;
// none for anything else. `latitude` says which of the two is read.
std::optional<double> read_adif_coordinate(std::string_view value, bool latitude);

// The units at a point and within a small distance of it (about 500 m):
// one where no boundary is near.
GeoUnits units_at(GeoPoint point);
// The same, every subsquare within that distance looked at: what units_at
// gives without its shortcut for a point far from any boundary.
GeoUnits units_at_every_subsquare(GeoPoint point);

// The units a locator's area lies in: one where the whole area lies in
// one unit (and the sea). A 4-character square mostly gives several.
GeoUnits units_of_locator(std::string_view locator);

// How many units the table holds, and the code of each by its number.
std::size_t geo_unit_count();
std::string_view geo_unit(std::uint16_t id);

// The source of the table, as its generated file names it.
std::string_view geo_source();

}  // namespace tarven
