// A log's STATE value read through the asking rule's own codes. Each
// rule's codes are checked against ADIF's list in tests/unit/rules/.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "answers/state_answer.h"
#include "rules/rules.h"

namespace tarven {
namespace {

TEST(StateAnswer, ReadsTheValueThroughTheAskingRulesCodes) {
    struct Case {
        const char* call;
        const char* state;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"F5ABC", "2A", "20"},       {"F5ABC", " 2b\t", "20"},  {"ON4ABC", "br", "1000"},
        {"OK1ABC", "apa", "A"},      {"EI5ABC", "c", "4"},      {"I0ABC", "ci", "CA"},
        // Another rule's code is nothing to this one.
        {"F5ABC", "BR", std::nullopt}, {"ON4ABC", "2A", std::nullopt}, {"OK1ABC", "FR", std::nullopt},
        // Longer than any code.
        {"OK1ABC", "APAX", std::nullopt}, {"F5ABC", "750", std::nullopt},
        // Taken as written where the rule's codes are ADIF's: blanks removed, case kept.
        {"SP5ABC", " w ", "w"},      {"SM7ABC", "M", "M"},      {"I0ABC", "rm", "rm"},
        {"I0ABC", "Roma", "Roma"},
    };
    for (const Case& c : cases) {
        const Resolution asking = resolve(c.call);
        ASSERT_EQ(asking.status, Status::needs_answer) << c.call;
        EXPECT_EQ(answer_from_state(asking, c.state), c.answer) << c.call << " '" << c.state << "'";
    }
}

TEST(StateAnswer, NothingWithoutAQuestionOrAValue) {
    EXPECT_FALSE(answer_from_state(resolve("EA3ABC"), "B"));     // placed by the call
    EXPECT_FALSE(answer_from_state(resolve("W1AW"), "MA"));      // no member state
    EXPECT_FALSE(answer_from_state(resolve("F5ABC", "75"), "75"));  // answered already
    EXPECT_FALSE(answer_from_state(resolve("SP5ABC"), " \t"));
    EXPECT_FALSE(answer_from_state(resolve("SP5ABC"), ""));
}

}  // namespace
}  // namespace tarven
