// Belgium and the Netherlands: the postal-code ranges, the PJ call areas, P4,
// and how each rule asks again.
#include <gtest/gtest.h>

#include <string>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kBelgium = "Belgium: contacts are valid from 1st January 1958";
constexpr const char* kNetherlands = "Netherlands: contacts are valid from 1st January 1958";

// The colours row of `text` written in one colour: the digit per character,
// '.' per blank.
std::string painted(std::string_view text, char colour) {
    std::string cells;
    for (char ch : text) cells.push_back(ch == ' ' ? '.' : colour);
    return cells;
}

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

TEST(BelgiumRule, EachPostalRangeGivesItsRegionAtBothBounds) {
    for (const auto& [zip, region] : kBelgianZips) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_belgium, "ON4ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(last_rows(s, 3),
                  "Please insert the zip code:" + std::to_string(zip) + "\n" + result_and_question(region));
    }
}

TEST(BelgiumRule, RefusesCodesOutsideTheRangesAndAsksFromTheValidityLine) {
    for (const char* zip : {"999", "10000", "0", "", "-1000", "32767"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_belgium, "ON4ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(last_rows(s, 3), std::string("Please insert the zip code:") + zip + "\nWrong ZIP, retry.\n" +
                                       kBelgium + "\nPlease insert the zip code:");
    }
}

TEST(BelgiumRule, ScreenShowsEachRetryWithoutAnEmptyLine) {
    Scenario s;
    s.type("1\non4abc\n").mark("asked").type("999\n10000\n1300\n");
    EXPECT_EQ(s.run(), kExitInputLost);  // waiting at "Another Search?"
    const ScreenModel& asked = s.at("asked");
    EXPECT_EQ(rows_of(asked, 1, 4),
              std::string("Callsign: ON4ABC\n\n") + kBelgium + "\nPlease insert the zip code:");
    EXPECT_EQ(asked.row, 4);
    EXPECT_EQ(asked.column, 28);  // the answer follows the colon directly
    EXPECT_EQ(s.rows(1, 14), std::string("Callsign: ON4ABC\n\n") +
                                 kBelgium + "\nPlease insert the zip code:999\nWrong ZIP, retry.\n" +
                                 kBelgium + "\nPlease insert the zip code:10000\nWrong ZIP, retry.\n" +
                                 kBelgium + "\nPlease insert the zip code:1300\n"
                                 "The Euro Region is:  49 , Region Wallonne\n\nAnother Search? (y/n):\n");
    EXPECT_EQ(s.colours(3), painted(kBelgium, 'E'));  // yellow, like the whole search
    EXPECT_EQ(s.session.region, 49);
}

constexpr ZipCase kDutchZips[] = {
    {10, 52}, {42, 52},  // Holland-Central Netherlands
    {43, 53}, {64, 53},  // Zeeland-Southern Netherlands
    {65, 52}, {77, 52},
    {78, 51}, {79, 51},  // Fries-Northern Netherlands
    {80, 52}, {83, 52},
    {84, 51}, {99, 51},
};

TEST(NetherlandsRule, EachPostalRangeGivesItsRegionAtBothBounds) {
    for (const auto& [zip, region] : kDutchZips) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_netherlands, "PA3ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(last_rows(s, 3), "Please insert first two figures of the Zip Code: " + std::to_string(zip) + "\n" +
                                       result_and_question(region));
    }
}

TEST(NetherlandsRule, RefusesFiguresOutsideTenToNinetyNineAndReprintsTheOpening) {
    for (const char* zip : {"9", "100", "0", "", "-42", "1000"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_netherlands, "PA3ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(last_rows(s, 4), answered("Please insert first two figures of the Zip Code: ", zip) +
                                       "\nWrong Zip, try again.\n" + kNetherlands +
                                       "\n\nPlease insert first two figures of the Zip Code:");
    }
}

TEST(NetherlandsRule, ScreenHasAnEmptyLineAfterEachValidityLine) {
    Scenario s;
    s.type("1\npd0abc\n").mark("asked").type("100\n78\n");
    EXPECT_EQ(s.run(), kExitInputLost);
    EXPECT_EQ(s.at("asked").row, 5);
    EXPECT_EQ(s.at("asked").column, 50);  // after the prompt's trailing blank
    EXPECT_EQ(s.rows(1, 13), std::string("Callsign: PD0ABC\n\n") +
                                 kNetherlands + "\n\nPlease insert first two figures of the Zip Code: 100\n"
                                 "Wrong Zip, try again.\n" +
                                 kNetherlands + "\n\nPlease insert first two figures of the Zip Code: 78\n"
                                 "The Euro Region is:  51 , Fries-Northern Netherlands\n\nAnother Search? (y/n):\n");
    EXPECT_EQ(s.session.region, 51);
}

TEST(NetherlandsPjRule, PlacesTheCallByItsCallArea) {
    struct Case {
        const char* call;
        RegionNumber region;
    };
    constexpr Case kCases[] = {
        {"PJ5ABC", 54}, {"PJ6ABC", 54}, {"PJ7ABC", 54}, {"PJ8ABC", 54},  // Dutch North America
        {"PJ2ABC", 55}, {"PJ4ABC", 55}, {"PJ9ABC", 55},                  // Dutch South America
        {"PJ0ABC/7", 54}, {"PJ7ABC/2", 55},                              // the suffix decides
    };
    for (const auto& [call, region] : kCases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_netherlands_pj, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kNetherlands) + "\n\n" + result_and_question(region));
    }
}

TEST(NetherlandsPjRule, DeclinesOtherCallAreasWithoutARegion) {
    for (const char* call : {"PJ0ABC", "PJ1ABC", "PJ3ABC", "PJAABC", "PJ5ABC/P", "PJ"}) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_netherlands_pj, call);
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 5), std::string(kNetherlands) +
                                    "\n\nSorry, I cannot manage this call.\n\nAnother Search? (y/n):");
    }
}

TEST(NetherlandsP4Rule, GivesDutchSouthAmericaAfterTheValidityLineAlone) {
    for (const char* call : {"P40ABC", "P4AABC", "P4"}) {
        SCOPED_TRACE(call);
        Scenario s;
        s.session.region = 7;  // a previous search's result is replaced
        s.type("1\n").type(call).type("\n");
        EXPECT_EQ(s.run(), kExitInputLost);
        EXPECT_EQ(s.session.region, 55);
        EXPECT_EQ(s.rows(3, 7), std::string(kNetherlands) +
                                    "\nThe Euro Region is:  55 , Dutch South America\n\nAnother Search? (y/n):\n");
    }
}

}  // namespace
}  // namespace tarven::testing
