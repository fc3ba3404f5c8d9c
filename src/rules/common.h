// What the country rules share: their tables' shapes and lookups. Private
// to the rules.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "rules/rules.h"

namespace tarven {

// A range of answers, bounds included, and the region they give.
struct RangeRow {
    int low, high;
    RegionNumber region;
};

// A text answer (a letter, a code, a call area) and the region it gives.
struct CodeRow {
    std::string_view code;
    RegionNumber region;
};

// The first row that holds `value`, or nothing.
inline std::optional<RegionNumber> find_range(std::span<const RangeRow> rows, int value) {
    for (const RangeRow& row : rows) {
        if (value >= row.low && value <= row.high) return row.region;
    }
    return std::nullopt;
}

// The row whose code is exactly `answer`, or nothing.
inline std::optional<RegionNumber> find_code(std::span<const CodeRow> rows, std::string_view answer) {
    for (const CodeRow& row : rows) {
        if (row.code == answer) return row.region;
    }
    return std::nullopt;
}

// A number question answered: the region its table gives, or the refusal.
inline Verdict placed_or(std::optional<RegionNumber> region, const Verdict& otherwise) {
    return region ? Verdict::placed_in(*region) : otherwise;
}

// The rules of each group of member states, defined in their files.
extern const Rule kItaly, kFrance, kGermany, kFormerGdr, kSpain, kPortugal, kBelgium,
    kNetherlands, kNetherlandsPj, kNetherlandsP4, kEngland, kScotland, kWales, kIreland,
    kDenmark, kFinland, kSweden, kEstonia, kLatvia, kLithuania, kAustria, kHungary,
    kSlovenia, kGreece, kCyprus, kMalta, kRomania, kBulgaria, kPoland, kCzech, kSlovakia;

}  // namespace tarven
