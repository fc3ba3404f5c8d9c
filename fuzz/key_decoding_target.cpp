// The key decoder over arbitrary terminal input (the console's room alone).
#include <algorithm>
#include <clocale>
#include <deque>
#include <string_view>

#include "console/key_decoding.h"
#include "fuzz/targets.h"

namespace tarven::fuzz {

namespace {

std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

int key_decoding(const std::uint8_t* data, std::size_t size) {
    // Pieces of input, each a length byte and that many bytes; the escape
    // delay passes after each piece.
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)utf8;
    KeyDecoder decoder({{"\x1b[L", Key::Kind::insert}, {"\x1bH", Key::Kind::home}});
    std::deque<Key> keys;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < size;) {
        const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
        const std::string_view piece = as_text(data + i + 1, length);
        i += 1 + length;
        const std::size_t before = keys.size();
        decoder.feed(piece, keys);
        decoder.expire(keys);
        bytes += piece.size();
        check(!decoder.pending(), "still waiting after the escape delay");
        check(keys.size() <= bytes, "more keys than bytes");
        // Plain ASCII text, with nothing open before it, is typed as it is.
        if (!piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
            check(keys.size() - before == piece.size(), "plain text not typed key for key");
            for (std::size_t n = 0; n < piece.size(); ++n)
                check(keys[before + n] == Key::character(static_cast<unsigned char>(piece[n])), "plain text changed");
        }
    }
    for (const Key& key : keys) {
        if (key.kind == Key::Kind::character) {
            check(key.byte >= 0x20 || key.byte == '\t', "a control code decoded as a character");
            check(key.byte != 0x7F, "DEL decoded as a character");
        }
    }
    return 0;
}

}  // namespace tarven::fuzz
