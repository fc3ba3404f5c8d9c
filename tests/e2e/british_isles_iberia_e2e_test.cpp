// One search per country group in the built program: an English and an Irish
// county, a Spanish province after a refused one, a Portuguese postal code
// after a refused one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

struct Step {
    std::string wait_for;  // text that must show before the answer is typed
    int row;               // where it shows
    std::string answer;
};

struct E2eCase {
    const char* name;
    std::string call;
    std::string validity;        // on row 3
    std::vector<Step> steps;
    std::string result;          // the result line, in light cyan
};

void PrintTo(const E2eCase& c, std::ostream* os) { *os << c.name; }

const std::string kCountyPrompt = "Please insert the number of the County: ";

const E2eCase kCases[] = {
    {"England", "g3abc", "United Kingdom: contacts are valid from 1st January 1973",
     {{kCountyPrompt, 22, "41"}},
     "The Euro Region is:  136 , London & The Home Counties"},
    {"Ireland", "ei2abc", "Ireland (EIRE): contacts are valid from 1st January 1973",
     {{kCountyPrompt, 11, "0"},
      {"The number must be from 1 to 26", 12, ""},
      {kCountyPrompt, 13, "6"}},
     "The Euro Region is:  158 , Leinster"},
    {"Spain", "ea1abc", "Spain: contacts are valid from 1st January 1986",
     {{"Please insert first two figures of zip code: ", 5, "28"},
      {"Sorry the Zip code does not match with call-area, please check: ", 6, ""},
      {"Please insert first two figures of zip code: ", 7, "33"}},
     "The Euro Region is:  88 , Asturias"},
    {"Portugal", "ct1abc", "Portugal: contacts are valid from 1st January 1986",
     {{"Insert the zip code: ", 5, "999"},
      {"Error: please check the zip code", 6, ""},
      {"Portugal: contacts are valid from 1st January 1986", 7, ""},
      {"Insert the zip code: ", 9, "9500"}},
     "The Euro Region is:  111 , A\xC3\xA7ores"},  // the c-cedilla as UTF-8
};

class BritishIslesIberiaEndToEnd : public ::testing::TestWithParam<E2eCase> {};

INSTANTIATE_TEST_SUITE_P(Countries, BritishIslesIberiaEndToEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BritishIslesIberiaEndToEnd, FindsTheRegionAndEndsThroughTheFarewell) {
    const E2eCase& c = GetParam();
    PtySession s;
    ASSERT_TRUE(start_search(s, c.call, c.validity));
    EXPECT_EQ(s.row_text(1).substr(0, 10), "Callsign: ");
    for (const Step& step : c.steps) {
        ASSERT_TRUE(s.wait_for_text(step.wait_for, step.row)) << s.screen_text();
        if (!step.answer.empty()) s.type(step.answer + "\r");
    }
    ASSERT_TRUE(s.wait_for_text(kAnotherSearch)) << s.screen_text();
    int result_row = 0;
    for (int r = 1; r <= 24; ++r) {
        if (s.row_text(r) == c.result) result_row = r;
    }
    ASSERT_NE(result_row, 0) << s.screen_text();
    EXPECT_EQ(s.pc_colour(result_row, 1), kLightCyan);
    EXPECT_EQ(s.pc_colour(result_row - 1, 1), kYellow);  // the answered prompt stays yellow
    EXPECT_TRUE(leave_search(s));
}

}  // namespace
}  // namespace tarven::test
