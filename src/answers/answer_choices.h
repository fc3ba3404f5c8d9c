// What a question accepts, for the answers sheet's choices column.
#pragma once

#include <string>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// What the question accepts, compactly: a county list as
// "1 Avon; 2 Bedfordshire; ...", the letters or codes the rule places
// ("A-H", "AO, GE, IM"), or the figures ("2 figures: 1-95"). Found by asking
// the rule itself about every answer it could be given, so it always
// agrees with the rule. Empty when `r` asks no question.
std::string answer_choices(const Resolution& r, std::string_view call);

// The same, asking a postal-figures question only about the numbers of as
// many figures as it reads (answer_choices, which asks about every number,
// is what this is tested against).
std::string answer_choices_within_figures(const Resolution& r, std::string_view call);

}  // namespace tarven
