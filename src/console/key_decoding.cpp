#include "console/key_decoding.h"

#include <curses.h>

#include "console/cp850.h"

namespace tarven {
namespace {

constexpr wint_t kEscape = 27;

}  // namespace

std::optional<Key> decode_key(int status, wint_t ch) {
    using K = Key::Kind;
    if (status == KEY_CODE_YES) {
        switch (ch) {
            case KEY_RESIZE: return std::nullopt;
            case KEY_ENTER: return Key::of(K::enter);
            case KEY_BACKSPACE: return Key::of(K::backspace);
            case KEY_DC: return Key::of(K::delete_char);
            case KEY_LEFT: return Key::of(K::left);
            case KEY_RIGHT: return Key::of(K::right);
            case KEY_HOME:
            case KEY_A1: return Key::of(K::home);
            case KEY_END:
            case KEY_C1: return Key::of(K::end);
            case KEY_IC: return Key::of(K::insert);
            default: return Key::of(K::other);
        }
    }
    if (status != OK) return std::nullopt;
    switch (ch) {
        case 3: return Key::of(K::interrupt);
        case 9: return Key::character(9);
        case 10:
        case 13: return Key::of(K::enter);
        case 8:
        case 127: return Key::of(K::backspace);
        default: break;
    }
    if (ch < 0x20) return Key::of(K::other);
    if (auto byte = wide_to_cp850(static_cast<wchar_t>(ch))) return Key::character(*byte);
    // C1 controls and characters code page 850 lacks are never typed.
    return Key::of(K::refused);
}

void KeyDecoder::feed(int status, wint_t ch, std::deque<Key>& out) {
    const bool plain = status == OK;
    switch (state_) {
        case State::idle:
            break;
        case State::escape:
            if (plain && ch == '[') { state_ = State::csi; return; }
            if (plain && ch == 'O') { state_ = State::ss3; return; }
            if (plain && ch == kEscape) { out.push_back(Key::of(Key::Kind::other)); return; }
            // Escape and one more key (Alt+key, or Escape before an arrow):
            // one key, whatever followed.
            state_ = State::idle;
            if (status == KEY_CODE_YES && ch == KEY_RESIZE) break;
            out.push_back(Key::of(Key::Kind::other));
            return;
        case State::csi:
            if (plain && ch >= 0x20 && ch <= 0x3F) return;  // parameters, intermediates
            state_ = State::idle;
            out.push_back(Key::of(Key::Kind::other));
            if (plain && ch >= 0x40 && ch <= 0x7E) return;  // the final byte
            break;  // a sequence cut short: what ended it is a key of its own
        case State::ss3:
            state_ = State::idle;
            out.push_back(Key::of(Key::Kind::other));
            if (plain && ch >= 0x20 && ch <= 0x7E) return;
            break;
    }
    if (plain && ch == kEscape) { state_ = State::escape; return; }
    if (auto key = decode_key(status, ch)) out.push_back(*key);
}

void KeyDecoder::flush(std::deque<Key>& out) {
    if (state_ == State::idle) return;
    state_ = State::idle;
    out.push_back(Key::of(Key::Kind::other));
}

}  // namespace tarven
