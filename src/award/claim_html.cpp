// The claim as a printable page: one self-contained HTML file, A4, no
// script; a member state's table is kept on one page where it fits.
#include "award/claim.h"

#include "award/page_parts.h"
#include "award/shown.h"
#include "search/search.h"
#include "text/text.h"

namespace tarven {

namespace {

// The classes here (source, note, num, hand) are the ones the markup below writes, so a rename has
// to be made in both places. Page breaks inside a section are barred under both the current and
// the older property name.
constexpr const char* kClaimStyle = R"(
@page{size:A4;margin:15mm 12mm}
*{box-sizing:border-box}
body{margin:0;background:#fff;color:#1a1a1a;font:11pt/1.4 system-ui,"DejaVu Sans",Verdana,sans-serif}
main{max-width:60rem;margin:0 auto;padding:1rem}
h1{font-size:1.5rem;margin:.25rem 0}
.source,.note{color:#5a5a55;margin:0 0 .5rem;overflow-wrap:anywhere}
section{break-inside:avoid;page-break-inside:avoid;margin:0 0 1rem}
h2{font-size:1.1rem;margin:1rem 0 .25rem;break-after:avoid}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;vertical-align:top;padding:.2rem .4rem;border-bottom:1px solid #c9c9c0}
thead th{border-bottom:2px solid #1a1a1a}
.num{text-align:right;font-variant-numeric:tabular-nums}
tr{break-inside:avoid}
.hand{font-weight:bold}
)";

// The text is escaped but the class is written as it is, so pass only a fixed name for it. Null
// leaves the attribute out.
void append_cell(std::string& out, std::string_view text, const char* cls = nullptr) {
    if (cls) append_all(out, "<td class=\"", cls, "\">");
    else out += "<td>";
    append_all(out, esc(text), "</td>");
}

}  // namespace

// Writes the page from top to bottom into one string: the head, the notes with the counts, then a
// section for each member state that has regions in the claim.
std::string render_claim_html(const AwardClaim& claim, std::string_view source, std::string_view claimed) {
    // Counted once, as regions() walks the whole region list; the title and the first note then
    // show the same number.
    const std::size_t regions = claim.regions();
    // An empty `claimed` is what tells a claim from an endorsement, here and in the note below.
    const std::string_view what = claimed.empty() ? "Euro-Regions award claim" : "Euro-Regions award endorsement";
    const std::string_view unit = regions == 1 ? " region" : " regions";
    std::string out;
    append_all(out,
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>",
               what, ": ", regions, unit, "</title>\n<style>", kClaimStyle, "</style>\n</head>\n<body>\n<main>\n");
    append_all(out, "<h1>", what, "</h1>\n");
    if (!source.empty()) append_all(out, "<p class=\"source\">From ", esc(source), "</p>\n");
    append_all(out, "<p class=\"note\">", regions, unit);
    // A claim reads "12 regions confirmed, of" the total; an endorsement with 3 new regions over
    // 40 earlier ones reads "3 regions not in" the file "(which holds 40)".
    if (claimed.empty()) append_all(out, " confirmed, of ", kRegionCount);
    else append_all(out, " not in ", esc(claimed), " (which holds ", claim.claimed_before(), ")");
    append_all(out, "; one contact a region, confirmed by ",
               esc(joined(confirmation_names(claim.options().confirmed_by), ", ")),
               ": a card first, then LoTW, then the earliest.</p>\n");
    // The note appears only when there is something to explain, the bold mark used in the last
    // column.
    if (const std::size_t hand = claim.by_hand(); hand > 0)
        append_all(out, "<p class=\"note\">Placed by hand: ", hand, hand == 1 ? " region" : " regions",
                   " (marked <span class=\"hand\">by hand</span>).</p>\n");
    // The vector that states() returns lives until the loop ends, so the references into it hold
    // throughout.
    for (const ClaimState& state : claim.states()) {
        append_all(out, "<section>\n<h2>", esc(state.block->name),
                   "</h2>\n<table>\n<thead><tr><th class=\"num\">ER</th>"
                   "<th>Region</th><th>Call</th><th>Date</th><th>Time</th><th>Band</th><th>Mode</th>"
                   "<th>Confirmed</th><th>Placed</th></tr></thead>\n<tbody>\n");
        for (const ClaimEntry& e : state.entries) {
            const ContactSeen& s = e.contact.seen;
            // Declared inside the loop because the next call appends; a string kept between rows
            // would gather every label.
            std::string label;
            append_region_label(label, e.region);
            // The number has its own column, so the label is cut after its first blank; later
            // blanks in a name stay. Were there no blank, npos + 1 would wrap to 0 and the whole
            // label be shown.
            append_all(out, "<tr><td class=\"num\">", e.region, "</td><td>",
                       std::string_view(label).substr(label.find(' ') + 1), "</td>");
            append_cell(out, s.call);
            out += "<td>";
            // A contact without a date gets an empty cell rather than none, which keeps the later
            // columns in line.
            if (s.date) append_date_text(out, *s.date);
            out += "</td>";
            append_cell(out, time_text(s));
            append_cell(out, shown_band(s.band));
            append_cell(out, s.mode);
            append_cell(out, confirmed_how(e.contact));
            append_cell(out, placed_text(e.contact), e.contact.how == PlacedHow::by_hand ? "hand" : nullptr);
            out += "</tr>\n";
        }
        out += "</tbody>\n</table>\n</section>\n";
    }
    out += "</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace tarven
