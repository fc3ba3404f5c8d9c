// The county question of England, Scotland, Wales and Ireland: after the
// country's validity line, a numbered county list; the county's number is
// asked until it is in range, then looked up in the country's county table.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "rules/common.h"

namespace tarven {

// The counties of one region, by number.
struct CountyGroup {
    RegionNumber region;
    std::initializer_list<int> counties;
};

// What one country's county question is made of.
struct CountyQuestion {
    std::string_view validity;
    std::span<const std::string_view> list;  // printed line by line
    int largest;                             // the counties are 1..largest
    std::string_view range_message;
    std::span<const CountyGroup> table;      // grouped by region
};

inline constexpr Question kCountyQuestion{"Please insert the number of the County: ", AnswerKind::number,
                                          Topic::county};

// The region whose group holds `county`, or nothing.
std::optional<RegionNumber> county_region(const CountyQuestion& question, int county);

// The county question's verdict: ask; the region; or the range message and
// the prompt alone again.
Verdict decide_county(const CountyQuestion& question, const Answer* answer);

// The four county questions.
extern const CountyQuestion kEnglandCounties;
extern const CountyQuestion kScotlandCounties;
extern const CountyQuestion kWalesCounties;
extern const CountyQuestion kIrelandCounties;

}  // namespace tarven
