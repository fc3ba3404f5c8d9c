// Austria and Hungary by call area (with the "M" area), Slovenia by the
// first postal-code digit and its retry.
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kTryAgain = "Would you like to try again? (y/n)";
constexpr const char* kSlovenia = "Slovenia: contacts are valid from 1st May 2004";
constexpr const char* kSloveniaPrompt = "Please insert the first digit of the ZIP Code: ";

struct AreaCase {
    const char* call;
    RegionNumber region;  // kUntouched: not placed
};

constexpr AreaCase kAustrianCalls[] = {
    {"OE1ABC", 160}, {"OE2ABC", 161}, {"OE3ABC", 162}, {"OE4ABC", 163}, {"OE5ABC", 164},
    {"OE6ABC", 165}, {"OE7ABC", 166}, {"OE8ABC", 167}, {"OE9ABC", 168},
    {"OEM5ABC", 164}, {"OEM1ABC", 160}, {"OEM9", 168},
    {"OE9ABC/3", 162},  // a "/" digit is the call area
    {"OE0ABC", kUntouched}, {"OEM0ABC", kUntouched}, {"OEAABC", kUntouched},
    {"OE", kUntouched},      // no call area
    {"OEM", kUntouched},     // "M" and no fourth character
    {"OEMMABC", kUntouched}, // "M" replaced once only
    {"OE1ABC/M", kUntouched},  // "/M" is an "M" area too: the fourth, "A", decides
};

TEST(AustrianRule, PlacesByCallAreaOrDeclines) {
    for (const AreaCase& c : kAustrianCalls) {
        SCOPED_TRACE(c.call);
        const RuleOutcome out = rule_outcome(rule_austria, c.call);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(last_line(out.end), kAnotherSearch);
        EXPECT_EQ(row_of(out.end, 1), "Austria: contacts are valid from 1st January 1995");
        EXPECT_EQ(row_of(out.end, 2),
                  c.region == kUntouched ? "Sorry, I cannot manage this call." : result_line(c.region));
    }
}

TEST(AustrianRule, ResultFollowsTheValidityLineWithoutAnEmptyLine) {
    Scenario s;
    s.type("1\noe9abc\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    const ScreenModel& end = s.at("end");
    EXPECT_EQ(rows_of(end, 1, 6),
              "Callsign: OE9ABC\n\n"
              "Austria: contacts are valid from 1st January 1995\n"
              "The Euro Region is:  168 , Vorarlberg\n\n"
              "Another Search? (y/n):");
    EXPECT_EQ(colours_of(end, 3).find_first_not_of("E."), std::string::npos);  // yellow
    EXPECT_EQ(colours_of(end, 4).substr(0, 3), "BBB");
}

TEST(AustrianRule, DeclinedCallGoesToAnotherSearch) {
    Scenario s;
    s.type("1\noe0abc\n").mark("end").type("y\n");
    s.run();
    EXPECT_EQ(rows_of(s.at("end"), 3, 6),
              "Austria: contacts are valid from 1st January 1995\n"
              "Sorry, I cannot manage this call.\n\n"
              "Another Search? (y/n):");
}

// The "M" area stands for the fourth character inside the decision; the
// search's callsign parts stay as decomposed.
TEST(AustrianAndHungarianRules, JudgeAnMAreaByTheFourthCharacterAndKeepTheParts) {
    const RuleOutcome austrian = rule_outcome(rule_austria, "OEM6ABC");
    EXPECT_EQ(austrian.region, 165);
    EXPECT_EQ(austrian.parts.area, "M");
    EXPECT_EQ(austrian.parts.third, "M");
    const RuleOutcome hungarian = rule_outcome(rule_hungary, "HAM5ABC");
    EXPECT_EQ(hungarian.region, 219);
    EXPECT_EQ(hungarian.parts.area, "M");
}

constexpr AreaCase kHungarianCalls[] = {
    {"HA0ABC", 223}, {"HA1ABC", 217}, {"HA2ABC", 218}, {"HA3ABC", 220}, {"HA4ABC", 218},
    {"HA5ABC", 219}, {"HA6ABC", 222}, {"HA7ABC", 222}, {"HA8ABC", 221}, {"HA9ABC", 223},
    {"HG9ABC", 223}, {"HG1ABC", 217}, {"HAM5ABC", 219}, {"HGM0", 223},
    {"HA1ABC/8", 221},
    {"HAAABC", kUntouched}, {"HA", kUntouched}, {"HAM", kUntouched}, {"HAMXABC", kUntouched},
    {"HA1ABC/P", kUntouched},
};

TEST(HungarianRule, PlacesByCallAreaOrRejectsAsNotEu) {
    for (const AreaCase& c : kHungarianCalls) {
        SCOPED_TRACE(c.call);
        const RuleOutcome out = rule_outcome(rule_hungary, c.call);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(rows_of(out.end, 1, 2), "Hungary: contacts are valid from 1st May 2004\n");
        EXPECT_EQ(last_line(out.end), c.region == kUntouched ? kTryAgain : kAnotherSearch);
    }
}

TEST(HungarianRule, ShowsResultBelowTheEmptyLine) {
    Scenario s;
    s.type("1\nham5abc\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("end"), 3, 7),
              "Hungary: contacts are valid from 1st May 2004\n\n"
              "The Euro Region is:  219 , Budapest\n\n"
              "Another Search? (y/n):");
}

TEST(HungarianRule, NonDigitAreaShowsTheNotEuQuestion) {
    Scenario s;
    s.type("1\nhaaabc\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("end"), 3, 6),
              "Hungary: contacts are valid from 1st May 2004\n\n"
              "Sorry, the call you entered does not belong to the European Union\n"
              "Would you like to try again? (y/n)");
}

struct DigitCase {
    const char* typed;
    RegionNumber region;  // kUntouched: refused
};

constexpr DigitCase kSlovenianDigits[] = {
    {"1", 225}, {"4", 225}, {"8", 225}, {"2", 226}, {"3", 226}, {"9", 226}, {"5", 224}, {"6", 224},
    {"0", kUntouched}, {"7", kUntouched}, {"10", kUntouched}, {"-1", kUntouched},
    {"-32768", kUntouched}, {"32767", kUntouched}, {"", kUntouched},
};

TEST(SlovenianRule, PlacesByFirstDigitOrAsksAgain) {
    for (const DigitCase& c : kSlovenianDigits) {
        SCOPED_TRACE(c.typed);
        // A refused digit is followed by a good one, so the run still ends.
        const RuleOutcome out = rule_outcome(rule_slovenia, "S51ABC",
                                     std::string(c.typed) + (c.region == kUntouched ? "\n1\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 225 : c.region);
        EXPECT_EQ(out.end.row_text(3).substr(0, 48 + std::string_view(c.typed).size()),
                  std::string(kSloveniaPrompt) + c.typed + " ");
        EXPECT_EQ(row_of(out.end, 4),
                  c.region == kUntouched ? "This digit is wrong, please try again" : result_line(c.region));
    }
}

TEST(SlovenianRule, RefusedDigitRepeatsTheWholeOpeningBelow) {
    Scenario s;
    s.session.parts = decompose("S51ABC");
    s.type("7\n").mark("retry").type("0\n").type("6\n").mark("end").type("n\n");
    EXPECT_EQ(s.run_from(rule_slovenia), 0);
    EXPECT_EQ(rows_of(s.at("retry"), 1, 7),
              std::string(kSlovenia) + "\n\n" + kSloveniaPrompt + "7\n"
              "This digit is wrong, please try again\n" + kSlovenia + "\n\n" +
              "Please insert the first digit of the ZIP Code:");
    EXPECT_EQ(s.at("retry").row, 7);
    EXPECT_EQ(s.at("retry").column, 48);  // typed after the prompt's trailing blank
    EXPECT_EQ(rows_of(s.at("end"), 7, 14),
              std::string(kSloveniaPrompt) + "0\n"
              "This digit is wrong, please try again\n" + kSlovenia + "\n\n" + kSloveniaPrompt + "6\n"
              "The Euro Region is:  224 , Juli-Kras-Adria\n\n"
              "Another Search? (y/n):");
    EXPECT_EQ(s.session.region, 224);
}

}  // namespace
}  // namespace tarven::testing
