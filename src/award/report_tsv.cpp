// The report as tab-separated rows: a row for every region; and the
// QSL-wanted list, a row for every contact.
#include "award/report.h"

#include "award/counted.h"
#include "award/shown.h"
#include "text/cp850.h"

namespace tarven {

namespace {

// A contact's trailing TSV cells: call, date, band, mode.
std::string seen_cells(const std::optional<ContactSeen>& c) {
    // Three tabs part four empty cells, as many as a contact fills, so the cells that follow stay
    // under their headings.
    if (!c) return "\t\t\t";
    return c->call + "\t" + date_text(c->date) + "\t" + std::string(shown_band(c->band)) + "\t" +
           c->mode;
}

// Names ten cells and then one for each matrix column. tsv_region_views must write the same cells
// in the same order.
std::string tsv_header_views(const std::vector<ViewColumn>& columns) {
    std::string out = "\tconfirmed_by\tfirst_call\tfirst_date\tfirst_band\tfirst_mode\tfirst_confirmed_call"
                      "\tfirst_confirmed_date\tfirst_confirmed_band\tfirst_confirmed_mode\tfirst_confirmed_by";
    for (const ViewColumn& c : columns) out += "\t" + std::string(c.name);
    return out;
}

std::string tsv_region_views(const AwardReport& report, RegionNumber n, const std::vector<ViewColumn>& columns) {
    const RegionDetail& d = report.views().detail(n);
    // The text starts with a tab because it continues a row. Several confirmations share one cell,
    // parted by commas, since a tab would start a new one.
    std::string out = "\t" + joined(confirmation_names(d.confirmed_by), ",") + "\t" + seen_cells(d.first) + "\t" +
                      seen_cells(d.first_confirmed) + "\t" +
                      (d.first_confirmed ? joined(confirmation_names(d.first_confirmed->confirmed_by), ",") : "");
    // The cells follow the columns given, the same list the header was made from; an empty list
    // adds nothing.
    for (const ViewColumn& c : columns) out += "\t" + std::string(region_state_name(report.views().cell(n, c.index)));
    return out;
}

// With a matrix: a row of the regions worked per column, and one of those
// confirmed, the region's cell naming the row.
std::string tsv_totals(const std::vector<ViewColumn>& columns, const std::string& counted) {
    std::string out;
    for (const bool confirmed : {false, true}) {
        out += confirmed ? "confirmed" : "worked";
        // The row's name fills the region cell, and 14 tabs leave the rest of the 5 leading and 10
        // view cells empty. The tab before each count then opens the first matrix column, the 16th
        // cell.
        out += std::string(14, '\t');
        for (const ViewColumn& c : columns) out += "\t" + std::to_string(confirmed ? c.confirmed : c.worked);
        out += counted + "\n";
    }
    return out;
}

// Empty when the log does not say.
const char* qsl_sent_cell(QslSent sent) {
    // Unknown gives an empty cell, where the text list spells it out.
    return sent == QslSent::yes ? "yes" : sent == QslSent::no ? "no" : "";
}

// The trailing columns, the same in every row: what the report counts.
constexpr std::string_view kCountedHeader = "\tstations\tfirst_date\tlast_date\tfilters\tconfirmations_counted";

// Five cells in the order of kCountedHeader, each led by its tab, so the text can be put straight
// after any row.
std::string counted_cells(const AwardReport& report) {
    std::string stations;
    for (const std::string& s : report.stations()) stations += (stations.empty() ? "" : ",") + s;
    std::string filters = filter_phrase(report);
    // A tab inside the phrase would open another cell and shift the one after it.
    for (char& c : filters) if (c == '\t') c = ' ';
    return "\t" + stations + "\t" + date_text(report.first_date()) + "\t" + date_text(report.last_date()) + "\t" +
           filters + "\t" + joined(confirmation_names(report.views().options().confirmed_by), ",");
}

}  // namespace

std::string render_tsv(const AwardReport& report) {
    const std::vector<ViewColumn> columns = report.views().columns();
    // Made once, as it is the same for the whole report.
    const std::string counted = counted_cells(report);
    std::string out =
        "region\tname\tcountry\tqsos\tconfirmed" + tsv_header_views(columns) + std::string(kCountedHeader) + "\n";
    // Regions without contacts get a row too, so the number of region rows does not depend on the
    // log.
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionProgress& p = report.region(n);
        out += std::to_string(n) + "\t" + cp850_to_utf8(region_name(n)) + "\t" + std::string(country_of(n)) + "\t" +
               std::to_string(p.qsos) + "\t" + (p.confirmed ? "yes" : "no") + tsv_region_views(report, n, columns) +
               counted + "\n";
    }
    if (report.views().options().by != ViewBy::none) out += tsv_totals(columns, counted);
    return out;
}

std::string render_qsl_wanted_tsv(const AwardReport& report) {
    const std::string counted = counted_cells(report);
    std::string out =
        "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tqsl_sent" + std::string(kCountedHeader) + "\n";
    for (const WaitingRegion& r : report.qsl_wanted()) {
        // The three cells that all contacts of a region share, with the closing tab in place for
        // the call.
        const std::string where = std::to_string(r.region) + "\t" + cp850_to_utf8(region_name(r.region)) + "\t" +
                                  std::string(country_of(r.region)) + "\t";
        for (const ContactSeen& c : r.contacts)
            out += where + c.call + "\t" + date_text(c.date) + "\t" + time_text(c) + "\t" +
                   std::string(shown_band(c.band)) + "\t" + c.mode + "\t" + qsl_sent_cell(c.qsl_sent) + counted + "\n";
    }
    return out;
}

}  // namespace tarven
