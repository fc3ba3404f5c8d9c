// The French rule: the département number names the region; any other number
// brings the whole opening back.
#include <gtest/gtest.h>

#include <string>

#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr std::string_view kValidity = "France: contacts are valid from 1st January 1958";
constexpr std::string_view kQuestion = "Insert the first two figures of the Zip Code: ";

// Region of département n at index n - 1, in département order.
constexpr RegionNumber kRegionOfDepartement[95] = {
    40, 25, 35, 42, 42, 42, 40, 24, 38, 24,  //  1-10
    41, 38, 42, 27, 35, 36, 36, 28, 34, 43,  // 11-20
    39, 22, 34, 37, 32, 40, 26, 28, 22, 41,  // 21-30
    38, 38, 37, 41, 22, 28, 28, 40, 32, 37,  // 31-40
    28, 40, 35, 33, 28, 38, 37, 41, 33, 27,  // 41-50
    24, 24, 33, 30, 30, 22, 30, 39, 29, 25,  // 51-60
    27, 29, 35, 37, 38, 41, 31, 31, 40, 32,  // 61-70
    39, 33, 40, 40, 23, 26, 23, 23, 36, 25,  // 71-80
    38, 38, 42, 42, 33, 36, 34, 30, 39, 32,  // 81-90
    23, 23, 23, 23, 23,                      // 91-95
};

TEST(FranceDepartements, EveryNumberGivesItsRegion) {
    for (int d = 1; d <= 95; ++d) {
        SCOPED_TRACE("departement " + std::to_string(d));
        const RuleRun run(rule_france, "", std::to_string(d) + "\n");
        EXPECT_EQ(run.session.region, kRegionOfDepartement[d - 1]);
        EXPECT_EQ(run.row(3), std::string(kQuestion) + std::to_string(d));
        EXPECT_TRUE(run.row(4).starts_with("The Euro Region is: ")) << run.row(4);
    }
}

TEST(FranceDepartements, ResultLineNamesTheRegion) {
    struct Case {
        const char* answer;
        const char* line;
    };
    constexpr Case kCases[] = {
        {"75", "The Euro Region is:  23 , Ile-de-France"},
        {"61", "The Euro Region is:  27 , Basse-Normandie"},
        {"20", "The Euro Region is:  43 , Corse"},
        {"01", "The Euro Region is:  40 , Rhone-Alpes"},
        {"+95", "The Euro Region is:  23 , Ile-de-France"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        const RuleRun run(rule_france, "", std::string(c.answer) + "\n");
        EXPECT_EQ(run.row(4), c.line);
    }
}

TEST(FranceDepartements, OtherNumbersReprintTheOpeningAndAskAgain) {
    for (const char* answer : {"0", "", "-1", "96", "97", "98", "99", "-32768", "32767"}) {
        SCOPED_TRACE(std::string("'") + answer + "'");
        const RuleRun run(rule_france, "", std::string(answer) + "\n20\n");
        EXPECT_EQ(run.rows(1, 8),
                  std::string(kValidity) + "\n\n" + answered(kQuestion, answer) + "\n" +
                      "Wrong Zip! Try again.\n" + std::string(kValidity) + "\n\n" +
                      std::string(kQuestion) + "20\n" + "The Euro Region is:  43 , Corse");
        EXPECT_EQ(run.session.region, 43);
    }
}

TEST(FranceDepartements, RetriesHaveNoLimit) {
    const RuleRun run(rule_france, "", "0\n0\n0\n0\n0\n0\n0\n");  // seven refusals: the screen scrolls
    EXPECT_EQ(run.status, kExitInputLost);  // still asking when the script ends
    EXPECT_EQ(run.rows(20, 24), std::string(kQuestion) + "0\n" + "Wrong Zip! Try again.\n" +
                                      std::string(kValidity) + "\n\n" +
                                      std::string(kQuestion.substr(0, kQuestion.size() - 1)));
}

TEST(FranceScreen, SearchShowsTheOpeningBelowTheCallsign) {
    Scenario s;
    s.type("1\nf5abc\n").mark("question").type("51\n").mark("result").type("n\n");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rows_of(s.at("question"), 1, 5),
              "Callsign: F5ABC\n\n" + std::string(kValidity) + "\n\n" +
                  "Insert the first two figures of the Zip Code:");
    const ScreenModel& result = s.at("result");
    EXPECT_EQ(row_of(result, 6), "The Euro Region is:  24 , Champagne-Ardenne");
    EXPECT_EQ(colours_of(result, 3).find_first_not_of("E."), std::string::npos);
    EXPECT_EQ(colours_of(result, 6).find_first_not_of("B."), std::string::npos);
}

TEST(FranceScreen, HPrefixShowsTheRoutingLineAboveTheOpening) {
    Scenario s;
    s.type("1\nhw1abc\n").mark("question");
    s.run();
    EXPECT_EQ(rows_of(s.at("question"), 3, 6),
              "This call could be France or french territories. In case it is France:\n" +
                  std::string(kValidity) + "\n\n" + "Insert the first two figures of the Zip Code:");
}

}  // namespace
}  // namespace tarven::testing
