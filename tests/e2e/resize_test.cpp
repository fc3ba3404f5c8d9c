// Resizing the terminal during each kind of screen: a larger terminal shows
// the same screen, text and colours, in its top-left corner; a too-small one
// shows the notice, and back at full size the screen and the answer being
// typed carry on where they were.
#include <gtest/gtest.h>
#include <string>
#include <tuple>

#include "support/pty_harness.h"

namespace tarven::test {
namespace {

constexpr const char* kNotice = "needs a terminal of at least 80x24";

struct Screen {
    const char* name;
    const char* reach;     // typed at the menu
    const char* shown;     // what shows once there, and on which row
    int row;
    const char* partial;   // typed before the resize: part of the answer
    const char* rest;      // typed after it
    const char* next;      // what the whole answer leads to, and where
    int next_row;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const Screen kScreens[] = {
    {"menu", "", "Choose an option: ", 8, "2", "\r", "Enter a number from 1 to 242, type 0 for the list: ", 3},
    {"callsign", "1\r", "Insert the callsign: ", 3, "dl1", "abc\r", "Callsign: DL1ABC", 1},
    {"search_question", "1\rdl1abc\r", "Insert the DOK letter (for Special DOKs insert Z): ", 0, "c", "\r",
     "The Euro Region is:  59 , Sued Bayern", 0},
    {"yes_no", "1\rfg5abc\r", "Another Search? (y/n): ", 5, "y", "\r", "1 - ER Search", 4},
    {"list_page", "2\r0\r", "Hit any key", 23, "", " ", " 58 Franken", 3},
};

struct Cycle {
    const char* name;
    int columns, rows;  // the size in between, before going back to 80x25
};

void PrintTo(const Cycle& c, std::ostream* os) { *os << c.name << " to " << c.columns << "x" << c.rows; }

const Cycle kCycles[] = {{"grow", 100, 30}, {"shrink", 60, 20}};

// True when nothing shows outside the top-left 80x25.
bool blank_outside(const PtySession& s) {
    for (int r = 1; r <= s.rows(); ++r) {
        const std::string text = s.row_text(r);
        if (r > 25 ? !text.empty() : text.size() > 80) return false;
    }
    return true;
}

class Resize : public ::testing::TestWithParam<std::tuple<Screen, Cycle>> {};

TEST_P(Resize, RedrawsTheScreenAndTheAnswerCarriesOn) {
    const auto& [screen, cycle] = GetParam();
    PtySession s;
    ASSERT_TRUE(s.wait_for_text("Choose an option: ", 8)) << s.screen_text();
    s.type(screen.reach);
    ASSERT_TRUE(s.wait_for_text(screen.shown, screen.row)) << s.screen_text();
    s.type(screen.partial);
    s.wait_settled();
    const ScreenShot before = s.screenshot();
    const CursorPos cursor = s.cursor();

    auto same_as_before = [&] { return s.screenshot(25, 80) == before && blank_outside(s); };
    auto expect_as_before = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(s.wait_until(same_as_before)) << describe_difference(before, s.screenshot(25, 80)) << s.screen_text();
        s.wait_settled();
        EXPECT_TRUE(same_as_before()) << describe_difference(before, s.screenshot(25, 80));
        EXPECT_EQ(s.cursor().row, cursor.row);
        EXPECT_EQ(s.cursor().column, cursor.column);
        EXPECT_EQ(s.cursor().visible, cursor.visible);
    };

    // The emulator forgets the screen each time, so only a full redraw
    // by the program can bring it back.
    s.forget_screen();
    s.resize(cycle.columns, cycle.rows);
    if (cycle.columns < 80) {
        ASSERT_TRUE(s.wait_for_text(kNotice)) << s.screen_text();
        s.wait_settled();
        EXPECT_EQ(s.screen_text().find(screen.shown), std::string::npos) << s.screen_text();
        EXPECT_FALSE(s.cursor().visible);
    } else {
        expect_as_before("larger");
    }
    s.forget_screen();
    s.resize(80, 25);
    expect_as_before("back at 80x25");

    s.type(screen.rest);
    EXPECT_TRUE(s.wait_for_text(screen.next, screen.next_row)) << s.screen_text();
}

INSTANTIATE_TEST_SUITE_P(E2E, Resize, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kCycles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tarven::test
