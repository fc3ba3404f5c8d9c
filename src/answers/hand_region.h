// A region given by hand: the answer "ER 136" (in APP_TARVEN_ANSWER, an
// answers file, or after the call) places a contact in region 136 whatever
// the rules say of its call, for the user who holds the card of a call the
// rules cannot place (a GB special call, a TO call).
#pragma once

#include <optional>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// The status a contact placed by hand carries, and the note of a call's result.
inline constexpr std::string_view kPlacedByHand = "placed: by hand";

// "ER 136", "er136", "ER  7": the region, 1 to 242; none for anything else.
std::optional<RegionNumber> region_by_hand(std::string_view answer);

// `r`, the rules' resolution of the call alone, placed in `region`: the
// rules' country (its validity) kept when they named one, their question
// and messages dropped, the note kPlacedByHand added.
void place_by_hand(Resolution& r, RegionNumber region);

}  // namespace tarven
