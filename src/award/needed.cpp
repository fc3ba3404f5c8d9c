// Whether a station is needed, from the tally of the logs.
#include "award/needed.h"

namespace tarven {

// Tallies placed contacts by region, and by region and band, then answers from the tallies whether
// a station is needed. Contacts come in through judged, which reads the record's fields, or
// straight through add; ask turns the counts into a state and needed_text words that answer. An
// answer reflects the contacts added so far, so the logs are to be read before asking.
std::string_view needed_state_name(NeededState state) {
    switch (state) {
    case NeededState::new_region: return "new_region";
    case NeededState::new_on_band: return "new_on_band";
    case NeededState::worked: return "worked";
    case NeededState::confirmed: return "confirmed";
    case NeededState::none: break;
    }
    return "";
}

std::string needed_text(const NeededAnswer& a) {
    const auto count = [&a](std::string_view where) {
        std::string text = " (" + std::to_string(a.contacts) + (a.contacts == 1 ? " contact" : " contacts");
        if (!where.empty()) text += where;
        return text + ")";
    };
    const std::string on_band = a.band ? " on " + std::string(band_name(*a.band)) : std::string();
    switch (a.state) {
    case NeededState::none: break;
    case NeededState::new_region: return "new region";
    case NeededState::new_on_band: return "new" + on_band + count(" on other bands");
    case NeededState::worked: return "worked, not confirmed" + count(on_band);
    case NeededState::confirmed: return "confirmed" + count(on_band);
    }
    return {};
}

// Row 0 stays unused so that a region's number is its index. cells_ is sized from bands_, which
// therefore must be declared before it in the class.
NeededBook::NeededBook(ConfirmKinds kinds)
    : kinds_(kinds), bands_(adif_bands().size()), regions_(kRegionCount + 1), cells_((kRegionCount + 1) * bands_) {}

void NeededBook::add(const Contact& c, const ContactFields& fields) {
    // The range test guards the indexing below, whatever region the contact carries.
    if (c.status != ContactStatus::placed || c.region < 1 || c.region > kRegionCount) return;
    ++contacts_;
    const bool confirmed = (c.confirmed_by & kinds_) != 0;
    Cell& r = regions_[static_cast<std::size_t>(c.region)];
    ++r.qsos;
    r.confirmed = r.confirmed || confirmed;
    // A contact without a band counts for its region alone, so a region's total can exceed the sum
    // of its bands.
    if (const auto band = band_of(fields)) {
        Cell& b = cells_[static_cast<std::size_t>(c.region) * bands_ + *band];
        ++b.qsos;
        b.confirmed = b.confirmed || confirmed;
    }
}

void NeededBook::judged(const AdifSegment&, const AdifSegment& record, const Contact& c) {
    // Spares reading the fields of contacts that add would drop anyway.
    if (c.status != ContactStatus::placed) return;
    read_view_fields(record, fields_);
    add(c, fields_);
}

const NeededBook::Cell& NeededBook::cell(RegionNumber region, std::size_t band) const {
    return cells_[static_cast<std::size_t>(region) * bands_ + band];
}

NeededAnswer NeededBook::ask(RegionNumber region, std::optional<BandIndex> band) const {
    NeededAnswer a;
    if (region < 1 || region > kRegionCount) return a;
    // A band beyond the table is treated as none given, so the answer is then for the region as a
    // whole.
    a.band = band && *band < bands_ ? band : std::nullopt;
    const Cell& r = regions_[static_cast<std::size_t>(region)];
    if (r.qsos == 0) {
        a.state = NeededState::new_region;
        return a;
    }
    const Cell& c = a.band ? cell(region, *a.band) : r;
    // The region has contacts by now, so a zero here means the band asked for has none. The count
    // given is the region's, which needed_text words as "on other bands".
    if (c.qsos == 0) {
        a.state = NeededState::new_on_band;
        a.contacts = r.qsos;
        return a;
    }
    a.state = c.confirmed ? NeededState::confirmed : NeededState::worked;
    a.contacts = c.qsos;
    return a;
}

}  // namespace tarven
