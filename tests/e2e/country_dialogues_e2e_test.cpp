// The searches of every country group, the search's own endings and the
// region list, in the built program on a pseudo-terminal: what a real
// terminal shows of them (the rows, the colours, the cursor, the bell, the
// cleared screen and the retries), from the menu to the farewell.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/e2e_search.h"

namespace tarven::test {
namespace {

// Plays scripted dialogues against the built program and checks what the terminal shows after each
// step. The table kDialogues holds the scripts: each CountryDialogue names a call and a list of
// Steps, and each Step gives the keys to send, the text to wait for and the details to check. One
// parameterised test, ShowOnTheTerminal, interprets all of them, so a new dialogue needs a table
// entry and no new code. Each dialogue runs in its own PtySession, and its steps depend on the
// screen the earlier ones left.
constexpr int kGreen = 2;
constexpr int kLightMagenta = 13;
constexpr int kWhite = 15;

// Terminal columns count from 1, which leaves 0 free to mean the whole row.
struct Colour {
    int row;
    int column;  // 0: every non-blank cell of the row
    int pc_colour;
};

// Keys in, then what must show.
struct Step {
    // The fields stand in the order the test acts on them, apart from settled, which takes effect
    // before the rows and colours are read. Designated initialisers must follow the declaration
    // order, so moving a field here breaks the table entries that name it. A field left out keeps
    // its default, and for the checks the default means that nothing is asked.
    std::string keys = {};            // typed first ("\r" is Enter)
    // For keys that have no character to put in keys; if both are given, the typed keys go first.
    std::optional<KeyName> press = {};  // then this key pressed
    std::string wait_for = {};        // then this text shows
    // Needed when the same text already stands higher up. The second Belgian prompt is told from
    // the first only by row 7 instead of row 4.
    int row = 0;                      // on this row (0: any)
    // Compared as whole rows, without the closing blank a prompt may have; an expected "" asks for
    // an empty row.
    std::vector<std::pair<int, std::string>> rows = {};  // and these rows read so
    std::vector<Colour> colours = {};
    // For checks that output still arriving could upset, such as the cursor's place or rows that
    // must stay empty. The awaited text may show before the program has finished writing.
    bool settled = false;             // then wait until the program has written everything
    int cursor_row = 0;               // the cursor; 0: not read
    // Read only when cursor_row is set. The Belgian prompt is 27 characters long and the cursor
    // waits in column 28; the German one is 50 and a blank follows it, so the cursor waits in
    // column 52.
    int cursor_column = 0;
    // Only true is checked; false does not ask for a visible cursor.
    bool cursor_hidden = false;
    // Checked down to the terminal's last row, which shows that nothing of a cleared screen is
    // left.
    int blank_from = 0;               // the rows from here down are empty; 0: not read
    // A lower bound, so the default 0 is met by any count and further bells do no harm.
    int bells = 0;                    // at least this many bells
};

// Negative because 0 and the positive numbers already have a meaning in CountryDialogue::leave.
inline constexpr int kStays = -1;  // the dialogue does not leave through "Another Search?"

// The table fills these fields by position, so their order matters. The last two may be left out:
// such a dialogue leaves through the closing question on any row, and the program's exit is not
// checked.
struct CountryDialogue {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string call;     // typed at the search's callsign prompt; "": the steps start at the menu
    // Handed to start_search. Dialogues that leave it empty can check the line themselves, as the
    // German one does with row 3 in its first step.
    std::string opening;  // the search's line on row 3 before the first step; "": not waited for
    std::vector<Step> steps;
    // Where a row is given, it is two below the result: the German result on row 7 puts the
    // question on row 9, and the Italian one on row 8 puts it on row 10.
    int leave = 0;        // the row of the closing question answered "n" (0: any row), or kStays
    // Goes with kStays, since a program that has said farewell shows no closing question for
    // leave_search to answer.
    bool exits = false;   // after the steps, the program ends with status 0
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CountryDialogue. It makes a failure show the dialogue's name instead of a dump of the struct's
// bytes.
void PrintTo(const CountryDialogue& d, std::ostream* os) { *os << d.name; }

// True when every non-blank cell of the row shows `colour`.
bool row_in_colour(const PtySession& s, int row, int colour) {
    // Remembers whether a non-blank cell was seen, so that an empty row fails instead of passing
    // with nothing compared.
    bool any = false;
    for (int c = 1; c <= s.columns(); ++c) {
        const ScreenCell cell = s.cell(row, c);
        // The colour of a blank cell does not show as text, so it is not compared.
        if (cell.text == " ") continue;
        any = true;
        if (cell.pc_colour != colour) return false;
    }
    return any;
}

// These strings must stay above kDialogues: objects in one source file are initialised from top to
// bottom, and the table copies their text while it is being built. This prompt is kept without its
// closing blank, so the row with the answer is written as kDokPrompt + " c".
const std::string kDokPrompt = "Insert the DOK letter (for Special DOKs insert Z):";
const std::string kGermany = "Germany: contacts are valid from 1st January 1958 (West Germany)";
const std::string kItalianPrompt = "Please insert the 2-letter code of the province:";
const std::string kFrenchPrompt = "Insert the first two figures of the Zip Code:";
const std::string kFrance = "France: contacts are valid from 1st January 1958";
// Ends with the blank that follows the colon, so a wait for it is met only once that blank shows
// too.
const std::string kCountyPrompt = "Please insert the number of the County: ";
const std::string kSpanishPrompt = "Please insert first two figures of zip code: ";
const std::string kPortugal = "Portugal: contacts are valid from 1st January 1986";
const std::string kBelgium = "Belgium: contacts are valid from 1st January 1958";
const std::string kSweden = "Sweden: contact are valid from 1st January 1995";
const std::string kSwedishPrompt = "Please insert the 1 letter code (F, G, H, K, L, M):";
// The leading blank is part of the line, which is why its colour is read in column 2 and not in
// column 1.
const std::string kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";
const std::string kSlovenia = "Slovenia: contacts are valid from 1st May 2004";
// Holds its closing blank, so an answered row is this string plus the digit alone, unlike
// kDokPrompt.
const std::string kSlovenianPrompt = "Please insert the first digit of the ZIP Code: ";
const std::string kGreece = "Greece: contacts are valid from 1st January 1981";
const std::string kIotaPrompt = "Please insert the IOTA reference number (without EU): ";
const std::string kNotEu = "Sorry, the call you entered does not belong to the European Union";

// Rows are counted from what the program has printed so far. In the Irish entry the prompt is on
// row 11, the answer 0 brings a message on 12 and a new prompt on 13, and the answer 6 puts the
// result on 14. A step without keys waits for more output of the step before it. Where a result
// may scroll, as after the English list, the step waits for the closing question on any row and
// reads the result afterwards, when its row is final.
const CountryDialogue kDialogues[] = {
    // --- Italy, France, Germany ---
    {"GermanDokLetterGivesTheRegionInLightCyan", "dl1abc", "",
     {{.wait_for = kDokPrompt, .row = 6,
       .rows = {{1, "Callsign: DL1ABC"}, {2, ""}, {3, kGermany},
                {4, "and from 3rd October 1990 (former East Germany)"}, {5, ""}},
       .colours = {{3, 0, kYellow}, {4, 0, kYellow}},
       .settled = true, .cursor_row = 6, .cursor_column = 52},  // typed after the prompt's closing blank
      {.keys = "c\r", .wait_for = "The Euro Region is:  59 , Sued Bayern", .row = 7,
       .rows = {{6, kDokPrompt + " c"}}, .colours = {{7, 0, kLightCyan}}}},
     9},
    {"GermanSpecialDokBeepsAndAsksAgain", "dk2xy", "",
     {{.wait_for = kDokPrompt, .row = 6},
      {.keys = "j\r", .wait_for = kDokPrompt, .row = 11,
       .rows = {{7, "This DOK is a Special DOK, please insert Z"}, {8, kGermany}}, .bells = 1},
      {.keys = "z\r", .wait_for = "The Euro Region is:  81 , VFDB Stations and Special DOKs", .row = 12}},
     14},
    {"ItalianProvinceCodeAfterAPreCheck", "ik0abc", "",
     {{.wait_for = kItalianPrompt, .row = 5,
       .rows = {{1, "Callsign: IK0ABC"}, {3, "Italy: contacts are valid from 1st January 1958"}},
       .colours = {{3, 0, kYellow}}},
      {.keys = "ss\r", .wait_for = "Wrong! Try again", .row = 6},
      {.wait_for = kItalianPrompt, .row = 7},
      {.keys = "ri\r", .wait_for = "The Euro Region is:  19 , Lazio", .row = 8, .colours = {{8, 0, kLightCyan}}}},
     10},
    {"FrenchWrongNumberReprintsTheOpening", "f6abc", "",
     {{.wait_for = kFrenchPrompt, .row = 5, .rows = {{3, kFrance}}},
      {.keys = "97\r", .wait_for = kFrenchPrompt, .row = 9,
       .rows = {{6, "Wrong Zip! Try again."}, {7, kFrance}, {8, ""}}},
      {.keys = "20\r", .wait_for = "The Euro Region is:  43 , Corse", .row = 10, .colours = {{10, 0, kLightCyan}}}},
     12},

    // --- The British Isles and Iberia ---
    // The county list fills the screen: the result scrolls it up by one.
    {"EnglishCountyAfterTheList", "g3abc", "United Kingdom: contacts are valid from 1st January 1973",
     {{.wait_for = kCountyPrompt, .row = 22, .rows = {{1, "Callsign: G3ABC"}}},
      {.keys = "41\r", .wait_for = std::string(kAnotherSearch),
       .rows = {{22, "The Euro Region is:  136 , London & The Home Counties"}},
       .colours = {{22, 1, kLightCyan}, {21, 1, kYellow}}}}},
    {"IrishCountyAfterARangeMessage", "ei2abc", "Ireland (EIRE): contacts are valid from 1st January 1973",
     {{.wait_for = kCountyPrompt, .row = 11, .rows = {{1, "Callsign: EI2ABC"}}},
      {.keys = "0\r", .wait_for = "The number must be from 1 to 26", .row = 12},
      {.wait_for = kCountyPrompt, .row = 13},
      {.keys = "6\r", .wait_for = std::string(kAnotherSearch), .rows = {{14, "The Euro Region is:  158 , Leinster"}},
       .colours = {{14, 1, kLightCyan}, {13, 1, kYellow}}}}},
    {"SpanishProvinceAfterARefusedOne", "ea1abc", "Spain: contacts are valid from 1st January 1986",
     {{.wait_for = kSpanishPrompt, .row = 5, .rows = {{1, "Callsign: EA1ABC"}}},
      {.keys = "28\r", .wait_for = "Sorry the Zip code does not match with call-area, please check: ", .row = 6},
      {.wait_for = kSpanishPrompt, .row = 7},
      {.keys = "33\r", .wait_for = std::string(kAnotherSearch), .rows = {{8, "The Euro Region is:  88 , Asturias"}},
       .colours = {{8, 1, kLightCyan}, {7, 1, kYellow}}}}},
    {"PortuguesePostalCodeAfterARefusedOne", "ct1abc", kPortugal,
     {{.wait_for = "Insert the zip code: ", .row = 5, .rows = {{1, "Callsign: CT1ABC"}}},
      {.keys = "999\r", .wait_for = "Error: please check the zip code", .row = 6},
      {.wait_for = kPortugal, .row = 7},
      {.wait_for = "Insert the zip code: ", .row = 9},
      {.keys = "9500\r", .wait_for = std::string(kAnotherSearch),
       .rows = {{10, "The Euro Region is:  111 , A\xC3\xA7ores"}},  // the c-cedilla as UTF-8
       .colours = {{10, 1, kLightCyan}, {9, 1, kYellow}}}}},

    // --- Benelux, the Nordic and the Baltic states ---
    {"BelgianPostalCodeAskedAgainAfterAWrongOne", "on4abc", kBelgium,
     {{.wait_for = "Please insert the zip code:", .row = 4, .settled = true, .cursor_row = 4, .cursor_column = 28},
      {.keys = "999\r", .wait_for = "Please insert the zip code:", .row = 7},
      {.keys = "1000\r", .wait_for = "The Euro Region is:  50 , Bruxelles", .row = 8,
       .rows = {{1, "Callsign: ON4ABC"}, {4, "Please insert the zip code:999"}, {5, "Wrong ZIP, retry."},
                {6, kBelgium}},
       .colours = {{5, 1, kYellow}, {8, 1, kLightCyan}}}}},
    {"SwedishCallAreaSevenClearsTheScreenOnAWrongLetter", "sm7abc", kSweden,
     {{.wait_for = kSwedishPrompt, .row = 5},
      {.keys = "x\r", .wait_for = kWrongLetter, .row = 1},
      {.wait_for = kSwedishPrompt, .row = 4,
       .rows = {{1, kWrongLetter}, {2, kSweden}, {3, ""}},  // the callsign line is gone
       .colours = {{1, 2, kYellow}},
       .settled = true, .cursor_row = 4, .cursor_column = 53, .blank_from = 5},
      {.keys = "m\r", .wait_for = "The Euro Region is:  119 , Skaane", .row = 5}}},
    {"LithuanianFortyThreeIsDeclinedWithoutAskingAgain", "ly2abc",
     "Lithuania: contacts are valid from 1st May 2004",
     {{.wait_for = "Insert the ZIP Code (2 digits):", .row = 4, .settled = true, .cursor_row = 4, .cursor_column = 33},
      {.keys = "43\r", .wait_for = "Sorry, cannot recognize this ZIP Code", .row = 5},
      {.wait_for = std::string(kAnotherSearch), .row = 7,
       .rows = {{4, "Insert the ZIP Code (2 digits): 43"}, {6, ""}}, .colours = {{7, 1, kGreen}}}}},

    // --- Central and south-east Europe ---
    {"SlovenianDigitRefusedThenPlaced", "s51abc", "",
     {{.wait_for = kSlovenianPrompt, .row = 5},
      {.keys = "7\r", .wait_for = kSlovenianPrompt, .row = 9},
      {.keys = "6\r", .wait_for = "The Euro Region is:  224 , Juli-Kras-Adria", .row = 10,
       .rows = {{1, "Callsign: S51ABC"}, {3, kSlovenia}, {4, ""}, {5, kSlovenianPrompt + "7"},
                {6, "This digit is wrong, please try again"}, {7, kSlovenia}, {8, ""},
                {9, kSlovenianPrompt + "6"}},
       .colours = {{6, 1, kYellow}, {10, 1, kLightCyan}}}}},
    {"GreekIotaLoopEndsOnAnAcceptedNumber", "sv8abc", "",
     {{.wait_for = kIotaPrompt, .row = 5},
      {.keys = "51\r", .wait_for = kIotaPrompt, .row = 12},
      {.keys = "52\r", .wait_for = "The Euro Region is:  177 , Ionian Islands", .row = 13,
       .rows = {{3, kGreece}, {5, kIotaPrompt + "51"}, {6, "What is this, guy? Is it the number of your shoes?"},
                {7, ""}, {8, "Ok, again..."}, {9, ""}, {10, kGreece}, {11, ""}},
       .colours = {{8, 1, kYellow}}}}},
    {"PolishWrongLetterClearsTheScreen", "sp9abc", "",
     {{.wait_for = "Insert the one letter code of the Province", .row = 5},
      {.keys = "a\r", .wait_for = "The code you entered is wrong, please try again", .row = 1},
      {.wait_for = "S, U, W, Z): ", .row = 6,
       .rows = {{2, ""}, {3, "Poland: contacts are valid from 1st May 2004"}, {4, ""},
                {5, "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R,"},
                {6, "S, U, W, Z):"}},
       .settled = true, .cursor_row = 6, .cursor_column = 14, .blank_from = 7},
      {.keys = "k\r", .wait_for = "The Euro Region is:  206 , Podkarpackie", .row = 7}}},

    // --- The search's own endings and the region list ---
    {"DirectResultHasNoValidityLineForFG", "fg5abc", "",
     {{.wait_for = std::string(kAnotherSearch), .row = 5,
       .rows = {{1, "Callsign: FG5ABC"}, {2, ""}, {3, "The Euro Region is:  44 , French North America"}, {4, ""}},
       .colours = {{1, 1, kYellow}, {3, 1, kLightCyan}, {5, 1, kGreen}},
       .cursor_row = 5, .cursor_column = 24},
      {.keys = "y\r", .wait_for = "1 - ER Search", .row = 4}},
     kStays},
    {"NotEuRepeatsUntilYesThenAsksAgain", "w1abc", "",
     {{.wait_for = "Would you like to try again? (y/n)", .row = 4, .rows = {{3, kNotEu}},
       .colours = {{3, 1, kLightMagenta}},
       .cursor_row = 4, .cursor_column = 35},  // typed straight after ")"
      {.keys = "maybe\r", .wait_for = kNotEu, .row = 5, .rows = {{4, "Would you like to try again? (y/n)maybe"}}},
      {.keys = "y\r", .wait_for = "Insert the callsign:", .row = 3,
       .rows = {{1, "              Euro-Region Search"}}},
      {.keys = "k1abc\rn\r", .wait_for = "Thanks for using TARVEN Tool. Best 73 de QL8MT"}},
     kStays, true},
    {"APastedMenuChoiceAndCallAreBothTaken", "", "",
     {{.keys = "1\rdl1abc\r", .wait_for = kDokPrompt, .row = 6,  // typed before the menu is drawn
       .rows = {{1, "Callsign: DL1ABC"}}}},
     kStays},
    {"ListPageTwoShowsOverlapsInBlockColours", "", "",
     {{.wait_for = "Choose an option:", .row = 8},
      {.keys = "2\r0\r", .wait_for = "Hit any key", .row = 23, .rows = {{1, " Complete list of Euro-Regions"}}},
      // A key without a character turns the page.
      {.press = KeyName::down, .wait_for = "96 Castilla-La Mancha", .row = 3,
       .rows = {{1, ""}, {3, " 58 Franken              77 Mecklenburg-Vorpomm 96 Castilla-La Mancha"},
                {23, "Hit any key"}},
       .colours = {{3, 2, kLightCyan},      // Germany
                   {3, 26, kLightCyan},
                   {3, 49, kLightMagenta},  // Spain
                   {21, 49, kWhite},        // 114, Sweden
                   {23, 1, kWhite}},
       .settled = true, .cursor_hidden = true}},
     kStays},
};

// Holds no state: the session is a local of the test body, so each dialogue starts with a freshly
// started program and cannot disturb the next.
class CountryDialogues : public ::testing::TestWithParam<CountryDialogue> {};

// The lambda turns the name field into the test's suffix, so one dialogue can be picked with a
// filter on its name instead of on an index.
INSTANTIATE_TEST_SUITE_P(EndToEnd, CountryDialogues, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens the search if a call is given, plays the steps in order, then leaves through the closing
// question and checks the exit where the entry asks for it. Failed waits end the dialogue at once,
// while failed checks of rows, colours or cursor are reported and the steps go on.
TEST_P(CountryDialogues, ShowOnTheTerminal) {
    const CountryDialogue& d = GetParam();
    PtySession s;
    // Without a call nothing is awaited here, so the first step's keys may reach the program
    // before its menu is drawn; the pasted menu choice relies on that.
    if (!d.call.empty()) {
        ASSERT_TRUE(start_search(s, d.call, d.opening));
    }
    for (std::size_t i = 0; i < d.steps.size(); ++i) {
        const Step& step = d.steps[i];
        // Lives until the end of the loop's pass, so each failure inside the step also reports its
        // number, counted from 1, and the text it waited for.
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": \"" + step.wait_for + "\"");
        if (!step.keys.empty()) s.type(step.keys);
        if (step.press) s.press(*step.press);
        // An assertion, because keys typed at the wrong prompt would make the later steps fail for
        // reasons of their own.
        ASSERT_TRUE(s.wait_for_text(step.wait_for, step.row)) << s.screen_text();
        // Must come after the wait and before the checks: it lets the rest of the update arrive,
        // so that they read a finished screen.
        if (step.settled) s.wait_settled();
        for (const auto& [row, text] : step.rows) EXPECT_EQ(s.row_text(row), text) << "row " << row;
        for (const Colour& c : step.colours) {
            if (c.column == 0) {
                EXPECT_TRUE(row_in_colour(s, c.row, c.pc_colour)) << "row " << c.row << "\n" << s.screen_text();
            } else {
                // Only this one cell is read, so an entry with a column says nothing about the
                // rest of its row.
                EXPECT_EQ(s.pc_colour(c.row, c.column), c.pc_colour) << "row " << c.row << ", column " << c.column;
            }
        }
        if (step.cursor_row != 0) {
            EXPECT_EQ(s.cursor().row, step.cursor_row);
            EXPECT_EQ(s.cursor().column, step.cursor_column);
        }
        if (step.cursor_hidden) {
            EXPECT_FALSE(s.cursor().visible);
        }
        if (step.blank_from != 0) {
            // Asks the session for its height rather than assuming one, and names the row in a
            // failure.
            for (int r = step.blank_from; r <= s.rows(); ++r) EXPECT_EQ(s.row_text(r), "") << "row " << r;
        }
        EXPECT_GE(s.bell_count(), step.bells);
    }
    if (d.leave != kStays) {
        // Comes after the last step's checks, because answering the question changes the screen
        // they read.
        EXPECT_TRUE(leave_search(s, d.leave));
    }
    if (d.exits) {
        // Waits for the program to end by itself, so the farewell on the screen is not enough: the
        // status must be 0 as well.
        EXPECT_EQ(s.wait_exit().code, 0);
    }
}

}  // namespace
}  // namespace tarven::test
