// The report as JSON: the groups of contacts not placed, with their
// country, calls and the command that lists them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "award/report.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// Three groups come from five contacts: three waiting for an answer in France, one refused in
// Denmark and one outside the EU.
TEST(ReportJson, NamesTheGroupsCountryCallsAndCommand) {
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the 5 is one. F5ABC twice and the broken call once make 3 contacts but 2 distinct calls.
    const std::string log = call_record("F5ABC") + call_record("F5ABC") + call_record("F\xE9" "5XY") +
                            call_record("OZ7ABC", "00") + call_record("W1AW");
    const nlohmann::json j = nlohmann::json::parse(render_json(report_of(log)));
    const auto& groups = j["not_placed"];
    // Stops the test here, before a shorter array is indexed.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]["status"], "needs_answer");
    EXPECT_EQ(groups[0]["country"], "France");
    EXPECT_EQ(groups[0]["topic"], "postal_code");
    EXPECT_EQ(groups[0]["reason"], "Insert the first two figures of the Zip Code:");
    EXPECT_EQ(groups[0]["count"], 3);
    EXPECT_EQ(groups[0]["distinct_calls"], 2);
    EXPECT_EQ(groups[0]["command"], "tarven --needed");
    // A byte that is not UTF-8 is written as U+FFFD.
    EXPECT_EQ(groups[0]["calls"], nlohmann::json::parse(R"(["F5ABC", "F\ufffd5XY"])"));
    for (std::size_t i = 1; i < groups.size(); ++i) {
        EXPECT_TRUE(groups[i]["distinct_calls"].is_null()) << groups[i];
        EXPECT_TRUE(groups[i]["command"].is_null()) << groups[i];
        EXPECT_TRUE(groups[i]["topic"].is_null()) << groups[i];
    }
    // This group and the one outside the EU both count 1, so they are found by status, with no
    // order assumed between them. The end is ruled out before the iterator is read.
    const auto refused = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g["status"] == "refused"; });
    ASSERT_NE(refused, groups.end());
    EXPECT_EQ((*refused)["country"], "Denmark");
    EXPECT_EQ((*refused)["reason"], "Wrong Zip, try again.");
    const auto outside = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g["status"] == "not_eu"; });
    ASSERT_NE(outside, groups.end());
    EXPECT_TRUE((*outside)["country"].is_null());
}

}  // namespace
}  // namespace tarven
