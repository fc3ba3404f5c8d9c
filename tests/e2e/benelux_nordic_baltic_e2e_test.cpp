// Searches through the Belgian, Swedish and Lithuanian rules in the real
// program, on a pseudo-terminal, from the menu to the farewell.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

constexpr milliseconds kFarewellTimeout{30000};
constexpr const char* kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";

// Rows are read without their trailing blanks, so a prompt is waited for
// without its trailing blank, and the cursor shows where the answer goes.

// Starts a search for `call` from the main menu; true when the rule's
// screen shows `first_line` on row 3.
bool start_search(PtySession& s, std::string_view call, std::string_view first_line) {
    if (!s.wait_for_text("Choose an option:")) return false;
    s.type("1\r");
    if (!s.wait_for_text("Insert the callsign:", 3)) return false;
    s.type(call);
    s.type("\r");
    return s.wait_for_text(first_line, 3);
}

// Answers "n" to "Another Search? (y/n):" and waits for the farewell's end.
void leave(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Another Search? (y/n):")) << s.screen_text();
    s.type("n\r");
    ASSERT_TRUE(s.wait_for_text("Thanks for using TARVEN Tool")) << s.screen_text();
    const ExitStatus status = s.wait_exit(kFarewellTimeout);
    EXPECT_TRUE(status.exited) << s.screen_text();
    EXPECT_EQ(status.code, 0);
}

TEST(BeneluxNordicBalticE2e, BelgianPostalCodeAskedAgainAfterAWrongOne) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "on4abc", "Belgium: contacts are valid from 1st January 1958")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("Please insert the zip code:", 4)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.cursor().row, 4);
    EXPECT_EQ(s.cursor().column, 28);
    s.type("999\r");
    ASSERT_TRUE(s.wait_for_text("Please insert the zip code:", 7)) << s.screen_text();
    s.type("1000\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  50 , Bruxelles", 8)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: ON4ABC");
    EXPECT_EQ(s.row_text(4), "Please insert the zip code:999");
    EXPECT_EQ(s.row_text(5), "Wrong ZIP, retry.");
    EXPECT_EQ(s.row_text(6), "Belgium: contacts are valid from 1st January 1958");
    EXPECT_EQ(s.pc_colour(5, 1), 14);
    EXPECT_EQ(s.pc_colour(8, 1), 11);
    leave(s);
}

TEST(BeneluxNordicBalticE2e, SwedishCallAreaSevenClearsTheScreenOnAWrongLetter) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "sm7abc", "Sweden: contact are valid from 1st January 1995")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("Please insert the 1 letter code (F, G, H, K, L, M):", 5)) << s.screen_text();
    s.type("x\r");
    ASSERT_TRUE(s.wait_for_text(kWrongLetter, 1)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("Please insert the 1 letter code (F, G, H, K, L, M):", 4)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.row_text(1), kWrongLetter);  // the callsign line is gone
    EXPECT_EQ(s.row_text(2), "Sweden: contact are valid from 1st January 1995");
    EXPECT_EQ(s.row_text(3), "");
    for (int r = 5; r <= s.rows(); ++r) EXPECT_EQ(s.row_text(r), "") << "row " << r;
    EXPECT_EQ(s.cursor().row, 4);
    EXPECT_EQ(s.cursor().column, 53);
    EXPECT_EQ(s.pc_colour(1, 2), 14);
    s.type("m\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  119 , Skaane", 5)) << s.screen_text();
    leave(s);
}

TEST(BeneluxNordicBalticE2e, LithuanianFortyThreeIsDeclinedWithoutAskingAgain) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "ly2abc", "Lithuania: contacts are valid from 1st May 2004")) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("Insert the ZIP Code (2 digits):", 4)) << s.screen_text();
    s.wait_settled();
    EXPECT_EQ(s.cursor().column, 33);
    s.type("43\r");
    ASSERT_TRUE(s.wait_for_text("Sorry, cannot recognize this ZIP Code", 5)) << s.screen_text();
    ASSERT_TRUE(s.wait_for_text("Another Search? (y/n):", 7)) << s.screen_text();
    EXPECT_EQ(s.row_text(4), "Insert the ZIP Code (2 digits): 43");
    EXPECT_EQ(s.row_text(6), "");
    EXPECT_EQ(s.pc_colour(7, 1), 2);
    leave(s);
}

}  // namespace
}  // namespace tarven::test
