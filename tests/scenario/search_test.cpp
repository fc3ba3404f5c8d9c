// The search screen, the direct results of the routing, and the endings.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kNotEu = "Sorry, the call you entered does not belong to the European Union";

// Menu choice 1, the call, and a mark named "after" at the next prompt.
Scenario& search(Scenario& s, std::string_view call) {
    // Returns the scenario, so a test can go on typing behind the mark. The keys start with the
    // menu choice, so the program has to be at the menu when they are read.
    return s.type("1\n").type(call).type("\n").mark("after");
}

TEST(SearchIntake, AsksForTheCallsignBelowTheTitle) {
    Scenario s;
    s.type("1\n").mark("intake");
    s.run();
    const ScreenModel& screen = s.at("intake");
    EXPECT_EQ(row_of(screen, 1), std::string(14, ' ') + "Euro-Region Search");
    EXPECT_EQ(colours_of(screen, 1), std::string(14, '.') + "EEEEEEEEEEE.EEEEEE");
    EXPECT_EQ(row_of(screen, 2), "");
    EXPECT_EQ(screen.row_text(3).substr(0, 21), "Insert the callsign: ");
    EXPECT_EQ(screen.row, 3);
    // The prompt takes 21 cells, including its trailing blank.
    EXPECT_EQ(screen.column, 22);
}

TEST(SearchIntake, ShowsTheCallUpperCasedWithoutTheBlanksAround) {
    Scenario s;
    search(s, "  dl1abc ");
    s.run();
    EXPECT_EQ(row_of(s.at("after"), 1), "Callsign: DL1ABC");
    EXPECT_EQ(colours_of(s.at("after"), 1), "EEEEEEEEE.EEEEEE");
    EXPECT_EQ(row_of(s.at("after"), 2), "");
    // The session must hold the same trimmed, upper-case call that the screen shows.
    EXPECT_EQ(s.session.parts.call, "DL1ABC");
}

TEST(SearchIntake, ACommaInTheCallIsAskedAgain) {
    Scenario s;
    // The comma makes the input invalid as a whole: the first part "ab" is not taken as a call.
    // The question comes again on the same screen, without a redraw.
    s.type("1\nab,c\n").mark("redo");
    s.run();
    EXPECT_EQ(rows_of(s.at("redo"), 3, 6), "Insert the callsign: ab,c\n\nRedo from start\nInsert the callsign:");
}

TEST(SearchIntake, WarnsForItalianCallsWithACharacterAfterZ) {
    // These characters all have codes above that of Z. The byte 0x87 is the special one: where
    // char is signed it is negative, and a plain comparison with 'Z' would miss it.
    for (const char* call : {"I1A^", "I1A_", "I1A{", "I1A~", "I1A\x87"}) {
        SCOPED_TRACE(call);
        Scenario s;
        search(s, call);
        s.run();
        EXPECT_EQ(row_of(s.at("after"), 3), "This call seems to be wrong");
    }
    // The counterpart to the cases above: Z itself is still allowed, and so is a call that ends
    // after its first letter.
    for (const char* call : {"I1AB", "I1A", "I1AZ"}) {
        SCOPED_TRACE(call);
        Scenario s;
        search(s, call);
        s.run();
        EXPECT_NE(row_of(s.at("after"), 3), "This call seems to be wrong");
    }
}

TEST(SearchIntake, AnEmptyCallIsNotEu) {
    Scenario s;
    search(s, "");
    s.run();
    // With no call the heading stands alone, and its trailing blank is not part of the compared
    // row.
    EXPECT_EQ(row_of(s.at("after"), 1), "Callsign:");
    EXPECT_EQ(row_of(s.at("after"), 3), kNotEu);
}

struct DirectCase {
    const char* call;
    std::vector<std::string> lines;  // rows 3 onwards up to the result line
};

TEST(DirectResults, PrintTheValidityLineThenTheResult) {
    const std::string uk = "United Kingdom: contacts are valid from 1/1/1973";
    const std::string fr = "France: contacts are valid from 1/1/1958";
    // The cases cover no validity line (FG5ABC), one, and an extra note above it (FC5ABC). In
    // VP2ABC/8 and TX5ABC/0 the figure after the stroke takes part in the choice: TX5ABC without
    // it gets no region at all in the GiveUp test.
    const DirectCase cases[] = {
        {"FG5ABC", {"The Euro Region is:  44 , French North America"}},
        {"FO0ABC", {fr, "The Euro Region is:  44 , French North America"}},
        {"FC5ABC", {"(Corsica old call)", fr, "The Euro Region is:  43 , Corse"}},
        {"GD4ABC", {uk, "The Euro Region is:  147 , Man"}},
        {"HF0ABC", {"Poland: contacts are valid from 1/5/2004", "The Euro Region is:  180 , Antarctica"}},
        {"LX1ABC", {"Luxemburg: contacts are valid from 1/1/1958", "The Euro Region is:  56 , Luxemburg"}},
        {"OY1ABC", {"Denmark: contacts are valid from 1/1/1973", "The Euro Region is:  85 , Faer Oer"}},
        {"VP2ABC/8", {uk, "The Euro Region is:  151 , British South America"}},
        {"TX5ABC/0", {fr, "The Euro Region is:  47 , French Oceania"}},
        {"ZC4ABC", {uk, "The Euro Region is:  155 , British Bases in Cyprus"}},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.call);
        Scenario s;
        search(s, c.call);
        s.run();
        const ScreenModel& screen = s.at("after");
        int r = 3;
        // r moves on with each line and ends one past the result. FC5ABC has three lines in rows 3
        // to 5, so r is 6, the result row is 5 and the question stands in row 7.
        for (const std::string& line : c.lines) EXPECT_EQ(row_of(screen, r++), line);
        const int result_row = r - 1;
        // Validity lines in the search's yellow, the result in light cyan.
        if (result_row > 3) {
            // Checked only if something stands above the result. For FG5ABC the result itself is
            // in row 3 and has its own colour.
            EXPECT_EQ(colours_of(screen, 3)[0], 'E');
        }
        EXPECT_EQ(colours_of(screen, result_row).substr(0, 3), "BBB");
        EXPECT_EQ(row_of(screen, r), "");
        EXPECT_EQ(screen.row_text(r + 1).substr(0, 23), "Another Search? (y/n): ");
        EXPECT_EQ(colours_of(screen, r + 1).substr(0, 7), "2222222");
    }
}

TEST(GiveUp, MessagesEndInAnotherSearchAndKeepTheRegion) {
    const std::pair<const char*, const char*> cases[] = {
        {"GB2ABC", "Sorry this call could be from everywhere in UK, can't help you."},
        {"TO5ABC", "This call is for DXPedition outside France. More info needed."},
        {"TX5ABC", "This call could be outside France. More info needed."},
    };
    for (const auto& [call, message] : cases) {
        SCOPED_TRACE(call);
        Scenario s;
        // The first search places a call in region 45 and "y" returns to the menu, where the next
        // search begins. Both use the mark name "after"; the checks below read the later screen.
        search(s, "FY5ABC").type("y\n");
        search(s, call);
        s.run();
        EXPECT_EQ(rows_of(s.at("after"), 3, 5), std::string(message) + "\n\nAnother Search? (y/n):");
        // Giving up must leave the region as it was, neither cleared nor overwritten.
        EXPECT_EQ(s.session.region, 45);  // from the search before
    }
}

TEST(AnotherSearch, OnlyYesLeadsToTheMenu) {
    // Blanks around the answer and its case do not matter, but the rest must be exactly "y"; "yes"
    // ends the program like "n".
    const std::pair<const char*, bool> cases[] = {
        {"y", true}, {"Y", true}, {" y ", true}, {"n", false}, {"yes", false}, {"", false}, {"j", false},
    };
    for (const auto& [answer, to_menu] : cases) {
        SCOPED_TRACE(answer);
        Scenario s;
        // The mark "next" is reached only if the program goes on to the menu. After any other
        // answer it ends first, so that branch looks at the final screen instead.
        search(s, "FG5ABC").type(answer).type("\n").mark("next");
        const int status = s.run();
        if (to_menu) {
            EXPECT_EQ(row_of(s.at("next"), 4), "       1 - ER Search");
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(row_of(s.screen(), 7), "Thanks for using TARVEN Tool. Best 73 de QL8MT");
        }
    }
}

TEST(NotEu, RepeatsUntilYOrN) {
    Scenario s;
    // Neither "x" nor an empty line is accepted. Each time the message and the question are
    // printed again below, which makes three pairs in rows 3 to 8.
    search(s, "w1abc").type("x\n").type("\n").mark("repeated").type("y\n").mark("again");
    s.run();
    const ScreenModel& screen = s.at("repeated");
    EXPECT_EQ(rows_of(screen, 3, 8), std::string(kNotEu) + "\n" +
                                         "Would you like to try again? (y/n)x\n" + kNotEu + "\n" +
                                         "Would you like to try again? (y/n)\n" + kNotEu + "\n" +
                                         "Would you like to try again? (y/n)");
    EXPECT_EQ(colours_of(screen, 3).substr(0, 5), "DDDDD");
    // This question has 34 characters and no trailing blank, so the answer is typed directly
    // against the closing bracket.
    EXPECT_EQ(screen.column, 35);
    // "y" starts a new search, not the menu.
    EXPECT_EQ(row_of(s.at("again"), 1), std::string(14, ' ') + "Euro-Region Search");
}

TEST(NotEu, NGoesToTheFarewell) {
    Scenario s;
    search(s, "K1ABC").type("N\n");
    EXPECT_EQ(s.run(), 0);
    // The message and its question use rows 3 and 4, then an empty row comes before the farewell.
    EXPECT_EQ(row_of(s.screen(), 6), "Thanks for using TARVEN Tool. Best 73 de QL8MT");
}

TEST(BadCallsign, ClearsTheScreenAndAnyKeyReturnsToTheMenu) {
    Scenario s;
    s.console.set_colour(kYellow);
    // Text from an earlier screen, put there so that the check of rows 1 to 3 can show it was
    // cleared away.
    s.console.print_line("left over");
    s.mark("warning").press(Key::Kind::other).mark("menu");
    // Starts at the warning itself, without the menu and without typing a callsign.
    s.run_from(warn_bad_callsign);
    const ScreenModel& screen = s.at("warning");
    EXPECT_EQ(rows_of(screen, 1, 3), "This callsign seems to be incorrect. Please Check\nPress any key\n");
    EXPECT_EQ(colours_of(screen, 2), "EEEEE.EEE.EEE");
    // The cursor is hidden because the screen waits for a single key and not for a typed line.
    EXPECT_FALSE(screen.cursor_visible);
    EXPECT_EQ(row_of(s.at("menu"), 4), "       1 - ER Search");
    // The key that leaves the warning must be used up there; left in the queue, it would reach the
    // menu as input.
    EXPECT_EQ(s.terminal.keys_left(), 0u);
}

}  // namespace
}  // namespace tarven::testing
