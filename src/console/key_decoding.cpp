#include "console/key_decoding.h"

#include <array>
#include <string_view>

#include "text/cp850.h"

namespace tarven {
namespace {

constexpr unsigned char kEscape = 0x1B;
// Longer sequences are read to their end but never match a key.
constexpr std::size_t kLongestSequence = 16;

struct Standard {
    std::string_view bytes;
    Key::Kind kind;
};

using K = Key::Kind;

// The sequences of the editing keys as xterm, VT220, the Linux console,
// screen, tmux and rxvt send them, in normal and in keypad-transmit mode.
constexpr std::array<Standard, 19> kStandard = {{
    {"\x1b[A", K::other},  {"\x1b[B", K::other},  {"\x1b[C", K::right},  {"\x1b[D", K::left},
    {"\x1bOA", K::other},  {"\x1bOB", K::other},  {"\x1bOC", K::right},  {"\x1bOD", K::left},
    {"\x1b[H", K::home},   {"\x1bOH", K::home},   {"\x1b[1~", K::home},  {"\x1b[7~", K::home},
    {"\x1b[F", K::end},    {"\x1bOF", K::end},    {"\x1b[4~", K::end},   {"\x1b[8~", K::end},
    {"\x1b[2~", K::insert}, {"\x1b[3~", K::delete_char}, {"\x1bOM", K::enter},
}};

// The character of a keypad key in keypad-transmit mode: ESC O p to ESC O y
// are the digits 0 to 9, and six more are signs; 0 for any other sequence.
char keypad_character(std::string_view sequence) {
    if (sequence.size() != 3 || sequence[1] != 'O') return 0;
    const char last = sequence[2];
    if (last >= 'p' && last <= 'y') return static_cast<char>('0' + (last - 'p'));
    switch (last) {
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'j': return '*';
    case 'o': return '/';
    default: return 0;
    }
}

bool parameter(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

Key key_for_character(wchar_t ch) {
    switch (ch) {
    case 3: return Key::of(K::interrupt);
    case 9: return Key::character(9);
    case 10:
    case 13: return Key::of(K::enter);
    case 8:
    case 127: return Key::of(K::backspace);
    case 0x0C: return Key::of(K::redraw);
    case 0x1A: return Key::of(K::suspend);
    default: break;
    }
    if (ch >= 0 && ch < 0x20) return Key::of(K::other);
    if (auto byte = wide_to_cp850(ch)) return Key::character(*byte);
    // C1 controls and characters code page 850 lacks are never typed.
    return Key::of(K::refused);
}

void KeyDecoder::feed(unsigned char byte, std::deque<Key>& out) {
    if (state_ == State::idle) {
        fresh(byte, out);
    } else {
        in_sequence(byte, out);
    }
}

// A byte outside any escape sequence.
void KeyDecoder::fresh(unsigned char byte, std::deque<Key>& out) {
    if (in_character_ && byte < 0x80) {
        // A character cut short: refused, and this byte starts anew.
        out.push_back(Key::of(K::refused));
        shift_ = {};
        in_character_ = false;
    }
    if (byte == kEscape) {
        state_ = State::escape;
        sequence_.assign(1, static_cast<char>(kEscape));
        return;
    }
    if (byte < 0x20 || byte == 0x7F) {
        out.push_back(key_for_character(byte));
        return;
    }
    const bool continuing = in_character_;
    wchar_t ch = 0;
    const char c = static_cast<char>(byte);
    const std::size_t n = std::mbrtowc(&ch, &c, 1, &shift_);
    if (n == static_cast<std::size_t>(-2)) {
        in_character_ = true;
        return;
    }
    in_character_ = false;
    if (n == static_cast<std::size_t>(-1)) {
        shift_ = {};
        out.push_back(Key::of(K::refused));
        // The byte that broke a character may start the next one.
        if (continuing) fresh(byte, out);
        return;
    }
    out.push_back(key_for_character(ch));
}

void KeyDecoder::in_sequence(unsigned char byte, std::deque<Key>& out) {
    switch (state_) {
    case State::idle: break;
    case State::escape:
        if (byte == '[') {
            state_ = State::csi;
        } else if (byte == 'O') {
            state_ = State::ss3;
        } else {
            // Escape, then a key of its own, unless the terminal names the pair.
            sequence_.push_back(static_cast<char>(byte));
            for (const auto& [bytes, kind] : own_) {
                if (bytes == sequence_) {
                    state_ = State::idle;
                    out.push_back(Key::of(kind));
                    return;
                }
            }
            state_ = State::idle;
            out.push_back(Key::of(K::other));
            fresh(byte, out);
            return;
        }
        sequence_.push_back(static_cast<char>(byte));
        return;
    case State::csi:
        // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
        if (byte == '[' && sequence_.size() == 2) {
            state_ = State::linux_function;
            sequence_.push_back(static_cast<char>(byte));
            return;
        }
        if (parameter(byte)) {
            add_to_sequence(byte);
            return;
        }
        break;
    case State::ss3:
        if (byte >= 0x30 && byte <= 0x3F) {
            add_to_sequence(byte);
            return;
        }
        break;
    case State::linux_function: break;
    }
    if (final_byte(byte)) {
        sequence_.push_back(static_cast<char>(byte));
        complete(out);
    } else {
        cut_short(byte, out);
    }
}

// Keeps the sequence's bytes up to a length no key has; a longer one is
// marked so that it matches nothing.
void KeyDecoder::add_to_sequence(unsigned char byte) {
    if (sequence_.size() < kLongestSequence) {
        sequence_.push_back(static_cast<char>(byte));
    } else {
        sequence_[0] = '\0';
    }
}

// A whole sequence: its key, or a key without a character.
void KeyDecoder::complete(std::deque<Key>& out) {
    state_ = State::idle;
    if (const char ch = keypad_character(sequence_)) {
        out.push_back(Key::character(static_cast<unsigned char>(ch)));
        return;
    }
    for (const Standard& s : kStandard) {
        if (s.bytes == sequence_) {
            out.push_back(Key::of(s.kind));
            return;
        }
    }
    for (const auto& [bytes, kind] : own_) {
        if (bytes == sequence_) {
            out.push_back(Key::of(kind));
            return;
        }
    }
    out.push_back(Key::of(K::other));
}

// A sequence cut short by a byte that cannot belong to it: one key without
// a character, and that byte is a key of its own.
void KeyDecoder::cut_short(unsigned char byte, std::deque<Key>& out) {
    state_ = State::idle;
    out.push_back(Key::of(K::other));
    fresh(byte, out);
}

void KeyDecoder::expire(std::deque<Key>& out) {
    if (state_ != State::idle) {
        // A lone Escape, or a sequence that never ended.
        state_ = State::idle;
        out.push_back(Key::of(K::other));
    }
    if (in_character_) {
        in_character_ = false;
        shift_ = {};
        out.push_back(Key::of(K::refused));
    }
}

}  // namespace tarven
