// The region names and the colours of the country blocks.
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "regions/regions.h"

namespace tarven {
namespace {

TEST(RegionTableTest, HoldsTheNamedEntries) {
    const std::pair<RegionNumber, std::string_view> cases[] = {
        {0, ""},
        {1, "Piemonte"},
        {2, "Valle d'Aosta"},
        {45, "French South America"},
        {59, "Sued Bayern"},
        {81, "VFDB Stations and Special DOKs"},
        {92, "Euskadi/Pays Vasco"},
        {111, "A\x87" "ores"},
        {136, "London & The Home Counties"},
        {147, "Man"},
        {242, "Ludogorije-Dobrudzha"},
    };
    for (const auto& [number, name] : cases) EXPECT_EQ(region_name(number), name) << number;
    // Six bytes: the cedilla is the single code page 850 byte 0x87, not a two-byte UTF-8 sequence.
    EXPECT_EQ(region_name(111).size(), 6u);
    EXPECT_EQ(region_name(111)[1], '\x87');
    // The lengths 30 here and 3 below are the two limits that EveryNameIsShortPlainAndUnique sets,
    // so both ends are in use.
    EXPECT_EQ(region_name(81).size(), 30u);
    EXPECT_EQ(region_name(147).size(), 3u);
}

// The valid numbers end at 242, so 243 is the first one past the table. The outer values are the
// ends of the signed 16-bit range, where an index check done with wrapping arithmetic would fail.
TEST(RegionTableTest, GivesTheEmptyTextOutsideTheTable) {
    for (RegionNumber number : {-32768, -1, 243, 244, 32767}) {
        EXPECT_EQ(region_name(number), "") << number;
    }
}

TEST(RegionTableTest, EveryNameIsShortPlainAndUnique) {
    // Holds views and not copies, so the text behind each name must stay valid until the loop
    // ends.
    std::set<std::string_view> seen;
    for (RegionNumber number = 1; number <= kRegionCount; ++number) {
        const std::string_view name = region_name(number);
        EXPECT_GE(name.size(), 3u) << number;
        EXPECT_LE(name.size(), 30u) << number;
        // The argument is a set of characters: either a comma or a double quote fails the name.
        EXPECT_EQ(name.find_first_of(",\""), std::string_view::npos) << number;
        EXPECT_NE(name.front(), ' ') << number;
        EXPECT_NE(name.back(), ' ') << number;
        for (char c : name) {
            // Where char is signed, 0x87 reads as -121, which is below 0x20 and unequal to 0x87.
            // The cast makes both comparisons below work on 0 to 255.
            const auto byte = static_cast<unsigned char>(c);
            const bool printable_ascii = byte >= 0x20 && byte < 0x7F;
            // Only region 111 may hold a byte outside printable ASCII, and only 0x87.
            EXPECT_TRUE(printable_ascii || (number == 111 && byte == 0x87))
                << number << " byte " << int{byte};
        }
        // insert reports false in second when an equal name is already in the set, so two regions
        // with one name fail at the later number.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate " << name;
    }
}

// One run of consecutive regions that share a colour; first and last both belong to it, and a
// block of one region has them equal.
struct BlockCase {
    RegionNumber first;
    RegionNumber last;
    int colour;
    std::string_view first_name;
    std::string_view last_name;
};

// The country blocks, in order, with the names at their bounds.
constexpr BlockCase kBlockCases[] = {
    {1, 21, 2, "Piemonte", "African Italy"},
    {22, 47, 3, "Bretagne", "French Oceania"},
    {48, 50, 7, "Vlaams Belgie", "Bruxelles"},
    {51, 55, 9, "Fries-Northern Netherlands", "Dutch South America"},
    {56, 56, 10, "Luxemburg", "Luxemburg"},
    {57, 81, 11, "Baden", "VFDB Stations and Special DOKs"},
    {82, 86, 12, "Sjaelland-Lolland-Falster-Fyn", "Groenland"},
    {87, 104, 13, "Galicia", "Spanish Africa"},
    {105, 111, 14, "Douro", "A\x87" "ores"},
    {112, 120, 15, "Gotland", "Stockholm"},
    {121, 131, 2, "Lappi", "Market Reef"},
    {132, 155, 3, "Northumbria", "British Bases in Cyprus"},
    {156, 159, 7, "Ulster", "Munster"},
    {160, 168, 9, "Wien", "Vorarlberg"},
    {169, 179, 10, "Sterea Ellas-Evvoia", "Kriti"},
    {180, 180, 11, "Antarctica", "Antarctica"},
    {181, 183, 12, "Eesti Baltic Islands", "South Eesti"},
    {184, 186, 13, "Riga-Zemgale", "Livonija"},
    {187, 190, 14, "Zemaitija", "Southern Lietuva"},
    {191, 206, 15, "Zachodnio-Pomorskie", "Podkarpackie"},
    {207, 213, 2, "Strdocesky", "Severomoravsky"},
    {214, 216, 3, "Zapadoslovensko", "Vychodoslovensko"},
    {217, 223, 7, "Zala-Raba", "Tisza"},
    {224, 226, 9, "Juli-Kras-Adria", "Drava"},
    {227, 227, 10, "Maltese Archipelago", "Maltese Archipelago"},
    {228, 228, 11, "Kypros", "Kypros"},
    {229, 236, 10, "Banat", "Valahia Muntenia"},
    {237, 242, 11, "Sofia-Pirin", "Ludogorije-Dobrudzha"},
};

TEST(RegionTableTest, BlocksStartAndEndWithTheirNames) {
    // Carries the number at which the next block has to start. The first block ends at 21, so the
    // second must start at 22; a block added or resized in the table shifts the ones after it.
    RegionNumber expected_first = 1;
    for (const BlockCase& block : kBlockCases) {
        EXPECT_EQ(block.first, expected_first) << "blocks leave a gap or overlap";
        expected_first = static_cast<RegionNumber>(block.last + 1);
        EXPECT_EQ(region_name(block.first), block.first_name) << block.first;
        EXPECT_EQ(region_name(block.last), block.last_name) << block.last;
    }
    // The last block ends at 242, which leaves 243 here. Together with the check in the loop this
    // shows that the blocks cover 1 to kRegionCount with no gap or overlap.
    EXPECT_EQ(expected_first, kRegionCount + 1);
}

// A colour does not identify a block: 2 stands for 1 to 21, 121 to 131 and 207 to 213. The ten
// colours repeat in order up to 228, then 229 to 236 go back to 10 and 237 to 242 to 11, so a
// colour cannot be computed from the block's position alone.
TEST(BlockColourTest, EveryRegionHasItsBlocksColour) {
    for (const BlockCase& block : kBlockCases) {
        for (int number = block.first; number <= block.last; ++number) {
            EXPECT_EQ(block_colour(static_cast<RegionNumber>(number)), block.colour) << number;
        }
    }
}

// -1 cannot be mistaken for a block's colour, as those run from 2 to 15. Number 0 has an empty
// name and no colour either.
TEST(BlockColourTest, IsMinusOneOutsideTheTable) {
    for (RegionNumber number : {-32768, -1, 0, 243, 32767}) {
        EXPECT_EQ(block_colour(number), -1) << number;
    }
}

}  // namespace
}  // namespace tarven
