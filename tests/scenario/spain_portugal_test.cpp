// Spain: the call-area table, the province sets and the special-call decline.
// Portugal: CU, call areas 3 and 9, and the postal-code ranges. The tables
// are decided without a screen; the screens keep a few dialogues.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

const std::string kSpainValidity = "Spain: contacts are valid from 1st January 1986";
const std::string kProvincePrompt = "Please insert first two figures of zip code: ";
const std::string kNoMatch = "Sorry the Zip code does not match with call-area, please check: ";
const std::string kPortugalValidity = "Portugal: contacts are valid from 1st January 1986";
const std::string kPostalPrompt = "Insert the zip code: ";
const std::string kPostalError = "Error: please check the zip code";

// --- Spain: its tables, decided without a screen ---

TEST(SpainCallArea, DecidingAreasGiveTheRegionWithoutAQuestion) {
    expect_table(RuleId::spain, {
        {"EA3ABC", std::nullopt, placed(95)},  {"AM3ABC", std::nullopt, placed(95)},
        {"EA6ABC", std::nullopt, placed(101)}, {"EH6ABC", std::nullopt, placed(101)},
        {"EA7ABC", std::nullopt, placed(102)}, {"AN7ABC", std::nullopt, placed(102)},
        {"EA8ABC", std::nullopt, placed(103)}, {"EA1ABC/8", std::nullopt, placed(103)},
        {"EA9ABC", std::nullopt, placed(104)}, {"AO9ABC", std::nullopt, placed(104)},
        {"EC9ABC", std::nullopt, placed(104)},
    });
}

// Which province set each call area asks from. A letter, a "/" suffix letter
// or no area character at all asks from set 1.
const std::pair<const char*, int> kAskingCalls[] = {
    {"EA1ABC", 1}, {"EB1ABC", 1}, {"EAXABC", 1}, {"EA1ABC/P", 1}, {"EB2ABC/P", 1}, {"EA", 1},
    {"EA2ABC", 2}, {"AM2ABC", 2}, {"EA4ABC", 4}, {"EF4ABC", 4},   {"EA5ABC", 5},   {"EA8ABC/5", 5},
};

// The region of each province number and the set it belongs to.
const std::map<int, std::pair<int, RegionNumber>> kProvinces = {
    {1, {2, 92}},  {2, {4, 96}},  {3, {5, 99}},  {5, {1, 90}},  {6, {4, 98}},  {9, {1, 90}},
    {10, {4, 98}}, {12, {5, 99}}, {13, {4, 96}}, {15, {1, 87}}, {16, {4, 96}}, {19, {4, 96}},
    {20, {2, 92}}, {22, {2, 94}}, {24, {1, 90}}, {26, {1, 91}}, {27, {1, 87}}, {28, {4, 97}},
    {30, {5, 100}}, {31, {2, 93}}, {32, {1, 87}}, {33, {1, 88}}, {34, {1, 90}}, {36, {1, 87}},
    {37, {1, 90}}, {39, {1, 89}}, {40, {1, 90}}, {42, {1, 90}}, {44, {2, 94}}, {45, {4, 96}},
    {46, {5, 99}}, {47, {1, 90}}, {48, {2, 92}}, {49, {1, 90}}, {50, {2, 94}},
};

TEST(SpainProvinces, EachNumberIsAcceptedOnlyInItsCallAreasSet) {
    std::vector<TableEntry> table;
    for (const auto& [call, set] : kAskingCalls) {
        for (int number = -1; number <= 52; ++number) {
            const auto entry = kProvinces.find(number);
            const bool accepted = entry != kProvinces.end() && entry->second.first == set;
            table.push_back({call, std::to_string(number),
                             accepted ? placed(entry->second.second) : refused(kNoMatch, Retry::prompt)});
        }
    }
    // Empty and large answers are refused too.
    for (const char* answer : {"", "32767", "-32768"}) table.push_back({"EA4ABC", answer, refused(kNoMatch, Retry::prompt)});
    expect_table(RuleId::spain, table);
}

// --- Portugal: its tables, decided without a screen ---

TEST(PortugalCallsign, AcoresAndMadeiraNeedNoQuestion) {
    expect_table(RuleId::portugal, {
        {"CU2ABC", std::nullopt, placed(111)}, {"CU3ABC", std::nullopt, placed(111)},
        {"CU", std::nullopt, placed(111)},     {"CT3ABC", std::nullopt, placed(110)},
        {"CR9ABC", std::nullopt, placed(110)}, {"CS3ABC", std::nullopt, placed(110)},
        {"CT1ABC/9", std::nullopt, placed(110)},
    });
}

TEST(PortugalPostalCode, RangesAtBothBounds) {
    const std::pair<const char*, std::optional<RegionNumber>> cases[] = {
        {"-32768", {}}, {"-1", {}},   {"0", {}},     {"", {}},      {"999", {}},
        {"1000", 107},  {"2899", 107}, {"2900", 108}, {"2999", 108}, {"3000", 106},
        {"3999", 106},  {"4000", 105}, {"5999", 105}, {"6000", 106}, {"6999", 106},
        {"7000", 108},  {"7999", 108}, {"8000", 109}, {"8999", 109}, {"9000", 110},
        {"9499", 110},  {"9500", 111}, {"9999", 111}, {"10000", 111}, {"32767", 111},
    };
    std::vector<TableEntry> table;
    for (const char* call : {"CT1ABC", "CS2ABC", "CR5ABC/P", "CT"}) {
        for (const auto& [answer, region] : cases) {
            table.push_back({call, answer, region ? placed(*region) : refused(kPostalError, Retry::opening)});
        }
    }
    expect_table(RuleId::portugal, table);
}

// --- The screens ---

const std::string kSpainOpening = kSpainValidity + "\n\n";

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

class SpainPortugalScreen : public ::testing::TestWithParam<Dialogue> {};

INSTANTIATE_TEST_SUITE_P(Dialogues, SpainPortugalScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(SpainPortugalScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
