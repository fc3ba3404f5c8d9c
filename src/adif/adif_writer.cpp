// Fields written as the annotation adds them.
#include "adif/adif_writer.h"

#include <algorithm>
#include <charconv>

namespace tarven {

void append_field(std::string& out, std::string_view name, std::string_view value, std::string_view separator) {
    // "<NAME:LENGTH>" made in place, then appended with the value at once.
    char tag[96];
    // Besides the name, the tag needs three marks and at most 20 digits for a 64-bit size, so
    // names up to 72 bytes fit the buffer.
    if (name.size() + 24 > sizeof tag) {
        out += '<';
        out += name;
        out += ':';
        out += std::to_string(value.size());
        out += '>';
    } else {
        char* p = tag;
        *p++ = '<';
        p = std::copy(name.begin(), name.end(), p);
        *p++ = ':';
        p = std::to_chars(p, tag + sizeof tag, value.size()).ptr;
        *p++ = '>';
        out.append(tag, static_cast<std::size_t>(p - tag));
    }
    out += value;
    out += separator;
}

// The views returned point to literals, so the annotator may keep one from record to record.
std::string_view separator_before_end(const AdifSegment& record) {
    const std::string_view before = record.bytes.substr(0, record.end_tag);
    // Tested before the bare "\n", which would match here too and lose the "\r".
    if (before.ends_with("\r\n")) return "\r\n";
    if (before.ends_with("\n")) return "\n";
    return " ";
}

// Counts one separator at most: of two blanks the second stays. `at` may equal the size, giving 0;
// past it substr throws.
std::size_t separator_length(std::string_view bytes, std::size_t at) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with("\r\n")) return 2;
    if (rest.starts_with("\n") || rest.starts_with(" ")) return 1;
    return 0;
}

}  // namespace tarven
