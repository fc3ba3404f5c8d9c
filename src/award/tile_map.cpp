// The award's tile map: the 242 regions as tiles, grouped by member state
// and placed roughly where the countries lie, with a heading and a legend.
#include "award/tile_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "award/counted.h"
#include "award/page_parts.h"
#include "award/shown.h"
#include "text/text.h"

namespace tarven {

namespace {

// The tile map's measures, in SVG units: a tile, the step from one tile to
// the next, the line of a member state's name, the margin.
constexpr double kTile = 32;
constexpr double kPitch = 36;
constexpr double kNameLine = 18;
constexpr double kMargin = 16;
constexpr double kNameFontSize = 11;
// The widest the name of a member state is drawn, per character.
constexpr double kNameCharWidth = 0.62 * kNameFontSize;

// Each member state's block, by its first region, roughly where the
// country lies: the British
// Isles at the left, Iberia at the bottom left, the Nordic and Baltic
// states at the top right, the Balkans and Cyprus at the bottom right.
constexpr std::array<BlockPlace, 28> kPlaces = {{
    {156, 0, 6.5, 2},  // Ireland
    {132, 2.5, 3, 4},  // United Kingdom
    {105, 0, 20, 2},  // Portugal
    {87, 2.5, 19.5, 5},  // Spain
    {22, 3.5, 12, 5},  // France
    {48, 7.5, 10, 3},  // Belgium
    {51, 9, 7, 3},  // Netherlands
    {56, 9.5, 11.8, 1},  // Luxembourg
    {82, 13, 4, 3},  // Denmark
    {57, 12.5, 7, 5},  // Germany
    {1, 9.5, 15, 3},  // Italy
    {227, 11.5, 23.2, 1},  // Malta
    {180, 15, 23.5, 1},  // Antarctica
    {112, 17.5, 1, 3},  // Sweden
    {121, 21.5, 0, 3},  // Finland
    {181, 22.5, 5, 3},  // Estonia
    {184, 22.5, 6.8, 3},  // Latvia
    {187, 22.5, 8.6, 2},  // Lithuania
    {191, 18, 8, 4},  // Poland
    {207, 15, 13, 4},  // Czech Republic
    {214, 19.5, 13.5, 3},  // Slovakia
    {160, 13, 16, 5},  // Austria
    {217, 18.5, 15.8, 4},  // Hungary
    {224, 14, 19, 3},  // Slovenia
    {229, 23, 13, 4},  // Romania
    {237, 23.5, 16.5, 3},  // Bulgaria
    {169, 20.5, 20, 4},  // Greece
    {228, 26, 21.5, 1},  // Cyprus
}};

constexpr double kMapColumns = 27.5;
constexpr double kMapRows = 25;
// A line of notes under the map, and the most characters it holds.
constexpr double kNoteLine = 16;
constexpr std::size_t kNoteChars = 130;

constexpr const char* kPanel = "#000000";
constexpr const char* kMissingFill = "#262626";
constexpr const char* kMissingText = "#8c8c8c";
constexpr const char* kLegendText = "#d0d0d0";
constexpr int kLegendColour = 7;


// `value` to one decimal, without a ".0": as printf's "%.1f" has it.
void append_number(std::string& out, double value) {
    const std::size_t from = out.size();
    append_fixed(out, value, 1);
    const std::size_t end = out.size();
    if (end - from > 2 && out[end - 2] == '.' && out[end - 1] == '0') out.resize(end - 2);
}

// A number of the map as append_all() takes it.
struct Number {
    double value;
};
void append_part(std::string& out, Number n) { append_number(out, n.value); }
using tarven::append_part;

// "United Kingdom" -> "united-kingdom".
std::string slug(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (is_letter(c) || is_digit(c)) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

const BlockPlace* place_of(const CountryBlock& block) {
    for (const BlockPlace& p : kPlaces) {
        if (p.first == block.first) return &p;
    }
    return nullptr;
}

// One tile at (x, y): filled with the colour when confirmed, with a tick;
// outlined in it when worked, with a dot; grey when missing.
void append_tile(std::string& svg, double x, double y, RegionState state, int colour, std::string_view label,
                 std::string_view classes, std::string_view title_head, std::string_view title_tail = {}) {
    const char* hue = palette(colour);
    append_all(svg, "<g class=\"tile ", region_state_name(state), " colour-", colour);
    if (!classes.empty()) append_all(svg, ' ', classes);
    append_all(svg, "\"><title>", title_head, title_tail, "</title>");
    const Number sx{x}, sy{y};
    const Number text_x{x + kTile / 2}, text_y{y + 23};
    switch (state) {
    case RegionState::confirmed:
        append_all(svg, "<rect x=\"", sx, "\" y=\"", sy, "\" width=\"32\" height=\"32\" rx=\"4\" fill=\"", hue, "\"/>");
        append_all(svg, "<path d=\"M", Number{x + 21}, " ", Number{y + 6},
                   "l3 3 5-6\" fill=\"none\" stroke=\"#000\" "
                   "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>");
        append_all(svg, "<text x=\"", text_x, "\" y=\"", text_y, "\" fill=\"#000\" font-weight=\"bold\">");
        break;
    case RegionState::worked:
        append_all(svg, "<rect x=\"", Number{x + 1.25}, "\" y=\"", Number{y + 1.25},
                   "\" width=\"29.5\" height=\"29.5\" rx=\"3\" fill=\"", kPanel, "\" stroke=\"", hue,
                   "\" stroke-width=\"2.5\"/>");
        append_all(svg, "<circle cx=\"", Number{x + 25}, "\" cy=\"", Number{y + 7}, "\" r=\"2.5\" fill=\"", hue, "\"/>");
        append_all(svg, "<text x=\"", text_x, "\" y=\"", text_y, "\" fill=\"", hue, "\">");
        break;
    case RegionState::missing:
        append_all(svg, "<rect x=\"", sx, "\" y=\"", sy, "\" width=\"32\" height=\"32\" rx=\"4\" fill=\"", kMissingFill,
                   "\"/>");
        append_all(svg, "<text x=\"", text_x, "\" y=\"", text_y, "\" fill=\"", kMissingText, "\">");
        break;
    }
    append_all(svg, label, "</text></g>\n");
}

// The legend: a tile in each state, and its words.
void append_legend(std::string& svg) {
    const double y = kMargin + 30;
    double x = kMargin;
    const std::pair<RegionState, const char*> keys[] = {
        {RegionState::confirmed, "confirmed"}, {RegionState::worked, "worked"}, {RegionState::missing, "not worked"}};
    svg += "<g class=\"legend\">\n";
    for (const auto& [state, words] : keys) {
        const std::string_view words_text(words);
        append_tile(svg, x, y, state, kLegendColour, "", "legend-key", words_text);
        append_all(svg, "<text x=\"", Number{x + kTile + 6}, "\" y=\"", Number{y + 21}, "\" fill=\"", kLegendText,
                   "\" text-anchor=\"start\">", words_text, "</text>\n");
        x += kTile + 6 + 8 * static_cast<double>(words_text.size()) + 22;
    }
    svg += "</g>\n";
}

// The lines under the map, wrapped to its width.
std::vector<std::string> note_lines(const AwardReport& report) {
    std::vector<std::string> lines;
    for (const std::string& text : {logs_line(report), stations_warning(report)}) {
        std::string line;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string_view word(text.data() + at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > kNoteChars) {
                lines.push_back(std::move(line));
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
            at = end + 1;
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

double map_width() { return kMapColumns * kPitch + 2 * kMargin; }
double map_height(const AwardReport& report) {
    return kMapRows * kPitch + 2 * kMargin + kNoteLine * static_cast<double>(note_lines(report).size());
}

// Each region's tile at its place, in SVG units.
template <typename Each>
void each_tile(const Each& each) {
    for (const CountryBlock& block : country_blocks()) {
        const BlockPlace* place = place_of(block);
        if (place == nullptr) continue;
        const double left = kMargin + place->left * kPitch;
        const double top = kMargin + place->top * kPitch;
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const int index = n - block.first;
            each(n, left + (index % place->columns) * kPitch, top + kNameLine + (index / place->columns) * kPitch);
        }
    }
}

// Region n's tile of block `block` at `place`.
void append_region_tile(std::string& svg, const CountryBlock& block, const BlockPlace& place, RegionNumber n,
                        RegionState state) {
    const double left = kMargin + place.left * kPitch;
    const double top = kMargin + place.top * kPitch;
    const int index = n - block.first;
    const double x = left + (index % place.columns) * kPitch;
    const double y = top + kNameLine + (index / place.columns) * kPitch;
    const RegionWords& words = region_words(n);
    // "59 Sued Bayern (Germany): confirmed", the member state's name escaped.
    std::string title_tail;
    append_all(title_tail, " (", esc(block.name), "): ", state_words(state));
    char label[8];
    const std::string_view number(label, std::to_chars(label, label + sizeof label, n).ptr);
    append_tile(svg, x, y, state, block.colour, number, "country-" + slug(block.name), words.label, title_tail);
}

}  // namespace

std::string region_tile(RegionNumber n, RegionState state) {
    std::string svg;
    for (const CountryBlock& block : country_blocks()) {
        const BlockPlace* place = place_of(block);
        if (place != nullptr && n >= block.first && n <= block.last) append_region_tile(svg, block, *place, n, state);
    }
    return svg;
}

const std::string& map_tile(RegionNumber n, RegionState state) {
    thread_local RegionParts tiles([](std::string& out, RegionNumber r, RegionState s) { out = region_tile(r, s); });
    static const std::string none;
    if (n < 1 || n > kRegionCount) return none;
    return tiles(n, state);
}

std::vector<TileSpot> tile_spots(const AwardReport& report) {
    const double width = map_width(), height = map_height(report);
    std::vector<TileSpot> spots;
    each_tile([&](RegionNumber n, double x, double y) {
        spots.push_back({n, x / width, y / height, kTile / width, kTile / height});
    });
    return spots;
}

std::span<const BlockPlace> award_map_places() { return kPlaces; }

std::string tile_map(const AwardReport& report, bool standalone) {
    std::string svg;
    append_tile_map(svg, report, standalone);
    return svg;
}

void append_tile_map(std::string& svg, const AwardReport& report, bool standalone) {
    const double width = kMapColumns * kPitch + 2 * kMargin;
    // The stations and the dates below the map, the warning under them.
    const std::vector<std::string> notes = note_lines(report);
    const double map_bottom = kMapRows * kPitch + kMargin;
    const double height = map_bottom + kMargin + kNoteLine * static_cast<double>(notes.size());
    const std::string heading = escaped(counts_heading(report));
    constexpr std::string_view kMapTitle = "Tile map of the Euro-Regions: ";
    svg += "<svg";
    if (standalone)
        append_all(svg, " xmlns=\"http://www.w3.org/2000/svg\" width=\"", Number{width}, "\" height=\"", Number{height},
                   "\"");
    append_all(svg, " viewBox=\"0 0 ", Number{width}, " ", Number{height},
               "\" class=\"award-map\" role=\"img\" aria-label=\"", kMapTitle, heading, "\">\n");
    append_all(svg, "<title>", kMapTitle, heading, "</title>\n");
    append_all(svg, "<rect class=\"panel\" width=\"", Number{width}, "\" height=\"", Number{height},
               "\" rx=\"8\" fill=\"", kPanel, "\"/>\n");
    svg += "<g font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" text-anchor=\"middle\" font-size=\"13\">\n";

    // The heading and the legend, in the sea above Ireland.
    append_all(svg, "<text x=\"", Number{kMargin}, "\" y=\"", Number{kMargin + 14}, "\" fill=\"", kLegendText,
               "\" font-size=\"16\" text-anchor=\"start\">", heading, "</text>\n");
    append_legend(svg);
    for (const CountryBlock& block : country_blocks()) {
        const BlockPlace* place = place_of(block);
        if (place == nullptr) continue;
        const std::string country = "country-" + slug(block.name);
        const double left = kMargin + place->left * kPitch;
        const double top = kMargin + place->top * kPitch;
        append_all(svg, "<g class=\"member-state ", country, "\">\n");
        append_all(svg, "<text x=\"", Number{left}, "\" y=\"", Number{top + 12}, "\" fill=\"", palette(block.colour),
                   "\" font-size=\"", Number{kNameFontSize}, "\" text-anchor=\"start\">", esc(block.name), "</text>\n");
        for (RegionNumber n = block.first; n <= block.last; ++n) svg += map_tile(n, report.region(n).state());
        svg += "</g>\n";
    }
    double note_y = map_bottom + kNoteLine;
    for (const std::string& line : notes) {
        append_all(svg, "<text class=\"note\" x=\"", Number{kMargin}, "\" y=\"", Number{note_y}, "\" fill=\"",
                   kLegendText, "\" font-size=\"12\" text-anchor=\"start\">", esc(line), "</text>\n");
        note_y += kNoteLine;
    }
    svg += "</g>\n</svg>\n";
}

std::string render_svg(const AwardReport& report, std::string_view) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg.reserve(64 * 1024);
    append_tile_map(svg, report, true);
    return svg;
}

}  // namespace tarven
