// The award claim: the contact chosen for each region.
#include "award/claim.h"

#include <algorithm>

#include "answers/callbook_entry.h"
#include "text/text.h"

namespace tarven {

namespace {

// A card first, then LoTW, then the others counted (eQSL, DCL).
int kind_rank(ConfirmKinds kinds) {
    // The lower rank is the better one. The kinds are bits, so a contact with several of them
    // ranks by its best.
    if (kinds & kByQsl) return 0;
    if (kinds & kByLotw) return 1;
    return 2;
}

// Whether `a` is the better contact to claim than `b`.
bool better(const ClaimContact& a, const ClaimContact& b) {
    // The date decides only between equal ranks: a card from 2021 (0) beats a LoTW confirmation
    // from 2019 (1).
    const int ra = kind_rank(a.seen.confirmed_by), rb = kind_rank(b.seen.confirmed_by);
    if (ra != rb) return ra < rb;
    return earlier(a.seen, b.seen);
}

}  // namespace

std::string_view placed_how_name(PlacedHow how) {
    switch (how) {
    case PlacedHow::call: return "call";
    case PlacedHow::answer: return "answer";
    case PlacedHow::home_call: return "home call";
    case PlacedHow::by_hand: return "by hand";
    case PlacedHow::callbook: return "callbook";
    }
    return "call";
}

// Tests the kinds in the order of kind_rank, so the name shown is the kind that ranked the
// contact. The last return relies on add, which keeps no contact without a counted kind.
std::string_view confirmed_how(const ClaimContact& c) {
    const ConfirmKinds k = c.seen.confirmed_by;
    if (k & kByQsl) return "qsl";
    if (k & kByLotw) return "lotw";
    if (k & kByEqsl) return "eqsl";
    return "dcl";
}

std::string placed_text(const ClaimContact& c) {
    std::string text(placed_how_name(c.how));
    if (c.how == PlacedHow::answer && !c.answer_from.empty()) text += " " + c.answer_from;
    return text;
}

// The gate is built from the member, as the parameter has been moved from by then; options_ must
// therefore stay declared before gate_.
AwardClaim::AwardClaim(ClaimOptions options) : options_(std::move(options)), gate_(options_.filter) {}

void AwardClaim::add(const Contact& c, const ContactFields& fields) {
    // Counted before any check, so `order` follows the place in the logs even when contacts
    // between are dropped.
    ++seen_;
    if (!gate_.admit(fields, c)) return;
    // The range check also guards the index into chosen_ below.
    if (c.status != ContactStatus::placed || c.region < 1 || c.region > kRegionCount) return;
    // Kinds not asked for are dropped here and so cannot raise the rank later.
    const ConfirmKinds by = c.confirmed_by & options_.confirmed_by;
    if (by == 0) return;
    ClaimContact claim;
    // The first match wins. The callbook must be tested before the general answer, because it too
    // leaves answer_from filled.
    claim.how = c.by_hand                          ? PlacedHow::by_hand
                : c.answer_from == kCallbookSource ? PlacedHow::callbook
                : !c.home_call.empty()             ? PlacedHow::home_call
                : !c.answer_from.empty()           ? PlacedHow::answer
                                                   : PlacedHow::call;
    // The callbook's contacts count only when asked for.
    if (claim.how == PlacedHow::callbook && !options_.with_callbook) return;
    if (claim.how == PlacedHow::answer) append_utf8_or_replacement(claim.answer_from, printable(c.answer_from));
    ContactSeen& s = claim.seen;
    append_utf8_or_replacement(s.call, printable(c.call));
    s.date = c.date;
    s.time = time_of(fields);
    s.band = band_of(fields);
    if (const auto mode = mode_of(fields)) append_utf8_or_replacement(s.mode, printable(mode->mode));
    s.confirmed_by = by;
    s.order = seen_;
    std::optional<ClaimContact>& chosen = chosen_[static_cast<std::size_t>(c.region)];
    // One contact a region is held at a time, so memory does not grow with the log.
    if (!chosen || better(claim, *chosen)) chosen = std::move(claim);
}

void AwardClaim::judged(const AdifSegment&, const AdifSegment& record, const Contact& c) {
    // Without a filter an unplaced contact can have no effect but on the count, so its fields need
    // not be read. With one, it still has to pass the gate in add.
    if (c.status != ContactStatus::placed && !options_.filter.active()) {
        ++seen_;
        return;
    }
    read_view_fields(record, fields_);
    // The judged fields are the contact's own; the views' are read here.
    add(c, fields_);
}

void AwardClaim::leave_out(RegionNumber region) {
    // A region named twice counts once, so claimed_before_ is the number of distinct regions.
    if (region < 1 || region > kRegionCount || claimed_[static_cast<std::size_t>(region)]) return;
    claimed_[static_cast<std::size_t>(region)] = true;
    ++claimed_before_;
}

std::vector<ClaimState> AwardClaim::states() const {
    std::vector<ClaimState> out;
    for (const CountryBlock& block : country_blocks()) {
        ClaimState state;
        // Points at the block in the region list; the state does not own it.
        state.block = &block;
        for (RegionNumber n = block.first; n <= block.last; ++n)
            if (chosen(n) && !left_out(n)) state.entries.push_back({n, *chosen(n)});
        if (!state.entries.empty()) out.push_back(std::move(state));
    }
    return out;
}

std::size_t AwardClaim::regions() const {
    std::size_t n = 0;
    for (RegionNumber r = 1; r <= kRegionCount; ++r) n += chosen(r) && !left_out(r);
    return n;
}

std::size_t AwardClaim::by_hand() const {
    std::size_t n = 0;
    // The order of the tests matters: chosen(r) must hold before its `how` is read.
    for (RegionNumber r = 1; r <= kRegionCount; ++r) n += chosen(r) && !left_out(r) && chosen(r)->how == PlacedHow::by_hand;
    return n;
}

}  // namespace tarven
