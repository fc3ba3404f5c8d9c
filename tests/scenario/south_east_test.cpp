// Greece (Mount Athos, call areas, the IOTA loop), Cyprus, Malta, Romania
// and Bulgaria (postal codes and their retry).
#include <gtest/gtest.h>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kGreece = "Greece: contacts are valid from 1st January 1981";
constexpr const char* kIotaPrompt = "Please insert the IOTA reference number (without EU): ";
constexpr const char* kBulgaria = "Bulgaria: contacts are valid from 1st January 2007";

// Greek calls placed from the callsign alone, without a question.
struct GreekCall {
    const char* call;
    RegionNumber region;
};
constexpr GreekCall kGreekCalls[] = {
    {"SV1ABC", 169}, {"SV2ABC", 170}, {"SV3ABC", 172}, {"SV4ABC", 173}, {"SV5ABC", 174},
    {"SV6ABC", 175}, {"SV7ABC", 176}, {"SV9ABC", 179},
    {"SW1ABC", 169}, {"SX4ABC", 173}, {"SZ7ABC", 176},
    {"SY2ABC", 171}, {"SY1ABC", 169}, {"SY2", 171},
    {"SV2ABC/A", 171}, {"SZ2XY/A", 171},  // call area 2 signed /A: Mount Athos
    {"SV8ABC/3", 172}, {"SY8ABC/2", 171}, {"SY2ABC/3", 172},
};

TEST(GreekRule, PlacesByMountAthosTestsAndCallArea) {
    for (const GreekCall& c : kGreekCalls) {
        SCOPED_TRACE(c.call);
        const RuleOutcome out = rule_outcome(rule_greece, c.call);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(rows_of(out.end, 1, 5),
                  std::string(kGreece) + "\n\n" + result_and_question(c.region));
    }
}

TEST(GreekRule, AsksTheIotaQuestionForArea8AndForNonDigitAreas) {
    for (const char* call :
         {"SV8ABC", "SV1ABC/A", "SV1ABC/8", "SV2ABC/P", "SVAABC", "SV", "SY8ABC", "SV0ABC/A"}) {
        SCOPED_TRACE(call);
        const RuleOutcome out = rule_outcome(rule_greece, call);
        EXPECT_EQ(rows_of(out.end, 1, 3),
                  std::string(kGreece) + "\n\n" + "Please insert the IOTA reference number (without EU):");
        EXPECT_EQ(out.end.row_text(3).substr(0, 54), kIotaPrompt);
        EXPECT_EQ(out.end.column, 55);
    }
}

TEST(GreekRule, CallArea0IsDeclined) {
    for (const char* call : {"SV0ABC", "SY0ABC", "SV2ABC/0"}) {
        SCOPED_TRACE(call);
        const RuleOutcome out = rule_outcome(rule_greece, call);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, kUntouched);
        EXPECT_EQ(rows_of(out.end, 1, 5),
                  std::string(kGreece) + "\n\nSorry I cannot manage this call.\n\n" + kAnotherSearch);
    }
}

struct IotaCase {
    const char* typed;
    RegionNumber region;  // kUntouched: refused
};
constexpr IotaCase kIotaAnswers[] = {
    {"52", 177}, {"49", 178}, {"67", 178}, {"72", 178}, {"75", 178}, {"113", 178},
    {"51", kUntouched}, {"53", kUntouched}, {"48", kUntouched}, {"50", kUntouched},
    {"66", kUntouched}, {"68", kUntouched}, {"73", kUntouched}, {"74", kUntouched},
    {"76", kUntouched}, {"112", kUntouched}, {"114", kUntouched}, {"-52", kUntouched},
    {"0", kUntouched}, {"", kUntouched},
};

TEST(GreekRule, IotaNumberPlacesOrIsRefused) {
    for (const IotaCase& c : kIotaAnswers) {
        SCOPED_TRACE(c.typed);
        // A refused number is followed by 52, so the run still ends.
        const RuleOutcome out = rule_outcome(rule_greece, "SV8ABC",
                                     std::string(c.typed) + (c.region == kUntouched ? "\n52\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 177 : c.region);
        EXPECT_EQ(row_of(out.end, 4), c.region == kUntouched
                                          ? "What is this, guy? Is it the number of your shoes?"
                                          : result_line(c.region));
    }
}

TEST(GreekRule, RefusedIotaNumberRunsTheWholeRuleAgain) {
    Scenario s;
    s.session.parts = decompose("SV8ABC");
    s.type("51\n").mark("retry").type("113\n").mark("end").type("n\n");
    EXPECT_EQ(s.run_from(rule_greece), 0);
    EXPECT_EQ(rows_of(s.at("retry"), 1, 10),
              std::string(kGreece) + "\n\n" + kIotaPrompt + "51\n"
              "What is this, guy? Is it the number of your shoes?\n\n"
              "Ok, again...\n\n" +
              kGreece + "\n\n" + "Please insert the IOTA reference number (without EU):");
    EXPECT_EQ(s.at("retry").row, 10);
    EXPECT_EQ(rows_of(s.at("end"), 10, 13),
              std::string(kIotaPrompt) + "113\n" + result_and_question(178));
    EXPECT_EQ(s.session.region, 178);
}

TEST(GreekRule, WholeSearchStaysYellowUntilTheResult) {
    Scenario s;
    s.type("1\nsv8abc\n52\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    const ScreenModel& end = s.at("end");
    EXPECT_EQ(rows_of(end, 3, 8),
              std::string(kGreece) + "\n\n" + kIotaPrompt + "52\n" + result_and_question(177));
    for (int r : {3, 5}) EXPECT_EQ(colours_of(end, r).find_first_not_of("E."), std::string::npos) << r;
    EXPECT_EQ(colours_of(end, 6).find_first_not_of("B."), std::string::npos);
}

TEST(CyprusAndMaltaRules, PlaceEveryCallAtOnce) {
    struct Case {
        const char* typed;
        const char* validity;
        RegionNumber region;
    };
    constexpr Case kCases[] = {
        {"c41abc", "Cyprus: contacts are valid from 1st May 2004", 228},
        {"5b4ab", "Cyprus: contacts are valid from 1st May 2004", 228},
        {"h2x", "Cyprus: contacts are valid from 1st May 2004", 228},
        {"p3a/p", "Cyprus: contacts are valid from 1st May 2004", 228},
        {"c4", "Cyprus: contacts are valid from 1st May 2004", 228},
        {"9h1abc", "Malta: contacts are valid from 1st May 2004", 227},
        {"9h", "Malta: contacts are valid from 1st May 2004", 227},
        {"9h0z/m", "Malta: contacts are valid from 1st May 2004", 227},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        Scenario s;
        s.type("1\n").type(c.typed).type("\n").mark("end").type("n\n");
        EXPECT_EQ(s.run(), 0);
        EXPECT_EQ(s.session.region, c.region);
        EXPECT_EQ(rows_of(s.at("end"), 3, 7),
                  std::string(c.validity) + "\n\n" + result_and_question(c.region));
    }
}

struct RomanianCall {
    const char* call;
    RegionNumber region;  // kUntouched: refused
};
constexpr RomanianCall kRomanianCalls[] = {
    {"YO2ABC", 229}, {"YO3ABC", 230}, {"YO4ABC", 231}, {"YO5ABC", 232}, {"YO6ABC", 233},
    {"YO7ABC", 234}, {"YO8ABC", 235}, {"YO9ABC", 236},
    {"YP2ABC", 229}, {"YQ9ABC", 236}, {"YR8ABC", 235}, {"YO1ABC/5", 232},
    {"YO1ABC", kUntouched}, {"YO0ABC", kUntouched}, {"YOAABC", kUntouched},
    {"YO", kUntouched}, {"YO3ABC/P", kUntouched},
};

TEST(RomanianRule, PlacesByCallAreaOrCallsTheCallWrong) {
    for (const RomanianCall& c : kRomanianCalls) {
        SCOPED_TRACE(c.call);
        const RuleOutcome out = rule_outcome(rule_romania, c.call);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region);
        EXPECT_EQ(rows_of(out.end, 1, 5),
                  std::string("Romania: contact are valid from 1st January 2007\n\n") +
                      (c.region == kUntouched ? " This call seems to be wrong, please check."
                                              : result_line(c.region)) +
                      "\n\n" + kAnotherSearch);
    }
}

struct ZipCase {
    const char* typed;
    RegionNumber region;  // kUntouched: refused
};
constexpr ZipCase kBulgarianCodes[] = {
    {"1000", 237}, {"2999", 237}, {"3000", 240}, {"3999", 240}, {"4000", 238}, {"4999", 238},
    {"5000", 241}, {"5999", 241}, {"6000", 238}, {"6999", 238}, {"7000", 242}, {"7999", 242},
    {"8000", 239}, {"8999", 239}, {"9000", 242}, {"9999", 242},
    {"999", kUntouched}, {"10000", kUntouched}, {"0", kUntouched}, {"", kUntouched},
    {"-1000", kUntouched}, {"32767", kUntouched}, {"-32768", kUntouched},
};

TEST(BulgarianRule, PlacesByPostalCodeOrAsksAgain) {
    for (const ZipCase& c : kBulgarianCodes) {
        SCOPED_TRACE(c.typed);
        // A refused code is followed by 1000, so the run still ends.
        const RuleOutcome out = rule_outcome(rule_bulgaria, "LZ1ABC",
                                     std::string(c.typed) + (c.region == kUntouched ? "\n1000\n" : "\n"));
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.region, c.region == kUntouched ? 237 : c.region);
        EXPECT_EQ(rows_of(out.end, 1, 3),
                  std::string(kBulgaria) + "\nPlease insert the zip code:" + c.typed + "\n" +
                      (c.region == kUntouched ? "Wrong ZIP, retry." : result_line(c.region)));
    }
}

TEST(BulgarianRule, RetryShowsTheValidityLineAgainWithoutEmptyLines) {
    Scenario s;
    s.type("1\nlz2abc\n999\n").mark("retry").type("9999\n").mark("end").type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("retry"), 3, 7),
              std::string(kBulgaria) + "\nPlease insert the zip code:999\nWrong ZIP, retry.\n" + kBulgaria +
                  "\nPlease insert the zip code:");
    EXPECT_EQ(s.at("retry").column, 28);  // the answer follows the colon directly
    EXPECT_EQ(rows_of(s.at("end"), 7, 10),
              "Please insert the zip code:9999\n" + result_and_question(242));
    EXPECT_EQ(s.session.region, 242);
}

}  // namespace
}  // namespace tarven::testing
