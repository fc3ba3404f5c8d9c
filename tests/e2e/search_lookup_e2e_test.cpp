// The search endings and the region list as a user sees them in the real
// program.
#include <gtest/gtest.h>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

// Plays whole dialogues from typed keys to the text, colours and cursor of the screen that
// results. Each test opens its own session, so none depends on what another typed. A wait for a
// text in a given row comes before the checks of a screen, because the program draws at its own
// pace; ASSERT ends the test when that screen does not come, while the EXPECTs after it go on to
// report each difference.
constexpr std::string_view kMenuPrompt = "Choose an option:";
constexpr std::string_view kNotEu = "Sorry, the call you entered does not belong to the European Union";

TEST(SearchEndToEnd, DirectResultHasNoValidityLineForFG) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "fg5abc"));
    ASSERT_TRUE(s.wait_for_text(kAnotherSearch, 5)) << s.screen_text();
    // The call was typed as fg5abc; the screen has it in capitals.
    EXPECT_EQ(s.row_text(1), "Callsign: FG5ABC");
    EXPECT_EQ(s.pc_colour(1, 1), kYellow);
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(s.row_text(3), "The Euro Region is:  44 , French North America");
    EXPECT_EQ(s.pc_colour(3, 1), kLightCyan);
    EXPECT_EQ(s.row_text(4), "");
    EXPECT_EQ(s.pc_colour(5, 1), 2);
    EXPECT_EQ(s.cursor().row, 5);
    EXPECT_EQ(s.cursor().column, 24);
    s.type("y\r");
    EXPECT_TRUE(s.wait_for_text("1 - ER Search", 4)) << s.screen_text();
}

TEST(SearchEndToEnd, NotEuRepeatsUntilYesThenAsksAgain) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "w1abc"));
    ASSERT_TRUE(s.wait_for_text("Would you like to try again? (y/n)", 4)) << s.screen_text();
    EXPECT_EQ(s.row_text(3), kNotEu);
    EXPECT_EQ(s.pc_colour(3, 1), 13);
    EXPECT_EQ(s.cursor().column, 35);  // typed straight after ")"
    s.type("maybe\r");
    // Row 5 matters: the first refusal is still in row 3 and the answer in row 4, so a wait
    // without a row would be met by the old text.
    ASSERT_TRUE(s.wait_for_text(kNotEu, 5)) << s.screen_text();
    EXPECT_EQ(s.row_text(4), "Would you like to try again? (y/n)maybe");
    s.type("y\r");
    ASSERT_TRUE(s.wait_for_text("Insert the callsign:", 3)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "              Euro-Region Search");
    // Both answers are sent at once; the n waits in the input until the second refusal asks for
    // it.
    s.type("k1abc\rn\r");
    EXPECT_TRUE(s.wait_for_text("Thanks for using TARVEN Tool. Best 73 de QL8MT")) << s.screen_text();
    EXPECT_EQ(s.wait_exit().code, 0);
}

TEST(SearchEndToEnd, APastedMenuChoiceAndCallAreBothTaken) {
    PtySession s;
    s.type("1\rdl1abc\r");  // typed before the menu is drawn
    ASSERT_TRUE(s.wait_for_text("Insert the DOK letter (for Special DOKs insert Z):", 6)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: DL1ABC");
}

TEST(LookupEndToEnd, ListPageTwoShowsOverlapsInBlockColours) {
    PtySession s;
    ASSERT_TRUE(s.wait_for_text(kMenuPrompt, 8));
    s.type("2\r0\r");
    ASSERT_TRUE(s.wait_for_text("Hit any key", 23)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), " Complete list of Euro-Regions");
    s.press(KeyName::down);  // a key without a character turns the page
    ASSERT_TRUE(s.wait_for_text("96 Castilla-La Mancha", 3)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.row_text(1), "");
    // The first 47 columns are compared with the blanks kept. The name of region 77 stops there
    // because the third column's entry starts with its own blank in column 48.
    EXPECT_EQ(s.row_text(3, true).substr(0, 47), " 58 Franken              77 Mecklenburg-Vorpomm");
    EXPECT_EQ(s.row_text(3).substr(47), " 96 Castilla-La Mancha");
    EXPECT_EQ(s.pc_colour(3, 2), 11);   // Germany
    EXPECT_EQ(s.pc_colour(3, 26), 11);
    EXPECT_EQ(s.pc_colour(3, 49), 13);  // Spain
    EXPECT_EQ(s.pc_colour(21, 49), 15); // 114, Sweden
    EXPECT_EQ(s.row_text(23), "Hit any key");
    EXPECT_EQ(s.pc_colour(23, 1), 15);
    EXPECT_FALSE(s.cursor().visible);
}

}  // namespace
}  // namespace tarven::test
