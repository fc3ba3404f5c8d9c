// The console's printing, wrapping, scrolling, line editing and re-asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/curses_terminal.h"
#include "console/scripted_terminal.h"
#include "support/scenario.h"

namespace tarven {
namespace {

using testing::colours_of;
using testing::row_of;

struct ConsoleFixture : ::testing::Test {
    ScriptedTerminal terminal;
    Console console{terminal};
    const ScreenModel& screen() { return console.screen(); }
    std::string row(int r) { return row_of(screen(), r); }
};

TEST_F(ConsoleFixture, PrintNumberHasSignPositionAndTrailingBlank) {
    console.print_text("The Euro Region is: ");
    console.print_number(45);
    console.print_text(", ");
    console.print_number(-3);
    console.print_number(0);
    EXPECT_EQ(row(1), "The Euro Region is:  45 , -3  0");
}

TEST_F(ConsoleFixture, PrintLineBreaksToColumnOneOfNextRow) {
    console.move_to(3, 10);
    console.print_line("abc");
    EXPECT_EQ(screen().row, 4);
    EXPECT_EQ(screen().column, 1);
    EXPECT_EQ(row(3), "         abc");
}

TEST_F(ConsoleFixture, ItemThatDoesNotFitStartsOnNextRow) {
    console.move_to(1, 75);
    console.print_text("123456");  // 6 characters, 6 columns left: fits
    EXPECT_EQ(row(1).substr(74), "123456");
    console.move_to(2, 76);
    console.print_text("123456");  // 5 columns left: next row
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "123456");
    console.move_to(5, 78);
    console.print_number(242);  // ' 242 ' does not fit in 3 columns
    EXPECT_EQ(row(6), " 242");
}

TEST_F(ConsoleFixture, LongItemWrapsFromColumnOne) {
    const std::string text(100, 'x');
    console.move_to(1, 1);
    console.print_line(text);
    EXPECT_EQ(row(1), std::string(80, 'x'));
    EXPECT_EQ(row(2), std::string(20, 'x'));
    EXPECT_EQ(screen().row, 3);
}

TEST_F(ConsoleFixture, ExactlyFullRowGivesOneLineBreak) {
    console.print_line(std::string(80, 'y'));
    console.print_line("next");
    EXPECT_EQ(row(2), "next");
}

TEST_F(ConsoleFixture, ScrollingMovesRowsOneTo24AndLeavesRow25) {
    console.move_to(25, 1);
    console.print_text("bottom");
    console.move_to(1, 1);
    for (int i = 1; i <= 26; ++i) console.print_line("line " + std::to_string(i));
    // 26 lines on 24 rows: the first three scrolled away (the cursor sits on row 24).
    EXPECT_EQ(row(1), "line 4");
    EXPECT_EQ(row(23), "line 26");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(row(25), "bottom");
    EXPECT_EQ(screen().row, 24);
}

TEST_F(ConsoleFixture, ColourAppliesToLaterOutputOnly) {
    console.set_colour(kYellow);
    console.print_text("ab");
    console.set_colour(kGreen);
    console.print_text("c");
    EXPECT_EQ(colours_of(screen(), 1), "EE2");
    console.clear_screen();
    EXPECT_EQ(screen().colour, kGreen);
    EXPECT_EQ(screen().row, 1);
}

// --- asking -----------------------------------------------------------------

TEST_F(ConsoleFixture, PromptIsShownAsGivenAndAnswerTypedAfterIt) {
    terminal.type("7\n");
    console.set_colour(kLightMagenta);
    EXPECT_EQ(console.ask_number("Choose an option: "), 7);
    EXPECT_EQ(row(1), "Choose an option: 7");
    EXPECT_EQ(colours_of(screen(), 1), "DDDDDD.DD.DDDDDDD.D");
    EXPECT_EQ(screen().row, 2);
    EXPECT_EQ(screen().column, 1);
}

TEST_F(ConsoleFixture, RejectedLineGivesEmptyRowRedoAndPromptAgain) {
    terminal.type("abc\n12\n");
    EXPECT_EQ(console.ask_number("N: "), 12);
    EXPECT_EQ(testing::rows_of(screen(), 1, 5), "N: abc\n\nRedo from start\nN: 12\n");
}

TEST_F(ConsoleFixture, OverflowPrecedesRedo) {
    terminal.type("40000\n-1\n");
    EXPECT_EQ(console.ask_number("N: "), -1);
    EXPECT_EQ(testing::rows_of(screen(), 1, 5), "N: 40000\n\nOverflow\nRedo from start\nN: -1");
}

TEST_F(ConsoleFixture, TextAnswerRejectsCommaAndKeepsCase) {
    terminal.type("a,b\n\"a,b\"\n Ib2 \n");
    EXPECT_EQ(console.ask_text("T: "), "a,b");
    EXPECT_EQ(console.ask_text("T: "), "Ib2");
    EXPECT_EQ(row(3), "Redo from start");
}

TEST_F(ConsoleFixture, YesNoIsUpperCased) {
    terminal.type("y\n yes\n");
    EXPECT_EQ(console.ask_yes_no("?"), "Y");
    EXPECT_EQ(console.ask_yes_no("?"), "YES");
    EXPECT_EQ(row(1), "?y");
}

TEST_F(ConsoleFixture, PromptIsNotMovedButWrapsAtColumn80) {
    console.move_to(1, 70);
    terminal.type("7\n");
    EXPECT_EQ(console.ask_number("Choose an option: "), 7);
    EXPECT_EQ(row(1).substr(69), "Choose an o");
    EXPECT_EQ(row(2), "ption: 7");
}

TEST_F(ConsoleFixture, LineEndingAtColumn80TakesOneLineBreak) {
    // The prompt fills the row: typing starts on the next row, and an empty
    // answer leaves no extra empty row.
    terminal.type("\nabc\n");
    EXPECT_EQ(console.ask_text(std::string(80, '>')), "");
    EXPECT_EQ(screen().row, 2);
    EXPECT_EQ(screen().column, 1);
    // A typed line that ends in column 80.
    EXPECT_EQ(console.ask_text(std::string(77, '>')), "abc");
    EXPECT_EQ(row(2), std::string(77, '>') + "abc");
    EXPECT_EQ(screen().row, 3);
    EXPECT_EQ(screen().column, 1);
}

TEST_F(ConsoleFixture, RedoOnTheLastRowScrollsAndLeavesRow25) {
    console.move_to(25, 1);
    console.print_text("row 25");
    console.move_to(24, 1);
    terminal.type("40000\n5\n");
    EXPECT_EQ(console.ask_number("N: "), 5);
    EXPECT_EQ(testing::rows_of(screen(), 19, 25), "N: 40000\n\nOverflow\nRedo from start\nN: 5\n\nrow 25");
    EXPECT_EQ(screen().row, 24);
}

struct EditCase {
    const char* name;
    std::vector<Key> keys;
    std::string answer;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

Key ch(char c) { return Key::character(static_cast<unsigned char>(c)); }
Key k(Key::Kind kind) { return Key::of(kind); }

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheEditedLine) {
    ScriptedTerminal terminal;
    Console console(terminal);
    for (const Key& key : GetParam().keys) terminal.press(key);
    terminal.press(Key::Kind::enter);
    EXPECT_EQ(console.ask_text("> "), GetParam().answer);
    // The echo shows exactly the answer's characters after the prompt.
    EXPECT_EQ(row_of(console.screen(), 1), "> " + GetParam().answer);
}

using K = Key::Kind;
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    ::testing::Values(
        EditCase{"Backspace", {ch('a'), ch('b'), k(K::backspace), ch('c')}, "ac"},
        EditCase{"BackspaceAtStart", {k(K::backspace), ch('a')}, "a"},
        EditCase{"LeftThenInsert", {ch('a'), ch('c'), k(K::left), ch('b')}, "abc"},
        EditCase{"HomeAndDelete", {ch('x'), ch('a'), k(K::home), k(K::delete_char)}, "a"},
        EditCase{"EndAfterHome", {ch('b'), k(K::home), ch('a'), k(K::end), ch('c')}, "abc"},
        EditCase{"RightStopsAtEnd", {ch('a'), k(K::right), k(K::right), ch('b')}, "ab"},
        EditCase{"DeleteAtEndDoesNothing", {ch('a'), k(K::delete_char)}, "a"},
        EditCase{"InsertTogglesOverwrite",
                 {ch('a'), ch('b'), k(K::home), k(K::insert), ch('x'), k(K::insert), ch('y')},
                 "xyb"},
        EditCase{"KeysWithoutCharacterAreIgnored", {k(K::other), ch('a'), k(K::other)}, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleFixture, EachPromptStartsInInsertModeWithTheNormalCursor) {
    terminal.type("ab");
    terminal.press(Key::Kind::insert);
    terminal.mark("overwriting");
    terminal.type("\n");
    terminal.mark("next prompt");
    terminal.type("cd");
    terminal.press(Key::Kind::home);
    terminal.type("x\n");
    EXPECT_EQ(console.ask_text("> "), "ab");
    EXPECT_EQ(console.ask_text("> "), "xcd");  // inserted, not overwritten
    EXPECT_TRUE(terminal.at_mark("overwriting").cursor_block);
    EXPECT_FALSE(terminal.at_mark("next prompt").cursor_block);
    EXPECT_TRUE(terminal.at_mark("next prompt").cursor_visible);
    EXPECT_FALSE(screen().cursor_block);
}

TEST_F(ConsoleFixture, ATabShowsAsABlankWhereverItIsShown) {
    terminal.type("a\tb");
    terminal.mark("typed");
    terminal.type("\n");
    const std::string answer = console.ask_text("> ");
    EXPECT_EQ(answer, "a\tb");
    console.print_line("Callsign: " + answer);
    EXPECT_EQ(row_of(terminal.at_mark("typed"), 1), "> a b");
    EXPECT_EQ(row(2), "Callsign: a b");
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= kColumns; ++c) EXPECT_GE(screen().at(r, c).ch, 0x20) << r << "," << c;
}

TEST_F(ConsoleFixture, LineHoldsAt255CharactersAndRingsForMore) {
    terminal.type(std::string(257, '1'));
    terminal.type("\n");
    console.ask_text("");
    EXPECT_EQ(terminal.bells(), 2);
    // 255 characters fill rows 1..3 and 15 columns of row 4.
    EXPECT_EQ(row(4), std::string(15, '1'));
    EXPECT_EQ(screen().row, 5);
}

TEST_F(ConsoleFixture, LongLineWrapsAndScrollsWhileTyping) {
    console.move_to(24, 1);
    terminal.type(std::string(100, 'z'));
    terminal.mark("typing");
    terminal.type("\n");
    console.ask_text("P: ");
    const ScreenModel& typing = terminal.at_mark("typing");
    EXPECT_EQ(row_of(typing, 23), "P: " + std::string(77, 'z'));
    EXPECT_EQ(row_of(typing, 24), std::string(23, 'z'));
    EXPECT_EQ(typing.row, 24);
    EXPECT_EQ(typing.column, 24);
    EXPECT_TRUE(typing.cursor_visible);
    // Enter: column 1 of the row after the line, which scrolls once more.
    EXPECT_EQ(row(22), "P: " + std::string(77, 'z'));
    EXPECT_EQ(screen().row, 24);
    EXPECT_FALSE(screen().cursor_visible);
}

TEST_F(ConsoleFixture, BackspaceOnWrappedLineClearsTheRemovedCell) {
    terminal.type(std::string(81, 'q'));
    terminal.press(Key::Kind::backspace);
    terminal.press(Key::Kind::backspace);
    terminal.type("\n");
    console.ask_text("");
    EXPECT_EQ(row(1), std::string(79, 'q'));
    EXPECT_EQ(row(2), "");
}

TEST_F(ConsoleFixture, InterruptPrintsBreakAndEndsWith130) {
    terminal.type("ab");
    terminal.press(Key::Kind::interrupt);
    try {
        console.ask_text("Insert: ");
        FAIL() << "no end";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 130);
    }
    EXPECT_EQ(row(1), "Insert: ab");
    EXPECT_EQ(row(2), "*Break*");
}

TEST_F(ConsoleFixture, EndOfInputEndsWithNonZeroStatus) {
    try {
        console.ask_number("N: ");
        FAIL() << "no end";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
    }
}

TEST_F(ConsoleFixture, WaitKeyTakesExactlyOneKeyOfAnyKind) {
    terminal.press(Key::Kind::other);  // an arrow key
    terminal.type("5\n");
    console.wait_key();
    EXPECT_EQ(console.ask_number(""), 5);
    EXPECT_EQ(row(1), "5");
}

TEST_F(ConsoleFixture, BeepRingsTheBellAndLeavesTheCursor) {
    console.move_to(3, 7);
    console.beep();
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(screen().row, 3);
    EXPECT_EQ(screen().column, 7);
}

// --- what the real terminal decides without a terminal ----------------------

TEST(TooSmallNotice, WrapsAtWordsAndShowsBothSizes) {
    const std::string whole = "TARVEN Tool needs a terminal of at least 80x24 - please enlarge it (now 79x25)";
    EXPECT_EQ(too_small_notice(79, 25), std::vector<std::string>{whole});
    EXPECT_EQ(too_small_notice(40, 10), (std::vector<std::string>{"TARVEN Tool needs a terminal of at least",
                                                                  "80x24 - please enlarge it (now 40x10)"}));
    // A word longer than the line is cut; no line is longer than the width.
    const auto narrow = too_small_notice(5, 40);
    EXPECT_EQ(narrow[0], "TARVE");
    EXPECT_EQ(narrow[1], "N");
    for (const std::string& line : narrow) EXPECT_LE(line.size(), 5u) << line;
    // Only as many lines as there are rows.
    EXPECT_EQ(too_small_notice(20, 2).size(), 2u);
    EXPECT_TRUE(too_small_notice(0, 0).empty());
}

TEST(WithoutPadding, RemovesOnlyPaddingMarkers) {
    const struct {
        const char* capability;
        const char* sent;
    } cases[] = {
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},           // vt100 sgr0
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},        // vt100 clear
        {"$<5*/>\x1b[1;1H", "\x1b[1;1H"},
        {"\x1b[1;1H$<1.5>", "\x1b[1;1H"},
        {"cost $5 <not padding>", "cost $5 <not padding>"},
        {"$<x>", "$<x>"},
        {"$<", "$<"},
    };
    for (const auto& c : cases) EXPECT_EQ(without_padding(c.capability), c.sent) << c.capability;
}

}  // namespace
}  // namespace tarven
