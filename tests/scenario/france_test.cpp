// The French rule's screens: the département number names the region; any
// other number brings the whole opening back.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Checks that the French rule turns a number into a region and, after a number it refuses, prints
// validity line, empty row and question again. The seven-refusal dialogue shows the cost: each
// refusal takes four rows, so the question would move from row 3 to row 31 and the screen scrolls
// until it stands on row 24. Two further dialogues go through the menu, one with an extra routing
// line above the opening.
constexpr std::string_view kValidity = "France: contacts are valid from 1st January 1958";
// The trailing blank makes this 46 characters, so the cursor waits in column 47.
constexpr std::string_view kQuestion = "Insert the first two figures of the Zip Code: ";

// Contains the empty row as well, so a retry can be written as refusal plus opening plus question.
// It must be built before the table that copies it.
const std::string kOpening = std::string(kValidity) + "\n\n";
const std::string kAsked = trimmed(kQuestion);

// The screens: the opening, the question, the refusal and its retries.
const Dialogue kDialogues[] = {
    {.name = "OtherNumbersReprintTheOpeningAndAskAgain",
     .steps = {{.keys = "97\n20\n",
                .rows = kOpening + std::string(kQuestion) + "97\nWrong Zip! Try again.\n" + kOpening +
                        std::string(kQuestion) + "20\nThe Euro Region is:  43 , Corse"}},
     .rule = rule_france, .region = 43},
    {.name = "RetriesHaveNoLimit",  // seven refusals: the screen scrolls
     .steps = {{.keys = "0\n0\n0\n0\n0\n0\n0\n", .from = 20,
                .rows = std::string(kQuestion) + "0\nWrong Zip! Try again.\n" + kOpening + kAsked,
                .row = 24, .column = 47}},
     .rule = rule_france, .status = kExitInputLost, .region = kUntouched},  // still asking
    {.name = "SearchShowsTheOpeningBelowTheCallsign",
     .steps = {{.keys = "1\nf5abc\n", .rows = "Callsign: F5ABC\n\n" + kOpening + kAsked},
               {.keys = "51\n", .from = 6, .rows = "The Euro Region is:  24 , Champagne-Ardenne",
                .colours = {{3, 'E'}, {6, 'B'}}}},
     .then = "n\n", .status = 0, .region = 24},
    {.name = "HPrefixShowsTheRoutingLineAboveTheOpening",
     .steps = {{.keys = "1\nhw1abc\n", .from = 3,
                .rows = "This call could be France or french territories. In case it is France:\n" + kOpening +
                        kAsked}}},
};

class FranceScreen : public ::testing::TestWithParam<Dialogue> {};

INSTANTIATE_TEST_SUITE_P(Dialogues, FranceScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(FranceScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
