// The claim as text: a heading, then each member state with its regions,
// one line a region with the contact claimed for it.
#include "award/claim.h"

#include "award/shown.h"
#include "text/text.h"

namespace tarven {

namespace {

// Builds the claim as one string from top to bottom: the heading, the rule of confirmation, two
// lines written when their counts are above zero, then a block for each state with a line for each
// entry. A non-empty claimed turns the heading from an award claim into an endorsement that also
// tells how many regions were claimed before. Entries come out in the order the claim holds them;
// nothing is sorted or left out here.
std::string count_of(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string render_claim_text(const AwardClaim& claim, std::string_view claimed) {
    std::string out;
    const std::size_t regions = claim.regions();
    const std::string kinds = joined(confirmation_names(claim.options().confirmed_by), ", ");
    if (claimed.empty()) {
        out += "Award claim: " + count_of(regions, "region", "regions") + " confirmed, of 242\n";
    } else {
        out += "Endorsement: " + count_of(regions, "region", "regions") + " not in ";
        append_utf8_or_replacement(out, printable(claimed));
        out += " (which holds " + count_of(claim.claimed_before(), "region", "regions") + ")\n";
    }
    out += "One contact a region, confirmed by " + kinds + ": a card first, then LoTW, then the earliest\n";
    if (const std::size_t hand = claim.by_hand(); hand > 0)
        out += "Placed by hand: " + count_of(hand, "region", "regions") + " (marked 'by hand')\n";
    if (const std::size_t left = claim.left_out_by_filters(); left > 0)
        out += "Left out by the filters: " + count_of(left, "contact", "contacts") + "\n";
    for (const ClaimState& state : claim.states()) {
        out += "\n";
        out += state.block->name;
        out += ": " + count_of(state.entries.size(), "region", "regions") + "\n";
        for (const ClaimEntry& e : state.entries) {
            const ContactSeen& s = e.contact.seen;
            std::string line = "  " + region_label(e.region) + ": " + s.call;
            // An empty part is skipped together with its blank, so a contact without a time reads
            // "DL1ABC 2024-01-01 20m FT8" with single blanks throughout. The band is made a
            // std::string because the braced list needs one element type.
            for (const std::string& part : {date_text(s.date), time_text(s), std::string(shown_band(s.band)), s.mode})
                if (!part.empty()) line += " " + part;
            line += ", ";
            line += confirmed_how(e.contact);
            line += ", " + placed_text(e.contact) + "\n";
            out += line;
        }
    }
    return out;
}

}  // namespace tarven
