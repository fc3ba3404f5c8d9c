#include "console/screen_left_behind.h"

#include <algorithm>
#include <curses.h>

#include "console/curses_terminal.h"

namespace tarven {
namespace {

// `cursor_address` at `row`, `column` (from 0); terminfo's parameters are
// expanded by tiparm, which needs no terminal.
std::string move_to(const TerminalAbilities& abilities, int row, int column) {
    if (abilities.cursor_address.empty()) return {};
    const char* text = tiparm(abilities.cursor_address.c_str(), row, column);
    return text != nullptr ? without_padding(text) : std::string();
}

void append_style(std::string& out, const TerminalAbilities& abilities, int colour) {
    out += abilities.plain;
    out += abilities.colour[colour & 15];
}

// Cells 1 to `last` of `row`, the colour set wherever it changes.
void append_cells(std::string& out, const ScreenModel& model, const TerminalAbilities& abilities, int row,
                  int last) {
    int current = -1;
    for (int c = 1; c <= last; ++c) {
        const Cell& cell = model.at(row, c);
        if (cell.colour != current) {
            current = cell.colour;
            append_style(out, abilities, cell.colour);
        }
        out += abilities.glyph[cell.ch];
    }
}

// Every cell of the 80x25 screen in its colour, as during the session, and
// the cursor where the model has it.
std::string exact_screen(const ScreenModel& model, const TerminalAbilities& abilities) {
    std::string out = abilities.plain + abilities.clear;
    const int rows = std::min(abilities.lines, kRows);
    for (int r = 1; r <= rows; ++r) {
        out += move_to(abilities, r - 1, 0);
        // Writing the terminal's last cell would scroll it where it does so.
        const bool scrolls = abilities.last_cell_scrolls && r == abilities.lines && abilities.columns <= kColumns;
        append_cells(out, model, abilities, r, scrolls ? abilities.columns - 1 : kColumns);
    }
    out += abilities.plain;
    out += move_to(abilities, std::clamp(model.row, 1, rows) - 1, std::clamp(model.column, 1, kColumns) - 1);
    return out;
}

bool blank_row(const ScreenModel& model, int row) {
    for (int c = 1; c <= kColumns; ++c)
        if (model.at(row, c).ch != ' ') return false;
    return true;
}

// The rows that hold text, one line each, for a terminal too small to show
// them in place.
std::string screen_as_lines(const ScreenModel& model, const TerminalAbilities& abilities) {
    int first = 0, last = 0;
    for (int r = 1; r <= kRows; ++r) {
        if (blank_row(model, r)) continue;
        if (first == 0) first = r;
        last = r;
    }
    std::string out;
    if (first == 0) return out;
    for (int r = first; r <= last; ++r) {
        int end = kColumns;
        while (end > 0 && model.at(r, end).ch == ' ') --end;
        append_cells(out, model, abilities, r, end);
        out += abilities.plain;
        out += "\r\n";
    }
    return out;
}

}  // namespace

std::string screen_left_behind(const ScreenModel& model, const TerminalAbilities& abilities) {
    const bool fits = abilities.lines >= kMinRows && abilities.columns >= kColumns;
    return fits ? exact_screen(model, abilities) : screen_as_lines(model, abilities);
}

}  // namespace tarven
