// The generated table decoded once, on the first position looked up: for
// each row of subsquares its runs, as the column each ends before and the
// value of its cells (0 the sea, then the units, then the sets of units).
#include "geo/geo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarven {

namespace {

struct GeoBox {
    int lon0;  // the west edge, degrees
    int lat0;  // the south edge, degrees
    int cols;  // subsquares of 1/12 degree
    int rows;  // subsquares of 1/24 degree
    std::string_view runs;
};

#include "geo/geodata.inc"

constexpr double kColsPerDegree = 12;
constexpr double kRowsPerDegree = 24;

struct Run {
    std::uint16_t end;  // the column after the run's last
    std::uint16_t value;
};

struct DecodedBox {
    const GeoBox* box;
    std::vector<std::uint32_t> row_start;  // into runs, one more than the rows
    std::vector<Run> runs;
};

struct Decoded {
    std::vector<DecodedBox> boxes;
    std::vector<std::uint32_t> set_start;  // into kGeoSets, by set number - 1
};

int digit(char c) { return c - '#' - (c > '\\' ? 1 : 0); }

// One number of the runs' text at `i`, moving `i` past it.
int read_number(std::string_view text, std::size_t& i) {
    if (text[i] == '!') {
        const int n = digit(text[i + 1]) * 90 + digit(text[i + 2]);
        i += 3;
        return n;
    }
    return digit(text[i++]);
}

DecodedBox decode(const GeoBox& box) {
    DecodedBox d{&box, {}, {}};
    d.row_start.reserve(static_cast<std::size_t>(box.rows) + 1);
    std::size_t i = 0;
    const std::string_view text = box.runs;
    while (i < text.size() && text[i] == '\n') ++i;
    for (int r = 0; r < box.rows; ++r) {
        d.row_start.push_back(static_cast<std::uint32_t>(d.runs.size()));
        int col = 0;
        while (i < text.size() && text[i] != '\n') {
            const int value = read_number(text, i);
            col += read_number(text, i);
            d.runs.push_back({static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(value)});
        }
        ++i;
    }
    d.row_start.push_back(static_cast<std::uint32_t>(d.runs.size()));
    return d;
}

const Decoded& decoded() {
    static const Decoded table = [] {
        Decoded t;
        t.boxes.push_back(decode(kGeoBox0));
        t.boxes.push_back(decode(kGeoBox1));
        for (std::size_t i = 0; i < std::size(kGeoSets); ++i) {
            t.set_start.push_back(static_cast<std::uint32_t>(i));
            while (kGeoSets[i] != 0) ++i;
        }
        return t;
    }();
    return table;
}

// The value of the cell at column `col`, row `row` of `box`.
int cell_value(const DecodedBox& box, int col, int row) {
    const Run* first = box.runs.data() + box.row_start[static_cast<std::size_t>(row)];
    const Run* last = box.runs.data() + box.row_start[static_cast<std::size_t>(row) + 1];
    const Run* run = std::upper_bound(first, last, col, [](int c, const Run& r) { return c < r.end; });
    return run == last ? 0 : run->value;
}

void add_value(GeoUnits& units, int value) {
    if (value == 0) return;
    if (value < kGeoSetBase) {
        units.add(static_cast<std::uint16_t>(value - 1));
        return;
    }
    for (std::size_t i = decoded().set_start[static_cast<std::size_t>(value - kGeoSetBase)]; kGeoSets[i] != 0; ++i)
        units.add(static_cast<std::uint16_t>(kGeoSets[i] - 1));
}

// The units of every subsquare that the area from `south_west` of
// `height` by `width` degrees touches; the edges themselves count in only
// where `inclusive` (a point's neighbourhood), not for a locator's own area.
GeoUnits units_in(GeoPoint south_west, double height, double width, bool inclusive) {
    GeoUnits units;
    const Decoded& table = decoded();
    for (const DecodedBox& d : table.boxes) {
        const GeoBox& box = *d.box;
        const double x0 = (south_west.lon - box.lon0) * kColsPerDegree;
        const double y0 = (south_west.lat - box.lat0) * kRowsPerDegree;
        const double x1 = x0 + width * kColsPerDegree, y1 = y0 + height * kRowsPerDegree;
        if (x1 < 0 || y1 < 0 || x0 >= box.cols || y0 >= box.rows) continue;
        // A locator's area ends where the next begins: its last cell is
        // the one before.
        constexpr double kInside = 1e-9;
        const int c0 = std::max(0, static_cast<int>(std::floor(x0 + kInside)));
        const int r0 = std::max(0, static_cast<int>(std::floor(y0 + kInside)));
        const int c1 = std::min(box.cols - 1, static_cast<int>(std::floor(inclusive ? x1 : x1 - kInside)));
        const int r1 = std::min(box.rows - 1, static_cast<int>(std::floor(inclusive ? y1 : y1 - kInside)));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) add_value(units, cell_value(d, c, r));
        return units;
    }
    return units;
}

bool in_range(char c, char from, char to) { return c >= from && c <= to; }
char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void GeoUnits::add(std::uint16_t id) {
    for (std::size_t i = 0; i < count_; ++i)
        if (ids_[i] == id) return;
    if (count_ == kCapacity) {
        more_ = true;
        return;
    }
    ids_[count_] = id;
    units_[count_++] = kGeoUnits[id];
}

std::optional<LocatorArea> read_locator(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    const char f0 = upper_letter(text[0]), f1 = upper_letter(text[1]);
    if (!in_range(f0, 'A', 'R') || !in_range(f1, 'A', 'R')) return std::nullopt;
    if (!in_range(text[2], '0', '9') || !in_range(text[3], '0', '9')) return std::nullopt;
    double lon = -180 + (f0 - 'A') * 20.0 + (text[2] - '0') * 2.0;
    double lat = -90 + (f1 - 'A') * 10.0 + (text[3] - '0') * 1.0;
    double width = 2, height = 1;
    if (text.size() >= 6) {
        const char s0 = upper_letter(text[4]), s1 = upper_letter(text[5]);
        if (!in_range(s0, 'A', 'X') || !in_range(s1, 'A', 'X')) return std::nullopt;
        width /= 24;
        height /= 24;
        lon += (s0 - 'A') * width;
        lat += (s1 - 'A') * height;
    }
    if (text.size() == 8) {
        if (!in_range(text[6], '0', '9') || !in_range(text[7], '0', '9')) return std::nullopt;
        width /= 10;
        height /= 10;
        lon += (text[6] - '0') * width;
        lat += (text[7] - '0') * height;
    }
    return LocatorArea{{lat, lon}, height, width};
}

std::optional<double> read_adif_coordinate(std::string_view v, bool latitude) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\n')) v.remove_suffix(1);
    // "N045 04.123": a letter, three figures, a blank, two figures, a dot, three figures.
    if (v.size() != 11 || v[4] != ' ' || v[7] != '.') return std::nullopt;
    const char sign = upper_letter(v[0]);
    const bool negative = latitude ? sign == 'S' : sign == 'W';
    if (latitude ? (sign != 'N' && sign != 'S') : (sign != 'E' && sign != 'W')) return std::nullopt;
    for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 8u, 9u, 10u})
        if (!in_range(v[i], '0', '9')) return std::nullopt;
    const int degrees = (v[1] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
    const int thousandths = ((v[5] - '0') * 10 + (v[6] - '0')) * 1000 + (v[8] - '0') * 100 + (v[9] - '0') * 10 +
                            (v[10] - '0');
    if (thousandths >= 60000 || degrees > (latitude ? 90 : 180)) return std::nullopt;
    const double value = degrees + thousandths / 60000.0;
    if (value > (latitude ? 90.0 : 180.0)) return std::nullopt;
    return negative ? -value : value;
}

GeoUnits units_at(GeoPoint p) {
    // About 500 m each way: the latitude's degree is 111 km everywhere, the
    // longitude's shrinks towards the pole.
    constexpr double kNear = 0.0045;
    const double near_lon = kNear / std::max(0.1, std::cos(p.lat * 3.14159265358979 / 180));
    return units_in({p.lat - kNear, p.lon - near_lon}, 2 * kNear, 2 * near_lon, true);
}

GeoUnits units_of_locator(std::string_view locator) {
    const auto area = read_locator(locator);
    if (!area) return {};
    return units_in(area->south_west, area->height, area->width, false);
}

std::size_t geo_unit_count() { return std::size(kGeoUnits); }
std::string_view geo_unit(std::uint16_t id) { return kGeoUnits[id]; }

std::string_view geo_source() { return kGeoSource; }

}  // namespace tarven
