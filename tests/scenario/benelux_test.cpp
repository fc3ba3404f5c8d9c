// Belgium and the Netherlands: the postal-code ranges, the PJ call areas, P4,
// and how each rule asks again: the tables decided without a screen, then the
// screens of a few dialogues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kBelgium = "Belgium: contacts are valid from 1st January 1958";
constexpr const char* kNetherlands = "Netherlands: contacts are valid from 1st January 1958";

struct ZipCase {
    int zip;
    RegionNumber region;
};

constexpr ZipCase kBelgianZips[] = {
    {1000, 50}, {1299, 50},  // Bruxelles
    {1300, 49}, {1499, 49},  // Region Wallonne
    {1500, 48}, {3999, 48},  // Vlaams Belgie
    {4000, 49}, {7999, 49},
    {8000, 48}, {9999, 48},
};

constexpr ZipCase kDutchZips[] = {
    {10, 52}, {42, 52},  // Holland-Central Netherlands
    {43, 53}, {64, 53},  // Zeeland-Southern Netherlands
    {65, 52}, {77, 52},
    {78, 51}, {79, 51},  // Fries-Northern Netherlands
    {80, 52}, {83, 52},
    {84, 51}, {99, 51},
};

// --- The tables, decided without a screen ---

TEST(BelgiumRule, EachPostalRangeGivesItsRegionAtBothBoundsAndRefusesTheRest) {
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kBelgianZips) table.push_back({"ON4ABC", std::to_string(zip), placed(region)});
    for (const char* zip : {"999", "10000", "0", "", "-1000", "32767"}) {
        table.push_back({"ON4ABC", zip, refused("Wrong ZIP, retry.", Retry::opening)});
    }
    expect_table(RuleId::belgium, table);
}

TEST(NetherlandsRule, EachPostalRangeGivesItsRegionAtBothBoundsAndRefusesTheRest) {
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kDutchZips) table.push_back({"PA3ABC", std::to_string(zip), placed(region)});
    for (const char* zip : {"9", "100", "0", "", "-42", "1000"}) {
        table.push_back({"PA3ABC", zip, refused("Wrong Zip, try again.", Retry::opening)});
    }
    expect_table(RuleId::netherlands, table);
}

TEST(NetherlandsPjRule, PlacesTheCallByItsCallAreaOrDeclines) {
    const Decision cannot = declined("Sorry, I cannot manage this call.");
    expect_table(RuleId::netherlands_pj, {
        {"PJ5ABC", std::nullopt, placed(54)}, {"PJ6ABC", std::nullopt, placed(54)},  // Dutch North America
        {"PJ7ABC", std::nullopt, placed(54)}, {"PJ8ABC", std::nullopt, placed(54)},
        {"PJ2ABC", std::nullopt, placed(55)}, {"PJ4ABC", std::nullopt, placed(55)},  // Dutch South America
        {"PJ9ABC", std::nullopt, placed(55)},
        {"PJ0ABC/7", std::nullopt, placed(54)}, {"PJ7ABC/2", std::nullopt, placed(55)},  // the suffix decides
        {"PJ0ABC", std::nullopt, cannot}, {"PJ1ABC", std::nullopt, cannot}, {"PJ3ABC", std::nullopt, cannot},
        {"PJAABC", std::nullopt, cannot}, {"PJ5ABC/P", std::nullopt, cannot}, {"PJ", std::nullopt, cannot},
    });
    expect_table(RuleId::netherlands_p4, {
        {"P40ABC", std::nullopt, placed(55)}, {"P4AABC", std::nullopt, placed(55)}, {"P4", std::nullopt, placed(55)},
    });
}

// --- The screens ---

const std::string kBelgianPrompt = "Please insert the zip code:";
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

INSTANTIATE_TEST_SUITE_P(Dialogues, BeneluxScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(BeneluxScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
