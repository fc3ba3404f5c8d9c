// Which rule, direct result or ending each callsign prefix leads to.
#include <gtest/gtest.h>

#include "search/search.h"

namespace tarven {
namespace {

using Kind = Route::Kind;

// Expected in full by the direct results that carry it. The test compares the whole text, so a
// change of one character in the program's line fails each row that names this constant. Lines
// needed by a single row, such as the one for Luxemburg, are written in that row instead.
constexpr std::string_view kUk = "United Kingdom: contacts are valid from 1/1/1973";
constexpr std::string_view kFr = "France: contacts are valid from 1/1/1958";
constexpr std::string_view kDk = "Denmark: contacts are valid from 1/1/1973";

// What a route should be: the kind, the rule or the region with its
// validity line, and the line printed before.
struct Expected {
    // The defaults together describe a rejected call: no region, no validity line, nothing printed
    // before. A row overrides only what its route adds to that.
    Kind kind = Kind::not_eu;
    // A filler unless kind is Kind::rule. The test skips this field for the other kinds, so italy
    // here does not mean that a rejected or direct call leads to the Italian rule.
    RuleId rule = RuleId::italy;
    // Compared for every kind, so a route to a rule, a rejection and a give-up must all leave the
    // region at kNoRegion.
    RegionNumber region = kNoRegion;
    // Empty means that no validity line is expected, as for FG5ABC, which gives region 44 without
    // one, while FO0ABC gives the same region with the French line.
    std::string_view validity;
    // Also holds the message of a give-up, since a route has no separate field for it.
    std::string_view before;
};

struct RouteCase {
    const char* call;
    Expected expected;
};

// Expects no region and no validity line, because a direct result is what supplies those. The
// before text is needed where a prefix is ambiguous but still goes to a rule, as with HW1ABC and
// HY1ABC.
Expected to_rule(RuleId id, std::string_view before = {}) { return {Kind::rule, id, kNoRegion, {}, before}; }
// Pass {} as the line for a region that comes without a validity line. It must be given
// explicitly, so that a forgotten line does not pass for an intended one.
Expected result(RegionNumber r, std::string_view line, std::string_view before = {}) {
    return {Kind::direct, RuleId::italy, r, line, before};
}
// The message goes in the last position, before; validity stays empty. The initialisers are
// positional, so reordering the fields of Expected would break these three helpers.
Expected give_up(std::string_view message) { return {Kind::give_up, RuleId::italy, kNoRegion, {}, message}; }
const Expected kReject{};

// Text for a failed check. Kind and rule appear as the numbers of their enumerators, to be looked
// up in the order of their declaration. The validity line is left out, but its own check prints
// it.
std::string describe(const Route& d) {
    return "kind=" + std::to_string(static_cast<int>(d.kind)) + " rule=" + std::to_string(static_cast<int>(d.rule)) +
           " region=" + std::to_string(d.region) + " before='" + std::string(d.before) + "'";
}

// Each row is routed alone, so order carries no meaning. Ranges are pinned from both sides: with
// A, the second letters M to O have codes 77 to 79, so AL (76) and AP (80) must be rejected. D@
// tests code 64, just below the A of DA. Some pairs differ only in a suffix: TX5ABC gives up,
// while TX5ABC/0 gives region 47 as TX0ABC does. The last rows feed an empty call, a lone slash
// and a byte above 127, which is negative where char is signed.
const RouteCase kCases[] = {
    // United Kingdom (first 2, G or M)
    {"GD4ABC", result(147, kUk)}, {"MT0ABC", result(147, kUk)},
    {"GJ4ABC", result(148, kUk)}, {"GH4ABC", result(148, kUk)}, {"2P0ABC", result(148, kUk)},
    {"GU4ABC", result(148, kUk)},
    {"GI4ABC", result(149, kUk)}, {"MN0ABC", result(149, kUk)},
    {"GB2ABC", give_up("Sorry this call could be from everywhere in UK, can't help you.")},
    {"GM4ABC", to_rule(RuleId::scotland)}, {"MS0ABC", to_rule(RuleId::scotland)},
    {"GW4ABC", to_rule(RuleId::wales)}, {"2W0ABC", to_rule(RuleId::wales)}, {"GC4ABC", to_rule(RuleId::wales)},
    {"G3ABC", to_rule(RuleId::england)}, {"2E0ABC", to_rule(RuleId::england)},
    {"M0ABC", to_rule(RuleId::england)}, {"GX4ABC", to_rule(RuleId::england)},
    {"G", to_rule(RuleId::england)}, {"G/", to_rule(RuleId::england)},
    // 3, 5, 9
    {"3Z0ABC", to_rule(RuleId::poland)}, {"3A2ABC", kReject}, {"3", kReject},
    {"5B4ABC", to_rule(RuleId::cyprus)}, {"5P1ABC", to_rule(RuleId::denmark)},
    {"5Q1ABC", to_rule(RuleId::denmark)}, {"5R8ABC", kReject}, {"5", kReject},
    {"9H1ABC", to_rule(RuleId::malta)}, {"9A1ABC", kReject}, {"9", kReject},
    // A: code 77..79
    {"AL1ABC", kReject}, {"AM1ABC", to_rule(RuleId::spain)}, {"AO1ABC", to_rule(RuleId::spain)},
    {"AP1ABC", kReject}, {"AA1ABC", kReject}, {"A", kReject},
    // C
    {"C4ABC", to_rule(RuleId::cyprus)}, {"CR9ABC", to_rule(RuleId::portugal)},
    {"CU2ABC", to_rule(RuleId::portugal)}, {"CQ1ABC", kReject}, {"CV1ABC", kReject}, {"C", kReject},
    // D: code 65..82
    {"DA1ABC", to_rule(RuleId::germany)}, {"DL1ABC", to_rule(RuleId::germany)},
    {"DR1ABC", to_rule(RuleId::germany)}, {"DS1ABC", kReject}, {"D1ABC", kReject},
    {"D@1ABC", kReject}, {"D", kReject},
    // E
    {"EA1ABC", to_rule(RuleId::spain)}, {"EH1ABC", to_rule(RuleId::spain)},
    {"EI2ABC", to_rule(RuleId::ireland)}, {"EJ2ABC", to_rule(RuleId::ireland)},
    {"ES1ABC", to_rule(RuleId::estonia)}, {"EK1ABC", kReject}, {"ER1ABC", kReject},
    {"ET1ABC", kReject}, {"E", kReject},
    // F
    {"F5ABC", to_rule(RuleId::france)}, {"F0ABC", to_rule(RuleId::france)}, {"F9ABC", to_rule(RuleId::france)},
    {"FC5ABC", result(43, kFr, "(Corsica old call)")},
    {"FG5ABC", result(44, {})}, {"FJ5ABC", result(44, {})}, {"FM5ABC", result(44, {})},
    {"FP5ABC", result(44, {})}, {"FS5ABC", result(44, {})},
    {"FO0ABC", result(44, kFr)}, {"FO5ABC", result(47, kFr)}, {"FO", result(47, kFr)},
    {"FH5ABC", result(46, kFr)}, {"FR5ABC", result(46, kFr)}, {"FT5ABC", result(46, kFr)},
    {"FY5ABC", result(45, kFr)}, {"FK5ABC", result(47, kFr)}, {"FW5ABC", result(47, kFr)},
    {"FA1ABC", to_rule(RuleId::france)}, {"F/ON4ABC", to_rule(RuleId::france)}, {"F", to_rule(RuleId::france)},
    // H
    {"H21ABC", to_rule(RuleId::cyprus)}, {"HA1ABC", to_rule(RuleId::hungary)}, {"HG1ABC", to_rule(RuleId::hungary)},
    {"HF0ABC", result(180, "Poland: contacts are valid from 1/5/2004")},
    {"HW1ABC", to_rule(RuleId::france, "This call could be France or french territories. In case it is France: ")},
    {"HY1ABC", to_rule(RuleId::france, "This call could be France or french territories. In case it is France: ")},
    {"HV1ABC", kReject}, {"HZ1ABC", kReject}, {"HB9ABC", kReject}, {"H", kReject},
    // I
    {"I", to_rule(RuleId::italy)}, {"IW3ABC", to_rule(RuleId::italy)}, {"I9", to_rule(RuleId::italy)},
    // L
    {"LY1ABC", to_rule(RuleId::lithuania)}, {"LX1ABC", result(56, "Luxemburg: contacts are valid from 1/1/1958")},
    {"LZ1ABC", to_rule(RuleId::bulgaria)}, {"LA1ABC", kReject}, {"L", kReject},
    // O
    {"OE1ABC", to_rule(RuleId::austria)}, {"OF1ABC", to_rule(RuleId::finland)}, {"OJ0ABC", to_rule(RuleId::finland)},
    {"OK1ABC", to_rule(RuleId::czech)}, {"OL1ABC", to_rule(RuleId::czech)}, {"OM1ABC", to_rule(RuleId::slovakia)},
    {"ON4ABC", to_rule(RuleId::belgium)}, {"OT4ABC", to_rule(RuleId::belgium)},
    {"OU1ABC", to_rule(RuleId::denmark)}, {"OZ1ABC", to_rule(RuleId::denmark)}, {"OW1ABC", to_rule(RuleId::denmark)},
    {"OX3ABC", result(86, kDk)}, {"OY1ABC", result(85, kDk)}, {"OD1ABC", kReject}, {"O", kReject},
    // P
    {"P31ABC", to_rule(RuleId::cyprus)}, {"PA1ABC", to_rule(RuleId::netherlands)},
    {"PI4ABC", to_rule(RuleId::netherlands)}, {"PJ2ABC", to_rule(RuleId::netherlands_pj)},
    {"P4ABC", to_rule(RuleId::netherlands_p4)}, {"PK1ABC", kReject}, {"P", kReject},
    // S
    {"S51ABC", to_rule(RuleId::slovenia)}, {"SA1ABC", to_rule(RuleId::sweden)}, {"SM1ABC", to_rule(RuleId::sweden)},
    {"SN1ABC", to_rule(RuleId::poland)}, {"SR1ABC", to_rule(RuleId::poland)}, {"SV1ABC", to_rule(RuleId::greece)},
    {"SZ1ABC", to_rule(RuleId::greece)}, {"SS1ABC", kReject}, {"SU1ABC", kReject}, {"S", kReject},
    // T
    {"TK5ABC", result(43, kFr)}, {"TM5ABC", to_rule(RuleId::france)}, {"TW5ABC", to_rule(RuleId::france)},
    {"TO5ABC", give_up("This call is for DXPedition outside France. More info needed.")},
    {"TP2ABC", result(31, kFr)}, {"TX0ABC", result(47, kFr)}, {"TX5ABC/0", result(47, kFr)},
    {"TX5ABC", give_up("This call could be outside France. More info needed.")},
    {"TA1ABC", kReject}, {"T", kReject},
    // V
    {"VP2ABC", result(150, kUk)}, {"VP5ABC", result(150, kUk)}, {"VP9ABC", result(150, kUk)},
    {"VP8ABC", result(151, kUk)}, {"VP2ABC/8", result(151, kUk)}, {"VP6ABC", result(153, kUk)},
    {"VQ9ABC", result(152, kUk)}, {"VS6ABC", result(152, kUk)},
    {"VP1ABC", kReject}, {"VS1ABC", kReject}, {"VK1ABC", kReject}, {"V", kReject},
    // X, Y, Z
    {"XP1ABC", result(86, kDk)}, {"XE1ABC", kReject}, {"X", kReject},
    {"YL2ABC", to_rule(RuleId::latvia)}, {"Y21ABC", to_rule(RuleId::former_gdr)},
    {"YO3ABC", to_rule(RuleId::romania)}, {"YR3ABC", to_rule(RuleId::romania)}, {"Y31ABC", kReject}, {"Y", kReject},
    {"ZB2ABC", result(154, kUk)}, {"ZG2ABC", result(154, kUk)}, {"ZC4ABC", result(155, kUk)},
    {"ZC1ABC", kReject}, {"ZD7ABC", result(152, kUk)}, {"ZD8ABC", result(152, kUk)},
    {"ZD6ABC", kReject}, {"ZF1ABC", result(150, kUk)}, {"ZS1ABC", kReject}, {"Z", kReject},
    // No member state
    {"W1ABC", kReject}, {"K1ABC", kReject}, {"JA1ABC", kReject}, {"", kReject},
    {"0", kReject}, {"1A", kReject}, {"4X", kReject}, {"6Y", kReject}, {"7X", kReject}, {"8P", kReject},
    {"/", kReject}, {"\x87", kReject},
};

TEST(PrefixRouting, EveryRowOfEveryTable) {
    for (const RouteCase& c : kCases) {
        // Names the call in each failure below; the checks of region, validity and before print no
        // description of their own.
        SCOPED_TRACE(c.call);
        // The decomposed parts are a temporary that is gone after this statement, so the texts
        // read from the route below must not live inside it.
        const Route got = route(decompose(c.call));
        EXPECT_EQ(got.kind, c.expected.kind) << describe(got);
        // For other kinds the expected rule is only the filler from Expected, and comparing it
        // would fail rows that are right.
        if (got.kind == Kind::rule) {
            EXPECT_EQ(got.rule, c.expected.rule) << describe(got);
        }
        EXPECT_EQ(got.region, c.expected.region);
        // The validity may be absent, so it is tested before its line is read. Absent and empty
        // count as equal here.
        EXPECT_EQ(got.validity ? got.validity->line : std::string_view(), c.expected.validity);
        EXPECT_EQ(got.before, c.expected.before);
    }
}

struct PartsCase {
    const char* call;
    // Initialised by position: call, first, second, area, third, fourth, tail. Area comes before
    // third, which is easy to swap because the two are equal in calls without a suffix.
    CallsignParts parts;
};

TEST(CallsignDecomposition, SplitsTheCharactersTheRulesDecideOn) {
    const PartsCase cases[] = {
        {"IW3ABC", {"IW3ABC", "I", "W", "3", "3", "A", "BC"}},
        {"F/G3ABC/5", {"F/G3ABC/5", "F", "/", "5", "G", "3", "/5"}},
        {"OH2AB/P", {"OH2AB/P", "O", "H", "P", "2", "A", "/P"}},
        {"IW3ABC/8", {"IW3ABC/8", "I", "W", "8", "3", "A", "/8"}},
        {"DL", {"DL", "D", "L", "", "", "", "DL"}},
        {"G", {"G", "G", "", "", "", "", "G"}},
        {"", {"", "", "", "", "", "", ""}},
        // A "/" as the second-to-last character is the portable call area,
        // even in a three-character call.
        {"I/8", {"I/8", "I", "/", "8", "8", "", "/8"}},
        {"I3/", {"I3/", "I", "3", "/", "/", "", "3/"}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.call);
        const CallsignParts p = decompose(c.call);
        EXPECT_EQ(p.call, c.parts.call);
        EXPECT_EQ(p.first, c.parts.first);
        EXPECT_EQ(p.second, c.parts.second);
        // The character after a slash in second-to-last place, otherwise the third character:
        // IW3ABC gives 3, IW3ABC/8 gives 8. In I3/ the slash is last, so the third character, the
        // slash itself, is taken. Calls under three characters give an empty area.
        EXPECT_EQ(p.area, c.parts.area);
        // Taken by position, whatever the suffix: IW3ABC/8 still has 3 here although its area is
        // 8.
        EXPECT_EQ(p.third, c.parts.third);
        EXPECT_EQ(p.fourth, c.parts.fourth);
        // The last two characters, or the whole call when it is shorter, so G gives G and an empty
        // call gives an empty tail.
        EXPECT_EQ(p.tail, c.parts.tail);
    }
}

}  // namespace
}  // namespace tarven
