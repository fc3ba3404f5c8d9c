// The console: an 80x25 screen model of code page 850 cells, the keyboard,
// and the twelve operations every screen writes and reads through.
//
// The screen model is the truth. Every operation changes only the model; a
// Terminal makes a real (or scripted) terminal show it and supplies keys.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Ordinary output scrolls within rows 1..kScrollRows; row 25 never moves.
inline constexpr int kScrollRows = 24;
// A typed line holds at most this many characters.
inline constexpr std::size_t kMaxLine = 255;

// PC text-mode colour numbers (not ANSI numbers).
enum Colour : std::uint8_t {
    kGreen = 2,
    kCyan = 3,
    kLightGrey = 7,
    kLightBlue = 9,
    kLightGreen = 10,
    kLightCyan = 11,
    kLightRed = 12,
    kLightMagenta = 13,
    kYellow = 14,
    kBrightWhite = 15,
};

struct Cell {
    unsigned char ch = ' ';  // code page 850 byte, always printable
    std::uint8_t colour = kLightGrey;
    bool operator==(const Cell&) const = default;
};

// The grid, the cursor and the current colour. Rows and columns count from 1.
class ScreenModel {
public:
    ScreenModel() { clear(); }

    void clear();
    const Cell& at(int row, int column) const { return cells_[row - 1][column - 1]; }
    Cell& at(int row, int column) { return cells_[row - 1][column - 1]; }

    // The row's characters as code page 850 bytes, trailing blanks kept.
    std::string row_text(int row) const;
    // True when the row holds the same cells in both screens.
    bool same_row(const ScreenModel& other, int row) const {
        static_assert(sizeof(Cell) == 2, "cells compare as bytes");
        return std::memcmp(cells_[row - 1].data(), other.cells_[row - 1].data(), sizeof cells_[0]) == 0;
    }
    // Rows 1..kScrollRows move up by one; row kScrollRows is blanked.
    void scroll_up();

    int row = 1;
    // 1..80, or 81 when the last column was just written and the wrap is due.
    int column = 1;
    std::uint8_t colour = kLightGrey;
    bool cursor_visible = false;
    // A block cursor (overwrite mode) rather than the normal one.
    bool cursor_block = false;

    bool operator==(const ScreenModel&) const = default;

private:
    std::array<std::array<Cell, kColumns>, kRows> cells_{};
};

// One key as the line editor and wait_key see it.
struct Key {
    enum class Kind : std::uint8_t {
        character,     // `byte` holds its code page 850 byte (a tab is byte 9)
        refused,       // a character with no code page 850 byte
        enter,
        backspace,
        delete_char,
        left,
        right,
        home,
        end,
        insert,
        other,         // any key without a character: arrows up/down, F-keys, ...
        interrupt,     // Ctrl+C or Ctrl+Break
        end_of_input,  // the terminal is gone or input has ended
        // Ctrl+Z and Ctrl+L: the real terminal acts on them itself (suspend,
        // redraw) and never hands them on; anywhere else they do nothing.
        suspend,
        redraw,
    };
    Kind kind = Kind::other;
    unsigned char byte = 0;

    static Key character(unsigned char b) { return {Kind::character, b}; }
    static Key of(Kind k) { return {k, 0}; }
    bool operator==(const Key&) const = default;
};

// What shows the screen model and supplies keys: the real terminal, or a
// scripted twin in tests.
class Terminal {
public:
    virtual ~Terminal() = default;
    // Make the terminal show `model`: cells, colours, cursor and its visibility.
    virtual void present(const ScreenModel& model) = 0;
    // Block until a key is available and take it. Keys typed earlier come
    // first (type-ahead is kept).
    virtual Key read_key() = 0;
    // True, and the key taken, when a Ctrl+C is waiting; other keys stay queued.
    virtual bool interrupt_pending() = 0;
    // True when the terminal is gone (hung up, its input closed): nothing
    // more can be read. Does not wait.
    virtual bool input_lost() = 0;
    // Sound the terminal bell once.
    virtual void bell() = 0;
    // The bell for a key the line refuses. A terminal may ring it less often
    // than asked (a long paste must not ring a bell per character).
    virtual void refuse() { bell(); }
};

// Thrown by the console when the program must end at once: Ctrl+C at a
// prompt or a wait (status 130), or input that can no longer be read.
struct ProgramEnd : std::runtime_error {
    explicit ProgramEnd(int exit_status)
        : std::runtime_error("program end"), status(exit_status) {}
    int status;
};

inline constexpr int kExitBreak = 130;
inline constexpr int kExitInputLost = 1;

class Console {
public:
    explicit Console(Terminal& terminal) : terminal_(terminal) {}

    void clear_screen();
    void move_to(int row, int column);
    void set_colour(int colour);
    void print_line(std::string_view text);
    void print_text(std::string_view text);
    void print_number(int value);
    std::string ask_text(std::string_view prompt);
    std::int16_t ask_number(std::string_view prompt);
    std::string ask_yes_no(std::string_view prompt);
    void wait_key();
    void beep();

    // Show the model on the terminal now (the operations that wait for the
    // user do this themselves).
    void present() { terminal_.present(screen_); }
    const ScreenModel& screen() const { return screen_; }
    Terminal& terminal() { return terminal_; }

private:
    void put_char(unsigned char ch);
    void line_break();
    void print_item(std::string_view item);
    std::string read_line();
    [[noreturn]] void on_interrupt();
    [[noreturn]] void on_input_lost();

    Terminal& terminal_;
    ScreenModel screen_;
};

}  // namespace tarven
