// Blanks, trimming, case, UTF-8 and TSV fields.
#include "text/text.h"

#include <algorithm>

namespace tarven {

// The result is a view into the caller's bytes, so it must not outlive them. A text of blanks
// alone is used up by the front loop and comes back empty.
std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return trim_end_blanks(text);
}

std::string_view trim_space(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim_end_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool only_blanks(std::string_view text) {
    for (char c : text) {
        if (!is_blank(c)) return false;
    }
    return true;
}

std::string upper_case(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upper(c);
    return result;
}

// The length test comes first because the loop indexes `b` by the positions of `a`. Bytes outside
// a-z must match exactly, since `upper` leaves them alone.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// The lead byte fixes the length and the range of the second byte; later bytes need only be
// 80..BF. E0 80 80 gives 0, as its second byte lies below A0.
std::size_t utf8_sequence_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // at most U+10FFFF
    } else {
        return 0;
    }
    // The size is tested before `byte(1)` is read, so a sequence cut off by the end of the text
    // counts as malformed.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = utf8_sequence_length(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

void append_utf8_or_replacement(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = utf8_sequence_length(text);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is dropped, so decoding resumes at the very next one: E2 82 41 becomes
            // two U+FFFD and then "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
}

// The choice is made for the whole text: a single malformed byte makes even its valid sequences
// read as Latin-1, so C3 A9 FF becomes three characters.
void append_utf8_or_latin1(std::string& out, std::string_view text) {
    if (is_utf8(text)) {
        out.append(text);
        return;
    }
    // Without the cast, a signed `char` from 0x80 up would turn into a huge code point.
    for (char c : text) append_code_point(out, static_cast<unsigned char>(c));
}

std::string_view utf8_prefix(std::string_view text, std::size_t size) {
    // Past this test `text[size]` exists. The loop backs up while the first byte left out is a
    // continuation: 61 C3 A9 cut at 2 gives just 61.
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

namespace {

bool is_c0_or_del(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7F; }

void append_escape(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
}

}  // namespace

// This must class bytes just as `append_visible` does, which copies the text whole when the answer
// here is false.
bool has_control(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (is_c0_or_del(b)) return true;
            continue;
        }
        const std::size_t n = utf8_sequence_length(text.substr(i));
        if (n == 0) {
            if (b <= 0x9F) return true;
            continue;
        }
        // A sequence here has at least two bytes, so `text[i + 1]` exists.
        if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
        // The loop's own `++i` adds the last step. Were the continuation bytes visited, the 89 of
        // C3 89 would pass for a lone control byte.
        i += n - 1;
    }
    return false;
}

void append_visible(std::string& out, std::string_view text) {
    if (!has_control(text)) {
        out += text;
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (is_c0_or_del(b)) {
                append_escape(out, b);
            } else {
                out += text[i];
            }
            continue;
        }
        const std::size_t n = utf8_sequence_length(text.substr(i));
        if (n == 0) {
            if (b <= 0x9F) {
                append_escape(out, b);
            } else {
                out += text[i];
            }
            continue;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (b == 0xC2 && second <= 0x9F) {
            // After C2 the second byte equals the code point, so C2 85 is written as `\x85`.
            append_escape(out, second);
        } else {
            out.append(text.substr(i, n));
        }
        i += n - 1;
    }
}

std::string visible_text(std::string_view text) {
    std::string out;
    append_visible(out, text);
    return out;
}

bool is_formula_like(std::string_view cell) {
    const std::size_t at = cell.find_first_not_of('\'');
    // An empty cell, or one of apostrophes alone, ends here.
    if (at == std::string_view::npos) return false;
    const char c = cell[at];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void append_guarded_cell(std::string& out, std::string_view cell) {
    if (is_formula_like(cell)) out += '\'';
    out += cell;
}

std::string_view unguarded_cell(std::string_view cell) {
    // The test on the rest mirrors the guard: `'=1` is written as `''=1` and loses one apostrophe
    // here, while `'abc` is left alone both ways.
    if (cell.starts_with('\'') && is_formula_like(cell.substr(1))) cell.remove_prefix(1);
    return cell;
}

void append_tsv_quoted(std::string& out, std::string_view field) {
    if (field.find('"') == std::string_view::npos && !field.starts_with('#')) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void append_tsv_blanked(std::string& out, std::string_view field) {
    // Only what this call appends is blanked; tabs and line ends already in `out` stay.
    const std::size_t start = out.size();
    if (std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(field);
    } else {
        append_utf8_or_replacement(out, field);
    }
    // Blanking after the conversion is sound because UTF-8 never uses these byte values inside a
    // longer sequence. Each is replaced singly, so CR LF becomes two spaces.
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
    }
}

}  // namespace tarven
