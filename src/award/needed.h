// Whether a station is needed: what the logs say of a region, and of a
// region on a band. The logs are tallied once (a count and a confirmation
// per region and per region and band); each question is then two lookups,
// whatever the size of the logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/contact_fields.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "award/bands_modes.h"
#include "award/filters.h"

namespace tarven {

enum class NeededState : std::uint8_t {
    none,         // the call is not placed: the logs say nothing of it
    new_region,   // no contact counts for the region
    new_on_band,  // the region is worked, but not on the band asked
    worked,       // worked (on the band, when one is asked), not confirmed
    confirmed,
};
// "new_region", "new_on_band", "worked", "confirmed"; empty for none.
std::string_view needed_state_name(NeededState state);

struct NeededAnswer {
    NeededState state = NeededState::none;
    std::optional<BandIndex> band;  // the band asked, if any
    std::size_t contacts = 0;       // on the band when one is asked; new_on_band: on the others
};
// "new region", "new on 20m (2 contacts on other bands)",
// "worked, not confirmed (1 contact)", "confirmed (3 contacts on 20m)";
// empty for none.
std::string needed_text(const NeededAnswer& answer);

class NeededBook final : public LogVisitor {
public:
    explicit NeededBook(ConfirmKinds kinds = kDefaultConfirmations);

    // A judged contact and its record's band fields (BAND, FREQ).
    void add(const Contact& contact, const ContactFields& fields);
    void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& contact) override;

    // What the logs say of `region`, on `band` when one is asked.
    NeededAnswer ask(RegionNumber region, std::optional<BandIndex> band = std::nullopt) const;
    std::size_t contacts() const { return contacts_; }

private:
    struct Cell {
        std::uint32_t qsos = 0;
        bool confirmed = false;
    };
    const Cell& cell(RegionNumber region, std::size_t band) const;

    ConfirmKinds kinds_;
    std::size_t bands_;
    std::vector<Cell> regions_;  // by region
    std::vector<Cell> cells_;    // by (region, band)
    std::size_t contacts_ = 0;
    ContactFields fields_;  // judged(): the record's, room made once
};

}  // namespace tarven
