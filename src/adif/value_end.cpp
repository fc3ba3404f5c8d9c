// A value's end, over bytes held in one piece.
#include "adif/value_end.h"

#include "text/text.h"

namespace tarven {

namespace {

// The byte count of a UTF-8 sequence from its first byte; 0 when it cannot start one.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

bool is_value_boundary(char c) { return c == '<' || is_space(c); }

ValueEnd value_end(std::string_view bytes, std::size_t value, std::uint64_t length, bool whole) {
    const std::size_t end = value + static_cast<std::size_t>(length);
    if (length == 0 || length > kMaxRepair) return {end};
    // Bytes up to `upto` missing: the bytes counted stand, or more are wanted.
    auto short_of = [&](std::size_t upto) -> ValueEnd { return {end, whole ? 0 : upto}; };
    if (end >= bytes.size()) return short_of(end + 1);
    if (is_value_boundary(bytes[end])) return {end};
    std::size_t i = value;
    for (std::uint64_t count = 0; count < length; ++count) {
        if (i >= bytes.size()) return short_of(i + 1);
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int n = utf8_length(lead);
        if (n == 0 || (i >= end && lead == '<')) return {end};
        if (i + static_cast<std::size_t>(n) > bytes.size()) return short_of(i + static_cast<std::size_t>(n));
        for (int k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return {end};
        }
        i += static_cast<std::size_t>(n);
    }
    if (i <= end) return {end};
    // The end of the log ends a value too.
    if (i >= bytes.size()) return whole ? ValueEnd{i} : ValueEnd{end, i + 1};
    return {is_value_boundary(bytes[i]) ? i : end};
}

}  // namespace tarven
