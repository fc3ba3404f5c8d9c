// The award's page and tile map, as written (the browser test reads them
// back as a browser sees them).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/award_tiles.h"
#include "award/award_page.h"
#include "regions/regions.h"
#include "text/cp850.h"

namespace tarven {
namespace {

using test::region_tiles_in;
using test::TileSeen;

// Every state somewhere in every block, and the regions whose names need
// care (136 holds '&', 111 a c cedilla) in each state.
AwardPage mixed_page() {
    AwardPage page;
    // Regions count from 1 and index the array directly. The remainder is cast to a state, so this
    // relies on the enumerators having the values 0, 1 and 2.
    for (RegionNumber n = 1; n <= kRegionCount; ++n)
        page.regions[static_cast<std::size_t>(n)] = static_cast<RegionState>(n % 3);
    // The rows are counted from page.regions, so they can be made only after the loop has filled
    // it.
    page.member_states = member_state_rows(page);
    page.records = {40, 30, 5, 3, 2};
    return page;
}

// Turns a country's name into the class its tiles carry: "United Kingdom" becomes
// "united-kingdom". Only the ASCII letters A to Z are lowered, whatever the locale; other bytes
// pass unchanged.
std::string country_class(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Compares the tiles read from a rendering with the page it was made from. The tiles may come in
// any order, for each is looked up by its own number. An ASSERT here leaves only this helper, so
// the calling test goes on to its next rendering.
void expect_tiles_match(const std::vector<TileSeen>& tiles, const AwardPage& page) {
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kRegionCount));
    // One slot more than there are regions, so that a region's number is its index; slot 0 stays
    // unused.
    std::vector<int> seen(kRegionCount + 1);
    for (const TileSeen& t : tiles) {
        const int n = std::stoi(t.number);
        // Must come before the number is used as an index into seen and the page.
        ASSERT_TRUE(n >= 1 && n <= kRegionCount) << t.number;
        ++seen[static_cast<std::size_t>(n)];
        const RegionState state = page.state(static_cast<RegionNumber>(n));
        EXPECT_EQ(t.state, region_state_name(state)) << n;
        EXPECT_EQ(t.colour, block_colour(static_cast<RegionNumber>(n))) << n;
        EXPECT_EQ(t.country, country_class(block_of(static_cast<RegionNumber>(n))->name)) << n;
        // region_name gives code page 850, so the name is converted before it is sought. The '&'
        // of region 136 is compared bare, which means that the title has to arrive here with its
        // escapes already undone.
        EXPECT_NE(t.title.find(std::to_string(n) + " " + cp850_to_utf8(region_name(static_cast<RegionNumber>(n)))),
                  std::string::npos)
            << t.title;
        // A sign besides the colour: a tick when confirmed, a dot when worked.
        EXPECT_EQ(t.tick, state == RegionState::confirmed) << n;
        // The signs exclude each other: a confirmed region has the tick and no dot, a missing one
        // has neither.
        EXPECT_EQ(t.dot, state == RegionState::worked) << n;
    }
    // The right total alone would let one region drawn twice hide another left out.
    for (int n = 1; n <= kRegionCount; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], 1) << n;
}

TEST(AwardPageTest, EachRegionIsOneTileWithItsStateColourAndName) {
    const AwardPage page = mixed_page();
    // The picture and the page have to pass the same comparison, so they cannot drift apart in
    // what a tile says.
    expect_tiles_match(region_tiles_in(render_award_svg(page)), page);
    expect_tiles_match(region_tiles_in(render_award_html(page)), page);
}

TEST(AwardPageTest, RegionNamesAreUtf8AndEscaped) {
    const std::string svg = render_award_svg(mixed_page());
    EXPECT_NE(svg.find("136 London &amp; The Home Counties"), std::string::npos);
    EXPECT_NE(svg.find("111 A\xC3\xA7ores"), std::string::npos);  // from code page 850's 0x87
    // The cedilla is C3 A7 in UTF-8, so a byte 0x87 would show a name written without conversion.
    // The whole picture is searched: any new text whose UTF-8 contains that byte would fail here
    // as well.
    EXPECT_EQ(svg.find("\x87"), std::string::npos);
}

TEST(AwardPageTest, TheLegendShowsEachStateWithItsSign) {
    // An empty page will do, as the legend does not depend on what was worked. The order of the
    // keys is checked along with their names.
    const std::vector<TileSeen> all = test::tiles_in(render_award_svg(AwardPage{}));
    std::vector<std::string> keys;
    for (const TileSeen& t : all) {
        if (t.legend) keys.push_back(t.state);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"confirmed", "worked", "missing"}));
}

// What the user gave (calls, questions, bands, the logs' names) cannot add
// markup, leave the page's character set, or break the XML of the picture.
TEST(AwardPageTest, EveryTextIsEscapedAndValidUtf8) {
    // Holds all five characters that XML escapes: both angle brackets, the ampersand and both
    // quotes.
    const std::string hostile = "<script>alert('x')</script> & \"q\"";
    AwardPage page = mixed_page();
    // 0xFF occurs nowhere in valid UTF-8, and 0x01 is a character that XML 1.0 does not allow even
    // when escaped.
    page.source = hostile + " \xFF \x01";
    page.qsl_requests = {{59, hostile, "2024-03-12", "<b>", "CW"}};
    page.open_questions = {{hostile, hostile, 2, {hostile, "G4XYZ"}, true}};
    page.breakdown = Breakdown{"<band>", {hostile}, {{59, {RegionState::worked}}}};
    const std::string html = render_award_html(page);
    // These are searches over the whole page, so they also bind its own markup: it may not hold a
    // script, a <b> element or a quoted x or q, or the test could no longer tell them from the
    // user's text.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<band>"), std::string::npos);
    EXPECT_EQ(html.find("'x'"), std::string::npos);
    EXPECT_EQ(html.find("\"q\""), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"), std::string::npos);
    EXPECT_NE(html.find(" \xEF\xBF\xBD \xEF\xBF\xBD"), std::string::npos);  // U+FFFD for 0xFF and for ^A
    EXPECT_EQ(html.find('\x01'), std::string::npos);
}

TEST(AwardPageTest, ThePageNeedsNothingFromTheNetwork) {
    // The optional sections are filled so that their markup is searched too.
    AwardPage page = mixed_page();
    page.qsl_requests = {{2, "IK1ABC", "2024-01-02", "20m", "SSB"}};
    page.open_questions = {{"Italy", "Province?", 1, {"IK1ABC"}, false}};
    page.breakdown = Breakdown{"band", {"20m"}, {{2, {RegionState::worked}}}};
    const std::string html = render_award_html(page);
    // Plain text search: even a visible sentence containing "http" would fail, not just a link.
    for (const char* outside : {"http", "<script", "url(", "@import", "src=", "<link", "<img", "@font-face"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // The picture alone names only its XML namespace.
    const std::string svg = render_award_svg(page);
    // The first "http" has to be where the namespace begins. The next search starts one character
    // later and must find nothing.
    EXPECT_EQ(svg.find("http"), svg.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(svg.find("http", svg.find("http") + 1), std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
}

TEST(AwardPageTest, MemberStateRowsCountTheirBlock) {
    AwardPage page;
    // 59 and 60 lie in Germany's block; all other regions keep the default state, missing.
    page.regions[59] = RegionState::confirmed;
    page.regions[60] = RegionState::worked;
    page.regions[228] = RegionState::confirmed;  // Cyprus, one region
    // Without the second argument only member states with a region worked get a row, hence two.
    const std::vector<MemberStateRow> rows = member_state_rows(page);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Germany");
    EXPECT_EQ(rows[0].colour, 11);
    // Worked includes confirmed: 59 is confirmed and 60 only worked, which gives 2 worked and 1
    // confirmed. That leaves 25 - 2 = 23 missing.
    EXPECT_EQ(rows[0].worked, 2u);
    EXPECT_EQ(rows[0].confirmed, 1u);
    EXPECT_EQ(rows[0].regions, 25u);
    EXPECT_EQ(rows[0].missing.size(), 23u);
    EXPECT_EQ(std::count(rows[0].missing.begin(), rows[0].missing.end(), 59), 0);
    EXPECT_EQ(rows[1].name, "Cyprus");
    EXPECT_TRUE(rows[1].missing.empty());

    // With true, every block gets its row, worked or not. Their regions must add up to
    // kRegionCount, so a block with a wrong first or last number shows here.
    const std::vector<MemberStateRow> all = member_state_rows(page, true);
    ASSERT_EQ(all.size(), country_blocks().size());
    std::size_t regions = 0;
    for (const MemberStateRow& row : all) regions += row.regions;
    EXPECT_EQ(regions, static_cast<std::size_t>(kRegionCount));
    EXPECT_EQ(page.worked(), 3u);
    EXPECT_EQ(page.confirmed(), 2u);
}

TEST(AwardPageTest, SectionsAppearOnlyWhenGiven) {
    AwardPage page;
    std::string html = render_award_html(page);
    EXPECT_NE(html.find("No region worked yet."), std::string::npos);
    for (const char* section : {"id=\"breakdown\"", "id=\"ask-qsl\"", "id=\"needs-answer\""})
        EXPECT_EQ(html.find(section), std::string::npos) << section;

    page.regions[59] = RegionState::worked;
    // The rows are stored in the page and do not follow later changes to regions, so they are made
    // again after one.
    page.member_states = member_state_rows(page);
    page.qsl_requests = {{59, "DL1ABC", "2024-03-12", "20m", "CW"}};
    // One call is given for three contacts; the last value, true, is what makes the page write
    // "G4XYZ, ..." instead of the bare call.
    page.open_questions = {{"United Kingdom", "Please insert the number of the County:", 3, {"G4XYZ"}, true}};
    // Each row's states stand in the order of the columns, here 40m and then 20m. Region 59 is
    // confirmed on 40m and 60 missing there, so the total is 1 / 1; on 20m both are worked and
    // none confirmed, so it is 2 / 0.
    page.breakdown = Breakdown{"band", {"40m", "20m"},
                               {{59, {RegionState::confirmed, RegionState::worked}},
                                {60, {RegionState::missing, RegionState::worked}}}};
    html = render_award_html(page);
    for (const char* text : {"<h2 id=\"breakdown\">By band</h2>", "<th scope=\"row\">59 Sued Bayern</th><td>DL1ABC</td>"
                             "<td>2024-03-12</td><td>20m</td><td>CW</td>",
                             "<th scope=\"row\">United Kingdom</th><td>Please insert the number of the County:</td>"
                             "<td class=\"num\">3</td><td>G4XYZ, ...</td>",
                             // The totals by band: worked (confirmed included) / confirmed.
                             "<td class=\"num\">1 / 1</td><td class=\"num\">2 / 0</td>",
                             "<caption>", "<th scope=\"col\">Member state</th>"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
}

// The blocks lie apart from each other (their names included) inside the
// picture, and roughly where their countries lie.
TEST(AwardPageTest, TheMapPlacesEachMemberStateOnceApartFromTheOthers) {
    // Measured in tiles, with top growing downwards.
    struct Box {
        std::string_view name;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const CountryBlock& block : country_blocks()) {
        const auto places = award_map_places();
        // Places are tied to blocks by name alone. Exactly one match makes sure that the find_if
        // below has something to point at.
        ASSERT_EQ(std::count_if(places.begin(), places.end(), [&](const BlockPlace& p) { return p.country == block.name; }),
                  1)
            << block.name;
        const BlockPlace& p = *std::find_if(places.begin(), places.end(),
                                            [&](const BlockPlace& q) { return q.country == block.name; });
        const int count = block.last - block.first + 1;
        // Rounded up, so that a part-filled last row counts: 25 regions in 6 columns would take
        // (25 + 5) / 6 = 5 rows.
        const int rows = (count + p.columns - 1) / p.columns;
        // A name's width in tiles (0.62 em of 11 units a character, 36 units a tile).
        const double name_width = static_cast<double>(block.name.size()) * 0.62 * 11 / 36;
        // The box is as wide as its tiles or its name, whichever is wider: "United Kingdom" has 14
        // characters, 14 * 0.62 * 11 / 36, about 2.65 tiles. The half tile added to the height
        // leaves room for the name.
        boxes.push_back({block.name, p.left, p.top, p.left + std::max<double>(p.columns, name_width),
                         p.top + 0.5 + rows});
        EXPECT_GE(p.left, 0) << block.name;
        EXPECT_LE(boxes.back().right, 27.5) << block.name;
        EXPECT_LE(boxes.back().bottom, 25) << block.name;
    }
    // Below the heading and the legend, in the top left corner.
    for (const Box& b : boxes) EXPECT_FALSE(b.left < 12 && b.top < 2.5) << b.name;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            constexpr double kGap = 0.25;  // a quarter of a tile at least between blocks
            // A gap along one axis is enough, so blocks may share columns or rows as long as they
            // are clear of each other the other way.
            const bool apart = a.right + kGap <= b.left || b.right + kGap <= a.left || a.bottom + kGap <= b.top ||
                               b.bottom + kGap <= a.top;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    // The lookups below use operator[], which makes a box of zeros for an unknown name, so the
    // countries listed must be spelled as in country_blocks().
    std::map<std::string_view, Box> by_name;
    for (const Box& b : boxes) by_name[b.name] = b;
    const std::pair<std::string_view, std::string_view> west_of[] = {
        {"Ireland", "United Kingdom"}, {"Portugal", "Spain"}, {"France", "Germany"}, {"Germany", "Poland"},
        {"Sweden", "Finland"},         {"Italy", "Greece"},   {"Hungary", "Romania"}, {"Greece", "Cyprus"}};
    // Only the left edges are compared; the blocks themselves may overlap from west to east.
    for (const auto& [west, east] : west_of) EXPECT_LT(by_name[west].left, by_name[east].left) << west << " " << east;
    const std::pair<std::string_view, std::string_view> north_of[] = {
        {"Finland", "Estonia"}, {"Estonia", "Latvia"},  {"Latvia", "Lithuania"}, {"Denmark", "Germany"},
        {"France", "Spain"},    {"Austria", "Slovenia"}, {"Bulgaria", "Greece"},  {"Italy", "Malta"}};
    for (const auto& [north, south] : north_of)
        EXPECT_LT(by_name[north].top, by_name[south].top) << north << " " << south;
}

}  // namespace
}  // namespace tarven
