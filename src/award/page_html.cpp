// The award page: one self-contained HTML file, the tile map inline and
// the tables beside it; no script, font or picture from the network, so
// the page opens anywhere.
#include "award/report.h"

#include <algorithm>
#include <vector>

#include "award/counted.h"
#include "award/page_parts.h"
#include "award/shown.h"
#include "award/text_layout.h"
#include "award/tile_map.h"
#include "search/search.h"
#include "text/text.h"

namespace tarven {

namespace {

// The text goes into the page's style element as it stands, unescaped, so it must hold neither a
// closing style tag nor the two characters that end the raw string, a closing parenthesis followed
// by a double quote. The class names are tied to the markup written below: rename one here and the
// function that writes it has to follow. Two pairs do the work a script would: .spot is placed
// absolutely inside the relatively placed .map-inner, and .tile-name stays hidden until the page's
// fragment names it, when :target shows it.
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
.records,.counted,.logs{color:var(--muted);margin:0 0 .5rem}
.warning{margin:0 0 1rem;padding:.4rem .6rem;border-left:4px solid #a40000;background:#fff3f0}
figure{margin:0}
.map{overflow-x:auto}
.map svg{display:block;width:100%;min-width:52rem;height:auto}
.map-inner{position:relative;min-width:52rem}
.map-inner svg{min-width:0}
.spot{position:absolute;display:block;border-radius:4px}
.spot:focus{outline:3px solid #fff;outline-offset:1px}
.tile-name{display:none;margin:.4rem 0 0;font-weight:bold}
.tile-name:target{display:block}
.map .tile text{user-select:none}
figcaption{color:var(--muted);font-size:.9rem;margin:.4rem 0 0}
.scroll{overflow-x:auto;position:relative}
table.wrap td,table.wrap th{overflow-wrap:anywhere}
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
td.date{white-space:nowrap}
.state-row th{background:#eeeee8;font-weight:bold}
code{font-family:"DejaVu Sans Mono",monospace;white-space:nowrap}
.none{color:var(--muted)}
.narrow-only{display:none}
.visually-hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap}
details{margin:1rem 0}
summary{cursor:pointer}
footer{color:var(--muted);font-size:.85rem;margin-top:2rem}
@media (max-width:40rem){
  body{font-size:15px}
  main{padding:.75rem}
  th,td{padding:.25rem .3rem}
  .narrow-only{display:inline}
  /* The QSL list a contact a block: its cells wrap, none cut off. */
  table.qsl thead{display:none}
  table.qsl tr{display:flex;flex-wrap:wrap;column-gap:.6rem;border-bottom:1px solid var(--rule)}
  table.qsl td,table.qsl th{border:0;padding:.15rem 0}
  table.qsl tr.state-row th{flex:1 1 100%}
  table.qsl td.qsl-sent::before{content:"QSL "}
  table.wrap{font-size:.9rem}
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

// A small square of the member state's colour before its name. A colour outside 0 to 15 writes
// nothing, so the name then stands alone. The square is hidden from screen readers, as the name
// beside it already says what it stands for.
void append_swatch(std::string& out, int colour) {
    if (colour < 0 || colour > 15) return;
    append_all(out, "<span class=\"swatch\" style=\"background:", palette(colour),
               "\" aria-hidden=\"true\">&#160;</span>");
}

// The calls, escaped, between commas.
void append_calls(std::string& out, const std::vector<std::string>& calls, bool more) {
    // Stays true until a call with text in it has been written, so blank calls at the front bring
    // no comma: a blank followed by A1 gives just "A1", while A1 and B2 give "A1, B2".
    bool empty = true;
    for (const std::string& call : calls) {
        if (!empty) out += ", ";
        append_escaped(out, call);
        empty = empty && call.empty();
    }
    // The caller says whether the list was cut short; the number of calls here tells nothing of
    // it.
    if (more) out += ", ...";
}

// A cell's state as a sign and, for screen readers, in words; a link to
// the contacts of region `n` in `column` behind it when `linked`.
void append_state_cell(std::string& out, RegionState state, bool linked = false, RegionNumber n = 0,
                       std::string_view column = {}) {
    // The state's name becomes the cell's class, which ties it to the stylesheet's rules for
    // td.confirmed, td.worked and td.missing.
    append_all(out, "<td class=\"", region_state_name(state), "\">");
    if (linked) {
        out += "<a href=\"";
        append_contacts_anchor(out, n, column);
        out += "\">";
    }
    // The signs are written as UTF-8 bytes, which relies on the charset the page declares in its
    // head. They are hidden from screen readers, which get the words of the visually hidden span
    // after the switch instead; both sit inside the link when there is one, so the link has a name
    // for either reader.
    switch (state) {
    case RegionState::confirmed: out += "<span aria-hidden=\"true\">\xE2\x9C\x93</span>"; break;  // check mark
    case RegionState::worked: out += "<span aria-hidden=\"true\">\xE2\x97\x8B</span>"; break;     // white circle
    case RegionState::missing: out += "<span aria-hidden=\"true\">\xE2\x80\x93</span>"; break;    // en dash
    }
    append_all(out, "<span class=\"visually-hidden\">", state_words(state), "</span>");
    if (linked) out += "</a>";
    out += "</td>";
}

// One row for each entry of report.states(), also for a member state with nothing worked, since
// its missing regions are what the reader looks for here. The matrix of append_breakdown leaves
// such states out.
void append_member_states(std::string& out, const AwardReport& report) {
    out += "<section aria-labelledby=\"member-states\">\n<h2 id=\"member-states\">Member states</h2>\n";
    out += "<div class=\"scroll\"><table class=\"states\">\n<caption>Regions worked and confirmed by member state, and the regions "
           "still missing</caption>\n<thead><tr><th scope=\"col\">Member state</th><th scope=\"col\" "
           "class=\"num\">Worked</th><th scope=\"col\" class=\"num\">Confirmed</th><th scope=\"col\" "
           "class=\"num\">Regions</th><th scope=\"col\">Missing</th></tr></thead>\n<tbody>\n";
    for (const StateProgress& row : report.states()) {
        out += "<tr><th scope=\"row\">";
        // The block is reached through a pointer that is not tested, so each StateProgress must
        // come with its block set.
        append_swatch(out, row.block->colour);
        append_escaped(out, row.block->name);
        append_all(out, "</th><td class=\"num\">", row.worked, "</td><td class=\"num\">", row.confirmed,
                   "</td><td class=\"num\">", row.regions(), "</td><td class=\"missing-list\">");
        // With nothing missing the cell says "none" and the loop below does not run; otherwise the
        // labels follow one another with a comma before each but the first.
        if (row.missing.empty()) out += "<span class=\"none\">none</span>";
        for (std::size_t i = 0; i < row.missing.size(); ++i) {
            if (i > 0) out += ", ";
            out += region_words(row.missing[i]).label;
        }
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

// The matrix: each region worked, its state in each column.
void append_breakdown(std::string& out, const AwardViews& views, const AwardReport& report) {
    const std::string_view dimension = dimension_name(views.options().by);
    // Taken once and used for the head, the body rows and the foot, so that the three keep the
    // same columns in the same order.
    const std::vector<ViewColumn> columns = views.columns();
    append_all(out, "<section aria-labelledby=\"breakdown\">\n<h2 id=\"breakdown\">By ", dimension, "</h2>\n");
    append_all(out, "<div class=\"scroll\"><table class=\"matrix\">\n<caption>Each region worked, by ", dimension,
               ", member state by member state: \xE2\x9C\x93 confirmed, \xE2\x97\x8B worked, \xE2\x80\x93 not "
               "worked</caption>\n<thead><tr><th scope=\"col\">Region</th>");
    for (const ViewColumn& c : columns) append_all(out, "<th scope=\"col\">", esc(c.name), "</th>");
    out += "</tr></thead>\n";
    // The heading row of a member state reaches across the region's own column and each column of
    // the view: six bands make a span of 7.
    const std::size_t span = columns.size() + 1;
    for (const StateProgress& state : report.states()) {
        // Without this a member state with no region worked would show a heading row with nothing
        // under it, because the loop below passes over its regions one by one.
        if (state.worked == 0) continue;
        const CountryBlock& block = *state.block;
        append_all(out, "<tbody><tr class=\"state-row\"><th scope=\"rowgroup\" colspan=\"", span, "\">");
        append_swatch(out, block.colour);
        append_escaped(out, block.name);
        out += "</th></tr>\n";
        // Both ends belong to the block: first 10 and last 13 give four regions, 10 to 13. A
        // member state's regions must therefore be numbered without gaps.
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            if (report.region(n).qsos == 0) continue;
            append_all(out, "<tr><th scope=\"row\">", region_words(n).label, "</th>");
            for (const ViewColumn& c : columns) {
                // The cell is looked up by the column's index, but its link is built from the
                // column's name; both must come from the same ViewColumn, or the link leads to
                // another column's contacts.
                const RegionState state = views.cell(n, c.index);
                // A missing cell gets no link because it would lead nowhere:
                // append_region_contacts takes back the part of a column in which the region has
                // no contact. For a cell that is linked the two sides build the same name, so
                // region 12 in a column named 20m links to #er-12-20m.
                const bool linked = views.options().with_contacts && state != RegionState::missing;
                append_state_cell(out, state, linked, n, c.name);
            }
            out += "</tr>\n";
        }
        out += "</tbody>\n";
    }
    // The totals come ready with each column and are not summed from the rows above.
    out += "<tfoot><tr><th scope=\"row\">Worked / confirmed</th>";
    for (const ViewColumn& c : columns)
        append_all(out, "<td class=\"num\">", c.worked, " / ", c.confirmed, "</td>");
    out += "</tr></tfoot>\n</table></div>\n</section>\n";
}

// The case for unknown leaves the switch for the return after it, so a value outside the named
// ones reads "unknown" too. There is no default case, which lets a compiler that checks switches
// point out an enumerator added later.
std::string_view qsl_sent_words(QslSent sent) {
    switch (sent) {
    case QslSent::yes: return "sent";
    case QslSent::no: return "not sent";
    case QslSent::unknown: break;
    }
    return "unknown";
}

// The regions worked but not confirmed, each with its contacts (or, without
// --qsl-wanted, its first one), oldest first.
void append_qsl_requests(std::string& out, const AwardReport& report) {
    const std::vector<WaitingRegion> wanted = report.qsl_wanted();
    // With nothing waiting there is no section at all, not even its heading. The other optional
    // sections below follow the same rule, so render_html can call them without asking first.
    if (wanted.empty()) return;
    // The sum over the regions, used only in the caption of the full list: one region with 3
    // contacts and one with 1 are 2 regions and 4 contacts.
    std::size_t contacts = 0;
    for (const WaitingRegion& r : wanted) contacts += r.contacts.size();
    // The option changes only the caption here. Which contacts each region brings is settled by
    // report.qsl_wanted(), so the caption and that method have to agree on what the option means.
    const bool all = report.views().options().qsl_wanted;
    out += "<section aria-labelledby=\"ask-qsl\">\n<h2 id=\"ask-qsl\">Regions to ask a QSL for</h2>\n";
    append_all(out, "<div class=\"scroll\"><table class=\"qsl\">\n<caption>Worked but not confirmed: ",
               count_text(wanted.size(), "region", "regions"), ", ");
    if (all) append_all(out, count_text(contacts, "contact", "contacts"), " to ask a QSL for, oldest first");
    else out += "the first contact of each (--qsl-wanted lists them all)";
    out += "</caption>\n<thead><tr><th scope=\"col\">Date</th><th scope=\"col\">Time</th><th scope=\"col\">Call</th>"
           "<th scope=\"col\">Band</th><th scope=\"col\">Mode</th><th scope=\"col\">QSL sent</th></tr></thead>\n";
    for (const WaitingRegion& r : wanted) {
        // Each region has a tbody of its own, opened by a heading row across the six columns of
        // the head. A column added to the table needs this span changed with it.
        out += "<tbody><tr class=\"state-row\"><th scope=\"rowgroup\" colspan=\"6\">";
        append_region_label(out, r.region);
        append_all(out, ", ", esc(country_of(r.region)), "</th></tr>\n");
        for (const ContactSeen& c : r.contacts) {
            out += "<tr><td class=\"date\">";
            // A contact without a date keeps its row, with the cell left empty, so the columns
            // after it stay in line.
            if (c.date) append_date_text(out, *c.date);
            // The class on the last cell matters on narrow screens: the stylesheet hides the head
            // of this table there and puts "QSL " before the cell's text, so that "sent" or "not
            // sent" still says what it is about.
            append_all(out, "</td><td class=\"date\">", esc(time_text(c)), "</td><td>", esc(c.call), "</td><td>",
                       esc(shown_band(c.band)), "</td><td>", esc(c.mode), "</td><td class=\"qsl-sent\">",
                       qsl_sent_words(c.qsl_sent), "</td></tr>\n");
        }
        out += "</tbody>\n";
    }
    out += "</table></div>\n</section>\n";
}

// The groups whose status is needs_answer, which the reader can settle by answering a question.
// The remaining groups go to append_not_placed; the two filters complement each other, so a change
// to one needs a look at the other or a group is shown twice or not at all.
void append_open_questions(std::string& out, const AwardReport& report) {
    std::vector<UnplacedGroup> questions = report.unplaced_groups();
    // The vector is this function's own, so erasing from it leaves the report as it was.
    std::erase_if(questions, [](const UnplacedGroup& g) { return g.status != ContactStatus::needs_answer; });
    if (questions.empty()) return;
    out += "<section aria-labelledby=\"needs-answer\">\n<h2 id=\"needs-answer\">What needs an answer</h2>\n";
    out += "<div class=\"scroll\"><table class=\"wrap\">\n<caption>Contacts not placed until the country's question is "
           "answered</caption>\n<thead><tr><th scope=\"col\">Country</th><th scope=\"col\">Question</th>"
           "<th scope=\"col\" class=\"num\">Contacts</th><th scope=\"col\" class=\"num\">Calls</th>"
           "<th scope=\"col\">Answered by</th><th scope=\"col\">For example</th></tr></thead>\n<tbody>\n";
    for (const UnplacedGroup& q : questions) {
        append_all(out, "<tr><th scope=\"row\">", esc(q.country), "</th><td>", esc(q.reason), "</td><td class=\"num\">",
                   q.count, "</td><td class=\"num\">", q.distinct_calls, "</td><td>");
        // A question may have a log field of its own, named first; when it has none, kAnswerField
        // stands alone, without the "or".
        if (!q.field.empty()) append_all(out, esc(q.field), " or ");
        append_all(out, esc(kAnswerField), "</td><td>");
        append_calls(out, q.calls, q.more_calls);
        out += "</td></tr>\n";
    }
    append_all(out, "</tbody>\n</table></div>\n<p>Set the field in the log, or answer in a sheet: <code>", kNeededCommand,
               "</code> lists every call waiting.</p>\n</section>\n");
}

// The other contacts not placed, by why; those outside the Union counted.
void append_not_placed(std::string& out, const AwardReport& report) {
    std::vector<UnplacedGroup> groups = report.unplaced_groups();
    // needs_answer groups already stand in the section before this one, and contacts outside the
    // Union get one line with their number in place of rows.
    std::erase_if(groups, [](const UnplacedGroup& g) {
        return g.status == ContactStatus::needs_answer || g.status == ContactStatus::not_eu;
    });
    // Asked of the report separately, since the groups for those contacts have just been erased.
    // The section is written when either this number or a remaining group gives it something to
    // say: a log whose only unplaced contacts lie outside the Union gets the line and no table.
    const std::size_t outside = report.outside_eu();
    if (groups.empty() && outside == 0) return;
    append_all(out, "<section aria-labelledby=\"not-placed\">\n<h2 id=\"not-placed\">Not placed: ",
               count_text(report.not_placed(), "contact", "contacts"), "</h2>\n");
    if (outside > 0)
        append_all(out, "<p>", contact_status_name(ContactStatus::not_eu), ": ",
                   count_text(outside, "contact", "contacts"), " outside the European Union</p>\n");
    if (!groups.empty()) {
        out += "<div class=\"scroll\"><table class=\"wrap\">\n<caption>Contacts that cannot be placed, and "
               "why</caption>\n<thead><tr><th scope=\"col\">Status</th><th scope=\"col\">Why</th><th scope=\"col\" "
               "class=\"num\">Contacts</th><th scope=\"col\">Calls</th></tr></thead>\n<tbody>\n";
        for (const UnplacedGroup& g : groups) {
            append_all(out, "<tr><th scope=\"row\">", contact_status_name(g.status), "</th><td>");
            // The reason is led by its country only where the group has one, which keeps a bare ":
            // " from standing before it.
            if (!g.country.empty()) append_all(out, esc(g.country), ": ");
            append_all(out, esc(g.reason), "</td><td class=\"num\">", g.count, "</td><td>");
            append_calls(out, g.calls, g.more_calls);
            out += "</td></tr>\n";
        }
        out += "</tbody>\n</table></div>\n";
    }
    out += "</section>\n";
}

// Contacts made too early to count, a row for each group the report has formed. The total in the
// heading is the report's own count, while the rows come from early_groups(), and it is those that
// decide whether the section appears.
void append_early(std::string& out, const AwardReport& report) {
    const std::vector<EarlyGroup> early = report.early_groups();
    if (early.empty()) return;
    append_all(out, "<section aria-labelledby=\"early\">\n<h2 id=\"early\">Before the validity date: ",
               count_text(report.early(), "contact", "contacts"), "</h2>\n");
    out += "<div class=\"scroll\"><table class=\"wrap\">\n<caption>Contacts before the first date their country "
           "counts from</caption>\n<thead><tr><th scope=\"col\">Member state</th><th scope=\"col\">Valid from</th>"
           "<th scope=\"col\" class=\"num\">Contacts</th><th scope=\"col\">Calls</th></tr></thead>\n<tbody>\n";
    for (const EarlyGroup& g : early) {
        append_all(out, "<tr><th scope=\"row\">", esc(g.country), "</th><td class=\"date\">");
        append_date_text(out, g.valid_from);
        append_all(out, "</td><td class=\"num\">", g.count, "</td><td>");
        // The calls may be only a part of the group's, so the count in the cell before them is not
        // the number of calls listed.
        append_calls(out, g.calls, g.more_calls);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table></div>\n</section>\n";
}

// The contacts placed by their home call, and the special-event calls to check.
void append_placing(std::string& out, const AwardReport& report) {
    const std::size_t home = report.placed_by_home_call();
    const std::size_t special = report.special_events();
    // The two halves are independent: either one is enough for the section, and each is then
    // written only if its own number is above zero.
    if (home == 0 && special == 0) return;
    out += "<section aria-labelledby=\"placing\">\n<h2 id=\"placing\">How contacts were placed</h2>\n";
    if (home > 0)
        append_all(out, "<p>Placed by their home call: ", count_text(home, "contact", "contacts"),
                   " (/P, /M, /A, /QRP, /QRPP or /LH left out)</p>\n");
    if (special > 0) {
        append_all(out, "<div class=\"scroll\"><table class=\"wrap\">\n<caption>Special-event calls, to be checked: ",
                   count_text(special, "contact", "contacts"),
                   "</caption>\n<thead><tr><th scope=\"col\">Call</th><th scope=\"col\">Date</th><th "
                   "scope=\"col\">Region</th></tr></thead>\n<tbody>\n");
        // The report may list fewer of these than it has counted, so the caption gives the full
        // count and the line after the table accounts for the difference.
        for (const SpecialEventContact& e : report.special_events_listed()) {
            append_all(out, "<tr><th scope=\"row\">", esc(shown_call(e.call)), "</th><td class=\"date\">");
            // The missing date is put in words here, where the reader has to check the contact by
            // hand.
            if (e.date) append_escaped(out, date_text(*e.date));
            else out += "(no date)";
            out += "</td><td>";
            append_region_label(out, e.region);
            out += "</td></tr>\n";
        }
        out += "</tbody>\n</table></div>\n";
        // The comparison comes before the subtraction because both numbers are unsigned and a
        // negative difference would wrap to a huge one. With 30 contacts and 20 listed the line
        // says that there are 10 others.
        if (special > report.special_events_listed().size())
            append_all(out, "<p>And ", count_text(special - report.special_events_listed().size(), "other", "others"),
                       ".</p>\n");
    }
    out += "</section>\n";
}

// Region n's row of the region list.
void append_region_row(std::string& out, RegionNumber n, RegionState state) {
    // This function and append_tile_name are handed to RegionParts objects that outlive a page, so
    // they take just the number and the state. Whatever else differs between reports has to be
    // added by the caller, outside the text they write.
    const RegionWords& words = region_words(n);
    append_all(out, "<tr class=\"", region_state_name(state), "\"><td class=\"num\">", n, "</td><th scope=\"row\">",
               words.name, "</th><td>", words.country, "</td><td>", state_words(state), "</td></tr>\n");
}

// Region n's name under the map, up to its state.
void append_tile_name(std::string& out, RegionNumber n, RegionState state) {
    const RegionWords& words = region_words(n);
    // The paragraph is left open on purpose: render_html may add a link to the region's contacts
    // before it writes the closing tag. The id is the target of the link over the tile, so both
    // must spell it "region-" and the number.
    append_all(out, "<p class=\"tile-name\" id=\"region-", n, "\">", words.label, " (", words.country, "): ",
               state_words(state));
}

// Every region in words: what the tile map shows, for screen readers and
// for reading down a list.
void append_region_list(std::string& out, const AwardReport& report) {
    // A details element opens and closes without a script and starts closed, so the long table
    // does not push the rest of the page down. The print rules leave it out.
    append_all(out, "<details>\n<summary>All ", kRegionCount,
               " regions as a list</summary>\n<div class=\"scroll\"><table class=\"regions wrap\">\n<caption>The state of "
               "every Euro-Region</caption>\n<thead><tr><th scope=\"col\" class=\"num\">Number</th><th "
               "scope=\"col\">Region</th><th scope=\"col\">Member state</th><th scope=\"col\">State</th></tr></thead>\n"
               "<tbody>\n");
    // Made once in each thread and kept from one page to the next, so nothing of a particular
    // report may be stored in it; the region's state is passed in on each call.
    thread_local RegionParts rows(append_region_row);
    // Region numbers run from 1 to kRegionCount, both included.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) out += rows(n, report.region(n).state());
    out += "</tbody>\n</table></div>\n</details>\n";
}

}  // namespace

// Writes the page from top to bottom into one string: the head with the style inline, the counts,
// the map with the tile names, then the sections. An empty source leaves out only the "From" line.
// Links inside the page go by ids written in other functions, so a section dropped or renamed here
// can leave links that lead nowhere.
std::string render_html(const AwardReport& report, std::string_view source) {
    std::string out;
    // The page of a log without --with-contacts: some 160 kB.
    out.reserve(192 * 1024);
    append_all(out,
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
               "<title>Euro-Regions award: ",
               esc(counts_heading(report)), "</title>\n<style>", kStyle, "</style>\n</head>\n<body>\n<main>\n");
    out += "<h1>Euro-Regions award</h1>\n";
    if (!source.empty()) append_all(out, "<p class=\"source\">From ", esc(source), "</p>\n");
    append_all(out, "<div class=\"counts\">\n<p>Worked <strong>", report.worked(), " of ", kRegionCount,
               "</strong></p>\n<p>Confirmed <strong>", report.confirmed(), " of ", kRegionCount,
               "</strong></p>\n</div>\n");
    append_all(out, "<p class=\"records\">Records: ", report.records(), " read, ", report.counted(), " counted, ",
               report.not_placed(), " not placed, ", report.early(), " before the validity date, ",
               report.malformed(), " malformed");
    // The filters add to the records line only when one is active; the parenthesis after the
    // number splits it by reason.
    if (report.views().options().filter.active()) {
        const AwardViews& views = report.views();
        append_all(out, ", ", views.left_out(), " left out by the filters");
        bool first = true;
        // Value 0 of LeftOut is passed over, and so is a reason that left nothing out. Here first
        // does two jobs: it chooses between the opening parenthesis and a comma, and it tells
        // afterwards whether there is a parenthesis to close. Counts of 0, 3 and 2 give " (3 ...,
        // 2 ...)" with each reason after its number.
        for (std::size_t i = 1; i < kLeftOutReasons; ++i) {
            const auto reason = static_cast<LeftOut>(i);
            if (views.left_out(reason) == 0) continue;
            append_all(out, first ? " (" : ", ", views.left_out(reason), " ", esc(left_out_text(reason)));
            first = false;
        }
        if (!first) out += ")";
    }
    out += "</p>\n";
    // An empty phrase means there is nothing to say, so the whole paragraph is left out; the
    // stations warning below works the same way.
    if (const std::string filters = filter_phrase(report); !filters.empty())
        append_all(out, "<p class=\"counted\">Counted: the contacts ", esc(filters), "</p>\n");
    append_all(out, "<p class=\"counted\">Confirmations counted: ", esc(confirmations_phrase(report)), "</p>\n");
    append_all(out, "<p class=\"logs\">", esc(logs_line(report)), "</p>\n");
    if (const std::string warning = stations_warning(report); !warning.empty())
        append_all(out, "<p class=\"warning\"><strong>", esc(warning), "</strong></p>\n");

    // The map and the links over it share this inner box. The drawing fills the box's width and
    // sets its height, so a percentage of the box is the same share of the drawing at whatever
    // size the page shows it.
    out += "<figure class=\"map\">\n<div class=\"map-inner\">\n";
    append_tile_map(out, report, false);
    // A link over each tile to its name below: a tap shows it, where no
    // pointer hovers to show the tile's title.
    for (const TileSpot& spot : tile_spots(report)) {
        append_all(out, "<a class=\"spot\" href=\"#region-", spot.region, "\" style=\"left:");
        // The spot's place and size are fractions of the whole map, turned into percentages: a
        // left of 0.125 becomes 12.5%. Left and width are measured against the box's width, top
        // and height against its height.
        append_fixed(out, 100 * spot.left, 3);
        out += "%;top:";
        append_fixed(out, 100 * spot.top, 3);
        out += "%;width:";
        append_fixed(out, 100 * spot.width, 3);
        out += "%;height:";
        append_fixed(out, 100 * spot.height, 3);
        // The link has no visible content, so the hidden label is what gives it a name for screen
        // readers.
        append_all(out, "%\"><span class=\"visually-hidden\">", region_words(spot.region).label, "</span></a>\n");
    }
    // The inner box has to close before the names. Were they inside it, a name shown by a tap
    // would make the box taller, and the links, placed by percentages of its height, would slide
    // off their tiles.
    out += "</div>\n<div class=\"tile-names\">\n";
    thread_local RegionParts names(append_tile_name);
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        out += names(n, report.region(n).state());
        // --with-contacts: from the tile's name to the contacts behind it.
        if (report.views().options().with_contacts && report.region(n).qsos > 0) {
            // Asked for only when the region has contacts, the same test by which
            // append_region_contacts decides to write a table, so the link finds its target:
            // #er-12 for region 12.
            out += " <a href=\"";
            append_contacts_anchor(out, n);
            out += "\">its contacts</a>";
        }
        // Closes the paragraph that append_tile_name opened.
        out += "</p>\n";
    }
    out += "</div>\n";
    out += "<figcaption>One tile per region, grouped by member state: filled with the country's colour and ticked "
           "when confirmed, outlined with a dot when worked, grey when not worked. Tap or click a tile for the "
           "region's name, or hover over it; the list below says the same in words.<span class=\"narrow-only\"> "
           "Scroll the map sideways for the east.</span></figcaption>\n</figure>\n";

    append_member_states(out, report);
    // With ViewBy::none there is no dimension to divide the contacts by, so the matrix is left
    // out.
    if (report.views().options().by != ViewBy::none) append_breakdown(out, report.views(), report);
    append_qsl_requests(out, report);
    append_open_questions(out, report);
    append_not_placed(out, report);
    append_early(out, report);
    append_placing(out, report);
    append_region_list(out, report);
    // The same option governs the links in the matrix and under the map; the three tests must stay
    // alike, or the page has links without the tables they lead to.
    if (report.views().options().with_contacts) append_region_contacts(out, report);
    out += "<footer>Written by TARVEN Tool.</footer>\n</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace tarven
