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

}  // namespace

std::string decode_sheet_text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return utf16_to_utf8(bytes.substr(2), true);
    if (bytes.starts_with("\xFE\xFF")) return utf16_to_utf8(bytes.substr(2), false);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string out;
    append_utf8_or_latin1(out, bytes);
    return out;
}

}  // namespace tarven
