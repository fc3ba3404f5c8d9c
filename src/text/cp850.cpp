#include "text/cp850.h"

#include <algorithm>
#include <array>

#include "text/text.h"

namespace tarven {
namespace {

// The characters of the bytes from 0x80, as the code page's standard
// mapping has them (glibc's CP850 converter agrees, byte for byte). Below
// 0x80 it is ASCII, control codes included.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr wchar_t wide_of(int byte) { return byte < 0x80 ? static_cast<wchar_t>(byte) : kHigh[byte - 0x80]; }

// (wide character, byte) for the printable bytes, sorted by character.
constexpr auto kReverse = [] {
    std::array<std::pair<wchar_t, unsigned char>, 256 - 33> reverse{};
    std::size_t n = 0;
    for (int b = 0x20; b < 256; ++b)
        if (b != 0x7F) reverse[n++] = {wide_of(b), static_cast<unsigned char>(b)};
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}();

}  // namespace

wchar_t cp850_to_wide(unsigned char byte) { return wide_of(byte); }

std::optional<unsigned char> wide_to_cp850(wchar_t ch) {
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), std::pair{ch, static_cast<unsigned char>(0)});
    if (it == kReverse.end() || it->first != ch) return std::nullopt;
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
