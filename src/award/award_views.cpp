// What the award report keeps per region and per band or mode group.
#include "award/award_views.h"

#include <algorithm>

#include "text/text.h"

namespace tarven {

namespace {


}  // namespace

// Only four or six digits are accepted, and four get "00" seconds, so "0930" becomes "093000".
// With one fixed width, comparing two times as strings orders them by the clock.
std::string time_of(const ContactFields& fields) {
    const auto v = given_value(fields.time_on);
    if (!v || (v->size() != 4 && v->size() != 6) || !std::all_of(v->begin(), v->end(), is_digit)) return {};
    std::string t(*v);
    if (t.size() == 4) t += "00";
    return t;
}

// Compares date, then time, then place in the log. At each step a contact that has the value goes
// before one that lacks it, so an undated contact with a time still follows every dated one.
bool earlier(const ContactSeen& a, const ContactSeen& b) {
    if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
    if (a.date && *a.date != *b.date) return *a.date < *b.date;
    if (a.time.empty() != b.time.empty()) return !a.time.empty();
    if (a.time != b.time) return a.time < b.time;
    return a.order < b.order;
}

// Seconds appear only when they are not zero: "093000" gives "09:30" and "093015" gives
// "09:30:15".
std::string time_text(const ContactSeen& c) {
    if (c.time.size() != 6) return {};
    std::string t;
    t.append(c.time, 0, 2).append(1, ':').append(c.time, 2, 2);
    if (c.time.compare(4, 2, "00") != 0) t.append(1, ':').append(c.time, 4, 2);
    return t;
}

// The gate reads the filter from options_, which is declared first and so already holds the
// moved-in options. The matrix has a row for region 0, left unused, so that region numbers index
// it directly.
AwardViews::AwardViews(ViewOptions options) : options_(std::move(options)), gate_(options_.filter) {
    if (options_.by != ViewBy::none) cells_.assign((kRegionCount + 1) * column_count(), RegionState::missing);
}

std::size_t AwardViews::column_count() const {
    switch (options_.by) {
    case ViewBy::band: return adif_bands().size();
    case ViewBy::mode: return kModeGroups;
    case ViewBy::none: break;
    }
    return 0;
}

bool AwardViews::admit(const ContactFields& fields, const Contact& contact) {
    // Counted before the filters decide, so the number is the contact's place among all those
    // offered. add_placed stores it as the order, so call it for a contact before admitting the
    // next.
    ++seen_;
    return gate_.admit(fields, contact);
}

bool AwardViews::add_placed(const Contact& contact, const ContactFields& fields) {
    const auto r = static_cast<std::size_t>(contact.region);
    const ConfirmKinds by = contact.confirmed_by & options_.confirmed_by;
    RegionDetail& d = details_[r];
    // Taken before the merge below, so that the step from unconfirmed to confirmed can be noticed
    // later.
    const bool was_confirmed = d.confirmed_by != 0;
    d.confirmed_by |= by;

    // Read the rest only when the contact is kept somewhere.
    const std::optional<Date> date = contact.date;
    std::string time = time_of(fields);
    // The same order as earlier(), without the tie-break by place, so that losing contacts need no
    // ContactSeen built. It reads `time` by reference and must run before that string is moved
    // away.
    const auto before = [&](const std::optional<ContactSeen>& than) {
        if (!than) return true;
        if (date.has_value() != than->date.has_value()) return date.has_value();
        if (date && *date != *than->date) return *date < *than->date;
        if (time.empty() != than->time.empty()) return !time.empty();
        return time < than->time;  // equal: the one met first stays
    };
    const bool first = before(d.first);
    const bool first_confirmed = by != 0 && before(d.first_confirmed);
    // Tested after the merge, so a contact that confirms its region is not put on the waiting
    // list.
    const bool wanted = options_.qsl_wanted && d.confirmed_by == 0;
    const std::optional<BandIndex> band =
        first || first_confirmed || wanted || options_.by == ViewBy::band ? band_of(fields) : std::nullopt;
    std::optional<ModeOf> mode;
    if (first || first_confirmed || wanted || options_.by == ViewBy::mode) mode = mode_of(fields);

    if (first || first_confirmed || wanted) {
        ContactSeen seen;
        append_utf8_or_replacement(seen.call, printable(contact.call));
        seen.date = date;
        seen.time = std::move(time);
        seen.band = band;
        if (mode) append_utf8_or_replacement(seen.mode, printable(mode->mode));
        seen.confirmed_by = by;
        const auto sent = given_value(fields.qsl_sent);
        // Only a single Y in either case is yes; "YES" gives no. Without a value the field stays
        // unknown.
        if (sent) seen.qsl_sent = sent->size() == 1 && upper((*sent)[0]) == 'Y' ? QslSent::yes : QslSent::no;
        seen.order = seen_;
        if (wanted) waiting_[r].push_back(seen);
        if (first_confirmed) d.first_confirmed = seen;
        if (first) d.first = std::move(seen);
    }
    if (!was_confirmed && d.confirmed_by != 0) {
        // Confirmed now: its contacts need no card any more.
        waiting_[r].clear();
        waiting_[r].shrink_to_fit();
    }

    if (options_.by != ViewBy::none) {
        std::optional<std::size_t> column;
        if (options_.by == ViewBy::band && band) column = *band;
        if (options_.by == ViewBy::mode && mode) column = static_cast<std::size_t>(mode->group);
        if (!column) {
            ++without_column_;
        } else {
            // Rows are regions: with 10 columns, region 3 and column 4 use cell 34. A confirmed
            // cell is not lowered by a later unconfirmed contact.
            RegionState& cell = cells_[r * column_count() + *column];
            if (by != 0) cell = RegionState::confirmed;
            else if (cell == RegionState::missing) cell = RegionState::worked;
        }
    }
    return by != 0;
}

std::vector<ViewColumn> AwardViews::columns() const {
    std::vector<ViewColumn> out;
    const std::size_t count = column_count();
    for (std::size_t j = 0; j < count; ++j) {
        ViewColumn c;
        // Empty columns are skipped below, so this index, not the position in the result, is what
        // cell() expects.
        c.index = j;
        c.name = options_.by == ViewBy::band ? adif_bands()[j].name : mode_group_name(static_cast<ModeGroup>(j));
        for (std::size_t r = 1; r <= kRegionCount; ++r) {
            const RegionState s = cells_[r * count + j];
            c.worked += s != RegionState::missing;
            c.confirmed += s == RegionState::confirmed;
        }
        // A column for each band or group the log holds.
        if (c.worked > 0) out.push_back(c);
    }
    return out;
}

RegionState AwardViews::cell(RegionNumber n, std::size_t column_index) const {
    const std::size_t count = column_count();
    // Also covers a view without a matrix, where the count is 0 and cells_ is empty.
    if (column_index >= count) return RegionState::missing;
    return cells_[static_cast<std::size_t>(n) * count + column_index];
}

std::vector<ContactSeen> AwardViews::waiting(RegionNumber n) const {
    std::vector<ContactSeen> out = waiting_[static_cast<std::size_t>(n)];
    std::sort(out.begin(), out.end(), earlier);
    return out;
}

}  // namespace tarven
