// The table of calls counted once each within their group.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "award/distinct_calls.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// The table of distinct calls against a plain set of the same pairs, over
// enough pairs that they are merged several times.
TEST(DistinctCalls, AgreesWithAPlainSet) {
    std::mt19937 random(7);
    DistinctCalls calls;
    std::set<std::pair<std::uint32_t, std::string>> plain;
    for (int i = 0; i < 300000; ++i) {
        const std::uint32_t group = random() % 4 * 300;  // groups a byte apart
        // Short calls repeat often; some share their first eight bytes and
        // differ after them, or only in length.
        std::string call = random() % 3 == 0 ? "DL/G4ABC" : "";
        const std::size_t length = random() % 50 == 0 ? 28 + random() % 40 : random() % 4 + (call.empty() ? 1 : 0);
        for (std::size_t k = 0; k < length; ++k) call += static_cast<char>('A' + random() % 6);
        calls.insert(group, call);
        plain.insert({group, call});
        if (i == 1000) {  // before any merge
            EXPECT_EQ(calls.size(), plain.size());
        }
    }
    // Calls of six to nine characters of three letters: they repeat, and
    // every byte of their first eight varies, the eighth too.
    for (int i = 0; i < 60000; ++i) {
        const std::uint32_t group = random() % 4 * 300;
        std::string call;
        const std::size_t length = 6 + random() % 4;
        for (std::size_t k = 0; k < length; ++k) call += static_cast<char>('A' + random() % 3);
        calls.insert(group, call);
        plain.insert({group, call});
    }
    // Calls new to the table, each given twice, short and long.
    for (int twice = 0; twice < 2; ++twice) {
        for (int i = 0; i < 100; ++i) {
            for (const std::string& call : {"N" + std::to_string(i), "NEW/CALL/" + std::to_string(i)}) {
                calls.insert(300, call);
                plain.insert({300, call});
            }
        }
    }
    calls.insert(0, "");
    std::vector<std::size_t> counts(901, 0);
    for (const auto& [group, call] : plain) ++counts[group];
    EXPECT_EQ(calls.counts(), counts);  // with pairs not merged yet
    EXPECT_EQ(calls.size(), plain.size());
    EXPECT_EQ(calls.counts(), counts);  // all merged
}

}  // namespace
}  // namespace tarven
