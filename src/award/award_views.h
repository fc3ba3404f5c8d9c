// The award's views over a log: the band and the mode of a contact (read
// from BAND or FREQ, MODE and SUBMODE), which confirmations count, the
// filters that choose the contacts a report counts, and what the report
// keeps per region: its first contact, its first confirmed one, its state
// per band or mode group, and the contacts of the regions still waiting
// for a QSL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/contact.h"
#include "award/region_state.h"

namespace tarven {

// ---- Bands -----------------------------------------------------------------

// An ADIF band: its name as ADIF writes it and its edges in MHz, both in it.
struct BandRange {
    std::string_view name;
    double low, high;
};
using BandIndex = std::uint8_t;
// Every ADIF band, from the longest wave to the shortest.
std::span<const BandRange> adif_bands();
std::string_view band_name(BandIndex band);
// The band a BAND value names (any case, blanks around).
std::optional<BandIndex> band_named(std::string_view text);
// The band a FREQ value (MHz) lies in.
std::optional<BandIndex> band_of_frequency(std::string_view mhz);
// A contact's band: its BAND when that names one, else from its FREQ.
std::optional<BandIndex> band_of(const AdifSegment& record);

// ---- Modes -----------------------------------------------------------------

enum class ModeGroup : std::uint8_t { cw, phone, digital };
inline constexpr std::size_t kModeGroups = 3;
std::string_view mode_group_name(ModeGroup group);  // "cw", "phone", "digital"
// CW is cw; SSB, AM, FM and digital voice are phone; every other mode is
// digital.
ModeGroup group_of_mode(std::string_view adif_mode);

// The ADIF mode a text names: a mode as itself, a submode (USB, FT4) as its
// mode; any case. None for a text that is neither.
std::optional<std::string_view> adif_mode_named(std::string_view text);
// True when `text` is an ADIF submode (not also a mode).
bool is_adif_submode(std::string_view text);

struct ModeOf {
    std::string_view mode;  // the ADIF mode; a MODE that is none, as written
    ModeGroup group = ModeGroup::digital;
};
// A contact's mode: MODE read as its mode, else the mode of its SUBMODE.
// None without either.
std::optional<ModeOf> mode_of(const AdifSegment& record);

// ---- Confirmations ---------------------------------------------------------

// A bit each: QSL_RCVD, LOTW_QSL_RCVD, EQSL_QSL_RCVD, DCL_QSL_RCVD.
using ConfirmKinds = std::uint8_t;
inline constexpr ConfirmKinds kByQsl = 1, kByLotw = 2, kByEqsl = 4, kByDcl = 8;
inline constexpr ConfirmKinds kDefaultConfirmations = kByQsl | kByLotw;
// "qsl", "lotw", "eqsl", "dcl", in that order.
std::vector<std::string_view> confirmation_names(ConfirmKinds kinds);
// Every kind whose field says Y or V (any case).
ConfirmKinds confirmations_of(const AdifSegment& record);

// ---- Filters ---------------------------------------------------------------

// Which contacts count. An empty list lets every value pass; a contact
// without the field a filter needs does not pass it.
struct ContactFilter {
    std::vector<BandIndex> bands;
    std::vector<std::string_view> modes;  // ADIF modes
    std::uint8_t groups = 0;              // a bit per ModeGroup
    std::optional<Date> since, until;     // QSO_DATE, both days in
    bool active() const { return !bands.empty() || !modes.empty() || groups != 0 || since || until; }
};

// Why a contact is left out; `kept` when it passes.
enum class LeftOut : std::uint8_t { kept, no_band, other_band, no_mode, other_mode, no_date, outside_dates };
inline constexpr std::size_t kLeftOutReasons = 7;
std::string_view left_out_name(LeftOut why);  // a JSON key: "no_band", ...
std::string_view left_out_text(LeftOut why);  // "without BAND or FREQ", ...

LeftOut check(const ContactFilter& filter, const AdifSegment& record);
inline bool passes(const ContactFilter& filter, const AdifSegment& record) {
    return check(filter, record) == LeftOut::kept;
}

// The option values, read into `filter` or `kinds`; false with `error` set
// (one line, no newline) when a value is not one.
bool parse_band_list(std::string_view list, ContactFilter& filter, std::string& error);
bool parse_mode_list(std::string_view list, ContactFilter& filter, std::string& error);
bool parse_confirmations(std::string_view list, ConfirmKinds& kinds, std::string& error);
// "YYYY-MM-DD", a day of the calendar.
std::optional<Date> parse_day(std::string_view text);

// ---- What the report keeps per region ---------------------------------------

enum class ViewBy : std::uint8_t { none, band, mode };

struct ViewOptions {
    ContactFilter filter;
    ConfirmKinds confirmed_by = kDefaultConfirmations;
    ViewBy by = ViewBy::none;
    bool qsl_wanted = false;  // keep the contacts of the regions not confirmed
};

// A contact as the views keep it.
struct ContactSeen {
    std::string call;  // shown: printable, valid UTF-8
    std::optional<Date> date;
    std::string time;  // TIME_ON as HHMMSS; empty when it is none
    std::optional<BandIndex> band;
    std::string mode;
    ConfirmKinds confirmed_by = 0;  // of the kinds that count
    bool qsl_sent = false;          // QSL_SENT is Y
    std::uint64_t order = 0;        // its place in the log
};
// Earlier by QSO_DATE and TIME_ON; a contact without them after those with
// them; in the order of the log otherwise.
bool earlier(const ContactSeen& a, const ContactSeen& b);
// "HH:MM" or "HH:MM:SS" of TIME_ON; empty when none.
std::string time_text(const ContactSeen& contact);

struct RegionDetail {
    std::optional<ContactSeen> first;            // the earliest contact
    std::optional<ContactSeen> first_confirmed;  // the earliest confirmed one
    ConfirmKinds confirmed_by = 0;               // every kind that confirmed one
};

// A column of the matrix: a band or a mode group, with its totals.
struct ViewColumn {
    std::size_t index = 0;  // the band, or the ModeGroup
    std::string_view name;
    std::size_t worked = 0;     // regions, confirmed ones too
    std::size_t confirmed = 0;  // regions
};


class AwardViews {
public:
    explicit AwardViews(ViewOptions options = {});
    const ViewOptions& options() const { return options_; }

    // A judged record: false when the filters leave it out, which is counted.
    bool admit(const AdifSegment& record);
    // A placed contact admitted: whether the chosen kinds confirm it.
    bool add_placed(const Contact& contact, const AdifSegment& record);

    std::size_t left_out() const;
    std::size_t left_out(LeftOut why) const { return left_out_[static_cast<std::size_t>(why)]; }
    const RegionDetail& detail(RegionNumber n) const { return details_[static_cast<std::size_t>(n)]; }

    // The matrix (with `by`): the columns the placed contacts fill, in order.
    std::vector<ViewColumn> columns() const;
    RegionState cell(RegionNumber n, std::size_t column_index) const;
    // Placed contacts without a band (or a mode): in no column.
    std::size_t without_column() const { return without_column_; }

    // qsl_wanted: a region's contacts while it is not confirmed, oldest
    // first; none once it is.
    std::vector<ContactSeen> waiting(RegionNumber n) const;

private:
    std::size_t column_count() const;

    ViewOptions options_;
    std::array<std::size_t, kLeftOutReasons> left_out_{};
    std::array<RegionDetail, kRegionCount + 1> details_{};
    std::vector<RegionState> cells_;  // (region, column), with `by`
    std::size_t without_column_ = 0;
    std::array<std::vector<ContactSeen>, kRegionCount + 1> waiting_{};
    std::uint64_t seen_ = 0;
};

}  // namespace tarven
