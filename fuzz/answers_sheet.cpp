// The answers sheet over arbitrary bytes: decoded, read and loaded as an
// --answers file. Never a crash; an unusable sheet is told as
// "NAME:LINE: why"; a usable one gives each call once, upper-cased, with an
// answer, both without outer white space, in the order of the file; and the
// same bytes loaded twice agree with one reading.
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

// "NAME:LINE: why", LINE a number from 1 to `lines`.
void check_error(std::string_view error, std::string_view name, std::size_t lines) {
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
