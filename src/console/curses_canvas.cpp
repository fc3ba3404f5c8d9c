#include "console/curses_canvas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <string>
#include <vector>

#include "console/terminal_strings.h"
#include "text/cp850.h"

namespace tarven {
namespace {

// PC colour bits 0-2 (blue, green, red) as curses colours.
constexpr std::array<short, 8> kCursesBase = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The one place that decides colours: bright PC colours (8-15) are the bright
// curses colours where the terminal has 16, else the base colour in bold; the
// background is black; no colour at all when off or unsupported.
std::array<Style, 16> make_styles(bool use_colour) {
    std::array<Style, 16> styles{};
    if (!use_colour || !has_colors() || start_color() == ERR) return styles;
    // Colour pair 0 as the terminal's own colours: curses returns to pair 0
    // at the end of every update, and with pair 0 white on black that cost
    // the default colours and white on black again after each key. No cell
    // is drawn in pair 0.
    const bool default_colours = use_default_colors() == OK;
    bool every_pair = true;
    const bool sixteen = COLORS >= 16;
    for (int n = 0; n < 16; ++n) {
        const bool bright = n >= 8;
        const short base = kCursesBase[n & 7];
        const short fg = static_cast<short>(bright && sixteen ? base + 8 : base);
        Style& style = styles[n];
        style.attr = bright && !sixteen ? A_BOLD : A_NORMAL;
        const short pair = static_cast<short>(n + 1);
        if (pair < COLOR_PAIRS && init_pair(pair, fg, COLOR_BLACK) == OK) {
            style.pair = pair;
            style.foreground = fg;
        } else {
            every_pair = false;
        }
    }
    if (default_colours && every_pair) drop_repeated_default_colours();
    return styles;
}

bool same_cell(const cchar_t& a, const cchar_t& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

Glyphs make_glyphs() {
    Glyphs glyphs{};
    // Code page 850 is ASCII below 0x80, and every locale shows ASCII.
    for (int b = 0; b < 0x80; ++b) glyphs[b] = b < 0x20 || b == 0x7F ? L' ' : static_cast<wchar_t>(b);
    // UTF-8 writes every character; elsewhere the locale may lack some.
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    for (int b = 0x80; b < 256; ++b) {
        const wchar_t ch = cp850_to_wide(static_cast<unsigned char>(b));
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const bool written = utf8 || std::wcrtomb(bytes, ch, &state) != static_cast<std::size_t>(-1);
        glyphs[b] = written && wcwidth(ch) == 1 ? ch : L'?';
    }
    return glyphs;
}

CursesCanvas::CursesCanvas(bool use_colour, const Glyphs& glyphs) : glyphs_(glyphs) {
    styles_ = make_styles(use_colour);
    // What curses erases with, and the colours of text drawn without a
    // pair (the too-small notice): light grey on black, as pair 0 was.
    const Style& grey = styles_[kLightGrey];
    wbkgdset(stdscr, COLOR_PAIR(grey.pair) | grey.attr | ' ');
    cchar_t blank, erased;
    setcchar(&blank, L" ", grey.attr, grey.pair, nullptr);
    erased_is_blank_ = wgetbkgrnd(stdscr, &erased) == OK && same_cell(blank, erased);
    curs_set(0);
}

void CursesCanvas::draw(const ScreenModel* model) {
    if (too_small()) return draw_notice();
    if (model != nullptr) draw_model(*model);
}

void CursesCanvas::redraw_all(const ScreenModel* model) {
    clearok(curscr, TRUE);
    werase(stdscr);
    drawn_valid_ = false;
    draw(model);
}

void CursesCanvas::leave() {
    curs_set(1);
    cursor_shape_ = -1;
    if (keypad_on_) write_capability("rmkx");
    keypad_on_ = false;
    endwin();
}

void CursesCanvas::resumed() {
    keypad_on_ = false;
    cursor_shape_ = -1;
}

void CursesCanvas::draw_notice() {
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    const std::vector<std::string> lines = too_small_notice(COLS, LINES);
    for (std::size_t i = 0; i < lines.size(); ++i)
        mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), COLS);
    set_cursor(0);
    refresh();
    drawn_valid_ = false;
}

void CursesCanvas::draw_model(const ScreenModel& model) {
    const int rows = std::min(LINES, kRows);
    const Cell blank{};
    // Only the cells that changed since the last drawing are handed to
    // curses (which in turn sends only what the terminal lacks); a first
    // drawing, over an erased window, only those that are not blank.
    const bool fresh = !drawn_valid_;
    if (fresh) {
        marked_ = false;
        cursor_mark_row_ = 0;
    }
    bool mark_gone = false;
    if (fresh && erased_is_blank_) werase(stdscr);
    for (int r = 1; r <= rows; ++r) {
        if (!fresh && model.same_row(drawn_, r)) continue;
        int first = 1, last = kColumns;
        if (!fresh) {
            while (model.at(r, first) == drawn_.at(r, first)) ++first;
            while (model.at(r, last) == drawn_.at(r, last)) --last;
            // The marked blank under the cursor goes back to a plain one
            // when its row changes: handed with the change when that is the
            // cell before it blanked (see mark_cursor_cell), or when the
            // change is that cell alone (a character typed there); else
            // first put back in both windows as the terminal shows it, so
            // that curses, which may scroll the row, never sees it.
            if (r == cursor_mark_row_) {
                const int c = cursor_mark_column_;
                if (first == c - 1 && last == c - 1 && model.at(r, first).ch == ' ') last = c;
                else if (first != c || last != c) put_unwritten(r - 1, c - 1, look(drawn_.at(r, c), A_NORMAL));
                mark_gone = true;
            }
        } else if (erased_is_blank_) {
            while (first <= kColumns && model.at(r, first) == blank) ++first;
            if (first > kColumns) continue;
            while (model.at(r, last) == blank) --last;
        }
        put_cells(model, r, first, last);
        if (r == LINES && last == COLS) marked_ = false;
    }
    // A pending wrap (column 81) shows the cursor on the last column.
    wmove(stdscr, std::clamp(model.row, 1, rows) - 1, std::clamp(model.column, 1, kColumns) - 1);
    set_cursor(model.cursor_visible ? (model.cursor_block ? 2 : 1) : 0);
    refresh();
    mark_bottom_right(model);
    mark_cursor_cell(model, mark_gone);
    drawn_ = model;
    drawn_valid_ = true;
}

// One stretch of a row in one call, each run of one colour made from one
// setcchar: the cells of a run differ only in their character.
void CursesCanvas::put_cells(const ScreenModel& model, int row, int first, int last) {
    std::array<cchar_t, kColumns> cells;
    int colour = -1;
    cchar_t look{};
    for (int c = first; c <= last; ++c) {
        const Cell& cell = model.at(row, c);
        if (cell.colour != colour) {
            colour = cell.colour;
            const Style& style = styles_[colour & 15];
            setcchar(&look, L" ", style.attr, style.pair, nullptr);
        }
        cchar_t& out = cells[static_cast<std::size_t>(c - first)];
        out = look;
        out.chars[0] = glyphs_[cell.ch];
    }
    mvwadd_wchnstr(stdscr, row - 1, first - 1, cells.data(), last - first + 1);
}

// Before each refresh curses looks for blank rows at the bottom that a
// clear-to-end-of-screen could clear, comparing every cell of them in the
// old and the new screen, whenever the bottom-right cell is a plain blank.
// On this program's mostly blank screens that scan was most of the cost of
// a typed key. A blank with the invisible attribute there looks the same
// and turns the scan off. It goes into stdscr after the refresh, and into
// curses' picture of the terminal (curscr) alike, since the terminal
// already shows that blank: so it is never written, and a first drawing
// still lets curses clear the blank rows at the bottom at once.
void CursesCanvas::mark_bottom_right(const ScreenModel& model) {
    if (marked_) return;
    const int row = LINES - 1, column = COLS - 1;
    const Style* style = &styles_[kLightGrey];
    if (row < kRows && column < kColumns) {
        const Cell& cell = model.at(row + 1, column + 1);
        if (cell.ch != ' ') return;
        style = &styles_[cell.colour & 15];
    }
    cchar_t mark;
    setcchar(&mark, L" ", style->attr | A_INVIS, style->pair, nullptr);
    put_unwritten(row, column, mark);
    marked_ = true;
}

// A Backspace at the end of the line blanks the cell before the cursor and
// moves the cursor onto it. Curses would write that blank and move back
// over it: two cursor moves, and for each it weighs every way to move
// (about 15,000 instructions a move). Where it sees the row's text end at
// the cell the cursor leaves, it clears from the new place to the end of
// the row instead, which leaves the cursor there: one move. So the blank
// under the cursor is kept in stdscr and curscr as a blank with the
// invisible attribute, which looks the same; it goes into both after the
// refresh, so it is never written, and back to the plain blank in stdscr
// with the next change of its row.
void CursesCanvas::mark_cursor_cell(const ScreenModel& model, bool mark_gone) {
    int row = 0, column = 0;
    // Not in the last column: a marked blank there would keep curses from
    // clearing the row (it clears with the last cell's look).
    if (model.cursor_visible && model.row <= std::min(LINES, kRows) && model.column < std::min(COLS, kColumns) &&
        model.at(model.row, model.column).ch == ' ') {
        row = model.row;
        column = model.column;
    }
    if (row == cursor_mark_row_ && column == cursor_mark_column_ && !mark_gone) return;
    if (cursor_mark_row_ != 0 && !mark_gone)
        put_unwritten(cursor_mark_row_ - 1, cursor_mark_column_ - 1,
                      look(model.at(cursor_mark_row_, cursor_mark_column_), A_NORMAL));
    if (row != 0) put_unwritten(row - 1, column - 1, look(model.at(row, column), A_INVIS));
    cursor_mark_row_ = row;
    cursor_mark_column_ = column;
}

// A cell as put_cells hands it to curses, with `extra` attributes.
cchar_t CursesCanvas::look(const Cell& cell, attr_t extra) const {
    const Style& style = styles_[cell.colour & 15];
    cchar_t out;
    setcchar(&out, L" ", style.attr | extra, style.pair, nullptr);
    out.chars[0] = glyphs_[cell.ch];
    return out;
}

// A cell put into stdscr and into curses' picture of the terminal alike:
// for a cell that looks as the terminal already shows it, so that curses
// never writes it.
void CursesCanvas::put_unwritten(int row, int column, const cchar_t& cell) {
    for (WINDOW* window : {stdscr, curscr}) {
        int y = 0, x = 0;
        getyx(window, y, x);
        mvwadd_wchnstr(window, row, column, &cell, 1);
        wmove(window, y, x);
    }
}

// 0 hidden, 1 normal, 2 very visible (the block cursor of overwrite mode,
// where the terminal has one).
void CursesCanvas::set_cursor(int shape) {
    if (cursor_shape_ == shape) return;
    if (shape != 2 || curs_set(2) == ERR) curs_set(shape == 2 ? 1 : shape);
    cursor_shape_ = shape;
}

// Curses brings the terminal up to date; the first time, and again after a
// stop, keypad mode goes on before any key is read.
void CursesCanvas::refresh() {
    wrefresh(stdscr);
    if (!keypad_on_) write_capability("smkx");
    keypad_on_ = true;
}

TerminalAbilities CursesCanvas::abilities() const {
    TerminalAbilities out;
    out.lines = LINES;
    out.columns = COLS;
    auto text = [](const char* name) {
        const char* value = capability(name);
        return value != nullptr ? without_padding(value) : std::string();
    };
    out.plain = text("sgr0");
    out.clear = text("clear");
    if (const char* cup = capability("cup")) out.cursor_address = cup;
    out.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    const char* setaf = capability("setaf");
    const char* setab = capability("setab");
    const std::string bold = text("bold");
    for (int n = 0; n < 16; ++n) {
        const Style& style = styles_[n];
        if (style.foreground >= 0 && setaf && setab) {
            out.colour[n] = without_padding(tiparm(setaf, style.foreground));
            out.colour[n] += without_padding(tiparm(setab, COLOR_BLACK));
        }
        if (style.attr & A_BOLD) out.colour[n] += bold;
    }
    for (int b = 0; b < 256; ++b) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t n = std::wcrtomb(bytes, glyphs_[b], &state);
        if (n != static_cast<std::size_t>(-1)) out.glyph[b].assign(bytes, n);
    }
    return out;
}

}  // namespace tarven
