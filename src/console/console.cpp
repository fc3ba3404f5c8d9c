#include "console/console.h"

#include <algorithm>

#include "console/line_editor.h"

namespace tarven {

void ScreenModel::clear() {
    for (auto& line : cells_) line.fill(Cell{});
    row = 1;
    column = 1;
}

std::string ScreenModel::row_text(int r) const {
    std::string text;
    text.reserve(kColumns);
    for (const Cell& cell : cells_[r - 1]) text.push_back(static_cast<char>(cell.ch));
    return text;
}

void ScreenModel::scroll_up() {
    std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
    cells_[kScrollRows - 1].fill(Cell{});
}

// --- output -----------------------------------------------------------------

void Console::clear_screen() { screen_.clear(); }

void Console::move_to(int row, int column) {
    screen_.row = std::clamp(row, 1, kRows);
    screen_.column = std::clamp(column, 1, kColumns);
}

void Console::set_colour(int colour) { screen_.colour = static_cast<std::uint8_t>(colour & 15); }

// Column 1 of the next row; on the last scrolling row the rows above move up.
void Console::line_break() {
    screen_.column = 1;
    if (screen_.row == kScrollRows) {
        screen_.scroll_up();
    } else if (screen_.row < kRows) {
        ++screen_.row;
    }
}

// Writes one character at the cursor. A character written in column 80
// leaves the wrap due; the next character starts the next row. A control
// code (a tab kept in an answer that is printed back) shows as a blank.
void Console::put_char(unsigned char ch) {
    if (screen_.column > kColumns) line_break();
    Cell& cell = screen_.at(screen_.row, screen_.column);
    cell.ch = ch < 0x20 || ch == 0x7F ? ' ' : ch;
    cell.colour = screen_.colour;
    ++screen_.column;
}

// An item that does not fit in the rest of the row starts on the next row,
// unless the cursor is already at column 1.
void Console::print_item(std::string_view item) {
    const int left = kColumns - screen_.column + 1;
    if (screen_.column > 1 && static_cast<int>(item.size()) > left) line_break();
    for (char ch : item) put_char(static_cast<unsigned char>(ch));
}

void Console::print_line(std::string_view text) {
    print_item(text);
    line_break();
}

void Console::print_text(std::string_view text) { print_item(text); }

void Console::print_number(int value) { print_item(format_number(value)); }

void Console::beep() {
    terminal_.present(screen_);
    terminal_.bell();
}

// --- input ------------------------------------------------------------------

void Console::on_interrupt() {
    screen_.cursor_visible = false;
    if (screen_.column != 1) line_break();
    print_line("*Break*");
    terminal_.present(screen_);
    throw ProgramEnd(kExitBreak);
}

void Console::on_input_lost() { throw ProgramEnd(kExitInputLost); }

// Reads one line after a prompt already printed at the cursor. The typed
// text is echoed from where the prompt ended, wrapping at column 80 and
// scrolling like any output; the cursor marks the editing position. Every
// line starts in insert mode.
std::string Console::read_line() {
    LineEditor editor;
    const std::string& line = editor.line();
    // Where the line starts; it moves up when echoing scrolls the screen.
    int start_row = screen_.row;
    int start_col = screen_.column;
    std::size_t shown = 0;  // characters drawn last time (to blank what was removed)

    // Position of the n-th character of the line on screen.
    auto place = [&](std::size_t n) {
        const int offset = start_col - 1 + static_cast<int>(n);
        return std::pair{start_row + offset / kColumns, offset % kColumns + 1};
    };

    auto redraw = [&] {
        const std::size_t pos = editor.position();
        // Scroll until the position after the last character is on screen.
        while (place(std::max(line.size(), pos)).first > kScrollRows && start_row <= kScrollRows) {
            screen_.scroll_up();
            --start_row;
        }
        const std::size_t extent = std::max(shown, line.size());
        for (std::size_t n = 0; n < extent; ++n) {
            auto [r, c] = place(n);
            if (r < 1 || r > kScrollRows) continue;
            Cell& cell = screen_.at(r, c);
            if (n < line.size()) {
                const unsigned char ch = static_cast<unsigned char>(line[n]);
                cell.ch = ch == '\t' ? ' ' : ch;
                cell.colour = screen_.colour;
            } else {
                cell = Cell{};
            }
        }
        shown = line.size();
        auto [r, c] = place(pos);
        screen_.row = std::clamp(r, 1, kScrollRows);
        screen_.column = c;
        screen_.cursor_block = !editor.insert_mode();
    };

    // A prompt that filled the row exactly leaves the wrap due: typing
    // starts on the next row.
    const bool wrapped_before_typing = start_col > kColumns;
    if (wrapped_before_typing) {
        line_break();
        start_row = screen_.row;
        start_col = 1;
    }
    screen_.cursor_visible = true;
    redraw();

    for (;;) {
        terminal_.present(screen_);
        switch (editor.press(terminal_.read_key())) {
        case LineEditor::Effect::none: break;
        case LineEditor::Effect::edited: redraw(); break;
        case LineEditor::Effect::refused: terminal_.refuse(); break;
        case LineEditor::Effect::interrupted:
            redraw();
            screen_.cursor_block = false;
            on_interrupt();
        case LineEditor::Effect::input_ended:
            screen_.cursor_block = false;
            on_input_lost();
        case LineEditor::Effect::entered: {
            redraw();
            // The cursor goes to column 1 of the row after the line's end.
            if (!line.empty() || !wrapped_before_typing) {
                const int last_row = line.empty() ? start_row : place(line.size() - 1).first;
                screen_.row = std::clamp(last_row, 1, kScrollRows);
                line_break();
            }
            screen_.cursor_visible = false;
            screen_.cursor_block = false;
            return line;
        }
        }
    }
}

std::string Console::ask_text(std::string_view prompt) {
    for (;;) {
        for (char ch : prompt) put_char(static_cast<unsigned char>(ch));
        const TextAnswer answer = parse_text_answer(read_line());
        if (answer.ok) return answer.text;
        line_break();
        print_line("Redo from start");
    }
}

std::int16_t Console::ask_number(std::string_view prompt) {
    for (;;) {
        for (char ch : prompt) put_char(static_cast<unsigned char>(ch));
        const NumberAnswer answer = parse_number_answer(read_line());
        if (answer.status == NumberAnswer::Status::ok) return answer.value;
        line_break();
        if (answer.status == NumberAnswer::Status::overflow) print_line("Overflow");
        print_line("Redo from start");
    }
}

std::string Console::ask_yes_no(std::string_view prompt) { return upper_case(ask_text(prompt)); }

void Console::wait_key() {
    screen_.cursor_visible = false;
    terminal_.present(screen_);
    const Key key = terminal_.read_key();
    if (key.kind == Key::Kind::interrupt) on_interrupt();
    if (key.kind == Key::Kind::end_of_input) on_input_lost();
}

}  // namespace tarven
