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

// A postal code's first figures (or its outward letters and figures) and
// the answer they give at the question; "A|B" where they span two.
struct PostalPrefix {
    std::string_view prefix;
    std::string_view answer;
};

// The answer of the longest row that begins `code`, or empty; the rows in
// ascending order of their prefixes, so that the search stops past `code`'s
// first character.
inline std::string_view longest_prefix_answer(std::span<const PostalPrefix> rows, std::string_view code) {
    std::string_view best;
    std::size_t best_size = 0;
    if (code.empty()) return best;
    for (const PostalPrefix& row : rows) {
        if (row.prefix[0] < code[0]) continue;
        if (row.prefix[0] > code[0]) break;
        if (row.prefix.size() > best_size && code.substr(0, row.prefix.size()) == row.prefix) {
            best = row.answer;
            best_size = row.prefix.size();
        }
    }
    return best;
}

// The figures of `written` read as a whole postal code of `figures`
// figures, in any case: optionally after one of `letters` and a dash or a
// blank, the figures together or with one blank or dash after the first
// `split` of them (0: never split). Empty when it is not one.
std::string postal_figures(std::string_view written, std::span<const std::string_view> letters,
                           std::size_t figures, std::size_t split);

// The rules of each group of member states, defined in their files.
extern const Rule kItaly, kFrance, kGermany, kFormerGdr, kSpain, kPortugal, kBelgium,
    kNetherlands, kNetherlandsPj, kNetherlandsP4, kEngland, kScotland, kWales, kIreland,
    kDenmark, kFinland, kSweden, kEstonia, kLatvia, kLithuania, kAustria, kHungary,
    kSlovenia, kGreece, kCyprus, kMalta, kRomania, kBulgaria, kPoland, kCzech, kSlovakia;

}  // namespace tarven
