/*
 * An open-addressing hash table from a call's hash to its place in a list the caller keeps. Insert
 * expects a call not yet held and grows the table before it is over half full, so each search for
 * a free slot ends.
 */
#include "answers/call_index.h"

#include <algorithm>

namespace tarven {

void CallIndex::reserve(std::size_t calls) {
    std::size_t slots = 16;
    while (slots < 2 * calls) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

void CallIndex::grow(std::size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    mask_ = slots - 1;
    bits_.assign(slots * 4 / 64, 0);
    bit_mask_ = slots * 4 - 1;
    for (const Slot& slot : old) {
        if (slot.place == 0) continue;
        std::size_t i = slot.hash & mask_;
        while (slots_[i].place != 0) i = (i + 1) & mask_;
        slots_[i] = slot;
        mark(slot.hash);
    }
}

void CallIndex::insert(std::uint64_t h, std::uint32_t place) {
    if (2 * (used_ + 1) > slots_.size()) grow(std::max<std::size_t>(16, 2 * slots_.size()));
    std::size_t i = h & mask_;
    while (slots_[i].place != 0) i = (i + 1) & mask_;
    // Stored one higher, as place 0 marks an empty slot.
    slots_[i] = Slot{h, place + 1};
    mark(h);
    ++used_;
}

}  // namespace tarven
