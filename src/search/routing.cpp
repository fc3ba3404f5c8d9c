// The prefix routing: which country rule, direct result or ending a call
// leads to, decided from its first characters alone.
#include <array>
#include <span>

#include "search/search.h"

namespace tarven {

namespace {

using Kind = Route::Kind;
using R = RuleId;

// Routes keep a pointer to these objects, and Route's default equality compares that pointer, so
// two results with the same text but different Validity objects are not equal.
constexpr Validity kUkLine{"United Kingdom: contacts are valid from 1/1/1973", "United Kingdom", {1973, 1, 1}};
constexpr Validity kFranceLine{"France: contacts are valid from 1/1/1958", "France", {1958, 1, 1}};
// French North America without a printed line: still France, from 1958.
constexpr Validity kFranceNoLine{"", "France", {1958, 1, 1}};
constexpr Validity kDenmarkLine{"Denmark: contacts are valid from 1/1/1973", "Denmark", {1973, 1, 1}};
constexpr Validity kLuxembourgLine{"Luxemburg: contacts are valid from 1/1/1958", "Luxembourg", {1958, 1, 1}};
// The printed text puts the day first, while Date takes year, month, day: 1/5/2004 becomes {2004,
// 5, 1}.
constexpr Validity kPolandLine{"Poland: contacts are valid from 1/5/2004", "Poland", {2004, 5, 1}};

// How a row tests `second`: equal to one of `chars`, a character code in
// low..high, or anything at all (the else row).
struct Row {
    enum class Test : std::uint8_t { one_of, code, any };
    Test test = Test::any;
    std::string_view chars;
    int low = 0, high = 0;
    std::string_view areas;  // when not empty, `area` must be one of these
    Route to;
};

// With `areas` left empty the row puts no condition on the third character.
constexpr Row one_of(std::string_view chars, Route to, std::string_view areas = {}) {
    return {Row::Test::one_of, chars, 0, 0, areas, to};
}
// Both ends are included: code(77, 79, ...) accepts M, N and O.
constexpr Row code(int low, int high, Route to) {
    return {Row::Test::code, {}, low, high, {}, to};
}
constexpr Row otherwise(Route to) { return {Row::Test::any, {}, 0, 0, {}, to}; }

constexpr Route rule(RuleId id, std::string_view before = {}) {
    return {Kind::rule, id, kNoRegion, nullptr, before};
}
// Stores the address of `validity`, so the argument must outlive every Route made from it; the
// tables pass only the namespace-scope constants. RuleId::italy is just a filler here, so `kind`
// has to be read before `rule`.
constexpr Route direct(RegionNumber region, const Validity& validity, std::string_view before = {}) {
    return {Kind::direct, RuleId::italy, region, &validity, before};
}
constexpr Route give_up(std::string_view message) {
    return {Kind::give_up, RuleId::italy, kNoRegion, nullptr, message};
}
constexpr Route kReject{};

// True when `field` is one character equal to one of `chars`.
constexpr bool is_one_of(std::string_view field, std::string_view chars) {
    // A missing character gives an empty field and fails here, before field[0] is read.
    if (field.size() != 1) return false;
    for (char c : chars) {
        if (c == field[0]) return true;
    }
    return false;
}

// The area condition is checked first and applies whatever the test is. A call too short to have a
// third character therefore fails every row that lists areas.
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
    one_of("MS", rule(R::scotland)),
    one_of("CW", rule(R::wales)),
    otherwise(rule(R::england)),
};
constexpr Row kFirst3[] = {one_of("Z", rule(R::poland)), otherwise(kReject)};
constexpr Row kFirst5[] = {
    one_of("B", rule(R::cyprus)),
    one_of("PQ", rule(R::denmark)),
    otherwise(kReject),
};
constexpr Row kFirst9[] = {one_of("H", rule(R::malta)), otherwise(kReject)};
constexpr Row kFirstA[] = {code(77, 79, rule(R::spain)), otherwise(kReject)};
constexpr Row kFirstC[] = {
    one_of("4", rule(R::cyprus)),
    one_of("RSTU", rule(R::portugal)),
    otherwise(kReject),
};
constexpr Row kFirstD[] = {code(65, 82, rule(R::germany)), otherwise(kReject)};
constexpr Row kFirstE[] = {
    code(65, 72, rule(R::spain)),
    code(73, 74, rule(R::ireland)),
    code(83, 83, rule(R::estonia)),
    otherwise(kReject),
};
// FO is direct only with area 0; with any other area it falls through to the last row and the
// France rule. Because a "/x" ending replaces the area, FO5AB/0 also gets the direct result.
constexpr Row kFrance[] = {
    code(48, 57, rule(R::france)),
    one_of("C", direct(43, kFranceLine, "(Corsica old call)")),
    one_of("GJMPS", direct(44, kFranceNoLine)),
    one_of("O", direct(44, kFranceLine), "0"),
    one_of("HRT", direct(46, kFranceLine)),
    one_of("Y", direct(45, kFranceLine)),
    one_of("KOW", direct(47, kFranceLine)),
    otherwise(rule(R::france)),
};
constexpr Row kFirstH[] = {
    code(50, 50, rule(R::cyprus)),
    code(65, 65, rule(R::hungary)),
    code(71, 71, rule(R::hungary)),
    code(70, 70, direct(180, kPolandLine)),
    code(87, 89, rule(R::france, "This call could be France or french territories. "
                                   "In case it is France: ")),
    otherwise(kReject),
};
constexpr Row kFirstL[] = {
    one_of("Y", rule(R::lithuania)),
    one_of("X", direct(56, kLuxembourgLine)),
    one_of("Z", rule(R::bulgaria)),
    otherwise(kReject),
};
// The rows together cover E to Z as second letter without overlapping, so their order is free; A
// to D, digits and a missing character reach the reject row.
constexpr Row kFirstO[] = {
    code(69, 69, rule(R::austria)),
    code(70, 74, rule(R::finland)),
    code(75, 76, rule(R::czech)),
    code(77, 77, rule(R::slovakia)),
    code(78, 84, rule(R::belgium)),
    one_of("UVWZ", rule(R::denmark)),
    one_of("X", direct(86, kDenmarkLine)),
    one_of("Y", direct(85, kDenmarkLine)),
    otherwise(kReject),
};
constexpr Row kFirstP[] = {
    code(51, 51, rule(R::cyprus)),
    code(65, 73, rule(R::netherlands)),
    one_of("J", rule(R::netherlands_pj)),
    one_of("4", rule(R::netherlands_p4)),
    otherwise(kReject),
};
// S, T and U (codes 83 to 85) lie between the Polish and Greek ranges and are rejected.
constexpr Row kFirstS[] = {
    code(53, 53, rule(R::slovenia)),
    code(65, 77, rule(R::sweden)),
    code(78, 82, rule(R::poland)),
    code(86, 90, rule(R::greece)),
    otherwise(kReject),
};
// The two X rows depend on their order: TX0 takes the direct result and any other TX gives up.
// Swapped, the row with area 0 would never be reached.
constexpr Row kFirstT[] = {
    one_of("K", direct(43, kFranceLine)),
    one_of("MQVW", rule(R::france)),
    one_of("O", give_up("This call is for DXPedition outside France. More info needed.")),
    one_of("P", direct(31, kFranceLine)),
    one_of("X", direct(47, kFranceLine), "0"),
    one_of("X", give_up("This call could be outside France. More info needed.")),
    otherwise(kReject),
};
// P and S count only with a listed area: VP2 gives region 150 and VP8 gives 151, while VP1 matches
// no row before the last and is rejected.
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
    one_of("L", rule(R::latvia)),
    one_of("2", rule(R::former_gdr)),
    one_of("OPQR", rule(R::romania)),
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
constexpr Row kItaly[] = {otherwise(rule(R::italy))};

struct FirstLevel {
    std::string_view firsts;
    std::span<const Row> rows;
};

// A character should stand in one entry only, since a later entry would overwrite the table of an
// earlier one.
constexpr FirstLevel kFirstLevel[] = {
    {"2GM", kUnitedKingdom}, {"3", kFirst3}, {"5", kFirst5}, {"9", kFirst9},
    {"A", kFirstA},          {"C", kFirstC}, {"D", kFirstD}, {"E", kFirstE},
    {"F", kFrance},          {"H", kFirstH}, {"I", kItaly},  {"L", kFirstL},
    {"O", kFirstO},          {"P", kFirstP}, {"S", kFirstS}, {"T", kFirstT},
    {"V", kFirstV},          {"X", kFirstX}, {"Y", kFirstY}, {"Z", kFirstZ},
};

// The second-level table of each first character, indexed by its byte.
constexpr std::array<std::span<const Row>, 256> by_first_character() {
    // Characters that no entry names keep an empty span, which route() turns into a reject.
    std::array<std::span<const Row>, 256> table{};
    for (const FirstLevel& level : kFirstLevel) {
        // The cast keeps the index in 0 to 255 where char is signed; a byte above 127 would
        // otherwise become a negative index.
        for (char c : level.firsts) table[static_cast<unsigned char>(c)] = level.rows;
    }
    return table;
}
constexpr auto kByFirst = by_first_character();

}  // namespace

// For VP9XY, V selects kFirstV, P matches its first row and area 9 is in "259", so the result is
// region 150.
Route route(const CallsignParts& parts) {
    // An empty callsign ends here, which also makes the index by first[0] below valid.
    if (parts.first.size() != 1) return kReject;
    for (const Row& row : kByFirst[static_cast<unsigned char>(parts.first[0])]) {
        if (matches(row, parts)) return row.to;
    }
    // Every table ends in an else row, so this is reached only for a first character that has no
    // table.
    return kReject;
}

// A call of fewer than four characters gives code -1 and no warning. The test expects upper-cased
// parts, as a lower-case letter has a code above 'Z' and would trigger it.
bool italian_warning(const CallsignParts& parts) {
    return parts.first == "I" && code_of(parts.fourth) > 'Z';
}

}  // namespace tarven
