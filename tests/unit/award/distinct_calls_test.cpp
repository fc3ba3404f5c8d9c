// The table of calls counted once each within their group.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "award/distinct_calls.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// The table of distinct calls against a plain set of the same pairs.
TEST(DistinctCalls, AgreesWithAPlainSet) {
    std::mt19937 random(7);
    DistinctCalls calls;
    std::set<std::pair<std::uint32_t, std::string>> plain;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t group = random() % 4;
        // Short calls repeat often; a few are longer than a slot holds.
        const std::size_t length = random() % 50 == 0 ? 28 + random() % 40 : 1 + random() % 4;
        std::string call;
        for (std::size_t k = 0; k < length; ++k) call += static_cast<char>('A' + random() % 6);
        EXPECT_EQ(calls.insert(group, call), plain.insert({group, call}).second) << group << " " << call;
    }
    EXPECT_EQ(calls.size(), plain.size());
    EXPECT_FALSE(calls.insert(0, ""));
}

}  // namespace
}  // namespace tarven
