// Reads the tiles back out of the award's tile map: as the renderer wrote
// it, or as a browser's DOM serialises it (<rect></rect> for <rect/>).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarven::test {

struct TileSeen {
    std::string state;    // confirmed, worked or missing
    int colour = -1;      // from the class colour-N
    std::string country;  // from the class country-NAME
    std::string title;    // unescaped
    std::string number;   // the tile's text
    bool tick = false;    // a <path> mark
    bool dot = false;     // a <circle> mark
    bool legend = false;  // a key of the legend
};

inline std::string unescape_markup(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, ch] : kEntities) {
            if (text.substr(i, entity.size()) == entity) {
                out += ch;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

// Every <g class="tile ..."> in `markup`, in document order.
inline std::vector<TileSeen> tiles_in(std::string_view markup) {
    std::vector<TileSeen> tiles;
    constexpr std::string_view kOpen = "<g class=\"tile ";
    for (std::size_t at = markup.find(kOpen); at != std::string_view::npos; at = markup.find(kOpen, at + 1)) {
        const std::size_t classes_end = markup.find('"', at + kOpen.size());
        const std::size_t end = markup.find("</g>", at);
        if (classes_end == std::string_view::npos || end == std::string_view::npos) break;
        const std::string_view body = markup.substr(at, end - at);
        TileSeen tile;
        std::string_view classes = markup.substr(at + kOpen.size(), classes_end - at - kOpen.size());
        while (!classes.empty()) {
            const std::size_t blank = classes.find(' ');
            const std::string_view word = classes.substr(0, blank);
            if (word.rfind("colour-", 0) == 0) tile.colour = std::stoi(std::string(word.substr(7)));
            else if (word.rfind("country-", 0) == 0) tile.country = std::string(word.substr(8));
            else if (word == "legend-key") tile.legend = true;
            else if (tile.state.empty()) tile.state = std::string(word);
            classes = blank == std::string_view::npos ? std::string_view() : classes.substr(blank + 1);
        }
        const std::size_t title = body.find("<title>");
        const std::size_t title_end = body.find("</title>");
        if (title != std::string_view::npos && title_end != std::string_view::npos)
            tile.title = unescape_markup(body.substr(title + 7, title_end - title - 7));
        const std::size_t text = body.rfind("<text");
        if (text != std::string_view::npos) {
            const std::size_t open_end = body.find('>', text);
            const std::size_t close = body.find("</text>", text);
            if (open_end != std::string_view::npos && close != std::string_view::npos)
                tile.number = std::string(body.substr(open_end + 1, close - open_end - 1));
        }
        tile.tick = body.find("<path") != std::string_view::npos;
        tile.dot = body.find("<circle") != std::string_view::npos;
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

// Tiles of regions only, without the legend's keys.
inline std::vector<TileSeen> region_tiles_in(std::string_view markup) {
    std::vector<TileSeen> tiles;
    for (TileSeen& t : tiles_in(markup)) {
        if (!t.legend) tiles.push_back(std::move(t));
    }
    return tiles;
}

}  // namespace tarven::test
