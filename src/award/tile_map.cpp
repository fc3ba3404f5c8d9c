// The award's tile map: the 242 regions as tiles, grouped by member state
// and placed roughly where the countries lie, with a heading and a legend.
#include "award/tile_map.h"

#include <array>
#include <cstdio>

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

constexpr const char* kPanel = "#000000";
constexpr const char* kMissingFill = "#262626";
constexpr const char* kMissingText = "#8c8c8c";
constexpr const char* kLegendText = "#d0d0d0";
constexpr int kLegendColour = 7;


std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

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
                 std::string_view classes, std::string_view title) {
    const char* hue = palette(colour);
    svg += "<g class=\"tile ";
    svg += region_state_name(state);
    svg += " colour-" + std::to_string(colour);
    if (!classes.empty()) {
        svg += ' ';
        svg += classes;
    }
    svg += "\"><title>";
    svg += title;
    svg += "</title>";
    const std::string sx = number(x), sy = number(y);
    const std::string text_x = number(x + kTile / 2), text_y = number(y + 23);
    switch (state) {
    case RegionState::confirmed:
        svg += "<rect x=\"" + sx + "\" y=\"" + sy + "\" width=\"32\" height=\"32\" rx=\"4\" fill=\"" + hue + "\"/>";
        svg += "<path d=\"M" + number(x + 21) + " " + number(y + 6) + "l3 3 5-6\" fill=\"none\" stroke=\"#000\" "
               "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
        svg += "<text x=\"" + text_x + "\" y=\"" + text_y + "\" fill=\"#000\" font-weight=\"bold\">";
        break;
    case RegionState::worked:
        svg += "<rect x=\"" + number(x + 1.25) + "\" y=\"" + number(y + 1.25) +
               "\" width=\"29.5\" height=\"29.5\" rx=\"3\" fill=\"" + kPanel + "\" stroke=\"" + hue +
               "\" stroke-width=\"2.5\"/>";
        svg += "<circle cx=\"" + number(x + 25) + "\" cy=\"" + number(y + 7) + "\" r=\"2.5\" fill=\"" + hue + "\"/>";
        svg += "<text x=\"" + text_x + "\" y=\"" + text_y + "\" fill=\"" + hue + "\">";
        break;
    case RegionState::missing:
        svg += "<rect x=\"" + sx + "\" y=\"" + sy + "\" width=\"32\" height=\"32\" rx=\"4\" fill=\"" + kMissingFill +
               "\"/>";
        svg += "<text x=\"" + text_x + "\" y=\"" + text_y + "\" fill=\"" + kMissingText + "\">";
        break;
    }
    svg += label;
    svg += "</text></g>\n";
}

// The legend: a tile in each state, and its words.
void append_legend(std::string& svg) {
    const double y = kMargin + 30;
    double x = kMargin;
    const std::pair<RegionState, const char*> keys[] = {
        {RegionState::confirmed, "confirmed"}, {RegionState::worked, "worked"}, {RegionState::missing, "not worked"}};
    svg += "<g class=\"legend\">\n";
    for (const auto& [state, words] : keys) {
        const std::string words_text(words);
        append_tile(svg, x, y, state, kLegendColour, "", "legend-key", words_text);
        svg += "<text x=\"" + number(x + kTile + 6) + "\" y=\"" + number(y + 21) + "\" fill=\"" + kLegendText +
               "\" text-anchor=\"start\">" + words_text + "</text>\n";
        x += kTile + 6 + 8 * static_cast<double>(words_text.size()) + 22;
    }
    svg += "</g>\n";
}

}  // namespace

std::span<const BlockPlace> award_map_places() { return kPlaces; }

std::string tile_map(const AwardReport& report, bool standalone) {
    const double width = kMapColumns * kPitch + 2 * kMargin;
    const double height = kMapRows * kPitch + 2 * kMargin;
    const std::string map_title = "Tile map of the Euro-Regions: " + counts_heading(report);
    std::string svg = "<svg";
    svg += standalone ? " xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
                            number(height) + "\""
                      : std::string();
    svg += " viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" class=\"award-map\" role=\"img\" aria-label=\"" + map_title + "\">\n";
    svg += "<title>" + map_title + "</title>\n";
    svg += "<rect class=\"panel\" width=\"" + number(width) + "\" height=\"" + number(height) + "\" rx=\"8\" fill=\"" +
           kPanel + "\"/>\n";
    svg += "<g font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" text-anchor=\"middle\" font-size=\"13\">\n";

    // The heading and the legend, in the sea above Ireland.
    svg += "<text x=\"" + number(kMargin) + "\" y=\"" + number(kMargin + 14) + "\" fill=\"" + kLegendText +
           "\" font-size=\"16\" text-anchor=\"start\">" + counts_heading(report) + "</text>\n";
    append_legend(svg);

    for (const CountryBlock& block : country_blocks()) {
        const BlockPlace* place = place_of(block);
        if (place == nullptr) continue;
        const std::string country = "country-" + slug(block.name);
        const double left = kMargin + place->left * kPitch;
        const double top = kMargin + place->top * kPitch;
        svg += "<g class=\"member-state " + country + "\">\n";
        svg += "<text x=\"" + number(left) + "\" y=\"" + number(top + 12) + "\" fill=\"" + palette(block.colour) +
               "\" font-size=\"" + number(kNameFontSize) + "\" text-anchor=\"start\">";
        append_escaped(svg, block.name);
        svg += "</text>\n";
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const int index = n - block.first;
            const double x = left + (index % place->columns) * kPitch;
            const double y = top + kNameLine + (index / place->columns) * kPitch;
            const RegionState state = report.region(n).state();
            std::string title;
            append_escaped(title, region_label(n));
            title += " (";
            append_escaped(title, block.name);
            title += "): ";
            title += state_words(state);
            // --with-contacts: a worked tile links to its contacts on the page.
            const bool linked = !standalone && report.views().options().with_contacts && state != RegionState::missing;
            if (linked) svg += "<a href=\"#er-" + std::to_string(n) + "\">";
            append_tile(svg, x, y, state, block.colour, std::to_string(n), country, title);
            if (linked) svg.insert(svg.size() - 1, "</a>");
        }
        svg += "</g>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

std::string render_svg(const AwardReport& report, std::string_view) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tile_map(report, true);
}

}  // namespace tarven
