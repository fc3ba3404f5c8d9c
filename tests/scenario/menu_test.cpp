// The main menu, its dispatch, and the farewell.
#include <gtest/gtest.h>

#include "screens/screens.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Compares the menu row by row, but row 8 only as far as the prompt, since a typed answer may
// follow it. That lets the farewell test use the same check after "3" has been entered.
void expect_menu(const ScreenModel& screen) {
    EXPECT_EQ(row_of(screen, 1), std::string(14, ' ') + "TARVEN Tool \xB8 QL8MT");
    // One character for each cell: 14 dots for the indent, then the 19 cells of the title, with
    // dots at its blanks.
    EXPECT_EQ(colours_of(screen, 1), std::string(14, '.') + "FFFFFF.FFFF.F.FFFFF");
    EXPECT_EQ(row_of(screen, 2), "");
    EXPECT_EQ(row_of(screen, 3), "");
    EXPECT_EQ(row_of(screen, 4), "       1 - ER Search");
    EXPECT_EQ(row_of(screen, 5), "       2 - ER Lookup");
    EXPECT_EQ(row_of(screen, 6), "       3 - End program");
    EXPECT_EQ(colours_of(screen, 6), ".......D.D.DDD.DDDDDDD");
    EXPECT_EQ(row_of(screen, 7), "");
    EXPECT_EQ(screen.row_text(8).substr(0, 18), "Choose an option: ");
    EXPECT_EQ(colours_of(screen, 8).substr(0, 17), "DDDDDD.DD.DDDDDDD");
}

TEST(MainMenu, IsDrawnAtItsRowsAndColumnsInItsColours) {
    Scenario s;
    s.mark("menu");
    s.run();
    expect_menu(s.at("menu"));
    EXPECT_EQ(s.at("menu").row, 8);
    // The prompt is 18 characters long with its trailing blank, so the cursor waits in column 19.
    EXPECT_EQ(s.at("menu").column, 19);
    EXPECT_TRUE(s.at("menu").cursor_visible);
}

TEST(MainMenu, OtherWholeNumbersRedrawItFresh) {
    // An empty line counts as a whole number here and redraws the menu like 0 or 4; it is not
    // refused as text would be.
    for (const char* answer : {"0", "-1", "4", "", "32767"}) {
        SCOPED_TRACE(answer);
        Scenario s;
        s.type(answer).type("\n").mark("again");
        s.run();
        expect_menu(s.at("again"));
        EXPECT_EQ(row_of(s.at("again"), 9), "");  // the old answer is gone
    }
}

TEST(MainMenu, NotANumberIsAskedAgainBelowWithoutRedraw) {
    Scenario s;
    // Both refusals happen on one screen. The first answer stands in row 8 and its repeated
    // question in row 11; 99999 is typed there, and its extra Overflow line moves the next
    // question to row 15.
    s.type("abc\n").mark("redo").type("99999\n").mark("overflow");
    s.run();
    EXPECT_EQ(rows_of(s.at("redo"), 8, 11),
              "Choose an option: abc\n\nRedo from start\nChoose an option:");
    EXPECT_EQ(rows_of(s.at("overflow"), 11, 15),
              "Choose an option: 99999\n\nOverflow\nRedo from start\nChoose an option:");
}

TEST(MainMenu, ChoicesEnterSearchAndLookup) {
    Scenario search;
    search.type("1\n").mark("search");
    search.run();
    EXPECT_EQ(search.at("search").row_text(1).substr(14, 18), "Euro-Region Search");

    Scenario lookup;
    lookup.type("2\n").mark("lookup");
    lookup.run();
    EXPECT_EQ(lookup.at("lookup").row_text(1).substr(14, 18), "Euro-Region Lookup");
}

TEST(MainMenu, TypeAheadCountsAtLaterPrompts) {
    Scenario s;
    // The first line answers the menu and the second the callsign question. Keys have to survive
    // the change of screen; dropping pending input between prompts would lose the call.
    s.type("1\ndl1abc\n");  // all typed before the menu was even drawn
    s.mark("dok");
    s.run();
    EXPECT_EQ(row_of(s.at("dok"), 1), "Callsign: DL1ABC");
}

TEST(Farewell, PrintsThanksDateAndTimeBelowTheMenuAndPlaysTheTune) {
    Scenario s;
    // The fields run from the year down to hundredths of a second. 10:59:59.70 rounds up and
    // carries through the minutes into the hour, which gives the 11:00:00 below.
    s.time = {2006, 3, 7, 10, 59, 59, 70};
    s.type("3\n");
    EXPECT_EQ(s.run(), 0);
    expect_menu(s.screen());
    EXPECT_EQ(s.rows(9, 13),
              "\n"
              "Thanks for using TARVEN Tool. Best 73 de QL8MT\n"
              "Date (mm-dd-yyyy): 03-07-2006\n"
              "Local time:        11:00:00\n");
    EXPECT_EQ(s.colours(11).substr(0, 4), "FFFF");
    // The whole tune goes to the speaker in a single call.
    EXPECT_EQ(s.speaker.calls, 1);
    std::int64_t frames = 0;
    for (const ToneEvent& e : s.speaker.played) frames += e.frames;
    // The notes and rests together last 7125 milliseconds, converted here to sample frames.
    EXPECT_EQ(frames, 7125 * kSampleRate / 1000);
}

TEST(Farewell, CtrlCDuringTheTuneEndsWithBreak) {
    Scenario s;
    // The interrupt is queued right behind the menu choice. The thanks, date and time are printed
    // by then, so *Break* follows in row 13.
    s.type("3\n").press(Key::Kind::interrupt);
    EXPECT_EQ(s.run(), kExitBreak);
    EXPECT_EQ(s.row(13), "*Break*");
}

struct RoundingCase {
    LocalTime in;
    const char* date;
    const char* time;
};

TEST(FarewellClock, RoundsToTheNearestSecondWithCarry) {
    // 49 hundredths round down and 50 round up. The cases around the end of February differ by
    // leap year: 2024 moves on to the 29th, 2026 straight to 1 March.
    const RoundingCase cases[] = {
        {{2026, 12, 23, 10, 5, 9, 49}, "12-23-2026", "10:05:09"},
        {{2026, 12, 23, 10, 5, 9, 50}, "12-23-2026", "10:05:10"},
        {{2006, 3, 7, 10, 59, 59, 70}, "03-07-2006", "11:00:00"},
        {{2026, 1, 5, 7, 8, 9, 0}, "01-05-2026", "07:08:09"},
        // Past midnight the date moves on with the time, so the two agree.
        {{2026, 6, 30, 23, 59, 59, 50}, "07-01-2026", "00:00:00"},
        {{2026, 12, 31, 23, 59, 59, 99}, "01-01-2027", "00:00:00"},
        {{2024, 2, 28, 23, 59, 59, 50}, "02-29-2024", "00:00:00"},
        {{2026, 2, 28, 23, 59, 59, 50}, "03-01-2026", "00:00:00"},
    };
    for (const auto& c : cases) {
        const LocalTime t = round_to_second(c.in);
        EXPECT_EQ(format_date(t), c.date);
        EXPECT_EQ(format_time(t), c.time);
    }
}

TEST(Program, TenThousandSearchesKeepTheStackFlat) {
    // Every screen returns the next one: a long session is a loop, not a
    // recursion, so it ends normally however many screens it passes, even
    // on a stack far too small for ten thousand nested screens.
    run_on_small_stack([] {
        Scenario s;
        s.type("1\n");
        // W1ABC is outside the EU, and "y" at that question opens a new search directly, so the
        // menu choice is typed just once, before the loop.
        for (int i = 0; i < 10000; ++i) s.type("W1ABC\ny\n");
        s.type("W1ABC\nn\n");
        EXPECT_EQ(s.run(), 0);
        // An exit status of 0 alone could also come from a session that ended early; no keys left
        // shows that the whole script was used.
        EXPECT_EQ(s.terminal.keys_left(), 0u);
    });
}

}  // namespace
}  // namespace tarven::testing
