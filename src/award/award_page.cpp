// The award page and its tile map.
#include "award/award_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/text.h"

namespace tarven {

namespace {

// The tile map's measures, in SVG units: a tile, the step from one tile to
// the next, the line of a member state's name, the margin.
constexpr double kTile = 32;
// Leaves a gap of 4 between tiles of 32. The places in kPlaces are counted in this step, not in
// SVG units, so changing it spreads the whole map.
constexpr double kPitch = 36;
// From the top of a block to its first row of tiles. The name's baseline lies 12 below the top,
// which leaves 6 between it and the tiles.
constexpr double kNameLine = 18;
constexpr double kMargin = 16;
constexpr double kNameFontSize = 11;
// The widest the name of a member state is drawn, per character.
constexpr double kNameCharWidth = 0.62 * kNameFontSize;

// Each member state's block, roughly where the country lies: the British
// Isles at the left, Iberia at the bottom left, the Nordic and Baltic
// states at the top right, the Balkans and Cyprus at the bottom right.
constexpr std::array<BlockPlace, 28> kPlaces = {{
    {"Ireland", 0, 6.5, 2},
    {"United Kingdom", 2.5, 3, 4},
    {"Portugal", 0, 20, 2},
    {"Spain", 2.5, 19.5, 5},
    {"France", 3.5, 12, 5},
    {"Belgium", 7.5, 10, 3},
    {"Netherlands", 9, 7, 3},
    {"Luxembourg", 9.5, 11.8, 1},
    {"Denmark", 13, 4, 3},
    {"Germany", 12.5, 7, 5},
    {"Italy", 9.5, 15, 3},
    {"Malta", 11.5, 23.2, 1},
    {"Antarctica", 15, 23.5, 1},
    {"Sweden", 17.5, 1, 3},
    {"Finland", 21.5, 0, 3},
    {"Estonia", 22.5, 5, 3},
    {"Latvia", 22.5, 6.8, 3},
    {"Lithuania", 22.5, 8.6, 2},
    {"Poland", 18, 8, 4},
    {"Czech Republic", 15, 13, 4},
    {"Slovakia", 19.5, 13.5, 3},
    {"Austria", 13, 16, 5},
    {"Hungary", 18.5, 15.8, 4},
    {"Slovenia", 14, 19, 3},
    {"Romania", 23, 13, 4},
    {"Bulgaria", 23.5, 16.5, 3},
    {"Greece", 20.5, 20, 4},
    {"Cyprus", 26, 21.5, 1},
}};

// The map's extent in steps of kPitch, without the margins: 27.5 * 36 + 2 * 16 gives a width of
// 1022. Cyprus, at 26, ends at 16 + 26 * 36 + 32 = 984; a block moved past the extent would fall
// outside the viewBox.
constexpr double kMapColumns = 27.5;
constexpr double kMapRows = 25;

// The text-mode palette by code page colour number (0 black, 1 blue, 2
// green, 3 cyan, 4 red, ... 14 yellow, 15 white): the terminal's colours.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};
// Also fills a worked tile, so that its inside looks empty against the panel.
constexpr const char* kPanel = "#000000";
constexpr const char* kMissingFill = "#262626";
constexpr const char* kMissingText = "#8c8c8c";
constexpr const char* kLegendText = "#d0d0d0";
// A light grey from the same palette, which the three legend keys share, so that they differ by
// state alone.
constexpr int kLegendColour = 7;

// A number outside 0 to 15 gets colour 7, so a tile has a usable fill whatever it is given;
// append_swatch leaves its box out instead.
const char* palette(int colour) { return colour >= 0 && colour < 16 ? kPalette[colour] : kPalette[7]; }

// `text` (UTF-8, invalid bytes as U+FFFD) escaped for HTML and XML, both in
// text and in attributes. Control characters, which neither may hold, show
// as U+FFFD too.
void append_escaped(std::string& out, std::string_view text) {
    // Invalid bytes are replaced before the loop, so the loop may look at single bytes: none of
    // the five escaped characters occurs inside a longer UTF-8 sequence, and a C2 is sure to have
    // its second byte.
    std::string valid;
    append_utf8_or_replacement(valid, text);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto b = static_cast<unsigned char>(valid[i]);
        switch (b) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&#39;"; continue;
        default: break;
        }
        // Tab and line feed pass; a carriage return is replaced like the other control characters.
        const bool c0 = (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
        // U+0080..U+009F: C2 80..C2 9F.
        const bool c1 = b == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0;
        if (c0 || c1) {
            out += "\xEF\xBF\xBD";
            // The second byte goes with the C2 just replaced; left in, it would stand alone as
            // invalid UTF-8.
            if (c1) ++i;
            continue;
        }
        out += valid[i];
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text);
    return out;
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    // Shortens whole numbers only: 1022.0 becomes "1022", while 440.8 stays. The comparison starts
    // two characters from the end, so the length is tested first.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    return text;
}

// Region names are kept in code page 850 and leave here as UTF-8, but not escaped: the callers
// pass the label through escaped or append_escaped before it goes into markup.
std::string region_label(RegionNumber n) {
    std::string out = std::to_string(n) + " ";
    append_cp850_as_utf8(out, region_name(n));
    return out;
}

// "United Kingdom" -> "united-kingdom".
std::string slug(std::string_view name) {
    // A run of other characters gives one hyphen, and none is left at either end, so the result is
    // a single word in a class attribute. tile_map puts "country-" before it.
    std::string out;
    for (char c : name) {
        if (is_letter(c) || is_digit(c)) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!out.empty() && out.back() != '-') out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// Matches the exact spelling used by country_blocks(). tile_map leaves out a block for which this
// is null, while the region list still shows its regions, so a country renamed or added there
// needs the same change in kPlaces.
const BlockPlace* place_of(std::string_view country) {
    for (const BlockPlace& p : kPlaces) {
        if (p.country == country) return &p;
    }
    return nullptr;
}

std::string_view state_words(RegionState state) {
    switch (state) {
    case RegionState::confirmed: return "confirmed";
    case RegionState::worked: return "worked, not confirmed";
    // With no default label, compilers can warn when a state is added to the enum; until it has a
    // case of its own it would read as "not worked".
    case RegionState::missing: break;
    }
    return "not worked";
}

// One tile at (x, y): filled with the colour when confirmed, with a tick;
// outlined in it when worked, with a dot; grey when missing.
void append_tile(std::string& svg, double x, double y, RegionState state, int colour, std::string_view label,
                 std::string_view classes, std::string_view title) {
    // `label`, `classes` and `title` are appended as they stand, so the caller must have escaped
    // them already.
    const char* hue = palette(colour);
    svg += "<g class=\"tile ";
    svg += region_state_name(state);
    svg += " colour-" + std::to_string(colour);
    if (!classes.empty()) {
        svg += ' ';
        svg += classes;
    }
    // As the first child of the group, the title serves as the tile's tooltip and as its name for
    // screen readers.
    svg += "\"><title>";
    svg += title;
    svg += "</title>";
    const std::string sx = number(x), sy = number(y);
    // The text is centred on text_x by the text-anchor that tile_map sets on the surrounding
    // group; SVG places text by its baseline, hence an offset well below the middle of the tile.
    const std::string text_x = number(x + kTile / 2), text_y = number(y + 23);
    switch (state) {
    case RegionState::confirmed:
        // The 32 in the markup is kTile written out, and the other offsets in this switch are
        // measured for that size, so a change of kTile has to be carried through here too.
        svg += "<rect x=\"" + sx + "\" y=\"" + sy + "\" width=\"32\" height=\"32\" rx=\"4\" fill=\"" + hue + "\"/>";
        // The stroke runs from (21, 6) within the tile down to (24, 9) and up to (29, 3), in the
        // corner above the number.
        svg += "<path d=\"M" + number(x + 21) + " " + number(y + 6) + "l3 3 5-6\" fill=\"none\" stroke=\"#000\" "
               "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
        svg += "<text x=\"" + text_x + "\" y=\"" + text_y + "\" fill=\"#000\" font-weight=\"bold\">";
        break;
    case RegionState::worked:
        // A stroke is drawn half on each side of the edge. Moved in by 1.25 and 29.5 wide, the
        // outline reaches 1.25 + 29.5 + 1.25 = 32, the same size as the filled tiles.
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
    // Each case has left its text element open, in a colour that can be read on its fill; the
    // label goes in and is closed here for all three. The legend passes an empty label.
    svg += label;
    svg += "</text></g>\n";
}

// Made of numbers and plain words alone, which is why the callers put it into attributes and text
// without escaping.
std::string counts_heading(const AwardPage& page) {
    return std::to_string(page.worked()) + " of " + std::to_string(kRegionCount) + " Euro-Regions worked, " +
           std::to_string(page.confirmed()) + " confirmed";
}

// The tile map; `standalone` adds the XML namespace and a fixed size.
std::string tile_map(const AwardPage& page, bool standalone) {
    const double width = kMapColumns * kPitch + 2 * kMargin;
    const double height = kMapRows * kPitch + 2 * kMargin;
    const std::string map_title = "Tile map of the Euro-Regions: " + counts_heading(page);
    std::string svg = "<svg";
    // A file of its own needs the namespace to be taken as SVG, and a size to be shown at. Inside
    // the HTML page the parser knows the element, and the style sheet sets the width.
    svg += standalone ? " xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
                            number(height) + "\""
                      : std::string();
    svg += " viewBox=\"0 0 " + number(width) + " " + number(height) +
           "\" class=\"award-map\" role=\"img\" aria-label=\"" + map_title + "\">\n";
    svg += "<title>" + map_title + "</title>\n";
    svg += "<rect class=\"panel\" width=\"" + number(width) + "\" height=\"" + number(height) + "\" rx=\"8\" fill=\"" +
           kPanel + "\"/>\n";
    // Sets what the texts below inherit, among it the centring of tile numbers. The heading, the
    // legend's words and the country names begin at their x instead and override the anchor.
    svg += "<g font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" text-anchor=\"middle\" font-size=\"13\">\n";

    // The heading and the legend, in the sea above Ireland.
    svg += "<text x=\"" + number(kMargin) + "\" y=\"" + number(kMargin + 14) + "\" fill=\"" + kLegendText +
           "\" font-size=\"16\" text-anchor=\"start\">" + counts_heading(page) + "</text>\n";
    {
        // The heading's baseline is at kMargin + 14, so the keys begin 16 below it.
        const double y = kMargin + 30;
        double x = kMargin;
        const std::pair<RegionState, const char*> keys[] = {{RegionState::confirmed, "confirmed"},
                                                            {RegionState::worked, "worked"},
                                                            {RegionState::missing, "not worked"}};
        svg += "<g class=\"legend\">\n";
        for (const auto& [state, words] : keys) {
            const std::string words_text(words);
            append_tile(svg, x, y, state, kLegendColour, "", "legend-key", words_text);
            svg += "<text x=\"" + number(x + kTile + 6) + "\" y=\"" + number(y + 21) + "\" fill=\"" + kLegendText +
                   "\" text-anchor=\"start\">" + words_text + "</text>\n";
            // The drawn width of the words is not known here, so each character is reckoned at 8
            // units: "confirmed" takes 32 + 6 + 72 + 22 = 132, and the key after it starts at 16 +
            // 132 = 148.
            x += kTile + 6 + 8 * static_cast<double>(words_text.size()) + 22;
        }
        svg += "</g>\n";
    }

    for (const CountryBlock& block : country_blocks()) {
        const BlockPlace* place = place_of(block.name);
        if (place == nullptr) continue;
        const std::string country = "country-" + slug(block.name);
        // Turns steps into SVG units: Spain, placed at 2.5 and 19.5, has its block's corner at 16
        // + 90 = 106 and 16 + 702 = 718.
        const double left = kMargin + place->left * kPitch;
        const double top = kMargin + place->top * kPitch;
        svg += "<g class=\"member-state " + country + "\">\n";
        svg += "<text x=\"" + number(left) + "\" y=\"" + number(top + 12) + "\" fill=\"" + palette(block.colour) +
               "\" font-size=\"" + number(kNameFontSize) + "\" text-anchor=\"start\">";
        append_escaped(svg, block.name);
        svg += "</text>\n";
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            // A block is an unbroken run of region numbers with both ends included, so the
            // distance from the first gives the tile's place in it.
            const int index = n - block.first;
            const double x = left + (index % place->columns) * kPitch;
            // The division is between integers and must stay so to give whole rows. In a block of
            // five columns at 106, 718, index 7 is column 2 of row 1: x is 106 + 72 = 178, y is
            // 718 + 18 + 36 = 772.
            const double y = top + kNameLine + (index / place->columns) * kPitch;
            const RegionState state = page.state(n);
            // Reads "NUMBER NAME (COUNTRY): STATE". The names are escaped while it is put
            // together, because append_tile no longer does it.
            std::string title;
            append_escaped(title, region_label(n));
            title += " (";
            append_escaped(title, block.name);
            title += "): ";
            title += state_words(state);
            append_tile(svg, x, y, state, block.colour, std::to_string(n), country, title);
        }
        svg += "</g>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

// ---- The page ---------------------------------------------------------------

constexpr const char* kStyle = R"(
:root{color-scheme:light;--ink:#1a1a1a;--paper:#fbfbf8;--rule:#c9c9c0;--muted:#5a5a55}
*{box-sizing:border-box}
body{margin:0;background:var(--paper);color:var(--ink);font:16px/1.45 system-ui,"DejaVu Sans",Verdana,sans-serif}
main{max-width:64rem;margin:0 auto;padding:1rem 1.25rem 3rem}
h1{font-size:1.6rem;margin:.5rem 0 .25rem}
h2{font-size:1.2rem;margin:2rem 0 .5rem}
.source{color:var(--muted);margin:0 0 1rem;overflow-wrap:anywhere}
.counts{display:flex;flex-wrap:wrap;gap:.5rem 2rem;margin:0 0 1rem;padding:0}
.counts p{margin:0;min-width:7rem;color:var(--muted);font-size:.85rem}
.counts strong{display:block;color:var(--ink);font-size:1.5rem}
.records{color:var(--muted);margin:0 0 1rem}
figure{margin:0}
.map{overflow-x:auto}
.map svg{display:block;width:100%;min-width:40rem;height:auto}
.map .tile text{user-select:none}
figcaption{color:var(--muted);font-size:.9rem;margin:.4rem 0 0}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;margin:.25rem 0 1rem}
caption{text-align:left;font-weight:bold;padding:.25rem 0}
th,td{text-align:left;vertical-align:top;padding:.3rem .5rem;border-bottom:1px solid var(--rule)}
thead th{border-bottom:2px solid var(--ink)}
.num{text-align:right;font-variant-numeric:tabular-nums}
.swatch{display:inline-block;width:.9em;height:.9em;margin-right:.4em;vertical-align:-.1em;border:1px solid #000;border-radius:2px}
.missing-list{font-size:.9rem}
.states tbody th{white-space:nowrap}
td.confirmed,td.worked,td.missing{text-align:center}
td.missing{color:var(--muted)}
.none{color:var(--muted)}
.narrow-only{display:none}
.visually-hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
details{margin:1rem 0}
summary{cursor:pointer}
footer{color:var(--muted);font-size:.85rem;margin-top:2rem}
@media (max-width:40rem){
  body{font-size:15px}
  main{padding:.75rem}
  th,td{padding:.25rem .3rem}
  .narrow-only{display:inline}
  /* The missing regions on a line of their own below each member state. */
  .states tr{display:grid;grid-template-columns:minmax(0,1fr) 3.8rem 5rem 4.2rem;column-gap:.3rem;border-bottom:1px solid var(--rule)}
  .states thead tr{border-bottom:2px solid var(--ink)}
  .states th,.states td{border:0}
  .states thead th{font-size:.85rem}
  .states thead th:last-child{display:none}
  .states .missing-list{grid-column:1/-1;padding-top:0}
}
@media print{
  body{background:#fff;font-size:10.5pt}
  main{max-width:none;padding:0}
  .map{overflow:visible}
  .map svg{min-width:0;max-height:24cm;print-color-adjust:exact;-webkit-print-color-adjust:exact}
  .swatch{print-color-adjust:exact;-webkit-print-color-adjust:exact}
  .scroll{overflow:visible}
  h2{break-after:avoid}
  tr,figure{break-inside:avoid}
  details{display:none}
}
)";

void append_swatch(std::string& out, int colour) {
    // Tested here rather than left to palette(), which would show colour 7 for a country that has
    // no colour of its own.
    if (colour < 0 || colour > 15) return;
    out += "<span class=\"swatch\" style=\"background:";
    out += kPalette[static_cast<std::size_t>(colour)];
    // The box only repeats what the name beside it says, so screen readers pass over it; the
    // no-break space keeps it from being empty.
    out += "\" aria-hidden=\"true\">&#160;</span>";
}

// Joins the calls without escaping them, which the caller does for the whole text. With `more` the
// list ends in dots: "DL1ABC, SP5XYZ, ...".
std::string calls_text(const std::vector<std::string>& calls, bool more) {
    std::string text;
    for (const std::string& call : calls) {
        if (!text.empty()) text += ", ";
        text += call;
    }
    if (more) text += ", ...";
    return text;
}

// A cell's state as a sign and, for screen readers, in words.
void append_state_cell(std::string& out, RegionState state) {
    out += "<td class=\"";
    out += region_state_name(state);
    out += "\">";
    switch (state) {
    case RegionState::confirmed: out += "<span aria-hidden=\"true\">\xE2\x9C\x93</span>"; break;  // check mark
    case RegionState::worked: out += "<span aria-hidden=\"true\">\xE2\x80\xA2</span>"; break;     // bullet
    case RegionState::missing: out += "<span aria-hidden=\"true\">\xC2\xB7</span>"; break;        // middle dot
    }
    // The sign above is hidden from screen readers and these words are hidden from sight, so
    // either kind of reader gets the state once.
    out += "<span class=\"visually-hidden\">";
    out += state_words(state);
    out += "</span></td>";
}

void append_member_states(std::string& out, const AwardPage& page) {
    out += "<section aria-labelledby=\"member-states\">\n<h2 id=\"member-states\">Member states</h2>\n";
    // The rows are taken from the page as they stand, not worked out from page.regions: whoever
    // fills the page has to keep the two in step. member_state_rows makes such rows from the
    // states.
    if (page.member_states.empty()) {
        out += "<p class=\"none\">No region worked yet.</p>\n</section>\n";
        return;
    }
    out += "<div class=\"scroll\"><table class=\"states\">\n<caption>Regions worked and confirmed by member state, and the regions "
           "still missing</caption>\n<thead><tr><th scope=\"col\">Member state</th><th scope=\"col\" "
           "class=\"num\">Worked</th><th scope=\"col\" class=\"num\">Confirmed</th><th scope=\"col\" "
           "class=\"num\">Regions</th><th scope=\"col\">Missing</th></tr></thead>\n<tbody>\n";
    for (const MemberStateRow& row : page.member_states) {
        out += "<tr><th scope=\"row\">";
        append_swatch(out, row.colour);
        append_escaped(out, row.name);
        out += "</th><td class=\"num\">" + std::to_string(row.worked) + "</td><td class=\"num\">" +
               std::to_string(row.confirmed) + "</td><td class=\"num\">" + std::to_string(row.regions) +
               "</td><td class=\"missing-list\">";
        // An empty cell could be taken for a lack of data, so a member state with all its regions
        // worked says "none".
        if (row.missing.empty()) out += "<span class=\"none\">none</span>";
        for (std::size_t i = 0; i < row.missing.size(); ++i) {
            if (i > 0) out += ", ";
            append_escaped(out, region_label(row.missing[i]));
        }
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

void append_breakdown(std::string& out, const Breakdown& by) {
    const std::string dimension = escaped(by.dimension);
    out += "<section aria-labelledby=\"breakdown\">\n<h2 id=\"breakdown\">By " + dimension + "</h2>\n";
    out += "<div class=\"scroll\"><table class=\"matrix\">\n<caption>Each region worked, by " + dimension +
           ": \xE2\x9C\x93 confirmed, \xE2\x80\xA2 worked, \xC2\xB7 not worked</caption>\n<thead><tr><th "
           "scope=\"col\">Region</th>";
    for (const std::string& column : by.columns) out += "<th scope=\"col\">" + escaped(column) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    // Totals for each column, gathered while the rows are written and put into the table's foot
    // afterwards, so the rows are walked only once.
    std::vector<std::size_t> worked(by.columns.size()), confirmed(by.columns.size());
    for (const Breakdown::Row& row : by.rows) {
        out += "<tr><th scope=\"row\">" + escaped(region_label(row.region)) + "</th>";
        for (std::size_t j = 0; j < by.columns.size(); ++j) {
            // A row may have fewer cells than there are columns; the rest are shown and counted as
            // missing instead of being read past the end.
            const RegionState state = j < row.cells.size() ? row.cells[j] : RegionState::missing;
            // A comparison adds 0 or 1, and a confirmed region counts as worked too: a column
            // holding confirmed, worked and missing ends as "2 / 1".
            worked[j] += state != RegionState::missing;
            confirmed[j] += state == RegionState::confirmed;
            append_state_cell(out, state);
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n<tfoot><tr><th scope=\"row\">Worked / confirmed</th>";
    for (std::size_t j = 0; j < by.columns.size(); ++j)
        out += "<td class=\"num\">" + std::to_string(worked[j]) + " / " + std::to_string(confirmed[j]) + "</td>";
    out += "</tr></tfoot>\n</table></div>\n</section>\n";
}

void append_qsl_requests(std::string& out, const AwardPage& page) {
    // With nothing to ask for, the section is left out together with its heading, unlike the
    // member states, which keep theirs and say that nothing is worked.
    if (page.qsl_requests.empty()) return;
    out += "<section aria-labelledby=\"ask-qsl\">\n<h2 id=\"ask-qsl\">Regions to ask a QSL for</h2>\n";
    out += "<div class=\"scroll\"><table>\n<caption>Worked but not confirmed: a contact for each</caption>\n"
           "<thead><tr><th scope=\"col\">Region</th><th scope=\"col\">Call</th><th scope=\"col\">Date</th>"
           "<th scope=\"col\">Band</th><th scope=\"col\">Mode</th></tr></thead>\n<tbody>\n";
    for (const QslRequest& q : page.qsl_requests) {
        // Each field is escaped on its own before it joins the markup, so a "<" in a call or a
        // mode shows as text and cannot upset the table.
        out += "<tr><th scope=\"row\">" + escaped(region_label(q.region)) + "</th><td>" + escaped(q.call) +
               "</td><td>" + escaped(q.date) + "</td><td>" + escaped(q.band) + "</td><td>" + escaped(q.mode) +
               "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

void append_open_questions(std::string& out, const AwardPage& page) {
    // No open question, no section: the page then passes straight on to the region list.
    if (page.open_questions.empty()) return;
    out += "<section aria-labelledby=\"needs-answer\">\n<h2 id=\"needs-answer\">What needs an answer</h2>\n";
    out += "<div class=\"scroll\"><table>\n<caption>Contacts not placed until the country's question is "
           "answered</caption>\n<thead><tr><th scope=\"col\">Country</th><th scope=\"col\">Question</th>"
           "<th scope=\"col\" class=\"num\">Contacts</th><th scope=\"col\">Calls</th></tr></thead>\n<tbody>\n";
    for (const OpenQuestion& q : page.open_questions) {
        out += "<tr><th scope=\"row\">" + escaped(q.country) + "</th><td>" + escaped(q.question) +
               "</td><td class=\"num\">" + std::to_string(q.contacts) + "</td><td>" +
               escaped(calls_text(q.calls, q.more_calls)) + "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

// Every region in words: what the tile map shows, for screen readers and
// for reading down a list.
void append_region_list(std::string& out, const AwardPage& page) {
    // Folded until the reader opens it, and left out in print by the style sheet.
    out += "<details>\n<summary>All " + std::to_string(kRegionCount) +
           " regions as a list</summary>\n<div class=\"scroll\"><table class=\"regions\">\n<caption>The state of "
           "every Euro-Region</caption>\n<thead><tr><th scope=\"col\" class=\"num\">Number</th><th "
           "scope=\"col\">Region</th><th scope=\"col\">Member state</th><th scope=\"col\">State</th></tr></thead>\n"
           "<tbody>\n";
    // Goes through every number from 1 on rather than through the blocks, so a region that belongs
    // to no block would still be listed, with its member state left empty.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const CountryBlock* block = block_of(n);
        out += "<tr class=\"";
        out += region_state_name(page.state(n));
        out += "\"><td class=\"num\">" + std::to_string(n) + "</td><th scope=\"row\">";
        append_cp850_as_utf8(out, region_name(n));
        out += "</th><td>";
        if (block != nullptr) append_escaped(out, block->name);
        out += "</td><td>";
        out += state_words(page.state(n));
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</details>\n";
}

}  // namespace

std::size_t AwardPage::worked() const {
    // Region numbers begin at 1 and index the array directly, so element 0 stands for no region
    // and is passed over; `regions` must have at least that element. A confirmed region counts as
    // worked.
    return static_cast<std::size_t>(std::count_if(regions.begin() + 1, regions.end(),
                                                  [](RegionState s) { return s != RegionState::missing; }));
}

std::size_t AwardPage::confirmed() const {
    // Starts after element 0 as worked() does. The result cannot be greater than worked(), which
    // counts these regions as well.
    return static_cast<std::size_t>(
        std::count_if(regions.begin() + 1, regions.end(), [](RegionState s) { return s == RegionState::confirmed; }));
}

std::vector<MemberStateRow> member_state_rows(const AwardPage& page, bool all_states) {
    std::vector<MemberStateRow> rows;
    for (const CountryBlock& block : country_blocks()) {
        MemberStateRow row;
        row.name = std::string(block.name);
        row.colour = block.colour;
        // Both ends belong to the block: regions 5 to 9 make 9 - 5 + 1 = 5.
        row.regions = static_cast<std::size_t>(block.last - block.first + 1);
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const RegionState state = page.state(n);
            // For the states confirmed, worked, missing this leaves worked at 2, confirmed at 1
            // and one number in `missing`, so worked and the length of `missing` add up to
            // `regions`.
            row.worked += state != RegionState::missing;
            row.confirmed += state == RegionState::confirmed;
            if (state == RegionState::missing) row.missing.push_back(n);
        }
        // A member state without a worked region is dropped unless the caller asks for all. With
        // nothing worked the result can thus be empty, which append_member_states answers with its
        // note.
        if (all_states || row.worked > 0) rows.push_back(std::move(row));
    }
    return rows;
}

// The span looks into a constant table, so it stays valid for as long as the program runs.
std::span<const BlockPlace> award_map_places() { return kPlaces; }

std::string render_award_svg(const AwardPage& page) {
    // The XML declaration has to be the very first thing in the file, so nothing may be put before
    // it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tile_map(page, true);
}

std::string render_award_html(const AwardPage& page) {
    // The style sheet is written into the head, so the page needs no second file beside it.
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Euro-Regions award: " +
                      counts_heading(page) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
    out += "<h1>Euro-Regions award</h1>\n";
    // The source is free text and is therefore escaped; without one the line is left out.
    if (!page.source.empty()) out += "<p class=\"source\">From " + escaped(page.source) + "</p>\n";
    out += "<div class=\"counts\">\n<p>Worked <strong>" + std::to_string(page.worked()) + " of " +
           std::to_string(kRegionCount) + "</strong></p>\n<p>Confirmed <strong>" + std::to_string(page.confirmed()) +
           " of " + std::to_string(kRegionCount) + "</strong></p>\n</div>\n";
    const RecordCounts& r = page.records;
    out += "<p class=\"records\">Records: " + std::to_string(r.read) + " read, " + std::to_string(r.counted) +
           " counted, " + std::to_string(r.not_placed) + " not placed, " + std::to_string(r.before_validity) +
           " before the validity date, " + std::to_string(r.malformed) + " malformed</p>\n";

    // The figure stays open after the map so that the caption that follows belongs to it.
    out += "<figure class=\"map\">\n" + tile_map(page, false);
    out += "<figcaption>One tile per region, grouped by member state: filled with the country's colour and ticked "
           "when confirmed, outlined with a dot when worked, grey when not worked. Hover over a tile for the "
           "region's name; the list below says the same in words.<span class=\"narrow-only\"> Scroll the map sideways "
           "for the east.</span></figcaption>\n</figure>\n";

    append_member_states(out, page);
    // Written only when the page holds a breakdown; the other sections decide for themselves what
    // to do when they have no rows.
    if (page.breakdown) append_breakdown(out, *page.breakdown);
    append_qsl_requests(out, page);
    append_open_questions(out, page);
    append_region_list(out, page);
    out += "<footer>Written by TARVEN Tool.</footer>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace tarven
