// What ncurses' wget_wch returns, turned into the console's keys.
#pragma once

#include <cwchar>
#include <deque>
#include <optional>

#include "console/console.h"

namespace tarven {

// One wget_wch result (status OK, KEY_CODE_YES or ERR, and the character or
// key code) as a key; none for ERR and KEY_RESIZE, which are no keys.
std::optional<Key> decode_key(int status, wint_t ch);

// Folds the escape sequences that ncurses does not know, and hands back
// byte by byte, into one key each, so that their bytes are never typed.
class KeyDecoder {
public:
    // Takes one wget_wch result; completed keys go to the end of `out`.
    void feed(int status, wint_t ch, std::deque<Key>& out);
    // No more input has arrived for now: an open escape sequence ends here.
    void flush(std::deque<Key>& out);

private:
    enum class State { idle, escape, csi, ss3 };
    State state_ = State::idle;
};

}  // namespace tarven
