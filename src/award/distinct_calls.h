// Calls counted once each within their group, for the report's count of
// the calls waiting for an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarven {

// An open-addressed table of (group, call) pairs, one entry a distinct
// pair. A call is kept in its slot when it fits, as nearly every call
// does; a longer one in a set beside.
class DistinctCalls {
public:
    // True when `call` was not yet in `group`.
    bool insert(std::uint32_t group, std::string_view call);
    std::size_t size() const { return used_ + long_.size(); }

private:
    static constexpr std::size_t kInline = 27;
    struct Slot {
        std::uint32_t group = 0;
        std::uint8_t length = 0;  // 0: free
        char text[kInline];
    };
    std::vector<Slot> slots_;  // a power of two, at most half used
    std::size_t used_ = 0;
    std::unordered_set<std::string> long_;  // the group's four bytes, then the call
};

}  // namespace tarven
