// The answer a log's STATE field gives: ADIF's Primary Administrative
// Subdivision code of the worked station, turned into the answer of the
// question the call's rule asks wherever the code alone fixes the region.
// Each rule holds its own codes; this reads a value through them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// The answer STATE gives for the question `asking` (what the call alone
// gave: needs_answer, with its rule and question), or nothing: a code not
// among the rule's STATE codes, unless the rule takes the others as
// written. Never a guess. Codes are read in any case, blanks around them
// removed.
std::optional<std::string> answer_from_state(const Resolution& asking, std::string_view state);

}  // namespace tarven
