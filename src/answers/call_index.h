// The answers sheets' index of calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tarven {

// Calls to the places their rows are kept (0, 1, ...): open addressing over
// a table of (hash, place) pairs at most half full, so that finding a call
// looks at one or two pairs and then at the one call they point to. The
// calls stay where the caller keeps them; `call_at(place)` gives them back.
class CallIndex {
public:
    static std::uint64_t hash(std::string_view call) { return std::hash<std::string_view>{}(call); }

    template <class CallAt>
    std::optional<std::uint32_t> find(std::string_view call, std::uint64_t h, const CallAt& call_at) const {
        if (slots_.empty() || !may_hold(h)) return std::nullopt;
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.place == 0) return std::nullopt;
            if (slot.hash == h && call_at(slot.place - 1) == call) return slot.place - 1;
        }
    }
    // `place` for a call of hash `h` that find() does not know.
    void insert(std::uint64_t h, std::uint32_t place);
    void reserve(std::size_t calls);

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t place = 0;  // one more than the place; 0: free
    };
    void grow(std::size_t slots);
    // A bit for each hash inserted, among four bits a slot: most calls
    // that are not here are told by their bit alone. For a large sheet the
    // slots are larger than the processor's nearer caches; the bits are a
    // thirty-second of their size.
    bool may_hold(std::uint64_t h) const {
        const std::uint64_t bit = (h >> 32) & bit_mask_;
        return (bits_[bit >> 6] >> (bit & 63) & 1) != 0;
    }
    void mark(std::uint64_t h) {
        const std::uint64_t bit = (h >> 32) & bit_mask_;
        bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::vector<std::uint64_t> bits_;
    std::uint64_t bit_mask_ = 0;
};

}  // namespace tarven
