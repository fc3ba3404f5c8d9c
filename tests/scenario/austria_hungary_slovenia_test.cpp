// Austria, Hungary and Slovenia on the screen: the call-area results and
// declines, the "M" area, and Slovenia's postal-code digit and its retry.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// The validity lines as the expected rows spell them. The dialogues add the spacing themselves: no
// empty line follows Austria's, one follows Hungary's and Slovenia's.
constexpr const char* kAustria = "Austria: contacts are valid from 1st January 1995";
constexpr const char* kHungary = "Hungary: contacts are valid from 1st May 2004";
constexpr const char* kSlovenia = "Slovenia: contacts are valid from 1st May 2004";
// The trailing blank counts: the prompt is 47 characters long, so typing starts in column 48.
// Where nothing has been typed after it yet, the expected row uses the trimmed form.
constexpr const char* kSloveniaPrompt = "Please insert the first digit of the ZIP Code: ";

// The "M" area stands for the fourth character inside the decision; the
// search's callsign parts stay as decomposed.
TEST(AustrianAndHungarianRules, JudgeAnMAreaByTheFourthCharacterAndKeepTheParts) {
    // The area decomposes to "M", so the 6 behind it decides and gives region 165.
    const RuleOutcome austrian = rule_outcome(rule_austria, "OEM6ABC");
    EXPECT_EQ(austrian.region, 165);
    EXPECT_EQ(austrian.parts.area, "M");
    EXPECT_EQ(austrian.parts.third, "M");
    // Hungary reads its calls the same way: the 5 after the "M" leads to region 219.
    const RuleOutcome hungarian = rule_outcome(rule_hungary, "HAM5ABC");
    EXPECT_EQ(hungarian.region, 219);
    // Still "M", not "5": the digit used for the decision must not be written back into the parts.
    EXPECT_EQ(hungarian.parts.area, "M");
}

// Entries without a rule start at the menu, where "1" opens the search. The Slovenian one names
// its rule and call, so its screen begins with the validity line in row 1. There the refused 7
// stands in row 3, the refusal in row 4 and the repeated opening in rows 5 to 7; the refused 0
// moves the next prompt to row 11. A region of kUntouched means that no result was stored.
// Designated initializers must follow the member order of the struct.
const Dialogue kDialogues[] = {
    {.name = "AustrianResultFollowsTheValidityLineWithoutAnEmptyLine",
     .steps = {{.keys = "1\noe9abc\n",
                .rows = std::string("Callsign: OE9ABC\n\n") + kAustria + "\n" + result_and_question(168),
                .colours = {{3, 'E'}, {4, 'B'}}}},
     .then = "n\n", .status = 0, .region = 168},
    {.name = "AustrianDeclinedCallGoesToAnotherSearch",
     .steps = {{.keys = "1\noe0abc\n", .from = 3,
                .rows = std::string(kAustria) + "\nSorry, I cannot manage this call.\n\n" + kAnotherSearch},
               {.keys = "y\n", .from = 4, .rows = kMenuSearchRow}},
     .region = kUntouched},
    {.name = "HungarianResultStandsBelowTheEmptyLine",
     .steps = {{.keys = "1\nham5abc\n", .from = 3,
                .rows = std::string(kHungary) + "\n\n" + result_and_question(219)}},
     .then = "n\n", .status = 0, .region = 219},
    {.name = "HungarianNonDigitAreaAsksTheNotEuQuestion",
     .steps = {{.keys = "1\nhaaabc\n", .from = 3,
                .rows = std::string(kHungary) + "\n\n"
                        "Sorry, the call you entered does not belong to the European Union\n"
                        "Would you like to try again? (y/n)"}},
     .then = "n\n", .status = 0, .region = kUntouched},
    {.name = "SlovenianRefusedDigitRepeatsTheWholeOpeningBelow",
     .steps = {{.keys = "7\n",
                .rows = std::string(kSlovenia) + "\n\n" + kSloveniaPrompt + "7\n"
                        "This digit is wrong, please try again\n" + kSlovenia + "\n\n" + trimmed(kSloveniaPrompt),
                .row = 7, .column = 48,  // typed after the prompt's trailing blank
                .starts = {{3, std::string(kSloveniaPrompt) + "7 "}}},
               {.keys = "0\n6\n", .from = 7,
                .rows = std::string(kSloveniaPrompt) + "0\n"
                        "This digit is wrong, please try again\n" + kSlovenia + "\n\n" + kSloveniaPrompt + "6\n" +
                        result_and_question(224)}},
     .rule = rule_slovenia, .call = "S51ABC", .then = "n\n", .status = 0, .region = 224},
};

class AustriaHungarySloveniaScreen : public ::testing::TestWithParam<Dialogue> {};

// Test names come from the name fields, so these must stay unique within the table.
INSTANTIATE_TEST_SUITE_P(Dialogues, AustriaHungarySloveniaScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(AustriaHungarySloveniaScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
