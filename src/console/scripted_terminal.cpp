/*
 * Plays a queued script of keys and marks to the program. A mark is taken only when the program
 * next reads a key or asks for an interrupt, so it captures the screen last presented before that.
 */
#include "console/scripted_terminal.h"

namespace tarven {

void ScriptedTerminal::type(std::string_view text) {
    for (char ch : text) {
        if (ch == '\n' || ch == '\r') {
            press(Key::Kind::enter);
        } else {
            press(Key::character(static_cast<unsigned char>(ch)));
        }
    }
}

void ScriptedTerminal::take_marks() {
    while (!script_.empty() && !script_.front().mark.empty()) {
        marks_[script_.front().mark] = shown_;
        script_.pop_front();
    }
}

Key ScriptedTerminal::read_key() {
    take_marks();
    if (script_.empty() && refill_) {
        refill_(*this);
        // The refill may queue marks ahead of its first key.
        take_marks();
    }
    if (script_.empty()) {
        ended_ = true;
        return Key::of(Key::Kind::end_of_input);
    }
    const Key key = script_.front().key;
    script_.pop_front();
    ++keys_read_;
    return key;
}

bool ScriptedTerminal::interrupt_pending() {
    take_marks();
    // Only the next step counts: an interrupt behind other keys waits until they are read.
    if (script_.empty() || script_.front().key.kind != Key::Kind::interrupt) return false;
    script_.pop_front();
    ++keys_read_;
    return true;
}

const ScreenModel& ScriptedTerminal::at_mark(const std::string& name) const {
    static const ScreenModel empty;
    auto it = marks_.find(name);
    return it == marks_.end() ? empty : it->second;
}

}  // namespace tarven
