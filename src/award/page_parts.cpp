// The page's shared parts.
#include "award/page_parts.h"

#include <array>

#include "award/counted.h"
#include "text/text.h"

namespace tarven {

namespace {

// The text-mode palette by code page colour number (0 black, 1 blue, 2
// green, 3 cyan, 4 red, ... 14 yellow, 15 white): the terminal's colours.
constexpr std::array<const char*, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

}  // namespace

const char* palette(int colour) { return colour >= 0 && colour < 16 ? kPalette[colour] : kPalette[7]; }

void append_escaped(std::string& out, std::string_view text) {
    std::string valid;
    append_utf8_or_replacement(valid, text);
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto b = static_cast<unsigned char>(valid[i]);
        switch (b) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&#39;"; continue;
        default: break;
        }
        const bool c0 = (b < 0x20 && b != '\t' && b != '\n') || b == 0x7F;
        // U+0080..U+009F: C2 80..C2 9F.
        const bool c1 = b == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0;
        if (c0 || c1) {
            out += "\xEF\xBF\xBD";
            if (c1) ++i;
            continue;
        }
        out += valid[i];
    }
}

std::string escaped(std::string_view text) {
    std::string out;
    append_escaped(out, text);
    return out;
}

std::string_view state_words(RegionState state) {
    switch (state) {
    case RegionState::confirmed: return "confirmed";
    case RegionState::worked: return "worked, not confirmed";
    case RegionState::missing: break;
    }
    return "not worked";
}

std::string counts_heading(const AwardReport& report) {
    const std::string filters = filter_phrase(report);
    std::string out = std::to_string(report.worked()) + " of " + std::to_string(kRegionCount) + " Euro-Regions worked" +
                      (filters.empty() ? "" : " ") + filters + ", " + std::to_string(report.confirmed()) + " confirmed";
    if (report.views().options().confirmed_by != kDefaultConfirmations)
        out += " by " + confirmations_phrase(report);
    return out;
}

}  // namespace tarven
