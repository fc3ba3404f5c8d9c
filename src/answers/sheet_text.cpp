#include "answers/sheet_text.h"

#include <cstdint>

#include "text/text.h"

namespace tarven {

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16 without its byte-order mark; a lone surrogate or an odd last byte
// becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool little_endian) {
    std::string out;
    out.reserve(bytes.size());
    const auto unit_at = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return little_endian ? (a | (b << 8)) : ((a << 8) | b);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 < bytes.size()) {
                const std::uint32_t low = unit_at(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    append_code_point(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            append_code_point(out, kReplacement);
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            append_code_point(out, kReplacement);
        } else {
            append_code_point(out, unit);
        }
    }
    if (i < bytes.size()) append_code_point(out, kReplacement);
    return out;
}

// UTF-16 saved without its byte-order mark, told by its NULs: a text sheet
// holds none, and the header row's ASCII letters have a NUL beside each in
// UTF-16. 1 little endian, 2 big endian, 0 neither.
int unmarked_utf16(std::string_view bytes) {
    const std::size_t n = bytes.size() < 64 ? bytes.size() & ~std::size_t{1} : 64;
    if (n < 4) return 0;
    std::size_t even_nuls = 0, odd_nuls = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] == '\0') ++(i % 2 == 0 ? even_nuls : odd_nuls);
    }
    if (odd_nuls * 4 >= n && even_nuls == 0) return 1;
    if (even_nuls * 4 >= n && odd_nuls == 0) return 2;
    return 0;
}

}  // namespace

std::string decode_sheet_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return utf16_to_utf8(bytes.substr(2), true);
    if (bytes.starts_with("\xFE\xFF")) return utf16_to_utf8(bytes.substr(2), false);
    if (const int utf16 = unmarked_utf16(bytes)) return utf16_to_utf8(bytes, utf16 == 1);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string out;
    append_utf8_or_latin1(out, bytes);
    return out;
}

}  // namespace tarven
