#include "answers/position_answer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "answers/kept_verdicts.h"
#include "geo/geo.h"
#include "text/text.h"

namespace tarven {

namespace {

// The country part of a unit's code: "IT" of "IT-TO", "AX" of "AX".
std::string_view country_of(std::string_view unit) { return unit.substr(0, unit.find('-')); }

// The countries whose units a rule reads: those of its table's units and
// the one whose codes it reads as STATE's.
std::vector<std::string_view> countries_read(const UnitAnswers& places) {
    std::vector<std::string_view> countries;
    if (!places.country_as_state.empty()) countries.push_back(places.country_as_state);
    for (const UnitAnswer& u : places.units)
        if (std::find(countries.begin(), countries.end(), country_of(u.unit)) == countries.end())
            countries.push_back(country_of(u.unit));
    return countries;
}

// What a unit is to a rule: of another country, or its answer (empty for
// none). Read once for each rule and unit, as the table's units are
// fixed: going through a rule's table (France's 97 codes) for every
// contact cost more than the rest of the lookup.
struct UnitRead {
    bool foreign = true;
    bool several = false;  // the answer holds candidates, "A|B"
    std::string_view answer;
};

UnitRead unit_read(const Rule& rule, std::uint16_t id) {
    // Made at once for every rule that reads positions, on the first
    // position looked up: each unit of the countries a rule reads looked
    // up in its tables (a few hundred thousand comparisons).
    static const auto reads = [] {
        std::array<std::vector<UnitRead>, kRuleCount> all;
        for (int r = 0; r < kRuleCount; ++r) {
            const Rule& of = rule_for(static_cast<RuleId>(r));
            if (of.places.empty()) continue;
            const std::vector<std::string_view> countries = countries_read(of.places);
            std::vector<UnitRead>& of_rule = all[static_cast<std::size_t>(r)];
            of_rule.resize(geo_unit_count());
            for (std::uint16_t u = 0; u < geo_unit_count(); ++u) {
                const std::string_view unit = geo_unit(u);
                if (std::find(countries.begin(), countries.end(), country_of(unit)) == countries.end()) continue;
                const std::string_view answer = unit_answer(of, unit);
                of_rule[u] = {false, answer.find('|') != std::string_view::npos, answer};
            }
        }
        return all;
    }();
    const std::vector<UnitRead>& of_rule = reads[static_cast<std::size_t>(rule.id)];
    return id < of_rule.size() ? of_rule[id] : UnitRead{};
}

// The answers the units give, "A|B" pieces apart, each once, into `out`
// (at most kMost); false where a unit of the rule's own countries gives none
// (the position cannot tell) or more answers come. Units of other countries
// are left out: the call places the station in its own.
constexpr std::size_t kMost = 12;
bool answers_of(const Rule& rule, const GeoUnits& units, std::array<std::string_view, kMost>& out,
                std::size_t& count) {
    count = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const UnitRead read = unit_read(rule, units.id(i));
        if (read.foreign) continue;
        std::string_view rest = read.answer;
        if (rest.empty()) return false;
        while (!rest.empty()) {
            const std::size_t bar = rest.find('|');
            const std::string_view piece = rest.substr(0, bar);
            if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), piece) ==
                out.begin() + static_cast<std::ptrdiff_t>(count)) {
                if (count == kMost) return false;
                out[count++] = piece;
            }
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
    }
    return count > 0;
}

// The answer or the candidates of `units` into `p`; false when they give neither.
bool put_answers(const Rule& rule, const GeoUnits& units, PositionAnswer& p) {
    if (units.empty() || units.more()) return false;
    // Most positions lie in one unit of one answer: that answer.
    if (units.size() == 1) {
        const UnitRead read = unit_read(rule, units.id(0));
        if (read.foreign || read.answer.empty()) return false;
        if (!read.several) {
            p.answer.assign(read.answer);
            return true;
        }
    }
    std::array<std::string_view, kMost> answers;
    std::size_t count = 0;
    if (!answers_of(rule, units, answers, count)) return false;
    if (count == 1) {
        p.answer.assign(answers[0]);
        return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) p.candidates += '|';
        p.candidates += answers[i];
    }
    return true;
}

}  // namespace

void judge_position_answer(const CallsignParts& parts, Resolution& resolution, std::string_view answer) {
    const auto key = resolution.status == Status::needs_answer && resolution.rule
                         ? verdict_key(AnswerForm::typed, rule_for(*resolution.rule), parts, answer)
                         : std::nullopt;
    if (!key) {
        resolution = resolve_parts(parts, answer);
        return;
    }
    KeptVerdicts& kept = KeptVerdicts::of_thread();
    const KeptVerdict* v = kept.find(*key);
    if (!v) {
        const Resolution r = resolve_parts(parts, answer);
        v = &kept.keep(*key, KeptVerdict{r.status, r.region, r.messages});
    }
    resolution.status = v->status;
    resolution.region = v->region;
    resolution.messages = v->messages;
}

std::optional<std::string_view> unit_answer_by_id(const Rule& rule, std::uint16_t id) {
    const UnitRead read = unit_read(rule, id);
    if (read.foreign) return std::nullopt;
    return read.answer;
}

std::string_view unit_answer(const Rule& rule, std::string_view unit) {
    for (const UnitAnswer& u : rule.places.units)
        if (u.unit == unit) return u.answer;
    const std::string_view country = rule.places.country_as_state;
    if (country.empty() || unit.size() <= country.size() + 1 || unit.substr(0, country.size()) != country ||
        unit[country.size()] != '-')
        return {};
    // The code after the dash read as the rule reads STATE (the table's
    // codes are upper-case, as STATE's are).
    const std::string_view code = unit.substr(country.size() + 1);
    for (const StateCode& row : rule.state.codes)
        if (row.code == code) return row.answer;
    return rule.state.others_as_written ? code : std::string_view{};
}

bool carries_coordinates(const ContactFields& fields) {
    return given_value(fields.lat) && given_value(fields.lon);
}

PositionAnswer answer_from_position(const ContactFields& fields, const Resolution& asking,
                                    bool (*trusted)(const void*, std::string_view), const void* context) {
    PositionAnswer p;
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return p;
    const Rule& rule = rule_for(*asking.rule);
    if (rule.places.empty()) return p;
    const auto lat = given_value(fields.lat);
    const auto lon = lat ? given_value(fields.lon) : std::nullopt;
    if (lat && lon) {
        const auto y = read_adif_coordinate(*lat, true);
        const auto x = y ? read_adif_coordinate(*lon, false) : std::nullopt;
        if (y && x && put_answers(rule, units_at({*y, *x}), p)) p.from = kCoordinatesSource;
        return p;
    }
    const auto grid = given_value(fields.gridsquare);
    if (!grid || !read_locator(*grid)) return p;
    std::string locator(*grid);
    for (char& ch : locator) ch = upper(ch);
    if (trusted && !trusted(context, locator)) return p;
    const GeoUnits units = units_of_locator(locator);
    PositionAnswer q;
    if (!put_answers(rule, units, q)) return p;
    // A square of 4 characters answers only where all of it gives one answer.
    if (locator.size() == 4 && q.answer.empty()) return p;
    q.from = kLocatorSource;
    q.locator = std::move(locator);
    return q;
}

}  // namespace tarven
