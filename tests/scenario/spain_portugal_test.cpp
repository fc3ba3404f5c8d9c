// Spain and Portugal on the screen: the special-call decline, a deciding call
// area, the province question and its refusal, the postal code and its retry.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

const std::string kSpainValidity = "Spain: contacts are valid from 1st January 1986";
// Tests that check the cursor use size() + 1 as its column: the closing blank counts, and the
// cursor stands just behind it. A changed wording then moves the expected column too.
const std::string kProvincePrompt = "Please insert first two figures of zip code: ";
const std::string kNoMatch = "Sorry the Zip code does not match with call-area, please check: ";
const std::string kPortugalValidity = "Portugal: contacts are valid from 1st January 1986";
const std::string kPostalPrompt = "Insert the zip code: ";
const std::string kPostalError = "Error: please check the zip code";

// Strings at namespace scope are built from top to bottom within a file, so this one must stay
// below kSpainValidity and above kDialogues, which both depend on that order.
const std::string kSpainOpening = kSpainValidity + "\n\n";

// Row numbers follow from .from plus the line breaks. For EA1ABC the validity line is row 3, the
// prompt with "28" row 5, the refusal row 6 and the repeated prompt row 7, so the result of "33"
// starts at row 8. Portugal repeats its validity line and an empty row as well, which puts the
// second question on row 9 and the result on row 10. The number 28 is refused for area 1 but gives
// Madrid for area 4.
const Dialogue kDialogues[] = {
    {.name = "SpainAreaZeroIsDeclinedAsASpecialCall",
     .steps = {{.keys = "1\nEA0ABC\n", .from = 3,
                .rows = kSpainOpening + "This could be a special call. Sorry I can't manage it.\n\nAnother Search? (y/n):"}},
     .region = kUntouched},  // no region set
    {.name = "SpainDecidingAreaGivesTheResultBelowTheOpening",
     .steps = {{.keys = "1\nEA3ABC\n", .from = 3,
                .rows = kSpainOpening + "The Euro Region is:  95 , Catalunya\n\nAnother Search? (y/n):",
                .colours = {{3, 'E'}, {5, 'B'}}}},
     .region = 95},
    {.name = "SpainARefusedNumberRepeatsTheQuestionAlone",
     .steps = {{.keys = "1\nEA1ABC\n28\n", .from = 3,
                .rows = kSpainOpening + kProvincePrompt + "28\n" + trimmed(kNoMatch) + "\n" + trimmed(kProvincePrompt),
                .row = 7, .column = static_cast<int>(kProvincePrompt.size()) + 1,
                .starts = {{6, kNoMatch + " "}, {7, kProvincePrompt + " "}}},  // the refusal ends in ": "
               {.keys = "33\n", .from = 8, .rows = "The Euro Region is:  88 , Asturias"}},
     .region = 88},
    {.name = "SpainMadrid",
     .steps = {{.keys = "1\nEA4ABC\n28\n", .from = 3,
                .rows = kSpainOpening + kProvincePrompt + "28\nThe Euro Region is:  97 , Madrid"}},
     .region = 97},
    {.name = "SpainNavarra",
     .steps = {{.keys = "1\nEA2ABC\n31\n", .from = 5,
                .rows = kProvincePrompt + "31\nThe Euro Region is:  93 , Navarra"}},
     .region = 93},
    {.name = "SpainMurcia",
     .steps = {{.keys = "1\nEA5ABC\n30\n", .from = 5,
                .rows = kProvincePrompt + "30\nThe Euro Region is:  100 , Murcia"}},
     .region = 100},
    {.name = "PortugalDecidedCallShowsTheResultBelowTheOpening",
     .steps = {{.rows = kPortugalValidity + "\n\n" + result_and_question(111)}},
     .rule = rule_portugal, .call = "CU2ABC", .region = 111},
    {.name = "PortugalARefusedCodeRepeatsTheValidityLineAndTheQuestion",
     .steps = {{.keys = "1\nCT1ABC\n999\n", .from = 3,
                .rows = kPortugalValidity + "\n\n" + kPostalPrompt + "999\n" + kPostalError + "\n" +
                        kPortugalValidity + "\n\n" + trimmed(kPostalPrompt),
                .row = 9, .column = static_cast<int>(kPostalPrompt.size()) + 1},
               {.keys = "1000\n", .from = 10, .rows = "The Euro Region is:  107 , Estremadura-Ribatejo"}},
     .region = 107},
};

// The fixture adds nothing of its own; it gives the table a suite name. That name must differ from
// other suites in the same test program, since GoogleTest rejects two fixture classes under one
// name.
class SpainPortugalScreen : public ::testing::TestWithParam<Dialogue> {};

INSTANTIATE_TEST_SUITE_P(Dialogues, SpainPortugalScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(SpainPortugalScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
