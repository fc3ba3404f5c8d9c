/*
 * Splits printed county lists into entries and settles the county question: a number is checked
 * against the country's range, then looked up in its table of groups.
 */
#include "rules/county_question.h"

#include <algorithm>

#include "text/text.h"

namespace tarven {

// line_ holds the unread rest of the current line and lines_ the lines after it; done_ is set once
// both run out.
void CountyEntries::iterator::advance() {
    for (;;) {
        while (line_.empty()) {
            if (lines_.empty()) {
                done_ = true;
                return;
            }
            line_ = lines_.front();
            lines_ = lines_.subspan(1);
        }
        const std::size_t comma = line_.find(',');
        const std::string_view item = trim_space(line_.substr(0, comma));
        line_ = comma == std::string_view::npos ? std::string_view() : line_.substr(comma + 1);
        // A doubled or trailing comma gives no entry.
        if (item.empty()) continue;
        const std::size_t dash = item.find('-');
        // Only figures before the first dash make a number: "12-Kent" gives 12 and Kent, while
        // "Stoke-on-Trent" stays whole, unnumbered.
        const bool numbered = dash != std::string_view::npos && dash > 0 &&
                              std::all_of(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(dash), is_digit);
        entry_ = numbered ? CountyEntry{item.substr(0, dash), item.substr(dash + 1)} : CountyEntry{{}, item};
        return;
    }
}

std::optional<RegionNumber> county_region(const CountyQuestion& question, int county) {
    // Groups are searched in table order, so a county listed twice takes the first group's region.
    for (const CountyGroup& group : question.table) {
        if (std::ranges::find(group.counties, county) != group.counties.end()) return group.region;
    }
    return std::nullopt;
}

Verdict decide_county(const CountyQuestion& question, const Answer* answer) {
    if (!answer) return Verdict::ask(kCountyQuestion);
    const Verdict out_of_range = Verdict::refuse({question.range_message}, Retry::prompt);
    if (answer->number < 1 || answer->number > question.largest) return out_of_range;
    // The table covers every number in range; a gap would be answered like an
    // out-of-range number rather than with a wrong region.
    return placed_or(county_region(question, answer->number), out_of_range);
}

}  // namespace tarven
