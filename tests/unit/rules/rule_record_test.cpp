// What each rule's record tells the logbooks besides its decision: its
// label, its one question, the field that answers it, its postal form, its
// county list and the marker it keeps. Checked against the decisions, so a
// record cannot say one thing while its rule does another.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/rules.h"

namespace tarven {
namespace {

const Rule& rule(int id) { return rule_for(static_cast<RuleId>(id)); }

// Calls enough to reach every rule's question: every two-character prefix
// from letters and digits, with every call area and a letter after it.
std::vector<CallsignParts> many_calls() {
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<CallsignParts> out;
    for (char a : chars) {
        for (char b : chars) {
            for (char area : std::string("0123456789A")) {
                for (const char* tail : {"ABC", "WAB", "ZZ/A", "AB/7"}) {
                    out.push_back(decompose(std::string{a, b, area} + tail));
                }
            }
        }
    }
    return out;
}

TEST(RuleRecord, EachRuleHasItsOwnLabelAndItsId) {
    const char* labels[] = {
        "Italy",     "France",  "Germany",  "Germany (former GDR)", "Spain",  "Portugal", "Belgium",
        "Netherlands", "Netherlands (PJ)", "Netherlands (P4)", "England", "Scotland", "Wales", "Ireland",
        "Denmark",   "Finland", "Sweden",   "Estonia",  "Latvia",   "Lithuania", "Austria", "Hungary",
        "Slovenia",  "Greece",  "Cyprus",   "Malta",    "Romania",  "Bulgaria", "Poland", "Czech Republic",
        "Slovakia",
    };
    ASSERT_EQ(std::size(labels), static_cast<std::size_t>(kRuleCount));
    for (int id = 0; id < kRuleCount; ++id) {
        EXPECT_EQ(rule(id).id, static_cast<RuleId>(id));
        EXPECT_EQ(rule(id).label, labels[id]) << id;
    }
}

// Whatever call a rule asks for, it asks the question its record names;
// a record without a question belongs to a rule that never asks.
TEST(RuleRecord, TheQuestionIsTheOneTheRuleAsks) {
    std::set<int> asked;
    for (const CallsignParts& parts : many_calls()) {
        const Route to = route(parts);
        if (to.kind != Route::Kind::rule) continue;
        const Rule& r = rule_for(to.rule);
        const Verdict v = r.decide(parts, nullptr);
        if (v.kind != Verdict::Kind::ask) continue;
        asked.insert(static_cast<int>(to.rule));
        ASSERT_TRUE(r.question) << r.label << " " << parts.call;
        EXPECT_EQ(v.question, *r.question) << r.label << " " << parts.call;
    }
    for (int id = 0; id < kRuleCount; ++id) {
        EXPECT_EQ(asked.count(id) == 1, rule(id).question.has_value()) << rule(id).label;
    }
}

// The fields a log answers a question with, and the topics they answer.
TEST(RuleRecord, TheFieldThatAnswersEachQuestion) {
    for (int id = 0; id < kRuleCount; ++id) {
        const Rule& r = rule(id);
        const AnswerField& f = r.field;
        const std::string want = r.id == RuleId::germany ? "DARC_DOK"
                                 : r.id == RuleId::greece ? "IOTA"
                                 : r.id == RuleId::italy || r.id == RuleId::poland || r.id == RuleId::sweden
                                     ? "STATE"
                                     : "";
        EXPECT_EQ(f.name, want) << r.label;
        // STATE is read through the rule's codes; the others by the rule.
        EXPECT_EQ(f.answer != nullptr, want == "DARC_DOK" || want == "IOTA") << r.label;
        EXPECT_EQ(f.written_as_value != nullptr, want == "DARC_DOK") << r.label;
        // A rule that takes STATE as written names STATE as its field.
        if (r.state.others_as_written) {
            EXPECT_EQ(f.name, "STATE") << r.label;
        }
    }
}

TEST(RuleRecord, GermanyReadsTheDokLetter) {
    const AnswerField& dok = rule_for(RuleId::germany).field;
    const std::pair<const char*, const char*> letters[] = {
        {"C01", "C"}, {"c01", "C"}, {"A47", "A"}, {"Z99", "Z"}, {"J01", "Z"}, {"DA0DAR", "Z"},
        {"50JDARC", "Z"}, {"VFDB", "Z"}, {"C1", "Z"}, {"1", "Z"}, {"C0A", "Z"},
    };
    for (const auto& [value, letter] : letters) {
        std::string answer = "left";
        EXPECT_TRUE(dok.answer(value, answer)) << value;
        EXPECT_EQ(answer, letter) << value;
    }
    // A whole DOK as written: 2 to 12 letters and digits, one a letter.
    for (const char* whole : {"C01", "c01", "DA0DAR", "VFDB", "C1", "ABCDEFGHIJKL"}) {
        EXPECT_TRUE(dok.written_as_value(whole)) << whole;
    }
    for (const char* other : {"C", "12", "C-01", "C 01", "ABCDEFGHIJKLM", ""}) {
        EXPECT_FALSE(dok.written_as_value(other)) << other;
    }
}

TEST(RuleRecord, GreeceReadsTheEuropeanIotaNumber) {
    const AnswerField& iota = rule_for(RuleId::greece).field;
    for (const auto& [value, number] : {std::pair{"EU-052", "052"}, {"eu-49", "49"}, {"EU-1", "1"}}) {
        std::string answer;
        EXPECT_TRUE(iota.answer(value, answer)) << value;
        EXPECT_EQ(answer, number) << value;
    }
    for (const char* other : {"AS-052", "EU052", "EU-", "EU-0520", "EU-05A", "EU"}) {
        std::string answer = "left";
        EXPECT_FALSE(iota.answer(other, answer)) << other;
        EXPECT_EQ(answer, "left") << other;
    }
}

// Every rule that asks for a postal code knows how the country writes it,
// and asks for no more figures than the code has.
TEST(RuleRecord, PostalFormsBelongToPostalQuestions) {
    int forms = 0;
    for (int id = 0; id < kRuleCount; ++id) {
        const Rule& r = rule(id);
        const bool postal = r.question && r.question->topic == Topic::postal_code;
        EXPECT_EQ(r.postal.has_value(), postal) << r.label;
        if (!r.postal) continue;
        ++forms;
        EXPECT_FALSE(r.postal->letters[0].empty()) << r.label;
        EXPECT_GE(r.postal->asked, 1) << r.label;
        EXPECT_LE(r.postal->asked, r.postal->figures) << r.label;
        EXPECT_EQ(r.question->kind, AnswerKind::number) << r.label;
    }
    EXPECT_EQ(forms, 12);
}

// A county list is numbered 1, 2, ... up to the largest number its rule
// accepts, and is what the rule's opening shows between its empty lines.
TEST(RuleRecord, CountyListsNumberEveryCountyTheRuleAccepts) {
    for (int id = 0; id < kRuleCount; ++id) {
        const Rule& r = rule(id);
        const bool county = r.question && r.question->topic == Topic::county;
        EXPECT_EQ(!r.counties.empty(), county) << r.label;
        if (!county) {
            EXPECT_TRUE(r.county_entries().empty()) << r.label;
            continue;
        }
        const auto shown = r.opening.subspan(r.validity_lines + 1, r.opening.size() - r.validity_lines - 2);
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), r.counties.begin(), r.counties.end())) << r.label;
        int expected = 0;
        for (const CountyEntry& c : r.county_entries()) {
            EXPECT_EQ(c.number, std::to_string(++expected)) << r.label << " " << c.name;
            EXPECT_FALSE(c.name.empty()) << r.label << " " << c.number;
        }
        const CallsignParts parts = decompose(r.id == RuleId::ireland ? "EI5ABC"
                                              : r.id == RuleId::england ? "G4ABC"
                                              : r.id == RuleId::scotland ? "GM4ABC"
                                                                        : "GW4ABC");
        Answer last;
        last.number = static_cast<std::int16_t>(expected);
        EXPECT_EQ(r.decide(parts, &last).kind, Verdict::Kind::placed) << r.label;
        Answer beyond;
        beyond.number = static_cast<std::int16_t>(expected + 1);
        EXPECT_EQ(r.decide(parts, &beyond).kind, Verdict::Kind::refused) << r.label;
    }
}

TEST(CountyEntries, SplitsLinesAtCommasAndNumbersAtTheFirstDash) {
    const std::string_view lines[] = {"1-Avon, 2-Isle of Wight,", "", " 3-Stockton/T ,, Other, -4 x, 5x-Y, 6-",
                                      "7-Rhondda-Cynon"};
    std::vector<std::pair<std::string, std::string>> got;
    for (const CountyEntry& c : CountyEntries(lines)) got.emplace_back(c.number, c.name);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"1", "Avon"}, {"2", "Isle of Wight"}, {"3", "Stockton/T"}, {"", "Other"}, {"", "-4 x"},
        {"", "5x-Y"},  {"6", ""},              {"7", "Rhondda-Cynon"},
    };
    EXPECT_EQ(got, want);
    const std::string_view blank[] = {"", " , ,"};
    EXPECT_TRUE(CountyEntries(blank).empty());
    EXPECT_TRUE(CountyEntries().empty());
}

// Only the Greek rule keeps a marker: the /A of an area-2 call, Mount Athos.
TEST(RuleRecord, GreeceKeepsTheAOfMountAthos) {
    for (int id = 0; id < kRuleCount; ++id) {
        const Rule& r = rule(id);
        EXPECT_EQ(r.kept_marker.marker, r.id == RuleId::greece ? "/A" : "") << r.label;
        EXPECT_EQ(r.kept_marker.keeps != nullptr, r.id == RuleId::greece) << r.label;
    }
    const KeptMarker& athos = rule_for(RuleId::greece).kept_marker;
    EXPECT_TRUE(athos.keeps(decompose("SV2ABC/A")));
    EXPECT_TRUE(athos.keeps(decompose("SX2ABC/A")));
    EXPECT_FALSE(athos.keeps(decompose("SV1ABC/A")));
    EXPECT_FALSE(athos.keeps(decompose("SV9ABC/A")));
    // Kept, the /A places the call on Mount Athos.
    EXPECT_EQ(resolve("SV2ABC/A").region, 171);
}

}  // namespace
}  // namespace tarven
