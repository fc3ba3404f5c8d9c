// The answers sheets' tests: a sheet's rows as pairs to compare, and a
// text as UTF-16 with its byte-order mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "answers/sheet_reader.h"

namespace tarven {
// Each test file its own copy: no name here meets another file's.
namespace {

inline std::string utf16(std::string_view utf8_ascii_or_latin1, bool little_endian) {
    // Each byte as one code unit (the test texts are ASCII or Latin-1).
    std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : utf8_ascii_or_latin1) {
        const char hi = 0, lo = c;
        out += little_endian ? lo : hi;
        out += little_endian ? hi : lo;
    }
    return out;
}

struct Pair {
    std::string call, answer;
    std::size_t line;
    bool operator==(const Pair&) const = default;
};

inline std::vector<Pair> answers_of(const SheetRead& read) {
    std::vector<Pair> out;
    for (const SheetAnswer& a : read.answers) out.push_back({a.call, a.answer, a.line});
    return out;
}

}  // namespace
}  // namespace tarven
