// The page's shared parts.
#include "award/page_parts.h"

#include <array>
#include <charconv>

#include "award/counted.h"
#include "award/shown.h"
#include "text/cp850.h"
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

namespace {

// Bytes that stand for themselves in HTML and XML: printable ASCII but the
// five that markup uses, tab and newline.
constexpr std::array<bool, 256> kPlain = [] {
    // Starts as false throughout, so control bytes, DEL and the bytes from 0x80 up stay false and
    // leave the fast run in append_escaped().
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) plain[b] = true;
    for (unsigned char b : {'&', '<', '>', '"', '\''}) plain[b] = false;
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    // A pass copies a plain run, then deals with the one byte or sequence that ended it, so p
    // moves forward each time. For a&b it appends a, then the entity, then b, and stops at the
    // break.
    while (p != end) {
        // A run that needs nothing, appended whole.
        const char* run = p;
        while (p != end && kPlain[static_cast<unsigned char>(*p)]) ++p;
        out.append(run, p);
        if (p == end) break;
        const auto b = static_cast<unsigned char>(*p);
        switch (b) {
        case '&': out += "&amp;"; ++p; continue;
        case '<': out += "&lt;"; ++p; continue;
        case '>': out += "&gt;"; ++p; continue;
        case '"': out += "&quot;"; ++p; continue;
        case '\'': out += "&#39;"; ++p; continue;
        default: break;
        }
        if (b < 0x80) {  // a C0 control or DEL
            out += "\xEF\xBF\xBD";
            ++p;
            continue;
        }
        // 0 says that no valid sequence starts here. The look at p[1] below comes after that test,
        // so the second byte of a C2 sequence lies inside the text.
        const std::size_t n = utf8_sequence_length(std::string_view(p, static_cast<std::size_t>(end - p)));
        // Invalid UTF-8, and U+0080..U+009F (C2 80..C2 9F): a replacement.
        if (n == 0 || (b == 0xC2 && static_cast<unsigned char>(p[1]) < 0xA0)) {
            out += "\xEF\xBF\xBD";
            // After an invalid byte the next one is looked at afresh; C2 85 is skipped as a pair
            // and leaves one replacement.
            p += n == 0 ? 1 : n;
            continue;
        }
        out.append(p, n);
        p += n;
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

void append_fixed(std::string& out, double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point that leaves 201
    // places, which decimals must not exceed.
    char text[512];  // the widest double in fixed notation, with room for the decimals
    const std::to_chars_result made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    out.append(text, made.ptr);
}

// The table is filled on the first call and shared after that. n must be 1 to 242, as n - 1 is not
// checked; append_region_label() tests it first.
const RegionWords& region_words(RegionNumber n) {
    static const std::array<RegionWords, kRegionCount> words = [] {
        std::array<RegionWords, kRegionCount> all;
        for (RegionNumber r = 1; r <= kRegionCount; ++r) {
            RegionWords& w = all[r - 1];
            append_escaped(w.label, region_label(r));
            append_escaped(w.country, country_of(r));
            append_cp850_as_utf8(w.name, region_name(r));
        }
        return all;
    }();
    return words[n - 1];
}

// made_ tells a part not yet made from one that is empty. at() throws for a number past the table
// before made_ is read, and the returned reference stays good while the object lives, as parts_
// keeps its size.
const std::string& RegionParts::operator()(RegionNumber n, RegionState state) {
    const auto s = static_cast<std::size_t>(state);
    std::string& part = parts_.at(static_cast<std::size_t>(n))[s];
    if (!made_[static_cast<std::size_t>(n)][s]) {
        make_(part, n, state);
        made_[static_cast<std::size_t>(n)][s] = true;
    }
    return part;
}

void append_region_label(std::string& out, RegionNumber n) {
    if (n >= 1 && n <= kRegionCount) out += region_words(n).label;
    else append_escaped(out, region_label(n));
}

std::string counts_heading(const AwardReport& report) {
    // The phrase may be empty; the blank before it is then left out, so the comma follows "worked"
    // directly.
    const std::string filters = filter_phrase(report);
    std::string out = std::to_string(report.worked()) + " of " + std::to_string(kRegionCount) + " Euro-Regions worked" +
                      (filters.empty() ? "" : " ") + filters + ", " + std::to_string(report.confirmed()) + " confirmed";
    if (report.views().options().confirmed_by != kDefaultConfirmations)
        out += " by " + confirmations_phrase(report);
    return out;
}

}  // namespace tarven
