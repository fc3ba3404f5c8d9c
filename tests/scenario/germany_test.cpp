// The German rules: the DOK letter names the region, DP calls go to
// Antarctica, and calls of the former GDR are explained, not placed.
#include <gtest/gtest.h>

#include <string>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr std::string_view kOpening =
    "Germany: contacts are valid from 1st January 1958 (West Germany)\n"
    "and from 3rd October 1990 (former East Germany)\n";
constexpr std::string_view kQuestion = "Insert the DOK letter (for Special DOKs insert Z): ";
constexpr std::string_view kSpecial = "This DOK is a Special DOK, please insert Z";

struct LetterCase {
    char letter;
    RegionNumber region;
};

constexpr LetterCase kLetters[] = {
    {'A', 57}, {'B', 58}, {'C', 59}, {'D', 60}, {'E', 61}, {'F', 62}, {'G', 63},
    {'H', 64}, {'I', 65}, {'K', 66}, {'L', 67}, {'M', 68}, {'N', 69}, {'O', 70},
    {'P', 71}, {'Q', 72}, {'R', 73}, {'S', 74}, {'T', 75}, {'U', 76}, {'V', 77},
    {'W', 78}, {'X', 79}, {'Y', 80}, {'Z', 81},
};

TEST(GermanyDok, EveryLetterGivesItsRegionInEitherCase) {
    for (const LetterCase& c : kLetters) {
        for (const char typed : {c.letter, static_cast<char>(c.letter - 'A' + 'a')}) {
            SCOPED_TRACE(std::string(1, typed));
            const RuleRun run(rule_germany, "DL1ABC", std::string(1, typed) + "\n");
            EXPECT_EQ(run.session.region, c.region);
            EXPECT_EQ(run.row(4), std::string(kQuestion) + typed);
            EXPECT_TRUE(run.row(5).starts_with("The Euro Region is: ")) << run.row(5);
        }
    }
}

TEST(GermanyDok, ResultLineNamesTheRegion) {
    const RuleRun run(rule_germany, "DK2XY", "z\n");
    EXPECT_EQ(run.row(5), "The Euro Region is:  81 , VFDB Stations and Special DOKs");
}

TEST(GermanyDok, AnswersThatAreNoLetterStartAgainSilently) {
    // An empty answer, a first character outside A..Z, or more than one character.
    for (const char* answer : {"", "1", "-", "@", "[", "`", "{", "\x80", "AB", "P1", "C12", "ZZ"}) {
        SCOPED_TRACE(std::string("'") + answer + "'");
        const RuleRun run(rule_germany, "DL1ABC", std::string(answer) + "\nb\n");
        EXPECT_EQ(run.rows(1, 9),
                  std::string(kOpening) + "\n" + answered(kQuestion, answer) + "\n" +
                      std::string(kOpening) + "\n" + std::string(kQuestion) + "b\n" +
                      "The Euro Region is:  58 , Franken");
        EXPECT_EQ(run.terminal.bells(), 0);
    }
}

TEST(GermanyDok, JBeepsAndAsksForZ) {
    for (const char* answer : {"J", "j", "JA", "j12"}) {
        SCOPED_TRACE(answer);
        const RuleRun run(rule_germany, "DL1ABC", std::string(answer) + "\nz\n");
        EXPECT_EQ(run.terminal.bells(), 1);
        EXPECT_EQ(run.rows(1, 10),
                  std::string(kOpening) + "\n" + std::string(kQuestion) + answer + "\n" +
                      std::string(kSpecial) + "\n" + std::string(kOpening) + "\n" +
                      std::string(kQuestion) + "z\n" +
                      "The Euro Region is:  81 , VFDB Stations and Special DOKs");
        EXPECT_EQ(run.session.region, 81);
    }
}

TEST(GermanyDok, RetriesHaveNoLimit) {
    const RuleRun run(rule_germany, "DL1ABC", "1\n2\n3\n4\n5\n6\n7\n");  // the screen scrolls
    EXPECT_EQ(run.status, kExitInputLost);  // still asking when the script ends
    EXPECT_EQ(run.rows(20, 24), std::string(kQuestion) + "7\n" + std::string(kOpening) + "\n" +
                                      std::string(kQuestion.substr(0, kQuestion.size() - 1)));
}

TEST(GermanyScreen, DpCallGoesToAntarcticaWithoutAQuestion) {
    const RuleRun run(rule_germany, "DP0ABC");
    EXPECT_EQ(run.rows(1, 6),
              std::string(kOpening) + "\n" + "The Euro Region is:  180 , Antarctica\n\n" +
                  "Another Search? (y/n):");
}

TEST(GermanyScreen, SearchShowsTheOpeningBelowTheCallsign) {
    Scenario s;
    s.type("1\ndl1abc\nc\n").mark("result").type("n\n");
    EXPECT_EQ(s.run(), 0);
    const ScreenModel& result = s.at("result");
    EXPECT_EQ(rows_of(result, 1, 9),
              "Callsign: DL1ABC\n\n" + std::string(kOpening) + "\n" + std::string(kQuestion) + "c\n" +
                  "The Euro Region is:  59 , Sued Bayern\n\n" + "Another Search? (y/n):");
    for (int r : {1, 3, 4, 6}) {
        EXPECT_EQ(colours_of(result, r).find_first_not_of("E."), std::string::npos) << "row " << r;
    }
    EXPECT_EQ(colours_of(result, 7).find_first_not_of("B."), std::string::npos);
    EXPECT_EQ(s.session.region, 59);
}

TEST(FormerGdr, ExplainsAndOffersAnotherSearchWithoutARegion) {
    Scenario s;
    s.session.region = 12;
    s.type("1\ny2abc\n").mark("asked").type("y\n").mark("menu");
    s.run();
    EXPECT_EQ(rows_of(s.at("asked"), 1, 8),
              "Callsign: Y2ABC\n\n"
              "This call belonged to ex DDR. It can be valid only if the QSO was\n"
              "on or after October 3rd 1990, before this station got a new call.\n"
              "But I cannot manage this call, sorry!\n"
              "\n"
              "Another Search? (y/n):\n");
    EXPECT_EQ(s.session.region, 12);
    EXPECT_NE(rows_of(s.at("menu"), 1, 25).find("ER Search"), std::string::npos);
}

}  // namespace
}  // namespace tarven::testing
