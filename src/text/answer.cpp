// How a typed line becomes an answer, and the number format.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {

namespace {

NumberAnswer redo() { return {NumberAnswer::Status::redo, 0}; }
NumberAnswer overflow() { return {NumberAnswer::Status::overflow, 0}; }
NumberAnswer ok(long value) {
    return {NumberAnswer::Status::ok, static_cast<std::int16_t>(value)};
}

// &H / &O / & numbers: the digits follow without blanks. Like every answer,
// the value must lie in the 16-bit range: &H7FFF is the largest.
NumberAnswer parse_radix_number(std::string_view s) {
    int base = 8;
    if (!s.empty() && (s.front() == 'H' || s.front() == 'h')) {
        base = 16;
        s.remove_prefix(1);
    } else if (!s.empty() && (s.front() == 'O' || s.front() == 'o')) {
        s.remove_prefix(1);
    }
    long value = 0;
    bool too_big = false;
    std::size_t count = 0;
    for (; count < s.size(); ++count) {
        const char c = s[count];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            break;
        }
        if (digit >= base) break;
        if (!too_big) {
            value = value * base + digit;
            too_big = value > 0x7FFF;
        }
    }
    if (count == 0 || !only_blanks(s.substr(count))) return redo();
    if (too_big) return overflow();
    return ok(value);
}

// A decimal number with optional sign, fraction and exponent; blanks inside
// it are ignored. The value is taken exactly from its digits, rounded to the
// nearest integer with ties to even.
NumberAnswer parse_decimal_number(std::string_view line) {
    std::string text;  // the line without its blanks
    for (char c : line) {
        if (!is_blank(c)) text.push_back(c);
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // value = digits * 10^(exponent - fraction_digits); leading zeros are
    // dropped from digits, which leaves its value unchanged.
    std::string digits;
    long fraction_digits = 0;
    bool any_digit = false;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        any_digit = true;
        if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            any_digit = true;
            if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
            ++fraction_digits;
        }
    }
    if (!any_digit) return redo();

    // The exponent saturates: anything beyond a few thousand already
    // decides the outcome.
    constexpr long kExponentCap = 100000;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !is_digit(text[i])) return redo();
        for (; i < text.size() && is_digit(text[i]); ++i) {
            if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponent_negative) exponent = -exponent;
    }
    if (i != text.size()) return redo();
    if (digits.empty()) return ok(0);

    // value = 0.digits * 10^integer_digits, with digits[0] != '0'.
    const long integer_digits =
        static_cast<long>(digits.size()) - fraction_digits + exponent;
    if (integer_digits > 5) return overflow();  // at least 100000

    long magnitude = 0;
    for (long k = 0; k < integer_digits; ++k) {
        const auto index = static_cast<std::size_t>(k);
        magnitude = magnitude * 10 + (index < digits.size() ? digits[index] - '0' : 0);
    }
    // Compare the fraction with one half.
    if (integer_digits >= 0 && static_cast<std::size_t>(integer_digits) < digits.size()) {
        const std::string_view fraction = std::string_view(digits).substr(
            static_cast<std::size_t>(integer_digits));
        const bool beyond_first_nonzero =
            fraction.find_first_not_of('0', 1) != std::string_view::npos;
        if (fraction[0] > '5' || (fraction[0] == '5' && beyond_first_nonzero) ||
            (fraction[0] == '5' && magnitude % 2 == 1)) {
            ++magnitude;
        }
    }
    if (negative) magnitude = -magnitude;
    if (magnitude < -32768 || magnitude > 32767) return overflow();
    return ok(magnitude);
}

}  // namespace

std::string format_number(int value) {
    const long long v = value;
    return (v < 0 ? "-" + std::to_string(-v) : " " + std::to_string(v)) + " ";
}

TextAnswer parse_text_answer(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    line.remove_prefix(i);
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        const std::size_t close = line.find('"');
        if (close == std::string_view::npos) return {true, std::string(line)};
        if (!only_blanks(line.substr(close + 1))) return {false, {}};
        return {true, std::string(line.substr(0, close))};
    }
    if (line.find(',') != std::string_view::npos) return {false, {}};
    // Trailing tabs go with trailing spaces, as leading tabs do.
    while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
    return {true, std::string(line)};
}

NumberAnswer parse_number_answer(std::string_view line) {
    const std::string_view s = trim_blanks(line);
    if (s.empty()) return ok(0);
    if (s.front() == '&') return parse_radix_number(s.substr(1));
    return parse_decimal_number(s);
}

}  // namespace tarven
