// One search each through Slovenia, Greece and Poland in the real program,
// on a pseudo-terminal: the retries, the cleared screen and the colours.
#include <gtest/gtest.h>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

// Runs one search for each of three calls in the real program and reads the terminal's screen
// back. Each test goes the same way: start_search types the call, a first answer is refused, a
// second one is accepted, and leave_search closes the search. A repeated prompt has the same text
// as the first, so the row given to a wait matters as much as its text. The waits are assertions
// because the next keys make sense only once that prompt stands.
TEST(CentralSouthEastEndToEnd, SlovenianDigitRefusedThenPlaced) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "s51abc"));
    ASSERT_TRUE(s.wait_for_text("Please insert the first digit of the ZIP Code: ", 5)) << s.screen_text();
    s.type("7\r");
    // The first prompt still stands on row 5, so only the row proves a second one: refusal on 6,
    // validity line on 7, blank on 8, prompt on 9.
    ASSERT_TRUE(s.wait_for_text("Please insert the first digit of the ZIP Code: ", 9)) << s.screen_text();
    s.type("6\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  224 , Juli-Kras-Adria", 10)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: S51ABC");
    EXPECT_EQ(s.row_text(3), "Slovenia: contacts are valid from 1st May 2004");
    EXPECT_EQ(s.row_text(4), "");
    EXPECT_EQ(s.row_text(5), "Please insert the first digit of the ZIP Code: 7");
    EXPECT_EQ(s.row_text(6), "This digit is wrong, please try again");
    EXPECT_EQ(s.row_text(7), "Slovenia: contacts are valid from 1st May 2004");
    EXPECT_EQ(s.row_text(8), "");
    EXPECT_EQ(s.row_text(9), "Please insert the first digit of the ZIP Code: 6");
    EXPECT_EQ(s.pc_colour(6, 1), kYellow);
    EXPECT_EQ(s.pc_colour(10, 1), kLightCyan);
    EXPECT_TRUE(leave_search(s));
}

// A refusal takes seven rows here, so the prompt moves from row 5 to 12 and the result lands on
// 13.
TEST(CentralSouthEastEndToEnd, GreekIotaLoopEndsOnAnAcceptedNumber) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "sv8abc"));
    ASSERT_TRUE(s.wait_for_text("Please insert the IOTA reference number (without EU): ", 5)) << s.screen_text();
    s.type("51\r");
    ASSERT_TRUE(s.wait_for_text("Please insert the IOTA reference number (without EU): ", 12)) << s.screen_text();
    s.type("52\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  177 , Ionian Islands", 13)) << s.screen_text();
    EXPECT_EQ(s.row_text(3), "Greece: contacts are valid from 1st January 1981");
    EXPECT_EQ(s.row_text(5), "Please insert the IOTA reference number (without EU): 51");
    EXPECT_EQ(s.row_text(6), "What is this, guy? Is it the number of your shoes?");
    EXPECT_EQ(s.row_text(7), "");
    EXPECT_EQ(s.row_text(8), "Ok, again...");
    EXPECT_EQ(s.row_text(9), "");
    EXPECT_EQ(s.row_text(10), "Greece: contacts are valid from 1st January 1981");
    EXPECT_EQ(s.row_text(11), "");
    EXPECT_EQ(s.pc_colour(8, 1), kYellow);
    EXPECT_TRUE(leave_search(s));
}

TEST(CentralSouthEastEndToEnd, PolishWrongLetterClearsTheScreen) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "sp9abc"));
    ASSERT_TRUE(s.wait_for_text("Insert the one letter code of the Province", 5)) << s.screen_text();
    s.type("a\r");
    // The first screen also had its prompt on rows 5 and 6, so this message on row 1 is what shows
    // the clearing; the next wait alone could be met by the old prompt.
    ASSERT_TRUE(s.wait_for_text("The code you entered is wrong, please try again", 1)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("S, U, W, Z): ", 6)) << s.screen_text();
    // Empty rows and the cursor are read next, and output still on its way could change both.
    s.wait_settled();
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(s.row_text(3), "Poland: contacts are valid from 1st May 2004");
    EXPECT_EQ(s.row_text(4), "");
    EXPECT_EQ(s.row_text(5), "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R,");
    EXPECT_EQ(s.row_text(6), "S, U, W, Z):");
    for (int r = 7; r <= 24; ++r) EXPECT_EQ(s.row_text(r), "") << "row " << r;
    EXPECT_EQ(s.cursor().row, 6);
    // The prompt's second line is 13 characters with its closing blank, so typing starts in column
    // 14.
    EXPECT_EQ(s.cursor().column, 14);
    s.type("k\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  206 , Podkarpackie", 7)) << s.screen_text();
    EXPECT_TRUE(leave_search(s));
}

}  // namespace
}  // namespace tarven::test
