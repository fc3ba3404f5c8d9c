// The choices memo against asking the rule about every answer, over many
// generated calls of every rule.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>

#include "answers/answer_choices.h"
#include "answers/choices_memo.h"
#include "answers/needed_sheet.h"
#include "rules/rules.h"

namespace tarven {
namespace {

// Prefixes that lead to every rule, in the forms the routing knows.
constexpr std::string_view kPrefixes[] = {
    "G",  "M",  "2E", "GM", "MM", "GW", "MW", "GI", "EI", "EJ", "F",  "TK", "I",  "IK", "IW", "IZ", "IQ", "IS",
    "IT", "IA", "IB", "IC", "ID", "IJ", "IL", "IN", "IP", "IX", "DL", "DA", "DJ", "DK", "DP", "Y2", "PA", "PD",
    "PJ", "P4", "ON", "OO", "OZ", "OU", "OH", "OF", "OJ", "SM", "SA", "SJ", "SP", "SQ", "SN", "OK", "OL", "OM",
    "YL", "LY", "ES", "S5", "OE", "HA", "SV", "SY", "SX", "J4", "5B", "9H", "YO", "LZ", "EA", "EB", "EC", "CT",
    "CU", "CR", "LX",
};
constexpr std::string_view kAreas = "0123456789ABMPWZ";
constexpr std::string_view kSuffixes[] = {"", "", "", "/A", "/P", "/M", "/8", "/2"};

// Calls of every prefix: an area character, one to three letters and
// sometimes a suffix; the same calls every run.
std::vector<std::string> generated_calls() {
    std::mt19937 random(32);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::vector<std::string> calls;
    for (std::string_view prefix : kPrefixes) {
        for (int i = 0; i < 60; ++i) {
            std::string call(prefix);
            call += kAreas[pick(kAreas.size())];
            const std::size_t letters = 1 + pick(3);
            for (std::size_t k = 0; k < letters; ++k) call += static_cast<char>('A' + pick(26));
            call += kSuffixes[pick(std::size(kSuffixes))];
            calls.push_back(call);
        }
    }
    return calls;
}

TEST(ChoicesMemo, GivesWhatAskingTheRuleGivesForEveryCallOfEveryRule) {
    ChoicesMemo memo;
    std::set<RuleId> asked;
    std::size_t compared = 0;
    for (const std::string& call : generated_calls()) {
        const Resolution r = resolve(call);
        if (!r.question || !r.rule) continue;
        asked.insert(*r.rule);
        ++compared;
        ASSERT_EQ(memo.choices(r, call), answer_choices(r, call)) << call << " key of " << rule_for(*r.rule).label;
    }
    // Every rule that may ask was asked.
    for (int id = 0; id < kRuleCount; ++id) {
        const Rule& rule = rule_for(static_cast<RuleId>(id));
        if (rule.question) {
            EXPECT_TRUE(asked.contains(rule.id)) << rule.label;
        }
    }
    EXPECT_LT(memo.size(), compared / 4);  // the memo does share
}

TEST(ChoicesMemo, CallsThatDifferOnlyInWhatTheRuleDoesNotReadShareAKey) {
    struct Case {
        std::string_view a, b;
        bool shared;
    };
    const Case cases[] = {
        {"F5ABC", "F8ZZ/P", true},   // France reads nothing of the call
        {"G4ABC", "G0XYZ", true},    // nor a county list
        {"DL1ABC", "DL9Z", true},    // Germany the second character only
        {"SV8ABC", "SV8XYZ", true},  // Greece: area 8, whatever follows
        {"EA1ABC", "EA2ABC", false}, // Spain's call area picks the provinces
        {"IQ0ABC", "IQ1ABC", false}, // and Italy's the province table
        {"IK1ABC", "IK1ZZZ", true},  // Italy reads the fourth character
        {"IW1ABC", "IW1OBC", false}, // only after a W
        {"F5ABC", "OZ1ABC", false},  // another rule
    };
    for (const Case& c : cases) {
        const std::string a = choices_key(resolve(c.a), c.a), b = choices_key(resolve(c.b), c.b);
        ASSERT_FALSE(a.empty()) << c.a;
        EXPECT_EQ(a == b, c.shared) << c.a << " " << c.b;
    }
    EXPECT_EQ(choices_key(resolve("OE1ABC"), "OE1ABC"), "");  // placed: no question
}

TEST(ChoicesMemo, SheetThroughTheMemoIsTheSheetThatAsksEveryCall) {
    NeededSheet memo, plain;
    for (const std::string& call : generated_calls()) {
        const Resolution r = resolve(call);
        if (!r.question || !r.rule) continue;
        NeededContact contact;
        contact.call = call;
        contact.country = r.country;
        contact.rule = *r.rule;
        contact.question = r.question->prompt;
        contact.valid_from = r.valid_from;
        memo.add(contact, r, call);
        plain.add(contact, [&] { return answer_choices(r, call); });
    }
    EXPECT_EQ(memo.render_tsv(), plain.render_tsv());
    EXPECT_EQ(memo.render_json(), plain.render_json());
}

}  // namespace
}  // namespace tarven
