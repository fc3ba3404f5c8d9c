// The index of calls against a plain map.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/call_index.h"

namespace tarven {
namespace {

// The flat index, with the bits that tell most absent calls, finds what a
// plain map finds: through its growing or room made at once, for calls
// there and calls not, and with calls whose hashes share their low bits.
TEST(CallIndex, FindsWhatAMapFinds) {
    for (const bool reserved : {false, true}) {
        std::vector<std::string> calls;
        std::map<std::string, std::uint32_t> plain;
        CallIndex index;
        if (reserved) index.reserve(20000);
        for (int i = 0; i < 20000; ++i) {
            std::string call = (i % 3 ? "DL" : "G") + std::to_string(i * 7919 % 100003) + "ABC";
            if (plain.count(call)) continue;
            const auto place = static_cast<std::uint32_t>(calls.size());
            plain[call] = place;
            calls.push_back(call);
            index.insert(CallIndex::hash(call), place);
        }
        const auto call_at = [&calls](std::uint32_t at) -> std::string_view { return calls[at]; };
        for (const auto& [call, place] : plain)
            EXPECT_EQ(index.find(call, CallIndex::hash(call), call_at), place) << call;
        std::vector<std::string> absent = {"W1AW", "DL1ABCD", "", "G0ABC"};
        for (int i = 0; i < 20000; ++i) absent.push_back("F" + std::to_string(i) + "XYZ");
        for (const std::string& call : absent) {
            if (plain.count(call)) continue;
            EXPECT_EQ(index.find(call, CallIndex::hash(call), call_at), std::nullopt) << call;
        }
    }
    // Hashes equal but for their high bits land together and still differ.
    CallIndex crowded;
    std::vector<std::string> few = {"A", "B", "C"};
    const auto few_at = [&few](std::uint32_t at) -> std::string_view { return few[at]; };
    for (std::uint32_t i = 0; i < few.size(); ++i) crowded.insert(std::uint64_t{i} << 40, i);
    for (std::uint32_t i = 0; i < few.size(); ++i) EXPECT_EQ(crowded.find(few[i], std::uint64_t{i} << 40, few_at), i);
    EXPECT_EQ(crowded.find("A", std::uint64_t{1} << 40, few_at), std::nullopt);  // same slot, other call
}

}  // namespace
}  // namespace tarven
