// The screen model drawn through curses: the colours and glyphs this
// terminal shows the model's cells with, and the drawing itself, handed to
// curses a changed stretch of a row at a time.
#pragma once

#include <array>
#include <curses.h>

#include "console/console.h"
#include "console/curses_terminal.h"
#include "console/screen_left_behind.h"

namespace tarven {

// What each code page 850 byte shows as in this locale ('?' where it
// cannot). Made before the terminal is touched: converting the code page
// may fail (it throws then).
using Glyphs = std::array<wchar_t, 256>;
Glyphs make_glyphs();

// How a PC colour number shows on this terminal.
struct Style {
    attr_t attr = A_NORMAL;
    short pair = 0;
    short foreground = -1;  // the curses colour, -1 for plain text
};

class CursesCanvas {
public:
    // Curses must be set up (set_term); chooses the colours.
    CursesCanvas(bool use_colour, const Glyphs& glyphs);

    // Brings the terminal up to `model` (nullptr: nothing to show yet), or
    // shows the notice while the terminal is too small for the screen.
    void draw(const ScreenModel* model);
    // Everything drawn again, whatever the terminal shows now.
    void redraw_all(const ScreenModel* model);
    // Cursor, keypad mode and the normal screen back as the shell had them.
    void leave();
    // Back from a stop: the cursor's look and keypad mode are set again at
    // the next drawing.
    void resumed();

    // What the screen left behind needs of this terminal, as it is now.
    TerminalAbilities abilities() const;

    static bool too_small() { return LINES < kMinRows || COLS < kColumns; }

private:
    void draw_notice();
    void draw_model(const ScreenModel& model);
    void put_cells(const ScreenModel& model, int row, int first, int last);
    void mark_bottom_right(const ScreenModel& model);
    void mark_cursor_cell(const ScreenModel& model, bool mark_gone);
    cchar_t look(const Cell& cell, attr_t extra) const;
    static void put_unwritten(int row, int column, const cchar_t& cell);
    void set_cursor(int shape);
    void refresh();

    std::array<Style, 16> styles_{};
    Glyphs glyphs_;
    // werase() fills stdscr with the model's blank cell, bit for bit, so a
    // first drawing hands curses only the stretches that are not blank.
    bool erased_is_blank_ = false;
    ScreenModel drawn_;  // what stdscr shows (marks aside), valid after a full drawing
    bool drawn_valid_ = false;
    bool marked_ = false;  // the bottom-right blank is marked in stdscr and curscr
    // The blank under the cursor, marked in stdscr and curscr alike (row 0:
    // none); rows and columns count from 1.
    int cursor_mark_row_ = 0;
    int cursor_mark_column_ = 0;
    int cursor_shape_ = 0;
    bool keypad_on_ = false;
};

}  // namespace tarven
