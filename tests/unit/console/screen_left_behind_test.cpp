// The screen left behind when the program ends, from the model and the
// terminal's abilities alone. The abilities are written as readable marks:
// "~" plain, "#" clear, "<r,c>" a cursor move, "{n}" colour n.
#include <gtest/gtest.h>

#include <string>

#include "console/screen_left_behind.h"

namespace tarven {
namespace {

// Gives each ability a visible mark, so the expected output can be written out and compared as
// plain text.
TerminalAbilities marks(int columns, int lines) {
    TerminalAbilities a;
    a.columns = columns;
    a.lines = lines;
    a.plain = "~";
    a.clear = "#";
    // The parameters are used as given, without terminfo's %i, so rows and columns count from 0
    // here while the model counts from 1: row 2, column 6 becomes "<1,5>".
    a.cursor_address = "<%p1%d,%p2%d>";
    for (int n = 0; n < 16; ++n) a.colour[n] = "{" + std::to_string(n) + "}";
    // Each byte stands for itself, except the one replaced below, which shows that output goes
    // through the glyph table.
    for (int b = 0; b < 256; ++b) a.glyph[b] = std::string(1, static_cast<char>(b));
    a.glyph[0x82] = "\xc3\xa9";  // code page 850's e acute, as UTF-8
    return a;
}

// Row and column count from 1 and the text runs to the right without wrapping, so it must fit in
// the row. Its bytes are code page 850, not UTF-8.
void put(ScreenModel& m, int row, int column, const std::string& text, std::uint8_t colour) {
    for (std::size_t i = 0; i < text.size(); ++i)
        m.at(row, column + static_cast<int>(i)) = Cell{static_cast<unsigned char>(text[i]), colour};
}

// The colour appears once for the whole row because it is written only when it changes. A shorter
// length describes a row whose last cell is left out.
std::string blank_row(int row, int length = kColumns) {
    return "<" + std::to_string(row - 1) + ",0>~{7}" + std::string(static_cast<std::size_t>(length), ' ');
}

TEST(ScreenLeftBehind, EveryCellInItsColourAndTheCursorWhereTheModelHasIt) {
    ScreenModel m;
    put(m, 2, 1, "AB", kYellow);
    put(m, 2, 3, "\x82", kYellow);
    put(m, 2, 5, "C", kLightCyan);
    m.row = 2;
    m.column = 6;
    std::string want = "~#" + blank_row(1);
    // The cells add up to the 80 columns: three yellow, one blank in colour 7, one cyan and 75
    // blanks. Each change of colour starts from plain.
    want += "<1,0>~{14}AB\xc3\xa9~{7} ~{11}C~{7}" + std::string(75, ' ');
    for (int r = 3; r <= kRows; ++r) want += blank_row(r);
    want += "~<1,5>";
    EXPECT_EQ(screen_left_behind(m, marks(80, 25)), want);
}

TEST(ScreenLeftBehind, LeavesTheLastCellWhereWritingItWouldScroll) {
    ScreenModel m;
    const TerminalAbilities scrolls = [] {
        TerminalAbilities a = marks(80, 25);
        a.last_cell_scrolls = true;
        return a;
    }();
    const std::string out = screen_left_behind(m, scrolls);
    const std::string last = blank_row(25, kColumns - 1) + "~<0,0>";
    // Without this check a shorter output would make the unsigned subtraction wrap round and
    // substr throw.
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    // On a taller terminal the 25th row is not its last: all of it is written.
    TerminalAbilities taller = scrolls;
    taller.lines = 30;
    const std::string full = blank_row(25) + "~<0,0>";
    const std::string tall = screen_left_behind(m, taller);
    EXPECT_EQ(tall.substr(tall.size() - full.size()), full);
}

struct Cursor {
    const char* name;
    int lines;
    int row, column;  // the model's cursor
    const char* move;  // where it is left
};

// A position outside the terminal is pulled back to its edge: column 81 shows on column 80, which
// is 79 counted from 0.
const Cursor kCursors[] = {
    {"in_place", 25, 3, 22, "<2,21>"},
    {"pending_wrap_shows_on_the_last_column", 25, 4, 81, "<3,79>"},
    {"row_25_on_a_24_row_terminal_shows_on_row_24", 24, 25, 1, "<23,0>"},
};

void PrintTo(const Cursor& c, std::ostream* os) { *os << c.name; }

class ScreenLeftBehindCursor : public ::testing::TestWithParam<Cursor> {};

TEST_P(ScreenLeftBehindCursor, EndsWithTheCursorMove) {
    const Cursor& c = GetParam();
    ScreenModel m;
    m.row = c.row;
    m.column = c.column;
    const std::string out = screen_left_behind(m, marks(80, c.lines));
    const std::string end = std::string("~") + c.move;
    EXPECT_EQ(out.substr(out.size() - end.size()), end);
    // A 24-row terminal gets 24 rows, no more.
    EXPECT_EQ(out.find("<" + std::to_string(c.lines) + ",0>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ScreenLeftBehind, ScreenLeftBehindCursor, ::testing::ValuesIn(kCursors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenLeftBehind, TooSmallATerminalGetsTheRowsWithTextAsLines) {
    ScreenModel m;
    put(m, 3, 1, "Callsign: DL1ABC", kYellow);
    put(m, 5, 3, "59", kLightCyan);
    put(m, 5, 6, "Sued", kLightCyan);
    // Rows before the first text and after the last are left out, but the empty row 4 between them
    // keeps its line. Blanks after the last character of a row are dropped, while those before and
    // between the words stay.
    const std::string want = "~{14}Callsign: DL1ABC~\r\n"
                             "~\r\n"
                             "~{7}  ~{11}59~{7} ~{11}Sued~\r\n";
    // The first two sizes each miss by one: 79 columns instead of 80, and 23 lines where 24 still
    // get the full screen.
    for (const auto& [columns, lines] : {std::pair{79, 25}, std::pair{80, 23}, std::pair{20, 10}})
        EXPECT_EQ(screen_left_behind(m, marks(columns, lines)), want) << columns << "x" << lines;
}

TEST(ScreenLeftBehind, TooSmallATerminalAndNothingShownLeavesNothing) {
    EXPECT_EQ(screen_left_behind(ScreenModel{}, marks(40, 10)), "");
}

TEST(ScreenLeftBehind, PlainTextWithoutColoursOrCursorMoves) {
    TerminalAbilities a = marks(80, 25);
    a.colour = {};
    a.cursor_address.clear();
    ScreenModel m;
    put(m, 1, 1, "X", kYellow);
    const std::string out = screen_left_behind(m, a);
    EXPECT_EQ(out.substr(0, 5), "~#~X~");
    // The model holds neither of these characters, so finding one would mean that a cursor move or
    // a colour had been written.
    EXPECT_EQ(out.find('<'), std::string::npos);
    EXPECT_EQ(out.find('{'), std::string::npos);
}

}  // namespace
}  // namespace tarven
