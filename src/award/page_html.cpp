// The award page: one self-contained HTML file, the tile map inline and
// the tables beside it; no script, font or picture from the network, so
// the page opens anywhere.
#include "award/report.h"

#include <algorithm>
#include <vector>

#include "award/page_parts.h"
#include "award/shown.h"
#include "award/tile_map.h"
#include "text/text.h"

namespace tarven {

namespace {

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
    if (colour < 0 || colour > 15) return;
    out += "<span class=\"swatch\" style=\"background:";
    out += palette(colour);
    out += "\" aria-hidden=\"true\">&#160;</span>";
}

std::string calls_text(const std::vector<std::string>& calls, bool more) {
    std::string text;
    for (const std::string& call : calls) {
        if (!text.empty()) text += ", ";
        text += call;
    }
    if (more) text += ", ...";
    return text;
}

// A cell's state as a sign and, for screen readers, in words; a link to
// the contacts behind it when `href` is given.
void append_state_cell(std::string& out, RegionState state, const std::string& href = {}) {
    out += "<td class=\"";
    out += region_state_name(state);
    out += "\">";
    if (!href.empty()) out += "<a href=\"" + href + "\">";
    switch (state) {
    case RegionState::confirmed: out += "<span aria-hidden=\"true\">\xE2\x9C\x93</span>"; break;  // check mark
    case RegionState::worked: out += "<span aria-hidden=\"true\">\xE2\x80\xA2</span>"; break;     // bullet
    case RegionState::missing: out += "<span aria-hidden=\"true\">\xC2\xB7</span>"; break;        // middle dot
    }
    out += "<span class=\"visually-hidden\">";
    out += state_words(state);
    out += "</span>";
    if (!href.empty()) out += "</a>";
    out += "</td>";
}

void append_member_states(std::string& out, const AwardReport& report) {
    out += "<section aria-labelledby=\"member-states\">\n<h2 id=\"member-states\">Member states</h2>\n";
    out += "<div class=\"scroll\"><table class=\"states\">\n<caption>Regions worked and confirmed by member state, and the regions "
           "still missing</caption>\n<thead><tr><th scope=\"col\">Member state</th><th scope=\"col\" "
           "class=\"num\">Worked</th><th scope=\"col\" class=\"num\">Confirmed</th><th scope=\"col\" "
           "class=\"num\">Regions</th><th scope=\"col\">Missing</th></tr></thead>\n<tbody>\n";
    for (const StateProgress& row : report.states()) {
        out += "<tr><th scope=\"row\">";
        append_swatch(out, row.block->colour);
        append_escaped(out, row.block->name);
        out += "</th><td class=\"num\">" + std::to_string(row.worked) + "</td><td class=\"num\">" +
               std::to_string(row.confirmed) + "</td><td class=\"num\">" + std::to_string(row.regions()) +
               "</td><td class=\"missing-list\">";
        if (row.missing.empty()) out += "<span class=\"none\">none</span>";
        for (std::size_t i = 0; i < row.missing.size(); ++i) {
            if (i > 0) out += ", ";
            append_escaped(out, region_label(row.missing[i]));
        }
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

// The matrix: each region worked, its state in each column.
void append_breakdown(std::string& out, const AwardViews& views, const AwardReport& report) {
    const std::string dimension(dimension_name(views.options().by));
    const std::vector<ViewColumn> columns = views.columns();
    out += "<section aria-labelledby=\"breakdown\">\n<h2 id=\"breakdown\">By " + dimension + "</h2>\n";
    out += "<div class=\"scroll\"><table class=\"matrix\">\n<caption>Each region worked, by " + dimension +
           ": \xE2\x9C\x93 confirmed, \xE2\x80\xA2 worked, \xC2\xB7 not worked</caption>\n<thead><tr><th "
           "scope=\"col\">Region</th>";
    for (const ViewColumn& c : columns) out += "<th scope=\"col\">" + escaped(c.name) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        if (report.region(n).qsos == 0) continue;
        out += "<tr><th scope=\"row\">" + escaped(region_label(n)) + "</th>";
        for (const ViewColumn& c : columns) {
            const RegionState state = views.cell(n, c.index);
            const bool linked = views.options().with_contacts && state != RegionState::missing;
            append_state_cell(out, state, linked ? contacts_anchor(n, c.name) : std::string());
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n<tfoot><tr><th scope=\"row\">Worked / confirmed</th>";
    for (const ViewColumn& c : columns)
        out += "<td class=\"num\">" + std::to_string(c.worked) + " / " + std::to_string(c.confirmed) + "</td>";
    out += "</tr></tfoot>\n</table></div>\n</section>\n";
}

void append_qsl_requests(std::string& out, const AwardReport& report) {
    const std::vector<WaitingRegion> wanted = report.qsl_wanted();
    if (wanted.empty()) return;
    out += "<section aria-labelledby=\"ask-qsl\">\n<h2 id=\"ask-qsl\">Regions to ask a QSL for</h2>\n";
    out += "<div class=\"scroll\"><table>\n<caption>Worked but not confirmed: a contact for each</caption>\n"
           "<thead><tr><th scope=\"col\">Region</th><th scope=\"col\">Call</th><th scope=\"col\">Date</th>"
           "<th scope=\"col\">Band</th><th scope=\"col\">Mode</th></tr></thead>\n<tbody>\n";
    for (const WaitingRegion& r : wanted) {
        const std::string region = "<tr><th scope=\"row\">" + escaped(region_label(r.region)) + "</th><td>";
        for (const ContactSeen& c : r.contacts)
            out += region + escaped(c.call) + "</td><td>" + escaped(shown_date(c.date)) + "</td><td>" +
                   escaped(shown_band(c.band)) + "</td><td>" + escaped(c.mode) + "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

void append_open_questions(std::string& out, const AwardReport& report) {
    std::vector<UnplacedGroup> questions = report.unplaced_groups();
    std::erase_if(questions, [](const UnplacedGroup& g) { return g.status != ContactStatus::needs_answer; });
    if (questions.empty()) return;
    out += "<section aria-labelledby=\"needs-answer\">\n<h2 id=\"needs-answer\">What needs an answer</h2>\n";
    out += "<div class=\"scroll\"><table>\n<caption>Contacts not placed until the country's question is "
           "answered</caption>\n<thead><tr><th scope=\"col\">Country</th><th scope=\"col\">Question</th>"
           "<th scope=\"col\" class=\"num\">Contacts</th><th scope=\"col\">Calls</th></tr></thead>\n<tbody>\n";
    for (const UnplacedGroup& q : questions) {
        out += "<tr><th scope=\"row\">" + escaped(q.country) + "</th><td>" + escaped(q.reason) +
               "</td><td class=\"num\">" + std::to_string(q.count) + "</td><td>" +
               escaped(calls_text(q.calls, q.more_calls)) + "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

// Every region in words: what the tile map shows, for screen readers and
// for reading down a list.
void append_region_list(std::string& out, const AwardReport& report) {
    out += "<details>\n<summary>All " + std::to_string(kRegionCount) +
           " regions as a list</summary>\n<div class=\"scroll\"><table class=\"regions\">\n<caption>The state of "
           "every Euro-Region</caption>\n<thead><tr><th scope=\"col\" class=\"num\">Number</th><th "
           "scope=\"col\">Region</th><th scope=\"col\">Member state</th><th scope=\"col\">State</th></tr></thead>\n"
           "<tbody>\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const CountryBlock* block = block_of(n);
        out += "<tr class=\"";
        out += region_state_name(report.region(n).state());
        out += "\"><td class=\"num\">" + std::to_string(n) + "</td><th scope=\"row\">";
        append_cp850_as_utf8(out, region_name(n));
        out += "</th><td>";
        if (block != nullptr) append_escaped(out, block->name);
        out += "</td><td>";
        out += state_words(report.region(n).state());
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</details>\n";
}

}  // namespace

std::string render_html(const AwardReport& report, std::string_view source) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>Euro-Regions award: " +
                      counts_heading(report) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
    out += "<h1>Euro-Regions award</h1>\n";
    if (!source.empty()) out += "<p class=\"source\">From " + escaped(source) + "</p>\n";
    out += "<div class=\"counts\">\n<p>Worked <strong>" + std::to_string(report.worked()) + " of " +
           std::to_string(kRegionCount) + "</strong></p>\n<p>Confirmed <strong>" + std::to_string(report.confirmed()) +
           " of " + std::to_string(kRegionCount) + "</strong></p>\n</div>\n";
    out += "<p class=\"records\">Records: " + std::to_string(report.records()) + " read, " +
           std::to_string(report.counted()) + " counted, " + std::to_string(report.not_placed()) + " not placed, " +
           std::to_string(report.early()) + " before the validity date, " + std::to_string(report.malformed()) +
           " malformed</p>\n";

    out += "<figure class=\"map\">\n" + tile_map(report, false);
    out += "<figcaption>One tile per region, grouped by member state: filled with the country's colour and ticked "
           "when confirmed, outlined with a dot when worked, grey when not worked. Hover over a tile for the "
           "region's name; the list below says the same in words.<span class=\"narrow-only\"> Scroll the map sideways "
           "for the east.</span></figcaption>\n</figure>\n";

    append_member_states(out, report);
    if (report.views().options().by != ViewBy::none) append_breakdown(out, report.views(), report);
    append_qsl_requests(out, report);
    append_open_questions(out, report);
    append_region_list(out, report);
    if (report.views().options().with_contacts) append_region_contacts(out, report);
    out += "<footer>Written by TARVEN Tool.</footer>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace tarven
