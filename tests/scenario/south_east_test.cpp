// Greece (Mount Athos, call areas, the IOTA loop), Cyprus, Malta, Romania and
// Bulgaria on the screen: each opening, question, refusal and ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Each rule tested here prints its validity line first, and a rule that starts over after a
// refused answer prints it again, so one dialogue can hold the same text twice.
constexpr const char* kGreece = "Greece: contacts are valid from 1st January 1981";
// With its closing blank the prompt is 54 characters long, so the cursor waits in column 55.
// Expected rows take the text through trimmed(), while a .starts entry checks it with the blank.
constexpr const char* kIotaPrompt = "Please insert the IOTA reference number (without EU): ";
constexpr const char* kRomania = "Romania: contact are valid from 1st January 2007";
// A single line break follows this text in the Bulgarian dialogue; the other rules in this file
// leave an empty row below theirs, so the row numbers differ by one.
constexpr const char* kBulgaria = "Bulgaria: contacts are valid from 1st January 2007";
constexpr const char* kCyprus = "Cyprus: contacts are valid from 1st May 2004";
constexpr const char* kMalta = "Malta: contacts are valid from 1st May 2004";

// A call typed at the search that Cyprus or Malta places at once.
Dialogue placed_at_once(const char* name, const char* typed, const char* validity, RegionNumber region) {
    // The "1" picks the search on the main menu, and .from = 3 makes the validity line row 3, the
    // empty line row 4 and the result row 5. No question comes between the call and the result, so
    // the only later input is the "n" to another search.
    return {.name = name,
            .steps = {{.keys = "1\n" + std::string(typed) + "\n", .from = 3,
                       .rows = std::string(validity) + "\n\n" + result_and_question(region)}},
            .then = "n\n", .status = 0, .region = region};
}

// Entries with .rule and .call start at the rule, so their text begins on row 1; entries that type
// "1" and a call reach it through the menu and begin on row 3. A later step overlaps the one
// before: after the refused "51" the second IOTA question stands on row 10, and the next step
// checks from row 10, now with "113" typed behind it. Dialogues that end without a result expect
// kUntouched. Colours are hex digits of the PC palette: E is 14, yellow, and B is 11, light cyan.
const std::vector<Dialogue> kDialogues = {
    {.name = "GreekCallPlacedWithoutAQuestion",
     .steps = {{.rows = std::string(kGreece) + "\n\n" + result_and_question(169)}},
     .rule = rule_greece, .call = "SV1ABC", .then = "n\n", .status = 0, .region = 169},
    {.name = "GreekIotaQuestion",
     .steps = {{.rows = std::string(kGreece) + "\n\n" + trimmed(kIotaPrompt), .row = 3, .column = 55,
                .starts = {{3, kIotaPrompt}}}},
     .rule = rule_greece, .call = "SV8ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "GreekCallArea0IsDeclined",
     .steps = {{.rows = std::string(kGreece) + "\n\nSorry I cannot manage this call.\n\n" + kAnotherSearch}},
     .rule = rule_greece, .call = "SV0ABC", .then = "n\n", .status = 0, .region = kUntouched},
    {.name = "GreekRefusedIotaNumberRunsTheWholeRuleAgain",
     .steps = {{.keys = "51\n",
                .rows = std::string(kGreece) + "\n\n" + kIotaPrompt + "51\n"
                        "What is this, guy? Is it the number of your shoes?\n\n"
                        "Ok, again...\n\n" +
                        kGreece + "\n\n" + trimmed(kIotaPrompt),
                .row = 10, .column = 55},
               {.keys = "113\n", .from = 10, .rows = std::string(kIotaPrompt) + "113\n" + result_and_question(178)}},
     .rule = rule_greece, .call = "SV8ABC", .then = "n\n", .status = 0, .region = 178},
    {.name = "GreekSearchStaysYellowUntilTheResult",
     .steps = {{.keys = "1\nsv8abc\n52\n", .from = 3,
                .rows = std::string(kGreece) + "\n\n" + kIotaPrompt + "52\n" + result_and_question(177),
                .colours = {{3, 'E'}, {5, 'E'}, {6, 'B'}}}},
     .then = "n\n", .status = 0, .region = 177},
    placed_at_once("CyprusC4", "c41abc", kCyprus, 228),
    placed_at_once("Cyprus5B", "5b4ab", kCyprus, 228),
    placed_at_once("CyprusH2", "h2x", kCyprus, 228),
    placed_at_once("CyprusP3Portable", "p3a/p", kCyprus, 228),
    placed_at_once("CyprusC4Alone", "c4", kCyprus, 228),
    placed_at_once("Malta9H", "9h1abc", kMalta, 227),
    placed_at_once("Malta9HAlone", "9h", kMalta, 227),
    placed_at_once("Malta9HPortable", "9h0z/m", kMalta, 227),
    {.name = "RomanianCallArea",
     .steps = {{.rows = std::string(kRomania) + "\n\n" + result_and_question(230)}},
     .rule = rule_romania, .call = "YO3ABC", .then = "n\n", .status = 0, .region = 230},
    {.name = "RomanianWrongCall",
     .steps = {{.rows = std::string(kRomania) + "\n\n This call seems to be wrong, please check.\n\n" + kAnotherSearch}},
     .rule = rule_romania, .call = "YO1ABC", .then = "n\n", .status = 0, .region = kUntouched},
    {.name = "BulgarianRetryShowsTheValidityLineAgainWithoutEmptyLines",
     .steps = {{.keys = "1\nlz2abc\n999\n", .from = 3,
                .rows = std::string(kBulgaria) + "\nPlease insert the zip code:999\nWrong ZIP, retry.\n" + kBulgaria +
                        "\nPlease insert the zip code:",
                .row = 7, .column = 28},  // the answer follows the colon directly
               {.keys = "9999\n", .from = 7, .rows = "Please insert the zip code:9999\n" + result_and_question(242)}},
     .then = "n\n", .status = 0, .region = 242},
};

class SouthEastScreen : public ::testing::TestWithParam<Dialogue> {};

// The names become part of the test names, so each must be unique in this table; GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Dialogues, SouthEastScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(SouthEastScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
