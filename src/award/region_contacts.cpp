/*
 * Keeps a copy of what the views show of a placed contact in a list for its region, and hands a
 * region's list out sorted.
 */
#include "award/region_contacts.h"

#include <algorithm>

#include "text/text.h"

namespace tarven {

void RegionContacts::add(const Contact& c, const ContactFields& fields, ConfirmKinds kinds) {
    // Counted before the test, so the order numbers follow the log even past contacts that are
    // passed over.
    ++seen_;
    if (c.status != ContactStatus::placed || c.region < 1 || c.region > kRegionCount) return;
    ContactSeen s;
    append_utf8_or_replacement(s.call, printable(c.call));
    s.date = c.date;
    if (const auto t = given_value(fields.time_on);
        t && (t->size() == 4 || t->size() == 6) && std::all_of(t->begin(), t->end(), is_digit)) {
        s.time.assign(*t);
        // HHMM gains seconds: 1830 becomes 183000.
        if (s.time.size() == 4) s.time += "00";
    }
    s.band = band_of(fields);
    if (const auto mode = mode_of(fields)) append_utf8_or_replacement(s.mode, printable(mode->mode));
    s.confirmed_by = c.confirmed_by & kinds;
    s.order = seen_;
    contacts_[static_cast<std::size_t>(c.region)].push_back(std::move(s));
}

std::vector<ContactSeen> RegionContacts::of(RegionNumber region) const {
    if (region < 1 || region > kRegionCount) return {};
    // Sorts a copy, so the stored list keeps log order.
    std::vector<ContactSeen> out = contacts_[static_cast<std::size_t>(region)];
    std::sort(out.begin(), out.end(), earlier);
    return out;
}

}  // namespace tarven
