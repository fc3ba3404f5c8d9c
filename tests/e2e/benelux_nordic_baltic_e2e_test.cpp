// Searches through the Belgian, Swedish and Lithuanian rules in the real
// program, on a pseudo-terminal, from the menu to the farewell.
#include <gtest/gtest.h>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

// The leading blank is part of the message, so its first coloured character stands in column 2.
constexpr const char* kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";

TEST(BeneluxNordicBalticE2e, BelgianPostalCodeAskedAgainAfterAWrongOne) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "on4abc", "Belgium: contacts are valid from 1st January 1958"));
    ASSERT_TRUE(s.wait_for_text("Please insert the zip code:", 4)) << s.screen_text();
    // The text can match before the cursor has come to rest, so the position is read only once the
    // screen settles.
    s.wait_settled();
    EXPECT_EQ(s.cursor().row, 4);
    // Columns count from 1: the prompt fills 27, and no blank follows it.
    EXPECT_EQ(s.cursor().column, 28);
    s.type("999\r");
    // The first prompt still stands on row 4. Row 7 singles out the repeated one, below the error
    // on row 5 and the reprinted validity line on row 6.
    ASSERT_TRUE(s.wait_for_text("Please insert the zip code:", 7)) << s.screen_text();
    s.type("1000\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  50 , Bruxelles", 8)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: ON4ABC");
    EXPECT_EQ(s.row_text(4), "Please insert the zip code:999");
    EXPECT_EQ(s.row_text(5), "Wrong ZIP, retry.");
    EXPECT_EQ(s.row_text(6), "Belgium: contacts are valid from 1st January 1958");
    EXPECT_EQ(s.pc_colour(5, 1), kYellow);
    EXPECT_EQ(s.pc_colour(8, 1), kLightCyan);
    EXPECT_TRUE(leave_search(s));
}

TEST(BeneluxNordicBalticE2e, SwedishCallAreaSevenClearsTheScreenOnAWrongLetter) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "sm7abc", "Sweden: contact are valid from 1st January 1995"));
    ASSERT_TRUE(s.wait_for_text("Please insert the 1 letter code (F, G, H, K, L, M):", 5)) << s.screen_text();
    s.type("x\r");
    ASSERT_TRUE(s.wait_for_text(kWrongLetter, 1)) << s.screen_text();
    // The prompt moves up from row 5 to row 4, which shows that the screen was cleared and not
    // merely written further down.
    ASSERT_TRUE(s.wait_for_text("Please insert the 1 letter code (F, G, H, K, L, M):", 4)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.row_text(1), kWrongLetter);  // the callsign line is gone
    EXPECT_EQ(s.row_text(2), "Sweden: contact are valid from 1st January 1995");
    EXPECT_EQ(s.row_text(3), "");
    // Nothing may be left below the new prompt, such as the old one on row 5 with its answer x.
    for (int r = 5; r <= s.rows(); ++r) EXPECT_EQ(s.row_text(r), "") << "row " << r;
    EXPECT_EQ(s.cursor().row, 4);
    // 51 characters of prompt and one blank put the cursor in column 53.
    EXPECT_EQ(s.cursor().column, 53);
    EXPECT_EQ(s.pc_colour(1, 2), kYellow);
    s.type("m\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  119 , Skaane", 5)) << s.screen_text();
    EXPECT_TRUE(leave_search(s));
}

TEST(BeneluxNordicBalticE2e, LithuanianFortyThreeIsDeclinedWithoutAskingAgain) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "ly2abc", "Lithuania: contacts are valid from 1st May 2004"));
    ASSERT_TRUE(s.wait_for_text("Insert the ZIP Code (2 digits):", 4)) << s.screen_text();
    s.wait_settled();
    // 31 characters and a blank come before the cursor here.
    EXPECT_EQ(s.cursor().column, 33);
    s.type("43\r");
    ASSERT_TRUE(s.wait_for_text("Sorry, cannot recognize this ZIP Code", 5)) << s.screen_text();
    // The offer of another search follows the refusal after one empty row, with no second ZIP
    // prompt between them.
    ASSERT_TRUE(s.wait_for_text(kAnotherSearch, 7)) << s.screen_text();
    EXPECT_EQ(s.row_text(4), "Insert the ZIP Code (2 digits): 43");
    EXPECT_EQ(s.row_text(6), "");
    EXPECT_EQ(s.pc_colour(7, 1), 2);
    EXPECT_TRUE(leave_search(s));
}

}  // namespace
}  // namespace tarven::test
