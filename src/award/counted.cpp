// What a view counts, in words.
#include "award/counted.h"

#include "award/shown.h"
#include "award/text_layout.h"

namespace tarven {

// Turns the report's options and tallies into phrases and lines, each returned as a new string.
// The filter and confirmation phrases reword the options; the list of stations is built in one
// place and used by both the logs line and the warning, so the two name the same stations in the
// same way.
std::string filter_phrase(const AwardReport& report) {
    std::string out;
    for (const std::string& phrase : filter_phrases(report.views().options().filter))
        out += (out.empty() ? "" : " ") + phrase;
    return out;
}

std::string confirmations_phrase(const AwardReport& report) {
    return joined(confirmation_names(report.views().options().confirmed_by), ", ");
}

std::string stations_phrase(const AwardReport& report) {
    std::string out;
    for (const std::string& station : report.stations()) out += (out.empty() ? "" : ", ") + station;
    if (report.more_stations()) out += ", ...";
    return out;
}

std::string logs_line(const AwardReport& report) {
    std::string out = "Logs of ";
    const std::string stations = stations_phrase(report);
    if (stations.empty()) {
        out += "a station not named (no STATION_CALLSIGN or OPERATOR)";
    } else {
        out += stations;
        // The contacts naming no station are mentioned beside named ones; with no station named,
        // the phrase above already covers them.
        if (report.without_station() > 0)
            out += " (" + count_text(report.without_station(), "contact", "contacts") + " naming none)";
    }
    if (report.first_date() && report.last_date()) {
        out += ", contacts ";
        // One day gives "contacts of 2024-01-05", two different days give "contacts from ... to
        // ...".
        out += *report.first_date() == *report.last_date()
                   ? "of " + date_text(*report.first_date())
                   : "from " + date_text(*report.first_date()) + " to " + date_text(*report.last_date());
    }
    return out;
}

std::string stations_warning(const AwardReport& report) {
    const std::size_t n = report.stations().size();
    // One station or none mixes nothing, so there is no warning. When more_stations is set, n is
    // just the number listed, hence "more than" before it.
    if (n < 2) return {};
    return "Warning: the contacts of " + std::string(report.more_stations() ? "more than " : "") +
           std::to_string(n) + " stations are counted together (" + stations_phrase(report) +
           "); --station=CALL counts one station's";
}

}  // namespace tarven
