// The county question of England, Scotland, Wales and Ireland: the country's
// validity line, a numbered county list, then the county's number, asked until
// it is in range and looked up in the country's county table.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "app/session.h"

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

inline constexpr std::string_view kCountyPrompt = "Please insert the number of the County: ";

// The region whose group holds `county`, or nothing.
std::optional<RegionNumber> county_region(const CountyQuestion& question, int county);

// Prints the opening and the list, asks for the county (the prompt alone again
// after each range message), keeps the answer in `county`, and ends with the
// result.
Next ask_county(Session& session, const CountyQuestion& question);

// The four county questions.
extern const CountyQuestion kEnglandCounties;
extern const CountyQuestion kScotlandCounties;
extern const CountyQuestion kWalesCounties;
extern const CountyQuestion kIrelandCounties;

}  // namespace tarven
