// The answers sheet over arbitrary bytes: decoded, read and loaded as an
// --answers file. Never a crash; an unusable sheet is told as
// "NAME:LINE: why"; a usable one gives each call once, upper-cased, with an
// answer, both without outer white space, in the order of the file; the
// same bytes loaded twice agree with one reading; and no error or warning
// holds a control character from the sheet.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz/targets.h"
#include "answers/answers.h"
#include "text/text.h"

namespace tarven::fuzz {

namespace {

constexpr std::string_view kFirst = "first.tsv";
constexpr std::string_view kSecond = "second.tsv";

bool trimmed(std::string_view text) {
    return !text.empty() && !is_space(text.front()) && !is_space(text.back());
}

// A message for standard error: one line, no control character from the
// sheet but the tab (each shown as \xNN), so that no sheet drives the
// terminal.
void check_message(std::string_view message) {
    check(is_utf8(message), "a sheet's message is not UTF-8");
    check(!has_control(message), "a sheet's message holds a control character but the tab");
}

// "NAME:LINE: why", LINE a number from 1 to `lines`.
void check_error(std::string_view error, std::string_view name, std::size_t lines) {
    check_message(error);
    check(error.starts_with(name) && error.size() > name.size() && error[name.size()] == ':',
          "a sheet's error does not begin with its name");
    error.remove_prefix(name.size() + 1);
    std::size_t digits = 0, line = 0;
    while (digits < error.size() && is_digit(error[digits]) && digits < 12) line = 10 * line + (error[digits++] - '0');
    check(digits > 0 && line >= 1 && line <= lines, "a sheet's error names no line of the sheet");
    error.remove_prefix(digits);
    check(error.starts_with(": ") && error.size() > 2, "a sheet's error does not say why");
}

}  // namespace

int answers_sheet(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = decode_sheet_text(bytes);
    check(is_utf8(text), "a decoded sheet is not UTF-8");
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    }

    const SheetRead read = read_sheet(kFirst, bytes);
    if (!read.error.empty()) {
        check(read.answers.empty(), "an unusable sheet gave answers");
        check_error(read.error, kFirst, lines);
    }
    std::size_t last_line = 0;
    for (const SheetAnswer& row : read.answers) {
        check(trimmed(row.call) && trimmed(row.answer), "a call or an answer empty or not trimmed");
        check(upper_case(row.call) == row.call, "a call not upper-cased");
        check(row.line > last_line && row.line <= lines, "answers out of the order of the lines");
        last_line = row.line;
    }

    // Loaded twice, under two names: the same outcome each time; the second
    // gives every call the same answer, so it warns of nothing and wins.
    SheetAnswers book;
    const auto first = book.load(kFirst, bytes);
    check(first.value_or("") == read.error, "loading and reading the sheet differ");
    const auto second = book.load(kSecond, bytes);
    check(first.has_value() == second.has_value(), "the same sheet loaded twice differs");
    if (second) check_error(*second, kSecond, lines);
    check(book.warnings().empty(), "the same sheet loaded twice warns");
    // Loaded over a sheet that answers every call otherwise: a warning for
    // each, none with a control character.
    // (A call holding a NUL is left out: NULs make a sheet read as UTF-16.)
    const bool any_nul = std::any_of(read.answers.begin(), read.answers.end(),
                                     [](const SheetAnswer& row) { return row.call.find('\0') != std::string::npos; });
    if (!read.answers.empty() && !any_nul) {
        std::string other = "call\tanswer\n";
        for (const SheetAnswer& row : read.answers) {
            std::string cell;
            append_guarded_cell(cell, row.call);
            other += "\"";
            for (char c : cell) other += c == '"' ? std::string("\"\"") : std::string(1, c);
            other += "\"\t\x1B\xC2\x85\n";
        }
        SheetAnswers both;
        check(!both.load(kFirst, other), "a sheet of the calls read is refused");
        check(!both.load(kSecond, bytes), "a usable sheet is refused after another");
        std::size_t differ = 0;
        for (const SheetAnswer& row : read.answers) differ += !same_letters(row.answer, "\x1B\xC2\x85");
        check(both.warnings().size() == differ, "a call answered otherwise gives no warning");
        for (const std::string& warning : both.warnings()) check_message(warning);
    }
    check(book.size() == read.answers.size(), "a loaded sheet holds more or fewer answers than it gave");
    for (const SheetAnswer& row : read.answers) {
        const auto found = book.find(row.call);
        check(found && found->answer == row.answer && found->line == row.line && found->file == kSecond,
              "a loaded answer is not found as it was read");
    }
    check(book.unmatched() == 0, "an answer found counts as unmatched");
    return 0;
}

}  // namespace tarven::fuzz
