#include "fuzz/targets.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <curses.h>

#include "sound/sound.h"
#include "screens/screens.h"
#include "console/key_decoding.h"
#include "console/scripted_terminal.h"

namespace tarven::fuzz {

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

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
    // Three bytes make one wget_wch result: a status and a 16-bit character.
    KeyDecoder decoder;
    std::deque<Key> keys;
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const int status = data[i] % 3 == 0 ? OK : data[i] % 3 == 1 ? KEY_CODE_YES : ERR;
        const wint_t ch = static_cast<wint_t>(data[i + 1] | data[i + 2] << 8);
        if (status == ERR) {
            decoder.flush(keys);
        } else {
            decoder.feed(status, ch, keys);
        }
    }
    decoder.flush(keys);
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
    // special keys, the rest characters.
    static constexpr Key::Kind kSpecial[] = {
        Key::Kind::enter,  Key::Kind::backspace, Key::Kind::delete_char, Key::Kind::left,
        Key::Kind::right,  Key::Kind::home,      Key::Kind::end,         Key::Kind::insert,
        Key::Kind::other,  Key::Kind::refused,   Key::Kind::enter,       Key::Kind::enter,
    };
    ScriptedTerminal terminal;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b < std::size(kSpecial)) {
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
