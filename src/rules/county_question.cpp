#include "rules/county_question.h"

#include <algorithm>

#include "rules/common.h"

namespace tarven {

std::optional<RegionNumber> county_region(const CountyQuestion& question, int county) {
    for (const CountyGroup& group : question.table) {
        if (std::ranges::find(group.counties, county) != group.counties.end()) return group.region;
    }
    return std::nullopt;
}

Next ask_county(Session& s, const CountyQuestion& question) {
    Console& c = s.console;
    print_opening(c, question.validity);
    for (std::string_view line : question.list) c.print_line(line);
    c.print_line("");
    for (;;) {
        s.county = c.ask_number(kCountyPrompt);
        if (s.county >= 1 && s.county <= question.largest) {
            // The table covers every number in range; a gap would be answered
            // like an out-of-range number rather than with a wrong region.
            if (const auto region = county_region(question, s.county)) return found(s, *region);
        }
        c.print_line(question.range_message);
    }
}

}  // namespace tarven
