// Belgium and the Netherlands on the screen: a few dialogues of the postal
// codes, the PJ call areas and P4, and how each rule asks again.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Checks the screens of the Belgian and Dutch rules, above all what each prints again after a
// refused postal code. Both go back to the validity line rather than to the prompt alone, but the
// Dutch opening has an empty row before its question and the Belgian has none. The PJ and P4 calls
// ask nothing: they lead straight to a region or, for PJ0ABC, to a refusal that leaves the region
// untouched. Whole searches count their rows from the callsign, rules run alone from the validity
// line.
constexpr const char* kBelgium = "Belgium: contacts are valid from 1st January 1958";
constexpr const char* kNetherlands = "Netherlands: contacts are valid from 1st January 1958";

// No trailing blank here: the prompt is 27 characters long and the answer starts in column 28,
// directly after the colon. Like the Dutch prompt, it must be defined above the table, because
// strings at namespace scope in one file are built in order of definition and the table copies
// them.
const std::string kBelgianPrompt = "Please insert the zip code:";
// With its trailing blank this is 49 characters, so the cursor waits in column 50. It stands on
// row 5, one lower than the Belgian prompt, because of the empty row after the validity line.
const std::string kDutchPrompt = "Please insert first two figures of the Zip Code: ";

const Dialogue kDialogues[] = {
    {.name = "BelgiumShowsEachRetryWithoutAnEmptyLine",
     .steps = {{.keys = "1\non4abc\n", .rows = std::string("Callsign: ON4ABC\n\n") + kBelgium + "\n" + kBelgianPrompt,
                .row = 4, .column = 28},  // the answer follows the colon directly
               {.keys = "999\n10000\n1300\n",
                .rows = std::string("Callsign: ON4ABC\n\n") + kBelgium + "\n" + kBelgianPrompt +
                        "999\nWrong ZIP, retry.\n" + kBelgium + "\n" + kBelgianPrompt +
                        "10000\nWrong ZIP, retry.\n" + kBelgium + "\n" + kBelgianPrompt +
                        "1300\nThe Euro Region is:  49 , Region Wallonne\n\nAnother Search? (y/n):\n",
                .colours = {{3, 'E'}}}},  // yellow, like the whole search
     .status = kExitInputLost, .region = 49},  // waiting at "Another Search?"
    {.name = "BelgiumRuleAloneRefusesFromTheValidityLine",
     .steps = {{.keys = "\n", .rows = std::string(kBelgium) + "\n" + kBelgianPrompt + "\nWrong ZIP, retry.\n" +
                                       kBelgium + "\n" + kBelgianPrompt}},
     .rule = rule_belgium, .call = "ON4ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "NetherlandsHasAnEmptyLineAfterEachValidityLine",
     .steps = {{.keys = "1\npd0abc\n", .row = 5, .column = 50},  // after the prompt's trailing blank
               {.keys = "100\n78\n",
                .rows = std::string("Callsign: PD0ABC\n\n") + kNetherlands + "\n\n" + kDutchPrompt +
                        "100\nWrong Zip, try again.\n" + kNetherlands + "\n\n" + kDutchPrompt +
                        "78\nThe Euro Region is:  51 , Fries-Northern Netherlands\n\nAnother Search? (y/n):\n"}},
     .status = kExitInputLost, .region = 51},
    {.name = "NetherlandsPjPlacesBelowTheOpening",
     .steps = {{.rows = std::string(kNetherlands) + "\n\n" + result_and_question(54)}},
     .rule = rule_netherlands_pj, .call = "PJ5ABC", .region = 54},
    {.name = "NetherlandsPjDeclinesWithoutARegion",
     .steps = {{.rows = std::string(kNetherlands) + "\n\nSorry, I cannot manage this call.\n\nAnother Search? (y/n):"}},
     .rule = rule_netherlands_pj, .call = "PJ0ABC", .region = kUntouched},
    {.name = "NetherlandsP4GivesDutchSouthAmericaAfterTheValidityLineAlone",
     .steps = {{.keys = "1\np40abc\n", .from = 3,
                .rows = std::string(kNetherlands) +
                        "\nThe Euro Region is:  55 , Dutch South America\n\nAnother Search? (y/n):\n"}},
     .status = kExitInputLost, .region = 55},
};

class BeneluxScreen : public ::testing::TestWithParam<Dialogue> {};

// The instance name can be the same as in the tests of other countries, because GoogleTest joins
// it with the fixture name, here as Dialogues/BeneluxScreen.
INSTANTIATE_TEST_SUITE_P(Dialogues, BeneluxScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(BeneluxScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
