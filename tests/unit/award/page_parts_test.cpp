// The page's shared parts: escaping for HTML and XML, and the words and
// tiles made once for every page, against the same made afresh.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "award/page_parts.h"
#include "award/shown.h"
#include "award/tile_map.h"
#include "regions/regions.h"
#include "text/text.h"

namespace tarven {
namespace {

TEST(PageEscaping, MarkupControlsAndInvalidUtf8) {
    const std::string_view kReplacement = "\xEF\xBF\xBD";
    const struct {
        std::string_view text, escaped;
    } cases[] = {
        {"", ""},
        {"DL1ABC/P", "DL1ABC/P"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"<script>", "&lt;script&gt;"},
        {"tab\tline\n", "tab\tline\n"},
        // C0 controls and DEL; C1 controls (valid UTF-8, C2 80..C2 9F).
        {std::string_view("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"\x1B[2J\x7F", "\xEF\xBF\xBD[2J\xEF\xBF\xBD"},
        {"x\xC2\x85y\xC2\x9F", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
        // Valid UTF-8 kept, U+00A0 and beyond.
        {"\xC2\xA0\xC3\xA9\xE2\x9C\x93\xF0\x9F\x93\xBB", "\xC2\xA0\xC3\xA9\xE2\x9C\x93\xF0\x9F\x93\xBB"},
        // Invalid bytes one by one, the next byte read again after each.
        {"\xE2\x9C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE2<", "\xEF\xBF\xBD&lt;"},
        {"\xC0\xAF&", "\xEF\xBF\xBD\xEF\xBF\xBD&amp;"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"end\xC2", "end\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.text), c.escaped) << c.text;
        std::string out = "kept ";
        append_escaped(out, c.text);
        EXPECT_EQ(out, "kept " + std::string(c.escaped)) << c.text;
    }
    EXPECT_EQ(escaped("\xC2\x80"), kReplacement);
}

TEST(PageParts, AppendAllWritesEachPartInTurn) {
    std::string out;
    append_all(out, "<td>", esc("a<b"), std::string_view("|"), std::string("s"), '-', 42, static_cast<RegionNumber>(7),
               std::size_t{0}, -3, "</td>");
    EXPECT_EQ(out, "<td>a&lt;b|s-4270-3</td>");
}

TEST(PageParts, FixedDecimalsAsPrintf) {
    for (const double value : {0.0, 0.05, 0.15, 0.25, 1.25, 852.45, 33.333333, 99.9995, 100.0, 2.675, 1e-7}) {
        for (const int decimals : {1, 3}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            std::string out;
            append_fixed(out, value, decimals);
            EXPECT_EQ(out, expected) << value;
        }
    }
}

// The words made once, for every region, against the same made afresh.
TEST(PageParts, RegionWordsAsMadeAfresh) {
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        const RegionWords& words = region_words(n);
        EXPECT_EQ(words.label, escaped(region_label(n))) << n;
        EXPECT_EQ(words.country, escaped(country_of(n))) << n;
        std::string name;
        append_cp850_as_utf8(name, region_name(n));
        EXPECT_EQ(words.name, name) << n;
        std::string label;
        append_region_label(label, n);
        EXPECT_EQ(label, words.label) << n;
    }
    for (const RegionNumber n : {RegionNumber{0}, RegionNumber{243}}) {
        std::string label;
        append_region_label(label, n);
        EXPECT_EQ(label, escaped(region_label(n))) << n;
    }
}

// Each region and state has its own part, made once; an empty part is
// kept as made too.
int made_parts = 0;
void make_part(std::string& out, RegionNumber n, RegionState state) {
    ++made_parts;
    if (n % 7 != 0) out = std::to_string(n) + ":" + std::string(region_state_name(state));
}

TEST(PageParts, RegionPartsKeyedByRegionAndState) {
    RegionParts parts(make_part);
    made_parts = 0;
    for (int round = 0; round < 2; ++round) {
        for (RegionNumber n = 1; n <= kRegionCount; ++n) {
            for (const RegionState state : {RegionState::missing, RegionState::worked, RegionState::confirmed}) {
                std::string expected;
                if (n % 7 != 0) expected = std::to_string(n) + ":" + std::string(region_state_name(state));
                EXPECT_EQ(parts(n, state), expected);
            }
        }
    }
    EXPECT_EQ(made_parts, 3 * kRegionCount);
}

// The tiles made once, for every region and state, against the same made
// afresh; each is the region's own.
TEST(TileMapTiles, MadeOnceAsMadeAfresh) {
    for (RegionNumber n = 0; n <= kRegionCount + 1; ++n) {
        for (const RegionState state : {RegionState::missing, RegionState::worked, RegionState::confirmed}) {
            const std::string tile = region_tile(n, state);
            EXPECT_EQ(map_tile(n, state), tile) << n;
            if (n < 1 || n > kRegionCount) {
                EXPECT_EQ(tile, "") << n;
                continue;
            }
            EXPECT_EQ(tile.rfind("<g class=\"tile " + std::string(region_state_name(state)) + " ", 0), 0u) << tile;
            EXPECT_NE(tile.find("<title>" + escaped(region_label(n)) + " ("), std::string::npos) << tile;
            EXPECT_NE(tile.find(">" + std::to_string(n) + "</text></g>\n"), std::string::npos) << tile;
        }
    }
}

}  // namespace
}  // namespace tarven
