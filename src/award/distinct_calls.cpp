// The distinct calls' table.
#include "award/distinct_calls.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tarven {

bool DistinctCalls::insert(std::uint32_t group, std::string_view call) {
    if (call.size() > kInline) {
        std::string key(reinterpret_cast<const char*>(&group), sizeof group);
        key += call;
        return long_.insert(std::move(key)).second;
    }
    if (call.empty()) return false;
    if ((used_ + 1) * 2 > slots_.size()) {
        // Twice as many slots, every pair placed again.
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
        old.swap(slots_);
        used_ = 0;
        for (const Slot& s : old) {
            if (s.length != 0) insert(s.group, std::string_view(s.text, s.length));
        }
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (std::hash<std::string_view>()(call) ^ (group * 0x9e3779b97f4a7c15ull)) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.length == 0) {
            s.group = group;
            s.length = static_cast<std::uint8_t>(call.size());
            std::memcpy(s.text, call.data(), call.size());
            ++used_;
            return true;
        }
        if (s.group == group && s.length == call.size() && std::memcmp(s.text, call.data(), call.size()) == 0)
            return false;
    }
}

}  // namespace tarven
