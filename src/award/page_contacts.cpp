// The contacts behind each region on the page (--with-contacts): a table a
// region worked, which its tile links to, and in it a part a column of the
// matrix, which the matrix's cells link to. Plain links to fragments: no
// script.
#include <string>
#include <vector>

#include "award/page_parts.h"
#include "award/shown.h"

namespace tarven {

namespace {

std::string anchor_id(RegionNumber n, std::string_view column) {
    std::string id = "er-" + std::to_string(n);
    if (!column.empty()) {
        id += '-';
        id += column;
    }
    return id;
}

// The column of the matrix a contact counts in; empty when none.
std::string_view column_of(const ContactSeen& c, ViewBy by) {
    if (by == ViewBy::band) return shown_band(c.band);
    if (by == ViewBy::mode && !c.mode.empty()) return mode_group_name(group_of_mode(c.mode));
    return {};
}

void append_row(std::string& out, const ContactSeen& c) {
    const std::string how = joined(confirmation_names(c.confirmed_by), ", ");
    out += "<tr><td>" + escaped(date_text(c.date)) + "</td><td>" + escaped(time_text(c)) + "</td><td>" +
           escaped(c.call) + "</td><td>" + escaped(shown_band(c.band)) + "</td><td>" + escaped(c.mode) + "</td><td>" +
           (how.empty() ? std::string("<span class=\"none\">not confirmed</span>") : escaped(how)) + "</td></tr>\n";
}

}  // namespace

std::string contacts_anchor(RegionNumber n, std::string_view column) { return "#" + anchor_id(n, column); }

void append_region_contacts(std::string& out, const AwardReport& report) {
    const ViewBy by = report.views().options().by;
    out += "<section aria-labelledby=\"contacts\">\n<h2 id=\"contacts\">The contacts behind each region</h2>\n";
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        if (report.region(n).qsos == 0) continue;
        const std::vector<ContactSeen> contacts = report.region_contacts().of(n);
        out += "<div class=\"scroll region-contacts\" id=\"" + anchor_id(n, {}) + "\"><table>\n<caption>" +
               escaped(region_label(n)) + ": " + std::to_string(contacts.size()) +
               (contacts.size() == 1 ? " contact" : " contacts") +
               "</caption>\n<thead><tr><th scope=\"col\">Date</th><th scope=\"col\">Time</th><th scope=\"col\">Call</th>"
               "<th scope=\"col\">Band</th><th scope=\"col\">Mode</th><th scope=\"col\">Confirmed</th></tr></thead>\n";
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
                std::string rows;
                for (const ContactSeen& c : contacts)
                    if (column_of(c, by) == column) append_row(rows, c);
                if (rows.empty()) continue;
                out += column.empty() ? std::string("<tbody>\n") : "<tbody id=\"" + anchor_id(n, column) + "\">\n";
                out += "<tr><th scope=\"rowgroup\" colspan=\"6\">" +
                       (column.empty() ? std::string("Without a ") + std::string(dimension_name(by)) : escaped(column)) +
                       "</th></tr>\n" + rows + "</tbody>\n";
            }
        }
        out += "</table></div>\n";
    }
    out += "</section>\n";
}

}  // namespace tarven
