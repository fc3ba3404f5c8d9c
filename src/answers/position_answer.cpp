#include "answers/position_answer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "answers/state_answer.h"
#include "geo/geo.h"
#include "text/text.h"

namespace tarven {

namespace {

// The country part of a unit's code: "IT" of "IT-TO", "AX" of "AX".
std::string_view country_of(std::string_view unit) { return unit.substr(0, unit.find('-')); }

// Whether the rule reads any unit of `country`.
bool reads_country(const UnitAnswers& places, std::string_view country) {
    if (places.country_as_state == country) return true;
    return std::any_of(places.units.begin(), places.units.end(),
                       [&](const UnitAnswer& u) { return country_of(u.unit) == country; });
}

// The answers the units give, "A|B" pieces apart, each once; false where a
// unit of the rule's own countries gives none (the position cannot tell).
// Units of other countries are left out: the call places the station in
// its own.
bool answers_of(const Rule& rule, const GeoUnits& units, std::vector<std::string>& out) {
    for (std::string_view unit : units) {
        if (!reads_country(rule.places, country_of(unit))) continue;
        const std::string answer = unit_answer(rule, unit);
        if (answer.empty()) return false;
        std::string_view rest = answer;
        while (!rest.empty()) {
            const std::size_t bar = rest.find('|');
            const std::string piece(rest.substr(0, bar));
            if (std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
    }
    return !out.empty();
}

// The answer or the candidates of `units` into `p`; false when they give neither.
bool put_answers(const Rule& rule, const GeoUnits& units, PositionAnswer& p) {
    if (units.empty() || units.more()) return false;
    std::vector<std::string> answers;
    if (!answers_of(rule, units, answers)) return false;
    if (answers.size() == 1) {
        p.answer = answers.front();
        return true;
    }
    for (const std::string& a : answers) {
        if (!p.candidates.empty()) p.candidates += '|';
        p.candidates += a;
    }
    return true;
}

}  // namespace

std::string unit_answer(const Rule& rule, std::string_view unit) {
    for (const UnitAnswer& u : rule.places.units)
        if (u.unit == unit) return std::string(u.answer);
    const std::string_view country = rule.places.country_as_state;
    if (country.empty() || unit.size() <= country.size() + 1 || unit.substr(0, country.size()) != country ||
        unit[country.size()] != '-')
        return {};
    // STATE's codes, read as a record's STATE is.
    Resolution asking;
    asking.status = Status::needs_answer;
    asking.rule = rule.id;
    asking.question = rule.question;
    if (auto answer = answer_from_state(asking, unit.substr(country.size() + 1))) return std::move(*answer);
    return {};
}

PositionAnswer answer_from_position(const ContactFields& fields, const Resolution& asking,
                                    bool (*trusted)(const void*, std::string_view), const void* context) {
    PositionAnswer p;
    if (asking.status != Status::needs_answer || !asking.rule || !asking.question) return p;
    const Rule& rule = rule_for(*asking.rule);
    if (rule.places.empty()) return p;
    const auto lat = given_value(fields.lat), lon = given_value(fields.lon);
    if (lat && lon) {
        const auto y = read_adif_coordinate(*lat, true), x = read_adif_coordinate(*lon, false);
        if (y && x && put_answers(rule, units_at({*y, *x}), p)) {
            p.from = kCoordinatesSource;
            return p;
        }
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
