// Painting and wrapping the text report.
#include "award/text_layout.h"

#include <algorithm>

namespace tarven {

std::string Painter::operator()(std::string_view text, Style style) const {
    if (!colour_ || (style.colour < 0 && !style.bold && !style.dim)) return std::string(text);
    std::string out = "\x1b[";
    auto add = [&out](int code) {
        if (out.size() > 2) out += ';';
        out += std::to_string(code);
    };
    if (style.bold) add(1);
    if (style.dim) add(2);
    if (style.colour >= 0 && light_ && light_background_shade(style.colour) >= 0) {
        add(38);
        add(5);
        add(light_background_shade(style.colour));
    } else if (style.colour >= 0) {
        // The code page's colours in terminal order: blue and red, cyan
        // and brown change places.
        static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        add((style.colour >= 8 ? 90 : 30) + kAnsi[style.colour & 7]);
    }
    out += 'm';
    out += text;
    out += "\x1b[0m";
    return out;
}

int light_background_shade(int colour) {
    // By code page number: black, blue, green, cyan, red, magenta, brown,
    // light grey; dark grey, light blue, light green, light cyan, light red,
    // light magenta, yellow, white. The light ones a little lighter than
    // their dark ones where a shade reads at 3:1; white, the brightest on a
    // dark background, the darkest grey on a light one.
    static constexpr int kShades[16] = {16, 19, 22, 23, 124, 90, 94, 243, 239, 27, 28, 30, 160, 163, 100, 236};
    return colour >= 0 && colour < 16 ? kShades[colour] : -1;
}

std::size_t width_of(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void append_wrapped(std::string& out, const std::vector<TextPiece>& pieces, std::string_view first,
                    std::string_view indent, const Painter& paint) {
    std::string line(first);
    std::size_t width = width_of(first);
    for (const TextPiece& piece : pieces) {
        const std::size_t need = 1 + width_of(piece.text) + piece.tail.size();
        if (width + need > kTextWidth && width > indent.size()) {
            out += line;
            out += '\n';
            line = std::string(indent);
            width = indent.size();
        }
        line += ' ';
        line += paint(piece.text, piece.style);
        line += piece.tail;
        width += need;
    }
    out += line;
    out += '\n';
}

std::vector<TextPiece> listed(std::vector<TextPiece> items) {
    for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].tail = ",";
    return items;
}

std::vector<TextPiece> words_of(std::string_view text) {
    std::vector<TextPiece> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back({std::string(text.substr(at, end - at))});
        at = end + 1;
    }
    return words;
}

std::string count_text(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace tarven
