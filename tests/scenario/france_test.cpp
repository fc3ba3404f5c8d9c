// The French rule: the département number names the region; any other number
// brings the whole opening back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr std::string_view kValidity = "France: contacts are valid from 1st January 1958";
constexpr std::string_view kQuestion = "Insert the first two figures of the Zip Code: ";

// Region of département n at index n - 1, in département order.
constexpr RegionNumber kRegionOfDepartement[95] = {
    40, 25, 35, 42, 42, 42, 40, 24, 38, 24,  //  1-10
    41, 38, 42, 27, 35, 36, 36, 28, 34, 43,  // 11-20
    39, 22, 34, 37, 32, 40, 26, 28, 22, 41,  // 21-30
    38, 38, 37, 41, 22, 28, 28, 40, 32, 37,  // 31-40
    28, 40, 35, 33, 28, 38, 37, 41, 33, 27,  // 41-50
    24, 24, 33, 30, 30, 22, 30, 39, 29, 25,  // 51-60
    27, 29, 35, 37, 38, 41, 31, 31, 40, 32,  // 61-70
    39, 33, 40, 40, 23, 26, 23, 23, 36, 25,  // 71-80
    38, 38, 42, 42, 33, 36, 34, 30, 39, 32,  // 81-90
    23, 23, 23, 23, 23,                      // 91-95
};

// The département table, decided without a screen.
TEST(FranceDepartements, EveryNumberGivesItsRegion) {
    std::vector<TableEntry> table;
    for (int d = 1; d <= 95; ++d) table.push_back({"F5ABC", std::to_string(d), placed(kRegionOfDepartement[d - 1])});
    table.push_back({"F5ABC", "+95", placed(23)});
    expect_table(RuleId::france, table);
}

TEST(FranceDepartements, OtherNumbersAreRefused) {
    std::vector<TableEntry> table;
    for (const char* answer : {"0", "", "-1", "96", "97", "98", "99", "-32768", "32767"}) {
        table.push_back({"F5ABC", answer, refused("Wrong Zip! Try again.", Retry::opening)});
    }
    expect_table(RuleId::france, table);
}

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
