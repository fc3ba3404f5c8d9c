/*
 * Reads a region number typed after "ER" and turns a resolution into one placed there, clearing
 * what the rules still asked or reported.
 */
#include "answers/hand_region.h"

#include "text/text.h"

namespace tarven {

std::optional<RegionNumber> region_by_hand(std::string_view answer) {
    answer = trim_space(answer);
    if (answer.size() < 3 || upper(answer[0]) != 'E' || upper(answer[1]) != 'R') return std::nullopt;
    answer.remove_prefix(2);
    answer = trim_space(answer);
    // Three characters at most keep n within 999, so it cannot overflow; "ER 007" gives 7.
    if (answer.empty() || answer.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : answer) {
        if (!is_digit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kRegionCount) return std::nullopt;
    return static_cast<RegionNumber>(n);
}

void place_by_hand(Resolution& r, RegionNumber region) {
    r.status = Status::placed;
    r.region = region;
    r.question.reset();
    r.question_list = {};
    r.messages = Lines{};
    r.notes.push_back(kPlacedByHand);
}

}  // namespace tarven
