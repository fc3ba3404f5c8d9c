#include "search/routing.h"

#include <array>
#include <span>

#include "rules/rules.h"

namespace tarven {

namespace {

using Kind = Destination::Kind;

constexpr std::string_view kUkLine = "United Kingdom: contacts are valid from 1/1/1973";
constexpr std::string_view kFranceLine = "France: contacts are valid from 1/1/1958";
constexpr std::string_view kDenmarkLine = "Denmark: contacts are valid from 1/1/1973";

// How a row tests `second`: equal to one of `chars`, a character code in
// low..high, or anything at all (the else row).
struct Row {
    enum class Test : std::uint8_t { one_of, code, any };
    Test test = Test::any;
    std::string_view chars;
    int low = 0, high = 0;
    std::string_view areas;  // when not empty, `area` must be one of these
    Destination to;
};

constexpr Row one_of(std::string_view chars, Destination to, std::string_view areas = {}) {
    return {Row::Test::one_of, chars, 0, 0, areas, to};
}
constexpr Row code(int low, int high, Destination to) {
    return {Row::Test::code, {}, low, high, {}, to};
}
constexpr Row otherwise(Destination to) { return {Row::Test::any, {}, 0, 0, {}, to}; }

constexpr Destination rule(Screen entry, std::string_view before = {}) {
    return {Kind::rule, entry, 0, {}, before};
}
constexpr Destination direct(RegionNumber region, std::string_view validity,
                             std::string_view before = {}) {
    return {Kind::direct, nullptr, region, validity, before};
}
constexpr Destination give_up(std::string_view message) {
    return {Kind::give_up, nullptr, 0, {}, message};
}
constexpr Destination kReject{};

// True when `field` is one character equal to one of `chars`.
constexpr bool is_one_of(std::string_view field, std::string_view chars) {
    return field.size() == 1 && chars.find(field[0]) != std::string_view::npos;
}

bool matches(const Row& row, const CallsignParts& p) {
    if (!row.areas.empty() && !is_one_of(p.area, row.areas)) return false;
    switch (row.test) {
    case Row::Test::one_of: return is_one_of(p.second, row.chars);
    case Row::Test::code: return code_in(p.second, row.low, row.high);
    case Row::Test::any: return true;
    }
    return false;
}

// Each table is tested from the top; the first matching row decides.
constexpr Row kUnitedKingdom[] = {
    one_of("DT", direct(147, kUkLine)),
    one_of("HJPU", direct(148, kUkLine)),
    one_of("IN", direct(149, kUkLine)),
    one_of("B", give_up("Sorry this call could be from everywhere in UK, can't help you.")),
    one_of("MS", rule(rule_scotland)),
    one_of("CW", rule(rule_wales)),
    otherwise(rule(rule_england)),
};
constexpr Row kFirst3[] = {one_of("Z", rule(rule_poland)), otherwise(kReject)};
constexpr Row kFirst5[] = {
    one_of("B", rule(rule_cyprus)),
    one_of("PQ", rule(rule_denmark)),
    otherwise(kReject),
};
constexpr Row kFirst9[] = {one_of("H", rule(rule_malta)), otherwise(kReject)};
constexpr Row kFirstA[] = {code(77, 79, rule(rule_spain)), otherwise(kReject)};
constexpr Row kFirstC[] = {
    one_of("4", rule(rule_cyprus)),
    one_of("RSTU", rule(rule_portugal)),
    otherwise(kReject),
};
constexpr Row kFirstD[] = {code(65, 82, rule(rule_germany)), otherwise(kReject)};
constexpr Row kFirstE[] = {
    code(65, 72, rule(rule_spain)),
    code(73, 74, rule(rule_ireland)),
    code(83, 83, rule(rule_estonia)),
    otherwise(kReject),
};
constexpr Row kFrance[] = {
    code(48, 57, rule(rule_france)),
    one_of("C", direct(43, kFranceLine, "(Corsica old call)")),
    one_of("GJMPS", direct(44, {})),
    one_of("O", direct(44, kFranceLine), "0"),
    one_of("HRT", direct(46, kFranceLine)),
    one_of("Y", direct(45, kFranceLine)),
    one_of("KOW", direct(47, kFranceLine)),
    otherwise(rule(rule_france)),
};
constexpr Row kFirstH[] = {
    code(50, 50, rule(rule_cyprus)),
    code(65, 65, rule(rule_hungary)),
    code(71, 71, rule(rule_hungary)),
    code(70, 70, direct(180, "Poland: contacts are valid from 1/5/2004")),
    code(87, 89, rule(rule_france, "This call could be France or french territories. "
                                   "In case it is France: ")),
    otherwise(kReject),
};
constexpr Row kFirstL[] = {
    one_of("Y", rule(rule_lithuania)),
    one_of("X", direct(56, "Luxemburg: contacts are valid from 1/1/1958")),
    one_of("Z", rule(rule_bulgaria)),
    otherwise(kReject),
};
constexpr Row kFirstO[] = {
    code(69, 69, rule(rule_austria)),
    code(70, 74, rule(rule_finland)),
    code(75, 76, rule(rule_czech)),
    code(77, 77, rule(rule_slovakia)),
    code(78, 84, rule(rule_belgium)),
    one_of("UVWZ", rule(rule_denmark)),
    one_of("X", direct(86, kDenmarkLine)),
    one_of("Y", direct(85, kDenmarkLine)),
    otherwise(kReject),
};
constexpr Row kFirstP[] = {
    code(51, 51, rule(rule_cyprus)),
    code(65, 73, rule(rule_netherlands)),
    one_of("J", rule(rule_netherlands_pj)),
    one_of("4", rule(rule_netherlands_p4)),
    otherwise(kReject),
};
constexpr Row kFirstS[] = {
    code(53, 53, rule(rule_slovenia)),
    code(65, 77, rule(rule_sweden)),
    code(78, 82, rule(rule_poland)),
    code(86, 90, rule(rule_greece)),
    otherwise(kReject),
};
constexpr Row kFirstT[] = {
    one_of("K", direct(43, kFranceLine)),
    one_of("MQVW", rule(rule_france)),
    one_of("O", give_up("This call is for DXPedition outside France. More info needed.")),
    one_of("P", direct(31, kFranceLine)),
    one_of("X", direct(47, kFranceLine), "0"),
    one_of("X", give_up("This call could be outside France. More info needed.")),
    otherwise(kReject),
};
constexpr Row kFirstV[] = {
    one_of("P", direct(150, kUkLine), "259"),
    one_of("P", direct(151, kUkLine), "8"),
    one_of("P", direct(153, kUkLine), "6"),
    one_of("Q", direct(152, kUkLine)),
    one_of("S", direct(152, kUkLine), "6"),
    otherwise(kReject),
};
constexpr Row kFirstX[] = {one_of("P", direct(86, kDenmarkLine)), otherwise(kReject)};
constexpr Row kFirstY[] = {
    one_of("L", rule(rule_latvia)),
    one_of("2", rule(rule_former_gdr)),
    one_of("OPQR", rule(rule_romania)),
    otherwise(kReject),
};
constexpr Row kFirstZ[] = {
    one_of("B", direct(154, kUkLine)),
    one_of("C", direct(155, kUkLine), "4"),
    one_of("D", direct(152, kUkLine), "789"),
    one_of("F", direct(150, kUkLine)),
    one_of("G", direct(154, kUkLine)),
    otherwise(kReject),
};
constexpr Row kItaly[] = {otherwise(rule(rule_italy))};

struct FirstLevel {
    std::string_view firsts;
    std::span<const Row> rows;
};

constexpr FirstLevel kFirstLevel[] = {
    {"2GM", kUnitedKingdom}, {"3", kFirst3}, {"5", kFirst5}, {"9", kFirst9},
    {"A", kFirstA},          {"C", kFirstC}, {"D", kFirstD}, {"E", kFirstE},
    {"F", kFrance},          {"H", kFirstH}, {"I", kItaly},  {"L", kFirstL},
    {"O", kFirstO},          {"P", kFirstP}, {"S", kFirstS}, {"T", kFirstT},
    {"V", kFirstV},          {"X", kFirstX}, {"Y", kFirstY}, {"Z", kFirstZ},
};

}  // namespace

Destination route(const CallsignParts& parts) {
    for (const FirstLevel& level : kFirstLevel) {
        if (!is_one_of(parts.first, level.firsts)) continue;
        for (const Row& row : level.rows) {
            if (matches(row, parts)) return row.to;
        }
    }
    return kReject;
}

Next prefix_routing(Session& s) {
    const Destination to = route(s.parts);
    Console& c = s.console;
    if (!to.before.empty()) c.print_line(to.before);
    switch (to.kind) {
    case Kind::rule: return {to.rule};
    case Kind::direct:
        s.region = to.region;
        if (!to.validity.empty()) c.print_line(to.validity);
        return {show_result};
    case Kind::give_up: return {ask_another_search};
    case Kind::reject: break;
    }
    return {reject_not_eu};
}

}  // namespace tarven
