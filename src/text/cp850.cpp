#include "text/cp850.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

#include "text/text.h"

namespace tarven {
namespace {

// Converts `count` bytes to as many wide characters; false unless all were.
bool convert(iconv_t cd, const char* bytes, std::size_t count, wchar_t* out) {
    char* in_ptr = const_cast<char*>(bytes);
    std::size_t in_left = count;
    char* out_ptr = reinterpret_cast<char*>(out);
    std::size_t out_left = count * sizeof(wchar_t);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) &&
           in_left == 0 && out_left == 0;
}

struct Cp850Table {
    std::array<wchar_t, 256> wide{};
    // (wide character, byte) for the printable bytes, sorted by character.
    std::array<std::pair<wchar_t, unsigned char>, 256 - 33> reverse{};

    Cp850Table() {
        iconv_t cd = iconv_open("WCHAR_T", "CP850");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert from CP850");
        // All 256 bytes in one call; byte by byte only if that fails.
        std::array<char, 256> bytes;
        for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
        if (!convert(cd, bytes.data(), bytes.size(), wide.data())) {
            for (int b = 0; b < 256; ++b) {
                if (!convert(cd, &bytes[b], 1, &wide[b])) wide[b] = L'?';
            }
        }
        iconv_close(cd);

        std::size_t n = 0;
        for (int b = 0x20; b < 256; ++b)
            if (b != 0x7F) reverse[n++] = {wide[b], static_cast<unsigned char>(b)};
        std::sort(reverse.begin(), reverse.end());
    }
};

const Cp850Table& table() {
    static const Cp850Table instance;
    return instance;
}

}  // namespace

wchar_t cp850_to_wide(unsigned char byte) { return table().wide[byte]; }

std::optional<unsigned char> wide_to_cp850(wchar_t ch) {
    const auto& rev = table().reverse;
    auto it = std::lower_bound(rev.begin(), rev.end(), std::pair{ch, static_cast<unsigned char>(0)});
    if (it == rev.end() || it->first != ch) return std::nullopt;
    return it->second;
}

namespace {

// The ASCII of each code page 850 byte from 0x80: its letter without the
// mark, or "?" for what is no letter.
constexpr const char* kCp850Ascii[128] = {
    "C", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "A", "A",    // 0x80
    "E", "ae", "AE", "o", "o", "o", "u", "u", "y", "O", "U", "o", "?", "O", "x", "f",  // 0x90
    "a", "i", "o", "u", "n", "N", "a", "o", "?", "?", "?", "?", "?", "?", "?", "?",    // 0xA0
    "?", "?", "?", "?", "?", "A", "A", "A", "?", "?", "?", "?", "?", "?", "?", "?",    // 0xB0
    "?", "?", "?", "?", "?", "?", "a", "A", "?", "?", "?", "?", "?", "?", "?", "?",    // 0xC0
    "d", "D", "E", "E", "E", "i", "I", "I", "I", "?", "?", "?", "?", "?", "I", "?",    // 0xD0
    "O", "ss", "O", "O", "o", "O", "?", "th", "Th", "U", "U", "U", "y", "Y", "?", "?", // 0xE0
    "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", " ",    // 0xF0
};

// `text` onto `out`: runs of ASCII at once, each other byte as `other` writes it.
template <class Other>
void append_ascii_runs(std::string& out, std::string_view text, Other other) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) continue;
        out.append(text.substr(run, i - run));
        other(out, b);
        run = i + 1;
    }
    out.append(text.substr(run));
}

}  // namespace

void append_cp850_as_utf8(std::string& out, std::string_view text) {
    append_ascii_runs(out, text, [](std::string& o, unsigned char b) {
        append_code_point(o, static_cast<char32_t>(cp850_to_wide(b)));
    });
}

void append_cp850_as_ascii(std::string& out, std::string_view text) {
    append_ascii_runs(out, text, [](std::string& o, unsigned char b) { o += kCp850Ascii[b - 0x80]; });
}

std::string cp850_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_cp850_as_utf8(out, text);
    return out;
}

}  // namespace tarven
