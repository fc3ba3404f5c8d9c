// Text below the rules: blanks, trimming and case with one meaning each,
// how a typed line becomes an answer, code page 850 and UTF-8. Nothing here
// knows a terminal, a rule or a log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp850.h"

namespace tarven {

// --- Characters ---------------------------------------------------------------

// A blank of a typed line: a space or a tab.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
// ASCII white space: a blank, a line end, a form feed or a vertical tab.
constexpr bool is_space(char c) { return is_blank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The letters a-z as A-Z; every other byte unchanged.
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// --- Trimming and case ------------------------------------------------------

// Without the blanks (spaces, tabs) at either end: a typed line's words.
std::string_view trim_blanks(std::string_view text);
// Without the white space at either end: a value read from a file.
std::string_view trim_space(std::string_view text);
// Without the blanks at its end alone: a line as printed, for output.
std::string_view trim_end_blanks(std::string_view text);
// True when every byte is a blank (so also for the empty text).
bool only_blanks(std::string_view text);

std::string upper_case(std::string_view text);
// True when `a` and `b` are equal but for the case of ASCII letters.
bool same_letters(std::string_view a, std::string_view b);

// --- Typed answers ----------------------------------------------------------

// The number format: sign position (blank or "-"), decimal digits, one blank.
std::string format_number(int value);

// A typed line as a text answer: what lies between quotes, or the line
// without its outer blanks; not ok for a comma outside quotes or text
// after the closing quote.
struct TextAnswer {
    bool ok = false;
    std::string text;
};
TextAnswer parse_text_answer(std::string_view line);

// A typed line as a number: decimal with sign, fraction and exponent, or
// &H / &O / & digits; in the 16-bit range.
struct NumberAnswer {
    enum class Status : std::uint8_t { ok, redo, overflow };
    Status status = Status::redo;
    std::int16_t value = 0;
};
NumberAnswer parse_number_answer(std::string_view line);

// --- UTF-8 ------------------------------------------------------------------

// The code point `cp` (at most U+10FFFF) onto `out` as UTF-8.
inline void append_code_point(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
// At most `size` bytes of UTF-8 `text`, not cutting a sequence in two.
std::string_view utf8_prefix(std::string_view text, std::size_t size);

// The length of the well-formed UTF-8 sequence at the start of `text`
// (shortest form, no surrogates, at most U+10FFFF); 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);
// True when all of `text` is well-formed UTF-8.
bool is_utf8(std::string_view text);
// `text` onto `out`, each byte that does not start a well-formed sequence
// written as U+FFFD.
void append_utf8_or_replacement(std::string& out, std::string_view text);
// `text` as UTF-8 where it is UTF-8, otherwise read as Latin-1.
void append_utf8_or_latin1(std::string& out, std::string_view text);
// Code page 850 text (the program's own texts) onto `out` as UTF-8.
void append_cp850_as_utf8(std::string& out, std::string_view text);
// The same as plain ASCII, for files whose text must be ASCII (ADIF's
// String type): a letter with a mark as the letter alone ("Acores"), any
// other character that ASCII lacks as '?'.
void append_cp850_as_ascii(std::string& out, std::string_view text);

// --- Text from outside, shown ----------------------------------------------

// `text` from outside (a log, a sheet, a batch line) as it may be shown on a
// terminal or in a report: every control character but the tab as `\xNN`
// in capital hex: C0, DEL, and C1 (U+0080..U+009F) by its code point, both
// as UTF-8 (C2 80..C2 9F) and as a lone byte that starts no well-formed
// sequence. Every other byte is kept, so text without such characters is
// unchanged.
void append_visible(std::string& out, std::string_view text);
std::string visible_text(std::string_view text);
// True when `text` holds a character append_visible would change.
bool has_control(std::string_view text);

// --- Spreadsheet cells ------------------------------------------------------

// A cell a spreadsheet would run as a formula: one that begins with '=',
// '+', '-', '@', a tab or a carriage return, after any number of "'".
bool is_formula_like(std::string_view cell);
// `cell` as written to a sheet: with a leading "'" when it is formula-like,
// so that a spreadsheet reads it as text.
void append_guarded_cell(std::string& out, std::string_view cell);
// A cell read back: one leading "'" dropped where the rest is formula-like,
// so that guarded(cell) reads as cell.
std::string_view unguarded_cell(std::string_view cell);

// --- TSV fields ---------------------------------------------------------------

// Two ways to keep a field from breaking its TSV row.
// Quoted: `field` (holding no tab or line end) as a field a TSV reader takes
// back as it is: between quotes, its quotes doubled, where it holds a quote
// or starts with "#", which a reader would take for a quoted field or a
// comment; as it is otherwise.
void append_tsv_quoted(std::string& out, std::string_view field);
// Blanked: bytes from outside as UTF-8 (each byte that starts no
// well-formed sequence as U+FFFD), their tabs and line ends as blanks.
void append_tsv_blanked(std::string& out, std::string_view field);

}  // namespace tarven
