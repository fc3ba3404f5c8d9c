// What the award report keeps per region besides its counts: its first
// contact, its first confirmed one, its state per band or mode group (the
// matrix), and the contacts of the regions still waiting for a QSL. The
// contacts come filtered (filters.h), their band and mode read as
// bands_modes.h says.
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
#include "award/filters.h"
#include "award/region_state.h"

namespace tarven {

enum class ViewBy : std::uint8_t { none, band, mode };

struct ViewOptions {
    ContactFilter filter;
    ConfirmKinds confirmed_by = kDefaultConfirmations;
    ViewBy by = ViewBy::none;
    bool qsl_wanted = false;  // keep the contacts of the regions not confirmed
    bool with_contacts = false;  // keep every contact behind each region (region_contacts.h)
};

// QSL_SENT: Y is yes, another value no; unknown without the field.
enum class QslSent : std::uint8_t { unknown, no, yes };

// A contact as the views keep it.
struct ContactSeen {
    std::string call;  // shown: printable, valid UTF-8
    std::optional<Date> date;
    std::string time;  // TIME_ON as HHMMSS; empty when it is none
    std::optional<BandIndex> band;
    std::string mode;
    ConfirmKinds confirmed_by = 0;  // of the kinds that count
    QslSent qsl_sent = QslSent::unknown;
    std::uint64_t order = 0;        // its place in the log
};
// Earlier by QSO_DATE and TIME_ON; a contact without them after those with
// them; in the order of the log otherwise.
bool earlier(const ContactSeen& a, const ContactSeen& b);
// "HH:MM" or "HH:MM:SS" of TIME_ON; empty when none.
std::string time_text(const ContactSeen& contact);
// TIME_ON as six digits (HHMMSS); empty when it is not HHMM or HHMMSS.
std::string time_of(const ContactFields& fields);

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

    // A judged contact and its record's fields: false when the filters
    // leave it out, which is counted.
    bool admit(const ContactFields& fields, const Contact& contact);
    // A placed contact admitted: whether the chosen kinds confirm it.
    bool add_placed(const Contact& contact, const ContactFields& fields);

    std::size_t left_out() const { return gate_.left_out(); }
    std::size_t left_out(LeftOut why) const { return gate_.left_out(why); }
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
    FilterGate gate_;
    std::array<RegionDetail, kRegionCount + 1> details_{};
    std::vector<RegionState> cells_;  // (region, column), with `by`
    std::size_t without_column_ = 0;
    std::array<std::vector<ContactSeen>, kRegionCount + 1> waiting_{};
    std::uint64_t seen_ = 0;
};

}  // namespace tarven
