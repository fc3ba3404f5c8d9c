// The whole interactive program over arbitrary keys, on a scripted terminal.
#include <iterator>

#include "console/scripted_terminal.h"
#include "fuzz/targets.h"
#include "screens/screens.h"
#include "sound/sound.h"

namespace tarven::fuzz {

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
