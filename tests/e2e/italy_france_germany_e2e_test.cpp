// Searches through the Italian, French and German rules in the built program,
// as a terminal shows them.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

// True when every non-blank cell of the row shows `colour`.
bool row_in_colour(const PtySession& s, int row, int colour) {
    // Stays false on a row with nothing but blanks, so a colour check fails when the expected text
    // is missing instead of passing for want of cells to compare.
    bool any = false;
    for (int c = 1; c <= s.columns(); ++c) {
        const ScreenCell cell = s.cell(row, c);
        // Blanks between and after the words are skipped whatever their colour; the first other
        // cell in a different colour settles the answer.
        if (cell.text == " ") continue;
        any = true;
        if (cell.pc_colour != colour) return false;
    }
    return any;
}

TEST(GermanSearchEndToEnd, DokLetterGivesTheRegionInLightCyan) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "dl1abc"));
    ASSERT_TRUE(s.wait_for_text("Insert the DOK letter (for Special DOKs insert Z):", 6)) << s.screen_text();
    // Rows 1 to 5 are read only after the wait for row 6, so the prompt is already on screen by
    // then.
    EXPECT_EQ(s.row_text(1), "Callsign: DL1ABC");
    EXPECT_EQ(s.row_text(2), "");
    EXPECT_EQ(s.row_text(3), "Germany: contacts are valid from 1st January 1958 (West Germany)");
    EXPECT_EQ(s.row_text(4), "and from 3rd October 1990 (former East Germany)");
    EXPECT_EQ(s.row_text(5), "");
    EXPECT_TRUE(row_in_colour(s, 3, kYellow));
    EXPECT_TRUE(row_in_colour(s, 4, kYellow));
    // The answer is typed right after the prompt's closing blank.
    s.wait_settled();
    constexpr std::string_view kDokPrompt = "Insert the DOK letter (for Special DOKs insert Z): ";
    EXPECT_EQ(s.cursor().row, 6);
    // Columns count from 1: the prompt is 51 characters with its closing blank, so the cursor
    // belongs in column 52.
    EXPECT_EQ(s.cursor().column, static_cast<int>(kDokPrompt.size()) + 1);

    s.type("c\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  59 , Sued Bayern", 7)) << s.screen_text();
    EXPECT_EQ(s.row_text(6), "Insert the DOK letter (for Special DOKs insert Z): c");
    EXPECT_TRUE(row_in_colour(s, 7, kLightCyan)) << s.screen_text();
    // The row passed is two below the result, here 7 + 2 = 9; the other searches keep the same
    // distance.
    EXPECT_TRUE(leave_search(s, 9));
}

TEST(GermanSearchEndToEnd, SpecialDokBeepsAndAsksAgain) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "dk2xy"));
    ASSERT_TRUE(s.wait_for_text("Insert the DOK letter (for Special DOKs insert Z):", 6)) << s.screen_text();
    s.type("j\r");
    // The first prompt stays on row 6, so only the row tells the second from it: the message takes
    // row 7, the notice 8 and 9, a blank 10, and the prompt lands on 11.
    ASSERT_TRUE(s.wait_for_text("Insert the DOK letter (for Special DOKs insert Z):", 11)) << s.screen_text();
    EXPECT_EQ(s.row_text(7), "This DOK is a Special DOK, please insert Z");
    EXPECT_EQ(s.row_text(8), "Germany: contacts are valid from 1st January 1958 (West Germany)");
    EXPECT_GE(s.bell_count(), 1);
    s.type("z\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  81 , VFDB Stations and Special DOKs", 12))
        << s.screen_text();
    EXPECT_TRUE(leave_search(s, 14));
}

TEST(ItalianSearchEndToEnd, ProvinceCodeAfterAPreCheck) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "ik0abc"));
    ASSERT_TRUE(s.wait_for_text("Please insert the 2-letter code of the province:", 5)) << s.screen_text();
    EXPECT_EQ(s.row_text(1), "Callsign: IK0ABC");
    EXPECT_EQ(s.row_text(3), "Italy: contacts are valid from 1st January 1958");
    EXPECT_TRUE(row_in_colour(s, 3, kYellow));
    s.type("ss\r");
    ASSERT_TRUE(s.wait_for_text("Wrong! Try again", 6)) << s.screen_text();
    // Unlike the German and French searches, a refusal here brings back the prompt alone, without
    // the notice: message on row 6, prompt on 7, result on 8.
    ASSERT_TRUE(s.wait_for_text("Please insert the 2-letter code of the province:", 7)) << s.screen_text();
    s.type("ri\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  19 , Lazio", 8)) << s.screen_text();
    EXPECT_TRUE(row_in_colour(s, 8, kLightCyan));
    EXPECT_TRUE(leave_search(s, 10));
}

TEST(FrenchSearchEndToEnd, WrongNumberReprintsTheOpening) {
    PtySession s;
    ASSERT_TRUE(start_search(s, "f6abc"));
    ASSERT_TRUE(s.wait_for_text("Insert the first two figures of the Zip Code:", 5)) << s.screen_text();
    EXPECT_EQ(s.row_text(3), "France: contacts are valid from 1st January 1958");
    s.type("97\r");
    // The refusal moves the whole opening down four rows: the notice goes from row 3 to 7 and the
    // prompt from 5 to 9, below the message on row 6.
    ASSERT_TRUE(s.wait_for_text("Insert the first two figures of the Zip Code:", 9)) << s.screen_text();
    EXPECT_EQ(s.row_text(6), "Wrong Zip! Try again.");
    EXPECT_EQ(s.row_text(7), "France: contacts are valid from 1st January 1958");
    EXPECT_EQ(s.row_text(8), "");
    s.type("20\r");
    ASSERT_TRUE(s.wait_for_text("The Euro Region is:  43 , Corse", 10)) << s.screen_text();
    EXPECT_TRUE(row_in_colour(s, 10, kLightCyan));
    EXPECT_TRUE(leave_search(s, 12));
}

}  // namespace
}  // namespace tarven::test
