/*
 * Interrupts are a bare count beside the deque of other keys, so taking one leaves their order
 * alone.
 */
#include "console/key_queue.h"

namespace tarven {

void KeyQueue::push(Key key) {
    if (key.kind == Key::Kind::interrupt) {
        ++interrupts_;
    } else if (size() < cap_) {
        keys_.push_back(key);
    }
}

std::optional<Key> KeyQueue::take(bool held) {
    // Comes before the test of `held`, so an interrupt still gets out.
    if (take_interrupt()) return Key::of(Key::Kind::interrupt);
    if (held || keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool KeyQueue::take_interrupt() {
    if (interrupts_ == 0) return false;
    --interrupts_;
    return true;
}

}  // namespace tarven
