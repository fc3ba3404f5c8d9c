// Spain: the call-area table, the province sets and the special-call decline.
// Portugal: CU, call areas 3 and 9, and the postal-code ranges.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

const std::string kSpainValidity = "Spain: contacts are valid from 1st January 1986";
const std::string kProvincePrompt = "Please insert first two figures of zip code: ";
const std::string kNoMatch = "Sorry the Zip code does not match with call-area, please check: ";
const std::string kPortugalValidity = "Portugal: contacts are valid from 1st January 1986";
const std::string kPostalPrompt = "Insert the zip code: ";
const std::string kPostalError = "Error: please check the zip code";

// --- Spain ---

TEST(SpainCallArea, DecidingAreasGiveTheRegionWithoutAQuestion) {
    const std::pair<const char*, RegionNumber> cases[] = {
        {"EA3ABC", 95},  {"AM3ABC", 95},    {"EA6ABC", 101}, {"EH6ABC", 101},
        {"EA7ABC", 102}, {"AN7ABC", 102},   {"EA8ABC", 103}, {"EA1ABC/8", 103},
        {"EA9ABC", 104}, {"AO9ABC", 104},   {"EC9ABC", 104},
    };
    for (const auto& [call, region] : cases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_spain, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(row_of(s.screen(), 1), kSpainValidity);
        EXPECT_EQ(row_of(s.screen(), 2), "");
        EXPECT_EQ(row_of(s.screen(), 3).substr(0, 20), "The Euro Region is: ");
    }
}

TEST(SpainCallArea, AreaZeroIsDeclinedAsASpecialCall) {
    Scenario s;
    s.type("1\nEA0ABC\n").mark("declined");
    s.session.region = 42;
    s.run();
    const ScreenModel& screen = s.at("declined");
    EXPECT_EQ(rows_of(screen, 3, 7), kSpainValidity +
              "\n\nThis could be a special call. Sorry I can't manage it.\n\nAnother Search? (y/n):");
    EXPECT_EQ(s.session.region, 42);  // no region set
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
    for (const auto& [call, set] : kAskingCalls) {
        for (int number = -1; number <= 52; ++number) {
            SCOPED_TRACE(std::string(call) + " with " + std::to_string(number));
            const auto entry = kProvinces.find(number);
            const bool accepted = entry != kProvinces.end() && entry->second.first == set;
            const RuleRun s(rule_spain, call, std::to_string(number) + "\n");
            EXPECT_EQ(row_of(s.screen(), 3), kProvincePrompt + std::to_string(number));
            if (accepted) {
                EXPECT_EQ(s.session.region, entry->second.second);
            } else {
                EXPECT_EQ(s.session.region, 0);
                EXPECT_EQ(row_of(s.screen(), 4), trimmed(kNoMatch));
            }
        }
    }
}

TEST(SpainProvinces, ARefusedNumberRepeatsTheQuestionAlone) {
    Scenario s;
    s.type("1\nEA1ABC\n28\n").mark("retry").type("33\n").mark("result");
    s.run();
    const ScreenModel& retry = s.at("retry");
    EXPECT_EQ(row_of(retry, 3), kSpainValidity);
    EXPECT_EQ(row_of(retry, 5), kProvincePrompt + "28");
    EXPECT_EQ(retry.row_text(6).substr(0, kNoMatch.size() + 1), kNoMatch + " ");  // ends in ": "
    EXPECT_EQ(retry.row_text(7).substr(0, kProvincePrompt.size() + 1), kProvincePrompt + " ");
    EXPECT_EQ(retry.row, 7);
    EXPECT_EQ(retry.column, static_cast<int>(kProvincePrompt.size()) + 1);
    EXPECT_EQ(row_of(s.at("result"), 8), "The Euro Region is:  88 , Asturias");
}

TEST(SpainProvinces, EmptyAndLargeAnswersAreRefused) {
    for (const char* answer : {"", "32767", "-32768", "0"}) {
        SCOPED_TRACE(answer);
        const RuleRun s(rule_spain, "EA4ABC", std::string(answer) + "\n28\n");
        EXPECT_EQ(row_of(s.screen(), 4), trimmed(kNoMatch));
        EXPECT_EQ(row_of(s.screen(), 5), kProvincePrompt + "28");
        EXPECT_EQ(s.session.region, 97);
    }
}

TEST(SpainSearch, RoutedCallsReachTheRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"EA4ABC\n28\n", "The Euro Region is:  97 , Madrid"},
        {"EA2ABC\n31\n", "The Euro Region is:  93 , Navarra"},
        {"EA5ABC\n30\n", "The Euro Region is:  100 , Murcia"},
        {"EA3ABC\n", "The Euro Region is:  95 , Catalunya"},
    };
    for (const auto& [keys, result] : cases) {
        SCOPED_TRACE(keys);
        Scenario s;
        s.type("1\n").type(keys).mark("result");
        s.run();
        EXPECT_EQ(row_of(s.at("result"), 3), kSpainValidity);
        bool shown = false;
        for (int r = 5; r <= 24; ++r) shown = shown || row_of(s.at("result"), r) == result;
        EXPECT_TRUE(shown) << result;
    }
}

// --- Portugal ---

TEST(PortugalCallsign, AcoresAndMadeiraNeedNoQuestion) {
    const std::pair<const char*, RegionNumber> cases[] = {
        {"CU2ABC", 111}, {"CU3ABC", 111}, {"CU", 111},     {"CT3ABC", 110},
        {"CR9ABC", 110}, {"CS3ABC", 110}, {"CT1ABC/9", 110},
    };
    for (const auto& [call, region] : cases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_portugal, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(rows_of(s.screen(), 1, 2), kPortugalValidity + "\n");
        EXPECT_EQ(row_of(s.screen(), 3).substr(0, 20), "The Euro Region is: ");
    }
}

TEST(PortugalPostalCode, RangesAtBothBounds) {
    const std::pair<const char*, std::optional<RegionNumber>> cases[] = {
        {"-32768", {}}, {"-1", {}},   {"0", {}},     {"", {}},      {"999", {}},
        {"1000", 107},  {"2899", 107}, {"2900", 108}, {"2999", 108}, {"3000", 106},
        {"3999", 106},  {"4000", 105}, {"5999", 105}, {"6000", 106}, {"6999", 106},
        {"7000", 108},  {"7999", 108}, {"8000", 109}, {"8999", 109}, {"9000", 110},
        {"9499", 110},  {"9500", 111}, {"9999", 111}, {"10000", 111}, {"32767", 111},
    };
    for (const char* call : {"CT1ABC", "CS2ABC", "CR5ABC/P", "CT"}) {
        for (const auto& [answer, region] : cases) {
            SCOPED_TRACE(std::string(call) + " with '" + answer + "'");
            const RuleRun s(rule_portugal, call, std::string(answer) + "\n");
            EXPECT_EQ(row_of(s.screen(), 3), trimmed(kPostalPrompt + answer));
            if (region) {
                EXPECT_EQ(s.session.region, *region);
            } else {
                EXPECT_EQ(s.session.region, 0);
                EXPECT_EQ(row_of(s.screen(), 4), kPostalError);
            }
        }
    }
}

TEST(PortugalPostalCode, ARefusedCodeRepeatsTheValidityLineAndTheQuestion) {
    Scenario s;
    s.type("1\nCT1ABC\n999\n").mark("retry").type("1000\n").mark("result");
    s.run();
    const ScreenModel& retry = s.at("retry");
    EXPECT_EQ(rows_of(retry, 3, 9), kPortugalValidity + "\n\n" + kPostalPrompt + "999\n" + kPostalError +
              "\n" + kPortugalValidity + "\n\n" + trimmed(kPostalPrompt));
    EXPECT_EQ(retry.row, 9);
    EXPECT_EQ(retry.column, static_cast<int>(kPostalPrompt.size()) + 1);
    EXPECT_EQ(row_of(s.at("result"), 10), "The Euro Region is:  107 , Estremadura-Ribatejo");
}

}  // namespace
}  // namespace tarven::testing
