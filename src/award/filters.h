// Which contacts the award counts, and which confirmations: the option
// values read into a filter, and the filter applied to the contacts of a
// log once, counting what it leaves out and why. The report and the
// answers sheet both read a log through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/contact_fields.h"
#include "answers/contact.h"
#include "award/bands_modes.h"

namespace tarven {

// ---- Confirmations ---------------------------------------------------------

// A bit each, as Contact::confirmed_by holds them: QSL_RCVD, LOTW_QSL_RCVD,
// EQSL_QSL_RCVD, DCL_QSL_RCVD.
using ConfirmKinds = std::uint8_t;
inline constexpr ConfirmKinds kByQsl = 1, kByLotw = 2, kByEqsl = 4, kByDcl = 8;
inline constexpr ConfirmKinds kDefaultConfirmations = kByQsl | kByLotw;
// "qsl", "lotw", "eqsl", "dcl", in that order.
std::vector<std::string_view> confirmation_names(ConfirmKinds kinds);

// ---- Filters ---------------------------------------------------------------

// Which contacts count. An empty list lets every value pass; a contact
// without the field a filter needs does not pass it.
struct ContactFilter {
    std::vector<BandIndex> bands;
    std::vector<std::string_view> modes;     // ADIF modes
    std::vector<std::string_view> submodes;  // ADIF submodes (FT4): only contacts in them
    std::uint8_t groups = 0;                 // a bit per ModeGroup
    std::optional<Date> since, until;        // QSO_DATE, both days in
    std::vector<std::string> stations;       // STATION_CALLSIGN, else OPERATOR; in capitals
    bool active() const {
        return !bands.empty() || !modes.empty() || !submodes.empty() || groups != 0 || since || until ||
               !stations.empty();
    }
};

// The logging station of a record: its STATION_CALLSIGN, else its
// OPERATOR; none without either.
std::optional<std::string_view> station_of(const ContactFields& fields);

// What a filter lets through, in words: "on 20m, 40m", "in FT8, cw",
// "from 2024-01-01 to 2024-12-31", "by DL1ABC"; none for no filter.
std::vector<std::string> filter_phrases(const ContactFilter& filter);

// Why a contact is left out; `kept` when it passes.
enum class LeftOut : std::uint8_t {
    kept, no_band, other_band, no_mode, other_mode, no_date, outside_dates, no_station, other_station
};
inline constexpr std::size_t kLeftOutReasons = 9;
using LeftOutCounts = std::array<std::size_t, kLeftOutReasons>;
std::string_view left_out_name(LeftOut why);  // a JSON key: "no_band", ...
std::string_view left_out_text(LeftOut why);  // "without BAND or FREQ", ...

// The band and the mode from the record's fields, the date the contact
// was judged with (its QSO_DATE).
LeftOut check(const ContactFilter& filter, const ContactFields& fields, const Contact& contact);
inline bool passes(const ContactFilter& filter, const ContactFields& fields, const Contact& contact) {
    return check(filter, fields, contact) == LeftOut::kept;
}

// A filter applied to every contact of a log, with the count of those it
// left out for each reason.
class FilterGate {
public:
    explicit FilterGate(ContactFilter filter = {}) : filter_(std::move(filter)) {}
    const ContactFilter& filter() const { return filter_; }

    // False when the filter leaves the contact out, which is counted.
    bool admit(const ContactFields& fields, const Contact& contact);
    // The same for a record whose fields are read only when a filter is set.
    bool admit(const AdifSegment& record, const Contact& contact);

    // Every reason's count; [kept] stays 0.
    const LeftOutCounts& counts() const { return left_out_; }
    std::size_t left_out(LeftOut why) const { return left_out_[static_cast<std::size_t>(why)]; }
    std::size_t left_out() const;

private:
    ContactFilter filter_;
    LeftOutCounts left_out_{};
    ContactFields fields_;  // admit(record): the record's, room made once
};

// The option values, read into `filter` or `kinds`; false with `error` set
// (one line, no newline) when a value is not one.
bool parse_band_list(std::string_view list, ContactFilter& filter, std::string& error);
bool parse_mode_list(std::string_view list, ContactFilter& filter, std::string& error);
// --station: calls, each kept in capitals.
bool parse_station_list(std::string_view list, ContactFilter& filter, std::string& error);
bool parse_confirmations(std::string_view list, ConfirmKinds& kinds, std::string& error);
// "YYYY-MM-DD", a day of the calendar.
std::optional<Date> parse_day(std::string_view text);

}  // namespace tarven
