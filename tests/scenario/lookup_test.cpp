// "ER Lookup": the single answer, the redraw, and the five list pages.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// The text is 51 characters with its trailing blank. Rows read through row_of or rows_of come
// without trailing blanks, so tests that use them compare only the first 50, while row_text keeps
// the full 80 columns.
constexpr const char* kPrompt = "Enter a number from 1 to 242, type 0 for the list: ";

TEST(Lookup, AsksBelowItsTitle) {
    Scenario s;
    s.type("2\n").mark("ask");
    s.run();
    const ScreenModel& screen = s.at("ask");
    EXPECT_EQ(row_of(screen, 1), std::string(14, ' ') + "Euro-Region Lookup");
    // The title has 14 blanks before it, so its first letter is at index 14, which is screen
    // column 15. In a colour string a dot marks a blank cell and a hex digit the colour of a
    // printed one.
    EXPECT_EQ(colours_of(screen, 1).substr(14, 4), "EEEE");
    EXPECT_EQ(row_of(screen, 2), "");
    EXPECT_EQ(screen.row_text(3).substr(0, 51), kPrompt);
}

struct SingleCase {
    const char* typed;
    const char* line;
    char colour;
};

TEST(Lookup, ShowsOneRegionInItsBlockColour) {
    // The number may also be typed in hexadecimal: &HF2 is 15 * 16 + 2 = 242, so it must give the
    // same answer as 242. In the name for 111 the escape \x87 ends at the letter o, which is not a
    // hex digit, so it stays a single byte.
    const SingleCase cases[] = {
        {"1", "The ER nr. 1 is: Piemonte", '2'},
        {"45", "The ER nr. 45 is: French South America", '3'},
        {"111", "The ER nr. 111 is: A\x87ores", 'E'},
        {"180", "The ER nr. 180 is: Antarctica", 'B'},
        {"242", "The ER nr. 242 is: Ludogorije-Dobrudzha", 'B'},
        {"&HF2", "The ER nr. 242 is: Ludogorije-Dobrudzha", 'B'},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario s;
        // The three calls build one stream of keys: the menu choice, then the number and its
        // Enter. The mark behind them records the screen once the program has used those keys and
        // waits for more.
        s.type("2\n").type(c.typed).type("\n").mark("answer");
        s.run();
        const ScreenModel& screen = s.at("answer");
        // The question is still in row 3, so the answer follows in row 5 with an empty row on
        // either side.
        EXPECT_EQ(row_of(screen, 4), "");
        EXPECT_EQ(row_of(screen, 5), c.line);
        EXPECT_EQ(colours_of(screen, 5)[0], c.colour);
        EXPECT_EQ(row_of(screen, 6), "");
        EXPECT_EQ(screen.row_text(7).substr(0, 22), "another search? (y/n) ");
        EXPECT_EQ(colours_of(screen, 7)[0], 'B');
    }
}

TEST(Lookup, NumbersOutOfRangeRedrawTheQuestion) {
    // 243 is the first number above the range and -1 lies below it; 0 is missing because it opens
    // the list. 32767 is the largest signed 16-bit value, still accepted as a number and refused
    // only for its range.
    for (const char* typed : {"243", "1000", "-1", "32767"}) {
        SCOPED_TRACE(typed);
        Scenario s;
        s.type("2\n").type(typed).type("\n").mark("again");
        s.run();
        // Row 3 must show the question without the refused number, and row 4 must be empty: the
        // screen was drawn anew instead of continued below.
        EXPECT_EQ(rows_of(s.at("again"), 1, 4),
                  std::string(14, ' ') + "Euro-Region Lookup\n\n" + std::string(kPrompt).substr(0, 50) + "\n");
    }
}

TEST(Lookup, NotANumberIsAskedAgainBelow) {
    Scenario s;
    s.type("2\nabc\n").mark("redo");
    s.run();
    // Unlike a number out of range, text that is not a number leaves the screen standing. The
    // message comes in row 5, after an empty row, and the question is repeated in row 6.
    EXPECT_EQ(rows_of(s.at("redo"), 4, 6), "\nRedo from start\n" + std::string(kPrompt).substr(0, 50));
}

TEST(Lookup, OnlyYesReturnsToTheMenu) {
    Scenario yes;
    yes.type("2\n5\ny\n").mark("menu");
    yes.run();
    EXPECT_EQ(row_of(yes.at("menu"), 4), "       1 - ER Search");
    // The answer is compared as a whole, so "yes" ends the program just as "n" and an empty line
    // do.
    for (const char* answer : {"n", "yes", ""}) {
        SCOPED_TRACE(answer);
        Scenario s;
        s.type("2\n5\n").type(answer).type("\n");
        EXPECT_EQ(s.run(), 0);
        // The question "another search?" is in row 7, row 8 stays empty, and the farewell starts
        // in row 9.
        EXPECT_EQ(row_of(s.screen(), 9), "Thanks for using TARVEN Tool. Best 73 de QL8MT");
    }
}

// The list: menu 2, 0, then a mark at each page.
Scenario& list(Scenario& s) {
    // A page holds 3 columns of 19 entries, 57 in total. Four pages take 228 of the 242 regions
    // and the fifth gets the other 14, so four key presses lead from page 1 to page 5. The script
    // stops with page 5 still waiting, and a caller can append the key that leaves it.
    s.type("2\n0\n").mark("page1");
    for (int page = 2; page <= 5; ++page) s.press(Key::Kind::other).mark("page" + std::to_string(page));
    return s;
}

TEST(CompleteList, PageOneHasTheTitleAndThreeColumns) {
    Scenario s;
    list(s);
    s.run();
    const ScreenModel& p = s.at("page1");
    EXPECT_EQ(row_of(p, 1), " Complete list of Euro-Regions");
    EXPECT_EQ(colours_of(p, 1)[1], 'E');
    EXPECT_EQ(row_of(p, 2), "");
    EXPECT_EQ(row_of(p, 3).substr(0, 11), " 1 Piemonte");
    // The columns start at screen columns 1, 25 and 48, which are the indexes 0, 24 and 47 here.
    // With 19 entries in each, row 3 holds the numbers 1, 20 and 39.
    EXPECT_EQ(p.row_text(3).substr(24, 19), " 20 Umbria         ");
    EXPECT_EQ(p.row_text(3).substr(47), " 39 Bourgogne" + std::string(20, ' '));
    EXPECT_EQ(p.row_text(21).substr(47, 9), " 57 Baden");
    // An entry opens with a blank, so the colour is read one column further right, at the first
    // digit of 57.
    EXPECT_EQ(p.at(21, 49).colour, kLightCyan);
    EXPECT_EQ(p.at(3, 2).colour, kGreen);   // Italy
    EXPECT_EQ(p.at(5, 26).colour, kCyan);   // 22 Bretagne
    EXPECT_EQ(row_of(p, 22), "");
    EXPECT_EQ(row_of(p, 23), "Hit any key");
    // The key prompt takes the colour of the last entry on its page, here the light cyan of 57.
    EXPECT_EQ(colours_of(p, 23).substr(0, 3), "BBB");
}

TEST(CompleteList, LaterColumnsCoverWideEntries) {
    Scenario s;
    list(s);
    s.run();
    const ScreenModel& p2 = s.at("page2");
    // Only page 1 has a title. The later pages leave rows 1 and 2 empty, so their entries start in
    // row 3 as well.
    EXPECT_EQ(row_of(p2, 1), "");
    EXPECT_EQ(row_of(p2, 2), "");
    EXPECT_EQ(p2.row_text(3).substr(0, 24), " 58 Franken" + std::string(13, ' '));
    // The second column is 23 cells wide, from 25 to 47. The name of 77 is longer and loses its
    // end to entry 96, which is written over it from column 48.
    EXPECT_EQ(p2.row_text(3).substr(24, 23), " 77 Mecklenburg-Vorpomm");
    EXPECT_EQ(row_of(p2, 3).substr(47), " 96 Castilla-La Mancha");
    EXPECT_EQ(p2.at(3, 26).colour, kLightCyan);    // Germany
    EXPECT_EQ(p2.at(3, 49).colour, kLightMagenta);  // Spain
    EXPECT_EQ(colours_of(p2, 23).substr(0, 3), "FFF");  // after 114 (Sweden)
    // Page 3: 124 covered from column 25, 136 from column 48.
    const ScreenModel& p3 = s.at("page3");
    // Page 3 starts with 115, so 124 is nine rows below row 3, in row 12.
    EXPECT_EQ(p3.row_text(12).substr(0, 24), " 124 Suomenselka-Haameen");
    EXPECT_EQ(p3.row_text(5).substr(24, 23), " 136 London & The Home ");
    EXPECT_EQ(colours_of(p3, 23).substr(0, 3), "AAA");
    const ScreenModel& p4 = s.at("page4");
    EXPECT_EQ(p4.row_text(12).substr(0, 24), " 181 Eesti Baltic Island");
    EXPECT_EQ(row_of(p4, 21).substr(47), " 228 Kypros");
    EXPECT_EQ(colours_of(p4, 23).substr(0, 3), "BBB");
}

TEST(CompleteList, LastPageHasOneColumnAndReturnsToTheMenu) {
    Scenario s;
    // The list was turned with another kind of key so far; Enter has to work as well, and leaving
    // the last page leads to the menu.
    list(s).press(Key::Kind::enter).mark("after");
    s.run();
    const ScreenModel& p5 = s.at("page5");
    EXPECT_EQ(row_of(p5, 3), " 229 Banat");
    EXPECT_EQ(row_of(p5, 16), " 242 Ludogorije-Dobrudzha");
    EXPECT_EQ(p5.at(3, 2).colour, kLightGreen);  // Romania
    EXPECT_EQ(p5.at(16, 2).colour, kLightCyan);  // Bulgaria
    EXPECT_EQ(row_of(p5, 17), "");
    EXPECT_EQ(row_of(p5, 18), "Hit any key");
    EXPECT_EQ(colours_of(p5, 18).substr(0, 3), "BBB");
    for (int r = 19; r <= 25; ++r) EXPECT_EQ(row_of(p5, r), "");
    // The entry " 229 Banat" fills ten cells, which leaves 70 blanks up to column 80.
    EXPECT_EQ(p5.row_text(3).substr(10), std::string(70, ' '));  // no second column
    EXPECT_EQ(row_of(s.at("after"), 4), "       1 - ER Search");
}

TEST(CompleteList, EveryEntryStandsAtItsRowInItsBlockColour) {
    Scenario s;
    list(s);
    s.run();
    const int columns[] = {1, 25, 48};
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        SCOPED_TRACE(n);
        const int index = n - 1;
        // For 136 the index is 135: page 135 / 57 = 2, counted from 0, then column 21 / 19 = 1 and
        // k = 135 % 19 = 2. That is page 3, column 25, row 5. Taking k straight from the index
        // works because 57 is a multiple of 19.
        const int page = index / 57, column = (index % 57) / 19, k = index % 19;
        const ScreenModel& p = s.at("page" + std::to_string(page + 1));
        // The blank after the number keeps 1 from matching the start of 12 or 100.
        const std::string entry = " " + std::to_string(n) + " ";
        EXPECT_EQ(p.row_text(k + 3).substr(columns[column] - 1, entry.size()), entry);
        EXPECT_EQ(p.at(k + 3, columns[column] + 1).colour, block_colour(n));
    }
}

TEST(CompleteList, AnEntryRunsIntoTheNextColumnUntilCoveredThere) {
    struct Overlap {
        RegionNumber entry;
        int page, column;  // where the entry starts
        int covered_from;  // where the next column's entry covers it
    };
    // Columns count from 1 as on the screen. Entries of the third column have no neighbour to
    // cover them, so only the starts 1 and 25 occur.
    const Overlap overlaps[] = {
        {77, 2, 25, 48},  {81, 2, 25, 48},  {82, 2, 25, 48},  {124, 3, 1, 25},
        {129, 3, 1, 25},  {136, 3, 25, 48}, {143, 3, 25, 48}, {149, 3, 25, 48},
        {150, 3, 25, 48}, {151, 3, 25, 48}, {181, 4, 1, 25},  {191, 4, 25, 48},
        {193, 4, 25, 48},
    };
    Scenario s;
    list(s);
    s.run();
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.entry);
        const ScreenModel& page = s.at("page" + std::to_string(o.page));
        const int row = 3 + (o.entry - 1) % 19;
        const std::string entry = " " + std::to_string(o.entry) + " " + std::string(region_name(o.entry));
        const int visible = o.covered_from - o.column;
        // Without this check a shortened name would fit its column and the test would pass without
        // any overlap to look at.
        ASSERT_GT(static_cast<int>(entry.size()), visible) << "the entry does not reach the next column";
        EXPECT_EQ(page.row_text(row).substr(o.column - 1, visible), entry.substr(0, visible));
        // From there on the row shows the next column's entry.
        const std::string next = " " + std::to_string(o.entry + 19) + " ";
        EXPECT_EQ(page.row_text(row).substr(o.covered_from - 1, next.size()), next);
    }
}

}  // namespace
}  // namespace tarven::testing
