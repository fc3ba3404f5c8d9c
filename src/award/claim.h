// The award claim: one confirmed contact per region, the one an award
// manager checks most readily: by the kind of its confirmation first (a
// card, then LoTW, then the other kinds counted), then the earliest. An
// endorsement is the claim less the regions of an earlier one. The
// renderers: claim_text.cpp, claim_tsv.cpp, claim_json.cpp, claim_html.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/contact_fields.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "award/award_views.h"
#include "award/filters.h"

namespace tarven {

// How the rules placed a contact.
enum class PlacedHow : std::uint8_t {
    call,       // by its call alone
    answer,     // by an answer (a field such as DARC_DOK, or an answers file)
    home_call,  // by the home call of a portable call
    by_hand,    // by an answer "ER 136"
    callbook,   // by a callbook's address (none yet: left out unless asked for)
};
// "call", "answer", "home call", "by hand", "callbook".
std::string_view placed_how_name(PlacedHow how);

struct ClaimContact {
    ContactSeen seen;          // call, date, time, band, mode; confirmed_by: the kinds that count
    PlacedHow how = PlacedHow::call;
    std::string answer_from;   // answer: the field or the file (shown: printable UTF-8)
};
// The kind that chose it: "qsl", "lotw", "eqsl" or "dcl".
std::string_view confirmed_how(const ClaimContact& contact);
// "call", "answer DARC_DOK", "home call", "by hand".
std::string placed_text(const ClaimContact& contact);

struct ClaimOptions {
    ContactFilter filter;
    ConfirmKinds confirmed_by = kDefaultConfirmations;
    bool with_callbook = false;  // count contacts placed only by the callbook
};

struct ClaimEntry {
    RegionNumber region = kNoRegion;
    ClaimContact contact;
};

// A member state's regions of the claim, in region order.
struct ClaimState {
    const CountryBlock* block = nullptr;
    std::vector<ClaimEntry> entries;
};

class AwardClaim final : public LogVisitor {
public:
    explicit AwardClaim(ClaimOptions options = {});
    const ClaimOptions& options() const { return options_; }

    // A judged contact and its record's fields (the views' too).
    void add(const Contact& contact, const ContactFields& fields);
    void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& contact) override;

    // An endorsement: the regions of an earlier claim are left out.
    void leave_out(RegionNumber region);
    bool left_out(RegionNumber region) const { return claimed_[static_cast<std::size_t>(region)]; }
    // How many regions the earlier claim held.
    std::size_t claimed_before() const { return claimed_before_; }

    const std::optional<ClaimContact>& chosen(RegionNumber region) const {
        return chosen_[static_cast<std::size_t>(region)];
    }
    // The regions claimed (not left out), by member state in the order of
    // the region list; the member states without one left out.
    std::vector<ClaimState> states() const;
    std::size_t regions() const;
    std::size_t by_hand() const;  // of the regions claimed
    std::size_t left_out_by_filters() const { return gate_.left_out(); }

private:
    ClaimOptions options_;
    FilterGate gate_;
    std::array<std::optional<ClaimContact>, kRegionCount + 1> chosen_{};
    std::array<bool, kRegionCount + 1> claimed_{};
    std::size_t claimed_before_ = 0;
    std::uint64_t seen_ = 0;
    ContactFields fields_;
};

// The regions of an earlier claim, from its TSV (claim_tsv.cpp): none with
// `error` set (one line) when `text` is not a claim.
std::optional<std::vector<RegionNumber>> read_claim_tsv(std::string_view text, std::string& error);

// The renderers; `source` names the logs, `claimed` the earlier claim's
// file (empty for a claim).
std::string render_claim_text(const AwardClaim& claim, std::string_view claimed);
std::string render_claim_tsv(const AwardClaim& claim);
std::string render_claim_json(const AwardClaim& claim, std::string_view claimed);
std::string render_claim_html(const AwardClaim& claim, std::string_view source, std::string_view claimed);

}  // namespace tarven
