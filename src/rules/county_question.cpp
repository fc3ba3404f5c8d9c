#include "rules/county_question.h"

#include <algorithm>

namespace tarven {

std::optional<RegionNumber> county_region(const CountyQuestion& question, int county) {
    for (const CountyGroup& group : question.table) {
        if (std::ranges::find(group.counties, county) != group.counties.end()) return group.region;
    }
    return std::nullopt;
}

Verdict decide_county(const CountyQuestion& question, const Answer* answer) {
    if (!answer) return Verdict::ask({kCountyPrompt, AnswerKind::number, Topic::county});
    const Verdict out_of_range = Verdict::refuse({question.range_message}, Retry::prompt);
    if (answer->number < 1 || answer->number > question.largest) return out_of_range;
    // The table covers every number in range; a gap would be answered like an
    // out-of-range number rather than with a wrong region.
    return placed_or(county_region(question, answer->number), out_of_range);
}

}  // namespace tarven
