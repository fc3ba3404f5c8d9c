// The bytes a terminal sends, turned into the console's keys: characters
// in the locale's encoding, the control keys, and escape sequences in every
// form terminals commonly send, whatever the terminfo entry names.
//
// A state machine with no input or output of its own: bytes go in, keys
// come out. An escape sequence or a character may arrive over several
// reads; while one is incomplete the decoder is `pending`, and the caller
// waits for more at most the escape delay before it calls `expire`.
#pragma once

#include <cwchar>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace tarven {

// The key a character stands for: a code page 850 byte, a refused
// character, or one of the control keys (Enter, Backspace, Ctrl+C, ...).
Key key_for_character(wchar_t ch);

// A key sequence of the terminal's own (from its terminfo entry) and its key.
using KeySequence = std::pair<std::string, Key::Kind>;

class KeyDecoder {
public:
    KeyDecoder() = default;
    // `own` adds the terminal's sequences to the standard ones; where both
    // name a sequence, the standard meaning wins.
    explicit KeyDecoder(std::vector<KeySequence> own) : own_(std::move(own)) {}

    // Takes one byte; completed keys go to the end of `out`.
    void feed(unsigned char byte, std::deque<Key>& out);
    void feed(std::string_view bytes, std::deque<Key>& out) {
        for (char b : bytes) feed(static_cast<unsigned char>(b), out);
    }
    // True while an escape sequence or a character is incomplete.
    bool pending() const { return state_ != State::idle || in_character_; }
    // The escape delay has passed: what is incomplete ends here.
    void expire(std::deque<Key>& out);

private:
    enum class State { idle, escape, csi, ss3, linux_function };
    void fresh(unsigned char byte, std::deque<Key>& out);
    void in_sequence(unsigned char byte, std::deque<Key>& out);
    void add_to_sequence(unsigned char byte);
    void complete(std::deque<Key>& out);
    void cut_short(unsigned char byte, std::deque<Key>& out);

    std::vector<KeySequence> own_;
    State state_ = State::idle;
    std::string sequence_;  // the bytes of the open escape sequence
    std::mbstate_t shift_{};
    bool in_character_ = false;
};

}  // namespace tarven
