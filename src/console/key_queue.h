// The keys read from the terminal and not yet taken: Ctrl+C jumps the
// queue, keys typed ahead beyond a cap are dropped (never a Ctrl+C), and
// while the screen cannot be seen only Ctrl+C gets through. No terminal:
// keys in, keys out.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/console.h"

namespace tarven {

class KeyQueue {
public:
    // Keys typed ahead beyond this many are dropped.
    static constexpr std::size_t kDefaultCap = std::size_t{1} << 16;

    explicit KeyQueue(std::size_t cap = kDefaultCap) : cap_(cap) {}

    // A Ctrl+C is always kept; any other key only while fewer than the cap
    // are held (Ctrl+C counted).
    void push(Key key);

    // The next key: a Ctrl+C first, wherever it was typed; otherwise the
    // oldest key, unless `held` (the screen cannot be seen), when the other
    // keys wait in order. Nothing when no key may be taken.
    std::optional<Key> take(bool held);

    // Takes the first Ctrl+C, if one is waiting; the other keys stay.
    bool take_interrupt();

    bool empty() const { return keys_.empty() && interrupts_ == 0; }
    std::size_t size() const { return keys_.size() + interrupts_; }

private:
    std::size_t cap_;
    std::deque<Key> keys_;  // every key but Ctrl+C, in order
    std::size_t interrupts_ = 0;
};

}  // namespace tarven
