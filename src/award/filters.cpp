// The confirmations that count, the filters and their option values.
#include "award/filters.h"

#include <algorithm>
#include <iterator>

#include "text/text.h"

namespace tarven {

namespace {

// Reads option values into a ContactFilter or a set of confirmation kinds, applies the filter to
// contacts, and puts it into words. The list parsers all split with items_of; those for bands,
// modes and stations add to what the filter holds, while parse_confirmations starts afresh.
// FilterGate passes each contact through check when a filter is active and tallies the reason it
// gives. The order of these names is the order of the bits in ConfirmKinds, which both
// confirmation_names and parse_confirmations rely on, so names and bits must change together.
constexpr std::string_view kConfirmationNames[] = {"qsl", "lotw", "eqsl", "dcl"};

// The items of a comma-separated list, without blanks; false when one is empty.
bool items_of(std::string_view list, std::vector<std::string_view>& items) {
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = trim_blanks(list.substr(0, comma));
        // An empty list, a doubled comma and a trailing comma all end here: after "20m," the rest
        // is empty, which makes an empty item.
        if (item.empty()) return false;
        items.push_back(item);
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

// ---- Confirmations ---------------------------------------------------------

std::vector<std::string_view> confirmation_names(ConfirmKinds kinds) {
    std::vector<std::string_view> names;
    // Name i belongs to bit i: kinds 5 (1 + 4) gives "qsl" and "eqsl". Bits beyond the last name
    // are ignored.
    for (std::size_t i = 0; i < std::size(kConfirmationNames); ++i)
        if (kinds & (1u << i)) names.push_back(kConfirmationNames[i]);
    return names;
}

// ---- Filters ---------------------------------------------------------------

std::string_view left_out_name(LeftOut why) {
    switch (why) {
    case LeftOut::kept: return "kept";
    case LeftOut::no_band: return "no_band";
    case LeftOut::other_band: return "other_band";
    case LeftOut::no_mode: return "no_mode";
    case LeftOut::other_mode: return "other_mode";
    case LeftOut::no_date: return "no_date";
    case LeftOut::outside_dates: return "outside_dates";
    case LeftOut::no_station: return "no_station";
    // Leaves the switch for the return below it, so every value is listed without a default and
    // the function still returns on every path.
    case LeftOut::other_station: break;
    }
    return "other_station";
}

std::string_view left_out_text(LeftOut why) {
    switch (why) {
    case LeftOut::kept: return "kept";
    case LeftOut::no_band: return "without BAND or FREQ";
    case LeftOut::other_band: return "on another band";
    case LeftOut::no_mode: return "without MODE";
    case LeftOut::other_mode: return "in another mode";
    case LeftOut::no_date: return "without QSO_DATE";
    case LeftOut::outside_dates: return "outside the dates";
    case LeftOut::no_station: return "without STATION_CALLSIGN or OPERATOR";
    case LeftOut::other_station: break;
    }
    return "of another station";
}

// The tests run in a fixed order, band, mode, dates, station, and the first that fails is the
// reason. A contact on another band and without a date is thus counted once, as other_band. A
// field is looked up only when its filter is set, so a missing mode does no harm while no mode is
// asked for.
LeftOut check(const ContactFilter& filter, const ContactFields& fields, const Contact& contact) {
    if (!filter.bands.empty()) {
        const auto band = band_of(fields);
        if (!band) return LeftOut::no_band;
        if (std::find(filter.bands.begin(), filter.bands.end(), *band) == filter.bands.end())
            return LeftOut::other_band;
    }
    if (!filter.modes.empty() || !filter.submodes.empty() || filter.groups != 0) {
        const auto mode = mode_of(fields);
        if (!mode) return LeftOut::no_mode;
        // The bit's place is the ModeGroup value, as parse_mode_list sets it.
        const bool in_group = (filter.groups & (1u << static_cast<unsigned>(mode->group))) != 0;
        const auto in = [](const std::vector<std::string_view>& list, std::optional<std::string_view> name) {
            return name && std::find(list.begin(), list.end(), *name) != list.end();
        };
        // Group, mode and submode are alternatives: one match is enough. The submode is read last,
        // and just when submodes were asked for. With "ft4" as the filter the modes list stays
        // empty, so a contact passes by its submode and other contacts of the same mode do not.
        if (!in_group && !in(filter.modes, mode->mode) &&
            (filter.submodes.empty() || !in(filter.submodes, submode_of(fields))))
            return LeftOut::other_mode;
    }
    if (filter.since || filter.until) {
        const std::optional<Date>& date = contact.date;
        if (!date) return LeftOut::no_date;
        // Both ends count: since and until on the same day let that day's contacts through.
        if ((filter.since && *date < *filter.since) || (filter.until && *date > *filter.until))
            return LeftOut::outside_dates;
    }
    if (!filter.stations.empty()) {
        const auto station = station_of(fields);
        if (!station) return LeftOut::no_station;
        if (std::none_of(filter.stations.begin(), filter.stations.end(),
                         [&](const std::string& s) { return same_letters(s, *station); }))
            return LeftOut::other_station;
    }
    return LeftOut::kept;
}

// Without an active filter the contact passes before its fields are looked at, and nothing is
// counted.
bool FilterGate::admit(const ContactFields& fields, const Contact& contact) {
    if (!filter_.active()) return true;
    const LeftOut why = check(filter_, fields, contact);
    if (why == LeftOut::kept) return true;
    // The reason's value is the index, so kLeftOutReasons has to grow with the LeftOut enum.
    ++left_out_[static_cast<std::size_t>(why)];
    return false;
}

// The filter is tested before the record is read, which spares the field reading for a log without
// filters. fields_ is overwritten for each record, so one gate must not serve two threads at once.
bool FilterGate::admit(const AdifSegment& record, const Contact& contact) {
    if (!filter_.active()) return true;
    read_view_fields(record, fields_);
    return admit(fields_, contact);
}

std::size_t FilterGate::left_out() const {
    std::size_t n = 0;
    // Starts at 1 because index 0 is LeftOut::kept, which is not a reason for leaving out.
    for (std::size_t i = 1; i < kLeftOutReasons; ++i) n += left_out_[i];
    return n;
}

// Adds each band once, in the order given. Items are handled one by one, so on an unknown band
// those before it are already in the filter: "20m,xx" returns false with 20m added.
bool parse_band_list(std::string_view list, ContactFilter& filter, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty band in '" + std::string(list) + "'";
        return false;
    }
    for (std::string_view item : items) {
        const auto band = band_named(item);
        if (!band) {
            error = "unknown band '" + std::string(item) + "' (bands as ADIF writes them: 160m, 20m, 70cm, ...)";
            return false;
        }
        if (std::find(filter.bands.begin(), filter.bands.end(), *band) == filter.bands.end())
            filter.bands.push_back(*band);
    }
    return true;
}

bool parse_mode_list(std::string_view list, ContactFilter& filter, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty mode in '" + std::string(list) + "'";
        return false;
    }
    for (std::string_view item : items) {
        bool group = false;
        // Group names are tried before ADIF modes, so "cw" sets a group bit and does not enter the
        // modes list.
        for (ModeGroup g : {ModeGroup::cw, ModeGroup::phone, ModeGroup::digital}) {
            if (same_letters(item, mode_group_name(g))) {
                filter.groups |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(g));
                group = true;
            }
        }
        if (group) continue;
        // This lookup comes before the one for submodes, so a submode's name has to be known to
        // adif_mode_named as well or it is refused here.
        const std::optional<std::string_view> mode = adif_mode_named(item);
        if (!mode) {
            error = "unknown mode '" + std::string(item) + "' (an ADIF mode, or cw, phone or digital)";
            return false;
        }
        if (const auto submode = adif_submode_named(item)) {
            // A submode counts its own contacts only, not its mode's others.
            if (std::find(filter.submodes.begin(), filter.submodes.end(), *submode) == filter.submodes.end())
                filter.submodes.push_back(*submode);
            continue;
        }
        if (std::find(filter.modes.begin(), filter.modes.end(), *mode) == filter.modes.end())
            filter.modes.push_back(*mode);
    }
    return true;
}

bool parse_station_list(std::string_view list, ContactFilter& filter, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty call in '" + std::string(list) + "'";
        return false;
    }
    for (std::string_view item : items) {
        // Every character and the length are checked before the call is stored; the slash admits
        // calls such as DL1ABC/P.
        if (item.size() > 20 || !std::all_of(item.begin(), item.end(), [](char c) {
                return is_letter(c) || is_digit(c) || c == '/';
            })) {
            error = "'" + std::string(item) + "' is not a call (letters, digits and /)";
            return false;
        }
        std::string call;
        // Put in capitals before the search for duplicates, so "dl1abc,DL1ABC" is kept once.
        for (char c : item) call += upper(c);
        if (std::find(filter.stations.begin(), filter.stations.end(), call) == filter.stations.end())
            filter.stations.push_back(std::move(call));
    }
    return true;
}

std::optional<std::string_view> station_of(const ContactFields& fields) {
    // The operator is used just when given_value finds nothing in the station's field.
    if (const auto station = given_value(fields.station_callsign)) return station;
    return given_value(fields.operator_call);
}

std::vector<std::string> filter_phrases(const ContactFilter& filter) {
    std::vector<std::string> out;
    // Joins the first word and the items: "on" with 20m and 40m gives "on 20m, 40m".
    const auto list = [](std::string first, const auto& items) {
        for (std::size_t i = 0; i < items.size(); ++i) first += (i == 0 ? " " : ", ") + std::string(items[i]);
        return first;
    };
    if (!filter.bands.empty()) {
        std::vector<std::string_view> names;
        for (BandIndex b : filter.bands) names.push_back(band_name(b));
        out.push_back(list("on", names));
    }
    // Modes, submodes and groups share one phrase, in that order, because a match in one of them
    // is enough to pass.
    std::vector<std::string_view> modes(filter.modes.begin(), filter.modes.end());
    modes.insert(modes.end(), filter.submodes.begin(), filter.submodes.end());
    for (ModeGroup g : {ModeGroup::cw, ModeGroup::phone, ModeGroup::digital})
        if (filter.groups & (1u << static_cast<unsigned>(g))) modes.push_back(mode_group_name(g));
    if (!modes.empty()) out.push_back(list("in", modes));
    if (filter.since && filter.until) out.push_back("from " + date_text(*filter.since) + " to " + date_text(*filter.until));
    else if (filter.since) out.push_back("from " + date_text(*filter.since));
    else if (filter.until) out.push_back("until " + date_text(*filter.until));
    if (!filter.stations.empty()) out.push_back(list("by", filter.stations));
    return out;
}

bool parse_confirmations(std::string_view list, ConfirmKinds& kinds, std::string& error) {
    std::vector<std::string_view> items;
    if (!items_of(list, items)) {
        error = "an empty confirmation in '" + std::string(list) + "'";
        return false;
    }
    // Cleared once the list has split well, so an empty item leaves the caller's kinds as they
    // were, while an unknown name leaves those read before it.
    kinds = 0;
    for (std::string_view item : items) {
        std::size_t i = 0;
        while (i < std::size(kConfirmationNames) && !same_letters(item, kConfirmationNames[i])) ++i;
        if (i == std::size(kConfirmationNames)) {
            error = "unknown confirmation '" + std::string(item) + "' (qsl, lotw, eqsl or dcl)";
            return false;
        }
        // "lotw,dcl" gives 2 | 8 = 10; a name given twice sets the same bit again.
        kinds |= static_cast<ConfirmKinds>(1u << i);
    }
    return true;
}

std::optional<Date> parse_day(std::string_view text) {
    // Length and hyphens are checked here, which also keeps the substr calls in range. The eight
    // characters left, "20240105" from "2024-01-05", go to read_adif_date, whose answer is
    // returned as it is.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string digits;
    digits.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
    return read_adif_date(digits);
}

}  // namespace tarven
