// The contacts behind each region on the page (--with-contacts): a table a
// region worked, which its tile links to, and in it a part a column of the
// matrix, which the matrix's cells link to. Plain links to fragments: no
// script.
#include <string>
#include <vector>

#include "award/page_parts.h"
#include "award/shown.h"
#include "search/search.h"

namespace tarven {

namespace {

void append_anchor_id(std::string& out, RegionNumber n, std::string_view column) {
    append_all(out, "er-", n);
    if (!column.empty()) append_all(out, '-', column);
}

// The column of the matrix a contact counts in; empty when none.
std::string_view column_of(const ContactSeen& c, ViewBy by) {
    if (by == ViewBy::band) return shown_band(c.band);
    if (by == ViewBy::mode && !c.mode.empty()) return mode_group_name(group_of_mode(c.mode));
    return {};
}

void append_row(std::string& out, const ContactSeen& c) {
    out += "<tr><td>";
    if (c.date) append_date_text(out, *c.date);
    append_all(out, "</td><td>", esc(time_text(c)), "</td><td>", esc(c.call), "</td><td>", esc(shown_band(c.band)),
               "</td><td>", esc(c.mode), "</td><td>");
    const std::string how = joined(confirmation_names(c.confirmed_by), ", ");
    if (how.empty()) out += "<span class=\"none\">not confirmed</span>";
    else append_escaped(out, how);
    out += "</td></tr>\n";
}

}  // namespace

std::string contacts_anchor(RegionNumber n, std::string_view column) {
    std::string anchor;
    append_contacts_anchor(anchor, n, column);
    return anchor;
}

void append_contacts_anchor(std::string& out, RegionNumber n, std::string_view column) {
    out += '#';
    append_anchor_id(out, n, column);
}

void append_region_contacts(std::string& out, const AwardReport& report) {
    const ViewBy by = report.views().options().by;
    out += "<section aria-labelledby=\"contacts\">\n<h2 id=\"contacts\">The contacts behind each region</h2>\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        if (report.region(n).qsos == 0) continue;
        const std::vector<ContactSeen> contacts = report.region_contacts().of(n);
        out += "<div class=\"scroll region-contacts\" id=\"";
        append_anchor_id(out, n, {});
        append_all(out, "\"><table>\n<caption>", region_words(n).label, ": ", contacts.size(),
                   contacts.size() == 1 ? " contact" : " contacts",
                   "</caption>\n<thead><tr><th scope=\"col\">Date</th><th scope=\"col\">Time</th><th "
                   "scope=\"col\">Call</th><th scope=\"col\">Band</th><th scope=\"col\">Mode</th><th "
                   "scope=\"col\">Confirmed</th></tr></thead>\n");
        if (by == ViewBy::none) {
            out += "<tbody>\n";
            for (const ContactSeen& c : contacts) append_row(out, c);
            out += "</tbody>\n";
        } else {
            // A part for each column, in the matrix's order, then those in none.
            std::vector<std::string_view> columns;
            for (const ViewColumn& col : report.views().columns()) columns.push_back(col.name);
            columns.push_back({});
            for (std::string_view column : columns) {
                // The rows written in place, taken back when none is in the column.
                const std::size_t part = out.size();
                if (column.empty()) {
                    out += "<tbody>\n";
                } else {
                    out += "<tbody id=\"";
                    append_anchor_id(out, n, column);
                    out += "\">\n";
                }
                out += "<tr><th scope=\"rowgroup\" colspan=\"6\">";
                if (column.empty()) append_all(out, "Without a ", dimension_name(by));
                else append_escaped(out, column);
                out += "</th></tr>\n";
                const std::size_t rows = out.size();
                for (const ContactSeen& c : contacts)
                    if (column_of(c, by) == column) append_row(out, c);
                if (out.size() == rows) {
                    out.resize(part);
                    continue;
                }
                out += "</tbody>\n";
            }
        }
        out += "</table></div>\n";
    }
    out += "</section>\n";
}

}  // namespace tarven
