// Denmark, Finland and Sweden: the postal-code tables, the Finnish islands
// and Swedish call areas from the callsign, the letter question of Swedish
// call area 7, and how each rule asks again.
#include <gtest/gtest.h>

#include <string>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kDenmark = "Denmark: contacts are valid from 1st January 1973";
constexpr const char* kDanishPrompt = "Please insert first two figures of the Zip Code: ";
constexpr const char* kFinland = "Finland: contacts are valid from 1st January 1995";
constexpr const char* kFinnishPrompt = "Insert the first two figures of the Zip Code: ";
constexpr const char* kSweden = "Sweden: contact are valid from 1st January 1995";
constexpr const char* kLetterPrompt = "Please insert the 1 letter code (F, G, H, K, L, M): ";
constexpr const char* kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";

struct ZipCase {
    int zip;
    RegionNumber region;
};

// --- Denmark ---

TEST(DenmarkRule, BornholmIsTestedBeforeTheRangeThatHoldsIt) {
    constexpr ZipCase kCases[] = {
        {37, 83},                                // Bornholm
        {10, 82}, {36, 82}, {38, 82}, {59, 82},  // Sjaelland-Lolland-Falster-Fyn
        {60, 84}, {99, 84},                      // Jylland
    };
    for (const auto& [zip, region] : kCases) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_denmark, "OZ1ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(last_rows(s, 3),
                  answered(kDanishPrompt, std::to_string(zip)) + "\n" + result_and_question(region));
    }
}

TEST(DenmarkRule, RefusesOtherNumbersAndAsksFromTheValidityLine) {
    for (const char* zip : {"9", "100", "-5", "0", "", "-32768", "32767"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_denmark, "OZ1ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(last_rows(s, 3), answered(kDanishPrompt, zip) + "\nWrong Zip, try again.\n" + kDenmark + "\n" +
                                       answered(kDanishPrompt, ""));
    }
}

TEST(DenmarkRule, ScreenRepeatsTheValidityLineWithoutAnEmptyLine) {
    for (const char* call : {"oz1abc", "ou1abc", "5p1abc"}) {
        SCOPED_TRACE(call);
        Scenario s;
        s.type("1\n").type(call).type("\n").mark("asked").type("9\n37\n");
        EXPECT_EQ(s.run(), kExitInputLost);
        EXPECT_EQ(s.at("asked").row, 4);
        EXPECT_EQ(s.at("asked").column, 50);
        EXPECT_EQ(s.rows(3, 11), std::string(kDenmark) + "\n" + answered(kDanishPrompt, "9") +
                                     "\nWrong Zip, try again.\n" + kDenmark + "\n" + answered(kDanishPrompt, "37") +
                                     "\n" + result_and_question(83) + "\n");
    }
}

// --- Finland ---

TEST(FinlandRule, PlacesTheIslandsFromTheCallsignWithoutAQuestion) {
    struct Case {
        const char* call;
        RegionNumber region;
    };
    constexpr Case kCases[] = {
        {"OJ0ABC", 131}, {"OJ2ABC/0", 131},  // Market Reef
        {"OH0ABC", 130}, {"OF0ABC", 130}, {"OG0ABC", 130}, {"OI0ABC", 130}, {"OH2ABC/0", 130},  // Aland
    };
    for (const auto& [call, region] : kCases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_finland, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kFinland) + "\n\n" + result_and_question(region));
    }
}

TEST(FinlandRule, OtherCallsAreAskedForThePostalCode) {
    for (const char* call : {"OJ1ABC", "OH2ABC", "OH0ABC/P", "OJ0ABC/1", "OH"}) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_finland, call);
        EXPECT_EQ(s.rows(1, 3), std::string(kFinland) + "\n\n" + answered(kFinnishPrompt, ""));
        EXPECT_EQ(s.screen().column, 47);
    }
}

TEST(FinlandRule, EachPostalRowGivesItsRegionAtBothBounds) {
    constexpr ZipCase kCases[] = {
        {0, 128},  {10, 128},  // Uusimaa
        {11, 127}, {17, 127},  // Haame
        {18, 126}, {19, 126},  // Savonselka
        {20, 129}, {21, 129},  // Satakunta-Varsinais Suomi
        {22, 130},             // Aland Islands
        {23, 129}, {29, 129},
        {30, 127}, {31, 127},
        {32, 129},
        {33, 127}, {37, 127},
        {38, 129}, {39, 129},
        {40, 124}, {44, 124},  // Suomenselka-Haameenselka
        {45, 125}, {49, 125},  // Salpausselka
        {50, 126}, {52, 126},
        {53, 125}, {56, 125},
        {57, 126}, {58, 126},
        {59, 125},
        {60, 124}, {69, 124},
        {70, 123}, {75, 123},  // Karjala-Kuopio
        {76, 126}, {77, 126},
        {78, 123}, {83, 123},
        {84, 122}, {93, 122},  // Oulu
        {94, 121}, {99, 121},  // Lappi
    };
    for (const auto& [zip, region] : kCases) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_finland, "OH2ABC", std::to_string(zip) + "\n");
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(last_rows(s, 3),
                  answered(kFinnishPrompt, std::to_string(zip)) + "\n" + result_and_question(region));
    }
}

TEST(FinlandRule, AnEmptyAnswerCountsAsZero) {
    const RuleRun s(rule_finland, "OH2ABC", "\n");
    EXPECT_EQ(s.session.region, 128);
}

TEST(FinlandRule, RefusesNumbersOutsideZeroToNinetyNineAndStartsAgain) {
    for (const char* zip : {"100", "-1", "-32768", "32767"}) {
        SCOPED_TRACE(zip);
        const RuleRun s(rule_finland, "OH2ABC", std::string(zip) + "\n");
        EXPECT_EQ(s.session.region, 0);
        // No full stop after the message; then the opening and its empty line again.
        EXPECT_EQ(last_rows(s, 4), answered(kFinnishPrompt, zip) + "\nWrong Zip, try again\n" + kFinland + "\n\n" +
                                       answered(kFinnishPrompt, ""));
    }
}

TEST(FinlandRule, ScreenOfARetry) {
    Scenario s;
    s.type("1\noh2abc\n100\n22\n");
    EXPECT_EQ(s.run(), kExitInputLost);
    EXPECT_EQ(s.rows(1, 13), std::string("Callsign: OH2ABC\n\n") + kFinland + "\n\n" +
                                 answered(kFinnishPrompt, "100") + "\nWrong Zip, try again\n" + kFinland + "\n\n" +
                                 answered(kFinnishPrompt, "22") + "\n" + result_and_question(130) + "\n");
    EXPECT_EQ(s.colours(3), std::string("EEEEEEEE.EEEEEEEE.EEE.EEEEE.EEEE.EEE.EEEEEEE.EEEE"));
}

// --- Sweden ---

TEST(SwedenRule, PlacesCallAreasZeroToSixWithoutAQuestion) {
    struct Case {
        const char* call;
        RegionNumber region;
    };
    constexpr Case kCases[] = {
        {"SM0ABC", 120}, {"SA1ABC", 112}, {"SM2ABC", 113}, {"SM3ABC", 114},
        {"SM4ABC", 115}, {"SM5ABC", 116}, {"SK6ABC", 117},
        {"SM7ABC/0", 120},  // the suffix decides
    };
    for (const auto& [call, region] : kCases) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_sweden, call);
        EXPECT_EQ(s.session.region, region);
        EXPECT_EQ(s.rows(1, 5), std::string(kSweden) + "\n\n" + result_and_question(region));
    }
}

TEST(SwedenRule, DeclinesOtherCallAreas) {
    for (const char* call : {"SM8ABC", "SM9ABC", "SMAABC", "SM7ABC/P", "SM0ABC/8", "SM"}) {
        SCOPED_TRACE(call);
        const RuleRun s(rule_sweden, call);
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 5), std::string(kSweden) +
                                    "\n\n This call seems to be wrong, please check.\n\nAnother Search? (y/n):");
    }
}

TEST(SwedenRule, CallAreaSevenTakesOnlyItsCountyLetters) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const char typed : {letter, static_cast<char>(letter - 'A' + 'a')}) {
            SCOPED_TRACE(std::string(1, typed));
            const RuleRun s(rule_sweden, "SM0ABC/7", std::string(1, typed) + "\n");
            const std::string_view accepted_118 = "FGHK", accepted_119 = "LM";
            if (accepted_118.find(letter) != std::string_view::npos) {
                EXPECT_EQ(s.session.region, 118);
                EXPECT_EQ(s.rows(1, 6),
                          std::string(kSweden) + "\n\n" + kLetterPrompt + typed + "\n" + result_and_question(118));
            } else if (accepted_119.find(letter) != std::string_view::npos) {
                EXPECT_EQ(s.session.region, 119);
                EXPECT_EQ(s.rows(1, 6),
                          std::string(kSweden) + "\n\n" + kLetterPrompt + typed + "\n" + result_and_question(119));
            } else {
                EXPECT_EQ(s.session.region, 0);
                EXPECT_EQ(s.rows(1, 25), std::string(kWrongLetter) + "\n" + kSweden + "\n\n" +
                                             answered(kLetterPrompt, "") + std::string(21, '\n'));
            }
        }
    }
}

TEST(SwedenRule, RefusesAnAnswerThatIsNotOneLetter) {
    for (const char* answer : {"FG", "", "7", "FF", "F1", "?"}) {
        SCOPED_TRACE(answer);
        const RuleRun s(rule_sweden, "SM7ABC", std::string(answer) + "\n");
        EXPECT_EQ(s.session.region, 0);
        EXPECT_EQ(s.rows(1, 4), std::string(kWrongLetter) + "\n" + kSweden + "\n\n" + answered(kLetterPrompt, ""));
    }
}

TEST(SwedenRule, AWrongLetterClearsTheScreenEveryTime) {
    Scenario s;
    s.type("1\nsm7abc\n").mark("asked").type("x\n").mark("first").type("fg\n").mark("second");
    s.type("\n").mark("third").type("m\n");
    EXPECT_EQ(s.run(), kExitInputLost);

    const std::string question = std::string(kSweden) + "\n\n" + answered(kLetterPrompt, "");
    EXPECT_EQ(rows_of(s.at("asked"), 1, 25), "Callsign: SM7ABC\n\n" + question + std::string(20, '\n'));
    EXPECT_EQ(s.at("asked").row, 5);
    EXPECT_EQ(s.at("asked").column, 53);

    // The callsign line is gone: message, validity line, empty row, question.
    for (const char* mark : {"first", "second", "third"}) {
        SCOPED_TRACE(mark);
        const ScreenModel& cleared = s.at(mark);
        EXPECT_EQ(row_of(cleared, 1), kWrongLetter);
        EXPECT_EQ(row_of(cleared, 2), kSweden);
        EXPECT_EQ(row_of(cleared, 3), "");
        EXPECT_EQ(row_of(cleared, 4), answered(kLetterPrompt, ""));
        for (int r = 5; r <= kRows; ++r) EXPECT_EQ(row_of(cleared, r), "") << "row " << r;
        EXPECT_EQ(cleared.row, 4);
        EXPECT_EQ(cleared.column, 53);
        EXPECT_EQ(colours_of(cleared, 1).substr(0, 4), ".EEE");
        EXPECT_EQ(colours_of(cleared, 2).substr(0, 6), "EEEEEE");
    }

    EXPECT_EQ(s.rows(1, 25), std::string(kWrongLetter) + "\n" + kSweden + "\n\n" + kLetterPrompt + "m\n" +
                                 result_and_question(119) + std::string(18, '\n'));
    EXPECT_EQ(s.session.region, 119);
}

}  // namespace
}  // namespace tarven::testing
