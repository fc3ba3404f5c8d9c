// The distinct calls' table.
#include "award/distinct_calls.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tarven {

namespace {

std::uint64_t hash_of(std::uint32_t group, std::string_view call) {
    return std::hash<std::string_view>()(call) ^ (group * 0x9e3779b97f4a7c15ull);
}

}  // namespace

std::size_t DistinctCalls::place(std::uint64_t hash) const {
    // The slot's own bits of the hash, while they are enough.
    const std::size_t mask = slots_.size() - 1;
    return (slots_.size() <= kTagPlaces ? hash >> kAtBits : hash) & mask;
}

void DistinctCalls::grow() {
    std::vector<std::uint64_t> old(std::max<std::size_t>(slots_.size() * 2, 1024));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t slot : old) {
        if (slot == 0) continue;
        std::size_t i = 0;
        if (slots_.size() <= kTagPlaces) {
            i = place(slot & ~kAtMask);
        } else {
            // Too few bits in the slot: the hash made again from the pair.
            const char* pair = pairs_.data() + ((slot & kAtMask) - 1);
            std::uint32_t group = 0, length = 0;
            std::memcpy(&group, pair, 4);
            std::memcpy(&length, pair + 4, 4);
            i = place(hash_of(group, std::string_view(pair + 8, length)));
        }
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

bool DistinctCalls::insert(std::uint32_t group, std::string_view call) {
    if (call.empty()) return false;
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hash_of(group, call);
    const std::uint64_t tag = hash >> kAtBits;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = place(hash);; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            const std::uint32_t length = static_cast<std::uint32_t>(call.size());
            slots_[i] = tag << kAtBits | (pairs_.size() + 1);
            pairs_.append(reinterpret_cast<const char*>(&group), 4);
            pairs_.append(reinterpret_cast<const char*>(&length), 4);
            pairs_ += call;
            ++used_;
            return true;
        }
        if (slot >> kAtBits != tag) continue;
        const char* pair = pairs_.data() + ((slot & kAtMask) - 1);
        std::uint32_t g = 0, length = 0;
        std::memcpy(&g, pair, 4);
        std::memcpy(&length, pair + 4, 4);
        if (g == group && length == call.size() && std::memcmp(pair + 8, call.data(), call.size()) == 0)
            return false;
    }
}

}  // namespace tarven
