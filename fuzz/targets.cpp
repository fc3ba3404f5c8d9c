#include "fuzz/targets.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sound/sound.h"
#include "screens/screens.h"
#include "console/key_decoding.h"
#include "console/scripted_terminal.h"

namespace tarven::fuzz {

namespace {

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int text_answer(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = as_text(data, size);
    const TextAnswer answer = parse_text_answer(line);
    if (!answer.ok) return 0;
    check(answer.text.size() <= line.size(), "answer longer than its line");
    check(answer.text.empty() || line.find(answer.text) != std::string_view::npos,
          "answer is not a piece of its line");
    const bool quoted = line.find_first_not_of(" \t") != std::string_view::npos &&
                        line[line.find_first_not_of(" \t")] == '"';
    if (!quoted) {
        check(answer.text.find(',') == std::string::npos, "unquoted answer holds a comma");
        check(answer.text.empty() || answer.text.back() != ' ',
              "unquoted answer ends in a space");
    }
    return 0;
}

int number_answer(const std::uint8_t* data, std::size_t size) {
    const std::string_view line = as_text(data, size);
    const NumberAnswer answer = parse_number_answer(line);
    // A plain optionally signed decimal integer must read as itself.
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    std::size_t j = line.size();
    while (j > i && is_blank(line[j - 1])) --j;
    const std::string_view core = line.substr(i, j - i);
    const bool plain = !core.empty() && core.size() < 12 &&
                       core.find_first_not_of("0123456789", core[0] == '-' || core[0] == '+' ? 1 : 0) ==
                           std::string_view::npos &&
                       core.find_first_of("0123456789") != std::string_view::npos;
    if (plain) {
        const long value = std::strtol(std::string(core).c_str(), nullptr, 10);
        if (value >= -32768 && value <= 32767) {
            check(answer.status == NumberAnswer::Status::ok && answer.value == value, "integer misread");
        } else {
            check(answer.status == NumberAnswer::Status::overflow, "integer out of range not overflow");
        }
    }
    if (core.empty()) check(answer.status == NumberAnswer::Status::ok && answer.value == 0, "blank is not 0");
    return 0;
}

int key_decoding(const std::uint8_t* data, std::size_t size) {
    // Pieces of input, each a length byte and that many bytes; the escape
    // delay passes after each piece.
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)utf8;
    KeyDecoder decoder({{"\x1b[L", Key::Kind::insert}, {"\x1bH", Key::Kind::home}});
    std::deque<Key> keys;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
        const std::string_view piece = as_text(data + i + 1, length);
        i += 1 + length;
        const std::size_t before = keys.size();
        decoder.feed(piece, keys);
        decoder.expire(keys);
        bytes += piece.size();
        check(!decoder.pending(), "still waiting after the escape delay");
        check(keys.size() <= bytes, "more keys than bytes");
        // Plain ASCII text, with nothing open before it, is typed as it is.
        if (!piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
            check(keys.size() - before == piece.size(), "plain text not typed key for key");
            for (std::size_t n = 0; n < piece.size(); ++n)
                check(keys[before + n] == Key::character(static_cast<unsigned char>(piece[n])), "plain text changed");
        }
    }
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::character) {
            check(key.byte >= 0x20 || key.byte == '\t', "a control code decoded as a character");
            check(key.byte != 0x7F, "DEL decoded as a character");
        }
    }
    return 0;
}

int program(const std::uint8_t* data, std::size_t size) {
    // Each byte is one key: the first few values are the editing and
    // special keys, 9 a Tab, the rest characters.
    static constexpr Key::Kind kSpecial[] = {
        Key::Kind::enter,  Key::Kind::backspace, Key::Kind::delete_char, Key::Kind::left,
        Key::Kind::right,  Key::Kind::home,      Key::Kind::end,         Key::Kind::insert,
        Key::Kind::other,  Key::Kind::character, Key::Kind::enter,       Key::Kind::enter,
        Key::Kind::refused,
    };
    ScriptedTerminal terminal;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == '\t') {
            terminal.press(Key::character('\t'));
        } else if (b < std::size(kSpecial)) {
            terminal.press(kSpecial[b]);
        } else if (b == 0x7F) {
            terminal.press(Key::Kind::interrupt);
        } else {
            terminal.press(Key::character(b));
        }
    }
    Console console(terminal);
    SilentSpeaker speaker;
    Session session(console, speaker, [] { return LocalTime{2026, 12, 31, 23, 59, 59, 50}; });

    // Every screen waits for keys, so the screens passed are bounded by the
    // keys given; the cap turns a screen loop that reads nothing into a crash.
    const long cap = 4 * static_cast<long>(size) + 16;
    long steps = 0;
    run_screens(session, main_menu, [&] { check(++steps <= cap, "screens loop without reading keys"); });
    const ScreenModel& screen = console.screen();
    check(screen.row >= 1 && screen.row <= kRows && screen.column >= 1 && screen.column <= kColumns + 1,
          "cursor off the screen");
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const unsigned char ch = screen.at(r, c).ch;
            check(ch >= 0x20 && ch != 0x7F, "a control code in a screen cell");
        }
    }
    check(session.region >= 0 && session.region <= kRegionCount, "region out of range");
    return 0;
}

}  // namespace tarven::fuzz
