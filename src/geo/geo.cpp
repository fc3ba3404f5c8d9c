// The generated table decoded once, on the first position looked up, into
// one value a subsquare (0 the sea, then the units, then the sets of
// units), each marked where its eight neighbours hold the same value: a
// point there is at least a subsquare's width from any boundary.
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

// The value of a subsquare, and the mark of one whose neighbours all
// hold its value.
constexpr std::uint16_t kInterior = 0x8000;
static_assert(kGeoSetBase + std::size(kGeoSets) < kInterior, "values fit beside the mark");

// About 500 m each way: the latitude's degree is 111 km everywhere, the
// longitude's shrinks towards the pole.
constexpr double kNear = 0.0045;
double near_lon(double lat) { return kNear / std::max(0.1, std::cos(lat * 3.14159265358979 / 180)); }

struct DecodedBox {
    const GeoBox* box;
    std::vector<std::uint16_t> cells;  // row by row from the south
    // The distance looked around a point, in subsquares, at most: the
    // longitude's at the box's northern edge; a little more, for rounding.
    double margin_cols = near_lon(box->lat0 + box->rows / kRowsPerDegree) * kColsPerDegree * (1 + 1e-6);
    double margin_rows = kNear * kRowsPerDegree * (1 + 1e-6);
    std::uint16_t at(int col, int row) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(box->cols) +
                     static_cast<std::size_t>(col)];
    }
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

// A run of a row: the columns from `start` to before `end`, of one value.
struct Run {
    int start;
    int end;
    std::uint16_t value;
};

// Marks the subsquares of `row` whose eight neighbours hold their value,
// from the runs of the row and of those below and above it: a subsquare
// inside a run (not its first nor last) under and over subsquares inside
// runs of the same value. Each list in order of its columns.
void mark_row(const std::vector<Run>& below, const std::vector<Run>& same, const std::vector<Run>& above,
              std::uint16_t* row) {
    std::size_t b = 0, a = 0;
    for (const Run& run : same) {
        const int from = run.start + 1, to = run.end - 1;
        if (from >= to) continue;
        while (b < below.size() && below[b].end - 1 <= from) ++b;
        for (std::size_t j = b; j < below.size() && below[j].start + 1 < to; ++j) {
            if (below[j].value != run.value) continue;
            const int lo = std::max(from, below[j].start + 1), hi = std::min(to, below[j].end - 1);
            if (lo >= hi) continue;
            while (a < above.size() && above[a].end - 1 <= lo) ++a;
            for (std::size_t k = a; k < above.size() && above[k].start + 1 < hi; ++k) {
                if (above[k].value != run.value) continue;
                const int l = std::max(lo, above[k].start + 1), h = std::min(hi, above[k].end - 1);
                for (int c = l; c < h; ++c) row[c] = static_cast<std::uint16_t>(run.value | kInterior);
            }
        }
    }
}

DecodedBox decode(const GeoBox& box) {
    DecodedBox d{&box, {}};
    const std::size_t cols = static_cast<std::size_t>(box.cols);
    d.cells.assign(cols * static_cast<std::size_t>(box.rows), 0);
    // The runs of the last three rows, rolling; the row before them marked.
    std::vector<Run> runs[3];
    std::size_t i = 0;
    const std::string_view text = box.runs;
    while (i < text.size() && text[i] == '\n') ++i;
    for (int r = 0; r < box.rows; ++r) {
        std::vector<Run>& of_row = runs[r % 3];
        of_row.clear();
        int col = 0;
        std::uint16_t* row = d.cells.data() + static_cast<std::size_t>(r) * cols;
        while (i < text.size() && text[i] != '\n') {
            const int value = read_number(text, i);
            const int end = std::min(box.cols, col + read_number(text, i));
            std::fill(row + col, row + end, static_cast<std::uint16_t>(value));
            if (end > col) of_row.push_back({col, end, static_cast<std::uint16_t>(value)});
            col = end;
        }
        if (col < box.cols) of_row.push_back({col, box.cols, 0});  // the sea to the row's end
        ++i;
        if (r >= 2)
            mark_row(runs[(r - 2) % 3], runs[(r - 1) % 3], of_row, row - cols);
    }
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
int cell_value(const DecodedBox& box, int col, int row) { return box.at(col, row) & ~kInterior; }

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
    if (v.size() != 11) {
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\n')) v.remove_suffix(1);
    }
    // "N045 04.123": a letter, three figures, a blank, two figures, a dot, three figures.
    if (v.size() != 11 || v[4] != ' ' || v[7] != '.') return std::nullopt;
    const char sign = upper_letter(v[0]);
    const bool negative = latitude ? sign == 'S' : sign == 'W';
    if (latitude ? (sign != 'N' && sign != 'S') : (sign != 'E' && sign != 'W')) return std::nullopt;
    // Each figure as its value; one not a figure is 10 or more (unsigned).
    auto figure = [&v](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(v[i]) - '0'); };
    const unsigned d1 = figure(1), d2 = figure(2), d3 = figure(3), m1 = figure(5), m2 = figure(6), t1 = figure(8),
                   t2 = figure(9), t3 = figure(10);
    if ((d1 > 9) | (d2 > 9) | (d3 > 9) | (m1 > 9) | (m2 > 9) | (t1 > 9) | (t2 > 9) | (t3 > 9)) return std::nullopt;
    const int degrees = static_cast<int>(d1 * 100 + d2 * 10 + d3);
    const int thousandths = static_cast<int>((m1 * 10 + m2) * 1000 + t1 * 100 + t2 * 10 + t3);
    if (thousandths >= 60000 || degrees > (latitude ? 90 : 180)) return std::nullopt;
    const double value = degrees + thousandths / 60000.0;
    if (value > (latitude ? 90.0 : 180.0)) return std::nullopt;
    return negative ? -value : value;
}

GeoUnits units_at_every_subsquare(GeoPoint p) {
    const double near = near_lon(p.lat);
    return units_in({p.lat - kNear, p.lon - near}, 2 * kNear, 2 * near, true);
}

GeoUnits units_at(GeoPoint p) {
    // The 500 m around a point lie in its own subsquare where the point is
    // that far from the subsquare's edges (the margins below hold up to
    // the box's northern edge, where a degree of longitude is shortest),
    // and in the nine around it at most (under a subsquare's width and
    // height up to 72 degrees north): where these hold its value, that
    // value is the answer.
    for (const DecodedBox& d : decoded().boxes) {
        const double x = (p.lon - d.box->lon0) * kColsPerDegree, y = (p.lat - d.box->lat0) * kRowsPerDegree;
        if (!(x >= 0 && y >= 0 && x < d.box->cols && y < d.box->rows)) continue;
        const int col = static_cast<int>(x), row = static_cast<int>(y);
        const std::uint16_t cell = d.at(col, row);
        const double in_x = x - col, in_y = y - row;
        const bool inside = in_x > d.margin_cols && in_x < 1 - d.margin_cols && in_y > d.margin_rows &&
                            in_y < 1 - d.margin_rows;
        if (!inside && !(cell & kInterior)) break;
        GeoUnits units;
        add_value(units, cell & ~kInterior);
        return units;
    }
    return units_at_every_subsquare(p);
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
