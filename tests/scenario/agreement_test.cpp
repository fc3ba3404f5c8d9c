// The screens and the resolver never disagree: for every rule, generated
// calls and answers give the same region, the same refusal or the same
// ending on the screen as from the resolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

// The rows the screen shows with text, trimmed, top to bottom.
std::vector<std::string> text_rows(const ScreenModel& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kScrollRows; ++r) {
        if (std::string row = row_of(screen, r); !row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

// A printed line as the rows it fills: 80 columns each, trimmed.
std::vector<std::string> as_rows(std::string_view line) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < line.size(); at += kColumns) rows.push_back(trimmed(line.substr(at, kColumns)));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::vector<std::string> as_rows(const Lines& lines) {
    std::vector<std::string> rows;
    for (std::string_view line : lines) {
        for (std::string& row : as_rows(line)) rows.push_back(std::move(row));
    }
    return rows;
}

std::string describe(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += "  |" + row + "\n";
    return text;
}

// True when `rows` ends with `tail`.
bool ends_with(const std::vector<std::string>& rows, const std::vector<std::string>& tail) {
    return rows.size() >= tail.size() && std::equal(tail.begin(), tail.end(), rows.end() - tail.size());
}

// The screen when the program next waits after `call` (and `answer`) were
// typed at a search, and the region it holds then.
struct Shown {
    ScreenModel screen;
    RegionNumber region;
};

Shown run_search(std::string_view call, std::optional<std::string_view> answer) {
    Scenario s;
    s.session.region = kUntouched;
    s.type("1\n").type(call).type("\n");
    if (answer) s.type(*answer).type("\n");
    s.mark("end");
    s.run();
    return {s.at("end"), s.session.region};
}

// Compares one call and answer on both; the failure names what differs.
::testing::AssertionResult agree(std::string_view call, std::optional<std::string_view> answer) {
    const Resolution r = resolve(call, answer);
    const Shown shown = run_search(call, answer);
    const std::vector<std::string> rows = text_rows(shown.screen);
    auto differ = [&](const std::string& what) {
        return ::testing::AssertionFailure()
               << call << (answer ? " answered '" + std::string(*answer) + "'" : std::string()) << ": " << what
               << " (resolver: " << status_name(r.status) << " " << r.region << ")\n"
               << describe(rows);
    };
    switch (r.status) {
    case Status::placed:
        if (shown.region != r.region) return differ("the screen placed it in " + std::to_string(shown.region));
        if (!ends_with(rows, {result_line(r.region), kAnotherSearch})) return differ("no result line");
        break;
    case Status::needs_answer:
        // Asked only when no answer was typed: the question is on the last row.
        if (answer || !ends_with(rows, as_rows(trimmed(r.question->prompt)))) return differ("not the question");
        break;
    case Status::refused: {
        if (shown.region != kUntouched) return differ("the screen placed it");
        // The refusal lines follow the answered prompt (or start a cleared
        // screen); then the question comes back, or the search ends.
        const std::vector<std::string> expected = as_rows(r.messages);
        const std::vector<std::string> answered_rows = as_rows(trimmed(std::string(r.question->prompt) + std::string(*answer)));
        const std::vector<std::string> question = as_rows(trimmed(r.question->prompt));
        const bool asks_again = ends_with(rows, question);
        const bool ends_search = rows.back() == kAnotherSearch;
        if (!asks_again && !ends_search) return differ("neither asks again nor ends the search");
        const auto before = rows.end() - static_cast<long>(asks_again ? question.size() : 1);
        const auto at = std::find_end(rows.begin(), before, answered_rows.begin(), answered_rows.end());
        const auto from = at == before ? rows.begin() : at + static_cast<long>(answered_rows.size());
        if (before - from < static_cast<long>(expected.size()) || !std::equal(expected.begin(), expected.end(), from))
            return differ("not the same refusal lines");
        break;
    }
    case Status::not_eu:
        if (!ends_with(rows, {std::string(kNotEuLine), "Would you like to try again? (y/n)"}))
            return differ("not the not-EU question");
        break;
    case Status::bad_callsign:
        if (rows != std::vector<std::string>{std::string(kBadCallsignLine), "Press any key"})
            return differ("not the bad-callsign warning");
        break;
    case Status::cannot_place: {
        std::vector<std::string> expected = as_rows(r.messages);
        expected.push_back(kAnotherSearch);
        if (!ends_with(rows, expected)) return differ("not the same decline");
        break;
    }
    }
    return ::testing::AssertionSuccess();
}

// --- the generated table ----------------------------------------------------

// Calls of many prefixes and call areas, portable forms and short calls.
std::vector<std::string> generated_calls() {
    std::vector<std::string> calls;
    const std::string firsts = "23579ACDEFGHILMOPSTVXYZ";
    const std::string seconds = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char first : firsts) {
        for (char second : seconds) {
            for (char area : std::string("0123456789AM")) {
                calls.push_back(std::string{first, second, area} + "ABC");
            }
        }
    }
    // Fourth letters, portable call areas, an "M" area, short calls.
    for (char fourth : std::string("APQTUZ0")) {
        for (char area : std::string("0136789")) calls.push_back(std::string("IW") + area + fourth + "BC");
    }
    for (const char* call : {"SV2ABC/A", "SV1ABC/A", "SV8ABC/3", "IK2ABC/8", "I2ABC/8", "EA1ABC/8", "OH2ABC/0",
                             "HA1ABC/8", "OEM6ABC", "HAM5ABC", "OEMMABC", "SM7ABC/P", "ES1ABC/5", "ES1ABC/P",
                             "VP2ABC/8", "TX5ABC/0", "OL1ABC/8", "CT1ABC/9", "I1A^", "I", "G", "DL", "IW0", "PJ",
                             "OE", "HAM", "SV", "OL", "ES", "F/ON4ABC"}) {
        calls.push_back(call);
    }
    return calls;
}

// Answers for a question, around every bound of every table.
std::vector<std::string> answers_for(const Question& q) {
    std::vector<std::string> answers = {"", "a,b"};
    if (q.kind == AnswerKind::text) {
        for (char c = 'A'; c <= 'Z'; ++c) answers.push_back(std::string(1, c));
        for (const char* a : {"k", "AB", "J1", "C01", "1", " m "}) answers.push_back(a);
        if (q.topic == Topic::province) {
            for (const char* code : {"AO", "GE", "IM", "SP", "SV", "AL", "AT", "BI", "CN", "NO", "TO", "VB", "VC",
                                     "PG", "TR", "FR", "LT", "RI", "RM", "VT", "CA", "NU", "OR", "SS", "BZ", "TN",
                                     "GO", "PN", "TS", "UD", "BL", "PD", "RO", "TV", "VE", "VI", "VR", "AN", "AP",
                                     "MC", "PS", "PU", "AQ", "CH", "PE", "TE", "MT", "BA", "BR", "FG", "LE", "TA",
                                     "PZ", "AV", "BN", "CE", "NA", "SA", "CB", "IS", "CS", "CZ", "KR", "RC", "VV",
                                     "rm", "XX"}) {
                answers.push_back(code);
            }
        }
        return answers;
    }
    for (int n : {-32768, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 17, 20, 21, 22, 23, 26, 27, 28, 30,
                  31, 33, 37, 38, 39, 40, 42, 43, 48, 49, 50, 51, 52, 53, 57, 58, 59, 60, 64, 65, 67, 72, 75, 76,
                  77, 78, 79, 83, 84, 90, 91, 93, 94, 95, 96, 99, 100, 113, 810, 811, 851, 900, 958, 971, 973,
                  990, 991, 999, 1000, 1299, 1300, 1499, 1500, 2899, 2900, 3999, 5999, 6999, 7999, 8000, 9499,
                  9500, 9999, 10000, 32767}) {
        answers.push_back(std::to_string(n));
    }
    for (const char* a : {"abc", "40000", "2.5", "&H10", "1 2"}) answers.push_back(a);
    return answers;
}

// Per rule, a spread of the generated calls it is asked about: every
// different first verdict, and a few of each.
std::map<RuleId, std::vector<std::string>> calls_by_rule() {
    std::map<RuleId, std::map<std::string, std::vector<std::string>>> by_verdict;
    for (const std::string& call : generated_calls()) {
        const CallsignParts parts = decompose(call);
        const Route to = route(parts);
        if (to.kind != Route::Kind::rule) continue;
        const Verdict v = rule_for(to.rule).decide(parts, nullptr);
        const std::string signature = std::to_string(static_cast<int>(v.kind)) + "/" + std::to_string(v.region) +
                                      "/" + std::string(v.question.prompt) + "/" + std::string(parts.second) +
                                      "/" + std::string(parts.area);
        by_verdict[to.rule][signature].push_back(call);
    }
    std::map<RuleId, std::vector<std::string>> picked;
    for (auto& [rule, groups] : by_verdict) {
        for (auto& [signature, calls] : groups) picked[rule].push_back(calls.front());
    }
    return picked;
}

class Agreement : public ::testing::TestWithParam<int> {};

TEST_P(Agreement, ScreensAndResolverGiveTheSameOutcome) {
    const auto id = static_cast<RuleId>(GetParam());
    static const auto calls = calls_by_rule();
    const auto it = calls.find(id);
    ASSERT_NE(it, calls.end()) << "no generated call reaches the rule";
    // At most this many calls that ask, so every answer meets a few of them.
    constexpr std::size_t kAskingCalls = 24;
    std::size_t asking = 0;
    const std::size_t step = std::max<std::size_t>(1, it->second.size() / kAskingCalls);
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        const std::string& call = it->second[i];
        const Resolution alone = resolve(call);
        if (alone.status != Status::needs_answer) {
            EXPECT_TRUE(agree(call, std::nullopt));
            continue;
        }
        if (i % step != 0 || asking++ >= kAskingCalls) continue;
        EXPECT_TRUE(agree(call, std::nullopt));
        for (const std::string& answer : answers_for(*alone.question)) EXPECT_TRUE(agree(call, answer));
    }
}

std::string rule_name(const ::testing::TestParamInfo<int>& info) {
    static constexpr const char* kNames[] = {
        "italy",   "france",  "germany",   "former_gdr", "spain",    "portugal", "belgium",   "netherlands",
        "netherlands_pj", "netherlands_p4", "england", "scotland", "wales", "ireland", "denmark", "finland",
        "sweden",  "estonia", "latvia",    "lithuania",  "austria",  "hungary",  "slovenia",  "greece",
        "cyprus",  "malta",   "romania",   "bulgaria",   "poland",   "czech",    "slovakia",
    };
    static_assert(std::size(kNames) == kRuleCount);
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryRule, Agreement, ::testing::Range(0, kRuleCount), rule_name);

// The routing's own outcomes agree too: direct results, the calls it gives
// up on, and the calls of no member state.
TEST(Agreement, RoutingOutcomesAgree) {
    for (const std::string& call : generated_calls()) {
        if (route(decompose(call)).kind == Route::Kind::rule) continue;
        EXPECT_TRUE(agree(call, std::nullopt));
    }
}

}  // namespace
}  // namespace tarven::testing
