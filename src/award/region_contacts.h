// The contacts behind each region (--with-contacts): every placed contact
// the filters keep, as the views show it, for the page's tiles and matrix
// cells and the report's JSON. Kept only when asked for: the page stays
// small without it.
#pragma once

#include <array>
#include <vector>

#include "adif/contact_fields.h"
#include "answers/contact.h"
#include "award/award_views.h"

namespace tarven {

class RegionContacts {
public:
    // A placed contact the filters kept; `kinds`: the confirmations that count.
    void add(const Contact& contact, const ContactFields& fields, ConfirmKinds kinds);
    // The region's contacts, oldest first.
    std::vector<ContactSeen> of(RegionNumber region) const;

private:
    std::array<std::vector<ContactSeen>, kRegionCount + 1> contacts_{};
    std::uint64_t seen_ = 0;
};

}  // namespace tarven
