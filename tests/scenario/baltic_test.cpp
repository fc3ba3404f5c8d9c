// Estonia, Latvia and Lithuania: the Estonian call areas, the Latvian and
// Lithuanian postal-code tables, and the one question that is never repeated.
#include <gtest/gtest.h>

#include <string>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kEstonia = "Estonia: contacts are valid from 1st May 2004";
constexpr const char* kLatvia = "Latvia: contacts are valid from 1st May 2004";
constexpr const char* kLatvianPrompt = "Insert first 2 digits of the ZIP Code: ";
constexpr const char* kLithuania = "Lithuania: contacts are valid from 1st May 2004";
constexpr const char* kLithuanianPrompt = "Insert the ZIP Code (2 digits): ";

struct ZipCase {
    int zip;
    RegionNumber region;
};

// --- Estonia ---

TEST(EstoniaRule, PlacesCallAreasZeroToEightWithoutAQuestion) {
    struct Case {
        const char* call;
        RegionNumber region;
    };
    constexpr Case kCases[] = {
        {"ES0ABC", 181},                                                  // Eesti Baltic Islands
        {"ES1ABC", 182}, {"ES2ABC", 182}, {"ES3ABC", 182}, {"ES4ABC", 182},  // North Eesti
        {"ES5ABC", 183}, {"ES6ABC", 183}, {"ES7ABC", 183}, {"ES8ABC", 183},  // South Eesti
        {"ES1ABC/5", 183}, {"ES9ABC/0", 181},                             // the suffix decides
    };
    for (const auto& [call, region] : kCases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_estonia, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kEstonia) + "\n\n" + result_and_question(region));
    }
}

TEST(EstoniaRule, DeclinesSpecialCallsAndCallsWithoutACallAreaDigit) {
    struct Case {
        const char* call;
        const char* message;
    };
    constexpr Case kCases[] = {
        {"ES9ABC", "This is a special call. Sorry I cannot detect the ER"},
        {"ES1ABC/9", "This is a special call. Sorry I cannot detect the ER"},
        {"ES1ABC/P", " This call seems to be wrong, please check."},
        {"ESAABC", " This call seems to be wrong, please check."},
        {"ES", " This call seems to be wrong, please check."},
    };
    for (const auto& [call, message] : kCases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_estonia, call);
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 5), std::string(kEstonia) + "\n\n" + message + "\n\n" + kAnotherSearch);
    }
}

// --- Latvia ---

TEST(LatviaRule, EachPostalValueAndRangeGivesItsRegion) {
    constexpr ZipCase kCases[] = {
        {10, 184}, {20, 184}, {21, 184}, {30, 184}, {39, 184}, {50, 184}, {51, 184}, {52, 184},  // Riga-Zemgale
        {31, 185}, {38, 185},                                                                    // Kurzeme
        {40, 186}, {48, 186}, {53, 186}, {57, 186},                                              // Livonija
    };
    for (const auto& [zip, region] : kCases) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_latvia, "YL2ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kLatvia) + "\n" + answered(kLatvianPrompt, std::to_string(zip)) + "\n" +
                                    result_and_question(region));
    }
}

TEST(LatviaRule, DeclinesEveryGapOnceWithoutAskingAgain) {
    for (const char* zip : {"9", "0", "", "-10", "11", "19", "22", "29", "49", "58", "99", "100", "32767"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_latvia, "YL2ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 5), std::string(kLatvia) + "\n" + answered(kLatvianPrompt, zip) +
                                    "\nSorry I cannot manage this ZIP Code\n\n" + kAnotherSearch);
    }
}

// --- Lithuania ---

TEST(LithuaniaRule, EachPostalRangeGivesItsRegionAtBothBounds) {
    constexpr ZipCase kCases[] = {
        {0, 188},               // Baltic Lietuva
        {1, 189},  {42, 189},   // Eastern Lietuva
        {44, 190}, {71, 190},   // Southern Lietuva
        {72, 188}, {75, 188},
        {76, 187}, {90, 187},   // Zemaitija
        {91, 188}, {99, 188},
    };
    for (const auto& [zip, region] : kCases) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_lithuania, "LY2ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kLithuania) + "\n" + answered(kLithuanianPrompt, std::to_string(zip)) +
                                    "\n" + result_and_question(region));
    }
}

TEST(LithuaniaRule, AnEmptyAnswerCountsAsZero) {
    const RuleRun s(rule_lithuania, "LY2ABC", "\n");
    EXPECT_EQ(s.session.region, 188);
}

TEST(LithuaniaRule, DeclinesFortyThreeAndNumbersOutsideTheTableOnce) {
    for (const char* zip : {"43", "100", "-1", "-32768", "32767"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_lithuania, "LY2ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 5), std::string(kLithuania) + "\n" + answered(kLithuanianPrompt, zip) +
                                    "\nSorry, cannot recognize this ZIP Code\n\n" + kAnotherSearch);
    }
}

// --- The search screens ---

TEST(BalticRules, ShowTheirLinesBelowTheCallsignInYellow) {
    struct Case {
        const char* keys;
        const char* screen;  // rows 1 to 8
        int last_yellow;     // the rule's lines are rows 3 to this one
    };
    const Case kCases[] = {
        {"1\nes4abc\n",
         "Callsign: ES4ABC\n\nEstonia: contacts are valid from 1st May 2004\n\n"
         "The Euro Region is:  182 , North Eesti\n\nAnother Search? (y/n):\n",
         4},
        {"1\nyl2abc\n58\n",
         "Callsign: YL2ABC\n\nLatvia: contacts are valid from 1st May 2004\n"
         "Insert first 2 digits of the ZIP Code: 58\nSorry I cannot manage this ZIP Code\n\n"
         "Another Search? (y/n):\n",
         5},
        {"1\nly2abc\n76\n",
         "Callsign: LY2ABC\n\nLithuania: contacts are valid from 1st May 2004\n"
         "Insert the ZIP Code (2 digits): 76\nThe Euro Region is:  187 , Zemaitija\n\n"
         "Another Search? (y/n):\n",
         4},
    };
    for (const auto& [keys, screen, last_yellow] : kCases) {
        SCOPED_TRACE(keys);
        Scenario s;
        s.type(keys);
        EXPECT_EQ(s.run(), kExitInputLost);  // waiting at "Another Search?"
        EXPECT_EQ(s.rows(1, 8), screen);
        for (int r = 3; r <= last_yellow; ++r) {
            EXPECT_EQ(s.colours(r).find_first_not_of("E."), std::string::npos) << "row " << r;
        }
    }
}

TEST(BalticRules, PromptsEndInOneBlankBeforeTheAnswer) {
    struct Case {
        const char* keys;
        int column;
    };
    for (const auto& [keys, column] : {Case{"1\nyl2abc\n", 40}, Case{"1\nly2abc\n", 33}}) {
        SCOPED_TRACE(keys);
        Scenario s;
        s.type(keys);
        s.run();
        EXPECT_EQ(s.screen().row, 4);
        EXPECT_EQ(s.screen().column, column);
    }
}

}  // namespace
}  // namespace tarven::testing
