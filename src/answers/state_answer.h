// The answer a log's STATE field gives: ADIF's Primary Administrative
// Subdivision code of the worked station, turned into the answer of the
// question the call's rule asks wherever the code alone fixes the region.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// The answer STATE gives for the question `asking` (what the call alone
// gave: needs_answer, with its rule and question), or nothing: a code not
// on the country's list, one whose area lies in two regions, or a rule
// whose question no subdivision answers. Never a guess. Italy, Poland and
// Sweden take the value itself, as their codes are the answers (Italy's
// newer provinces are answered by an older one of the same region).
std::optional<std::string> answer_from_state(const Resolution& asking, std::string_view state);

// One STATE code that answers a rule's question, and its answer.
struct StateCode {
    std::string_view code;    // as ADIF writes it
    std::string_view answer;  // as typed at the question
};

// The codes answer_from_state maps for `rule` by its own table (none for
// a rule that takes the value itself, or that maps nothing).
std::span<const StateCode> state_codes(RuleId rule);

}  // namespace tarven
