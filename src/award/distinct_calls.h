// Calls counted once each within their group, for the report's count of
// the calls waiting for an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// An open-addressed table of (group, call) pairs, one entry a distinct
// pair: each pair written once into one buffer, and a slot of eight bytes
// that finds it.
class DistinctCalls {
public:
    // True when `call` was not yet in `group`; false for an empty call.
    bool insert(std::uint32_t group, std::string_view call);
    std::size_t size() const { return used_; }

private:
    // 0 free; else the pair's hash's top bits, then 1 + where the pair
    // begins in pairs_.
    static constexpr int kAtBits = 40;
    static constexpr std::uint64_t kAtMask = (std::uint64_t{1} << kAtBits) - 1;
    // Tables of up to this many slots are placed by the hash's bits that
    // the slot keeps, so that growing never reads the pairs.
    static constexpr std::size_t kTagPlaces = std::size_t{1} << (64 - kAtBits);
    std::size_t place(std::uint64_t hash) const;
    void grow();
    std::vector<std::uint64_t> slots_;  // a power of two, at most half used
    std::size_t used_ = 0;
    std::string pairs_;  // each pair: the group's four bytes, the call's length's four, the call
};

}  // namespace tarven
