// Each country rule's decision, without a screen: callsign parts and an
// answer in, the verdict out. Each rule's table is asserted here once; the
// scenario tests keep the screens of a few dialogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/county_question.h"
#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

// The question a rule asks for a call.
Question question_of(RuleId id, const char* call) {
    // The second argument of decide is null and only the question member of the result is read.
    // Use this helper where the wording, kind or topic of a question matters; the verdicts go
    // through expect_table.
    return rule_for(id).decide(decompose(call), nullptr).question;
}

// --- Italy: the decision list, the province tables, the pre-checks and refusals ---
namespace italy {

// The rejection message names the question a call was sent to.
const std::map<std::string, std::string> kRefusalOf = {
    {"Q0", "This code does not belong to call-area #0, try again"},
    {"Q1", "This province does not belong to call-area #1, try again"},
    {"Q1W", "Wrong code, please try again"},
    {"Q3", "This province does not belong to call-area #3, try again"},
    {"Q6", "This province does not belong to call-area #6, try again"},
    {"Q7", "This province does not belong to call-area #7, try again"},
    {"Q8", "This province does not belong to call-area #8, try again"},
};

// How the rule ends for `call`: a region number, "warn" (the bad-callsign
// warning), "sorry", or the province question's name, which a code of no
// table ("XX") shows by its refusal.
TableEntry entry_of(const std::string& call, const std::string& outcome) {
    // An entry holds the call, the typed answer and the expected decision. The answer is nullopt
    // here because the callsign alone settles the case, and the message is empty because the
    // ending bad_callsign carries the meaning.
    if (outcome == "warn") return {call, std::nullopt, declined("", Ending::bad_callsign)};
    // The same kind of ending as above but with a text and no named Ending, so the two must not be
    // swapped: "warn" and "sorry" are different decisions.
    if (outcome == "sorry") return {call, std::nullopt, declined("Sorry cannot manage this call")};
    // The whole outcome is the key, so "Q1" and "Q1W" stay apart although both concern area 1. For
    // "Q6" the entry types "XX" and expects the area 6 refusal, which proves which table was
    // asked.
    if (const auto q = kRefusalOf.find(outcome); q != kRefusalOf.end()) {
        return {call, "XX", refused(q->second, Retry::prompt)};
    }
    // What is left must be a region number. std::stoi throws on text that starts with no number,
    // so a mistyped outcome such as "Q2" makes the test fail instead of slipping through.
    return {call, std::nullopt, placed(std::stoi(outcome))};
}

// One call and its expected end in the shorthand that entry_of expands: {47, "IW0AB", "19"}
// becomes placed(19), and {1, "I0ABC", "Q0"} becomes the area 0 refusal of the answer "XX".
struct DecisionCase {
    int row;  // the row of the decision list the call should stop at
    const char* call;
    const char* outcome;
};

// Where the fourth character decides, both ends of each letter range are listed: for "IW0" the
// letters A and P give 19, Q and T give 20, U and Z give 18. Moving a bound by one letter
// therefore breaks an entry. The string "\x80" "B" is written in two pieces because a hex escape
// takes as many hex digits as follow it, and B is one.
constexpr DecisionCase kDecisionCases[] = {
    {1, "I0ABC", "Q0"},
    {2, "I1ABC", "Q1"},
    {3, "I2ABC", "4"},
    {3, "IB2ABC", "4"},  // area 2 decides whatever the letters
    {3, "I2ABC/8", "4"},
    {3, "IK8ABC/2", "4"},  // portable in area 2
    {4, "I3ABC", "5"},
    {5, "I4ABC", "8"},
    {5, "IA4ABC", "8"},
    {6, "I5ABC", "9"},
    {6, "IK5ABC", "9"},
    {7, "I6ABC", "Q6"},
    {8, "I7ABC", "Q7"},
    {9, "I8ABC", "Q8"},
    {10, "IA0ABC", "180"},
    {11, "IA1ABC", "9"},
    {11, "IA", "9"},  // a missing area is not "0"
    {12, "IB0ABC", "19"},
    {13, "IB1ABC", "warn"},
    {13, "IB", "warn"},
    {14, "IC8ABC", "15"},
    {15, "IC1ABC", "warn"},
    {16, "ID9ABC", "17"},
    {17, "ID8ABC", "16"},
    {18, "ID1ABC", "warn"},
    {18, "ID7ABC", "warn"},  // code 55, the highest below 56
    {18, "ID/ABC", "warn"},  // characters before the digits too
    {19, "IE9ABC", "17"},
    {20, "IE1ABC", "warn"},
    {21, "IF9ABC", "17"},
    {22, "IF0ABC", "warn"},
    {23, "IG9ABC", "21"},
    {24, "IG0ABC", "warn"},
    {25, "IH9ABC", "21"},
    {26, "IH1ABC", "warn"},
    {27, "IJ7ABC", "12"},
    {28, "IJ8ABC", "16"},
    {29, "IJ9ABC", "17"},
    {30, "IJ6ABC", "warn"},  // code 54, the highest below 55
    {30, "IJ0ABC", "warn"},
    {31, "IK1ABC", "Q1"},
    {32, "IK3ABC", "5"},
    {33, "IK9ABC", "warn"},
    {34, "IL3ABC", "7"},
    {35, "IL7ABC", "12"},
    {36, "IM0ABC", "18"},
    {37, "IM1ABC", "warn"},
    {38, "IN3ABC", "6"},
    {39, "IN1ABC", "warn"},
    {40, "IP1ABC", "3"},
    {41, "IS0ABC", "18"},
    {42, "IS1ABC", "warn"},
    {42, "IS0ABC/P", "warn"},  // portable: the area is P
    {43, "IT9ABC", "17"},
    {44, "IT1ABC", "warn"},
    {45, "IV3ABC", "7"},
    {46, "IV1ABC", "warn"},
    {47, "IW0AB", "19"},
    {47, "IW0PB", "19"},
    {48, "IW0QB", "20"},
    {48, "IW0TB", "20"},
    {49, "IW0UB", "18"},
    {49, "IW0ZB", "18"},
    {50, "IW1AB", "Q1W"},
    {50, "IW1OB", "Q1W"},
    {51, "IW1PB", "3"},
    {51, "IW1ZB", "3"},
    {52, "IW3AB", "6"},
    {52, "IW3DB", "6"},
    {53, "IW3EB", "5"},
    {53, "IW3PB", "5"},
    {54, "IW3QB", "7"},
    {54, "IW3ZB", "7"},
    {55, "IW6AB", "10"},
    {55, "IW6LB", "10"},
    {56, "IW6MB", "11"},
    {56, "IW6ZB", "11"},
    {57, "IW7AB", "12"},
    {57, "IW7XB", "12"},
    {58, "IW7YB", "13"},
    {58, "IW7ZB", "13"},
    {59, "IW8AB", "15"},
    {59, "IW8OB", "15"},
    {60, "IW8PB", "16"},
    {60, "IW8WB", "16"},
    {61, "IW8XB", "14"},
    {61, "IW8YB", "14"},
    {62, "IW8ZB", "13"},
    {63, "IW9AB", "17"},
    {63, "IW91B", "17"},
    {64, "IX1ABC", "2"},
    {65, "IX3ABC", "warn"},
    {65, "IX", "warn"},
    {66, "IZ1ABC", "Q1"},
    {67, "IZ3ABC", "5"},
    {68, "IQ0ABC", "Q0"},
    {68, "IK0ABC", "Q0"},
    {68, "IW0", "Q0"},      // no fourth character
    {68, "IW01B", "Q0"},    // a digit is no letter
    {68, "IW0@B", "Q0"},    // just below A
    {68, "IW0[B", "Q0"},    // just above Z
    {68, "IW0\x80" "B", "Q0"},  // nor is a byte above 127
    {69, "IL1ABC", "Q1"},
    {69, "IW1@B", "Q1"},
    {69, "IW1", "Q1"},
    {70, "IQ3ABC", "Q3"},
    {70, "IP3ABC", "Q3"},
    {70, "IW3", "Q3"},
    {71, "IK6ABC", "Q6"},
    {71, "IW6[B", "Q6"},
    {72, "IZ7ABC", "Q7"},
    {72, "IW71B", "Q7"},
    {73, "IK8ABC", "Q8"},
    {73, "IW8", "Q8"},
    {74, "IZ9ABC", "17"},
    {74, "IW9", "17"},
    {69, "IY1A", "Q1"},  // an unlisted second letter still goes by area
    {75, "I9ABC", "sorry"},
    {75, "I9", "sorry"},  // no area at all
    {75, "IYAB", "sorry"},
    {75, "IWAB", "sorry"},
    {75, "IDA", "sorry"},  // a letter area passes rows 17 and 18
    {75, "IJA", "sorry"},
    {75, "ID", "sorry"},  // no area character: no code to compare
    {75, "IJ", "sorry"},
    {75, "I", "sorry"},
    {75, "I/", "sorry"},
};

// The decision list, row by row, decided without a screen.
TEST(ItalyDecisions, EachCallStopsAtItsRow) {
    // Filled at run time from the shorthand above, then extended by the portable calls, so that
    // the whole list goes to expect_table in one go.
    std::vector<TableEntry> table;
    for (const DecisionCase& c : kDecisionCases) table.push_back(entry_of(c.call, c.outcome));
    // Portable in another area: that area decides.
    table.push_back(entry_of("IK1ABC/8", "Q8"));
    // IK8ABC stops at row 73 and asks from table Q8; with "/8" this call must do the same,
    // although "IK8ABC/2" shows that an area of 2 would have given region 4 at once.
    table.push_back(entry_of("IK2ABC/8", "Q8"));  // the typed 2 no longer counts
    // The suffix makes this a "K" call of area 9, so it ends in the warning just as IK9ABC does in
    // row 33.
    table.push_back(entry_of("IK2ABC/9", "warn"));
    // Same path as IW8AB in row 59. Without the suffix the letter A would have given region 6, as
    // for IW3AB in row 52.
    table.push_back(entry_of("IW3ABC/8", "15"));  // "W" in area 8, fourth letter A
    table.push_back(entry_of("I1ABC/8", "Q1"));   // second "1" decides before the area
    expect_table(RuleId::italy, table);
    // The table entries recognise a question only by its refusal, so a changed prompt would pass
    // them. This compares the complete Question: text, answer kind and topic.
    EXPECT_EQ(question_of(RuleId::italy, "I0ABC"),
              (Question{"Please insert the 2-letter code of the province: ", AnswerKind::text, Topic::province}));
}

// One row groups all codes of one region that one call may answer with, so {"I0ABC", "PG TR", 20}
// stands for two entries. The call selects the province table; the code is looked up in it.
struct ProvinceCase {
    const char* call;
    const char* codes;  // blank-separated
    RegionNumber region;
};

// Every code of every table, reached by a call that asks that table.
constexpr ProvinceCase kProvinceCases[] = {
    {"I0ABC", "PG TR", 20},
    {"I0ABC", "FR LT RI RM VT", 19},
    {"I0ABC", "CA NU OR SS", 18},
    {"I1ABC", "AO", 2},
    {"I1ABC", "GE IM SP SV", 3},
    {"I1ABC", "AL AT BI CN NO TO VB VC", 1},
    {"IW1AB", "AO", 2},
    {"IW1AB", "AL AT BI CN NO TO VB VC", 1},
    {"IQ3ABC", "BZ TN", 6},
    {"IQ3ABC", "GO PN TS UD", 7},
    {"IQ3ABC", "BL PD RO TV VE VI VR", 5},
    {"I6ABC", "AN AP MC PS PU", 10},
    {"I6ABC", "AQ CH PE TE", 11},
    {"I7ABC", "MT", 13},
    {"I7ABC", "BA BR FG LE TA", 12},
    {"I8ABC", "PZ", 13},
    {"I8ABC", "AV BN CE NA SA", 15},
    {"I8ABC", "CB IS", 14},
    {"I8ABC", "CS CZ KR RC VV", 16},
};

// Splits at single blanks. For "PG TR", of size 5, the first blank is at 2, giving "PG" and a new
// start at 3; the next search finds none, so min turns npos into 5, "TR" is cut, and the start
// becomes 6, which ends the loop. Empty text gives no words, while two blanks in a row would give
// an empty one.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The same code may appear under several calls because each call asks its own table: AO is checked
// through both I1ABC and IW1AB. The second table is the smaller one, as IW1AB refuses GE and SV
// further down.
TEST(ItalyProvinces, EveryCodeOfEveryTableGivesItsRegion) {
    std::vector<TableEntry> table;
    for (const ProvinceCase& c : kProvinceCases) {
        for (const std::string& code : words(c.codes)) table.push_back({c.call, code, placed(c.region)});
    }
    expect_table(RuleId::italy, table);
}

// An answer that must not be placed, with the exact refusal text. The text shows which check
// caught it: a pre-check or the area's own table.
struct RejectCase {
    const char* call;
    const char* answer;
    const char* message;
};

// The two pre-check texts differ by a blank before the exclamation mark, and that blank is part of
// the expected message. The lower-case "ss" and "ao" check that a pre-check folds case just as the
// table lookup does, and the empty and long answers check that only a real two-letter code gets
// through.
constexpr RejectCase kRejectCases[] = {
    // Pre-checks: Sardinian codes for "K" and "Z" calls of area 0 ...
    {"IK0ABC", "CA", "Wrong! Try again"},
    {"IK0ABC", "NU", "Wrong! Try again"},
    {"IK0ABC", "OR", "Wrong! Try again"},
    {"IK0ABC", "ss", "Wrong! Try again"},
    {"IZ0ABC", "CA", "Wrong! Try again"},
    {"IZ0ABC", "SS", "Wrong! Try again"},
    // ... and Aosta for "K" and "Z" calls of area 1.
    {"IK1ABC", "AO", "Wrong ! Try again"},
    {"IZ1ABC", "ao", "Wrong ! Try again"},
    // Codes the call area's table does not hold.
    {"I0ABC", "MI", "This code does not belong to call-area #0, try again"},
    {"I0ABC", "", "This code does not belong to call-area #0, try again"},
    {"I0ABC", "ROMA", "This code does not belong to call-area #0, try again"},
    {"I1ABC", "RM", "This province does not belong to call-area #1, try again"},
    {"IW1AB", "GE", "Wrong code, please try again"},
    {"IW1AB", "SV", "Wrong code, please try again"},
    {"IQ3ABC", "TO", "This province does not belong to call-area #3, try again"},
    {"I6ABC", "BA", "This province does not belong to call-area #6, try again"},
    {"I7ABC", "PZ", "This province does not belong to call-area #7, try again"},
    {"I8ABC", "MT", "This province does not belong to call-area #8, try again"},
    {"I8ABC", "NAPOLI", "This province does not belong to call-area #8, try again"},
};

// The refusals come first, then near neighbours of the refused cases that must be accepted.
// Together they hold a pre-check to the right letter, the right area and the right codes, so
// widening one by mistake fails here.
TEST(ItalyProvinces, RefusedAnswersAreAskedAgain) {
    std::vector<TableEntry> table;
    // Each Italian refusal asks again with Retry::prompt, unlike the French and German ones below,
    // which use Retry::opening.
    for (const RejectCase& c : kRejectCases) table.push_back({c.call, c.answer, refused(c.message, Retry::prompt)});
    // The pre-checks hold only for their second character.
    table.push_back({"I0ABC", "CA", placed(18)});   // row 1: second "0"
    // SS is refused for IK0ABC and IZ0ABC but accepted here, since the letter Q has no pre-check
    // although the same Q0 question is asked.
    table.push_back({"IQ0ABC", "SS", placed(18)});  // row 68 with another letter
    table.push_back({"I1ABC", "AO", placed(2)});
    table.push_back({"IL1ABC", "AO", placed(2)});
    table.push_back({"IW1AB", "AO", placed(2)});    // Q1W has no pre-check
    table.push_back({"IK0ABC", "RI", placed(19)});  // the pre-check refuses Sardinia alone
    table.push_back({"I0ABC", "rm", placed(19)});   // either case
    table.push_back({"IQ3ABC", "bz", placed(6)});
    // Portable in another area: that area's table and refusal.
    table.push_back({"IK2ABC/8", "PZ", placed(13)});
    // An empty answer is looked up like any other and gets the refusal of area 8, not that of the
    // typed area 2.
    table.push_back({"IK2ABC/8", "", refused("This province does not belong to call-area #8, try again", Retry::prompt)});
    expect_table(RuleId::italy, table);
}

}  // namespace italy

// --- France: the départements ---
namespace france {

// Region of département n at index n - 1, in département order.
constexpr RegionNumber kRegionOfDepartement[95] = {
    40, 25, 35, 42, 42, 42, 40, 24, 38, 24,  //  1-10
    41, 38, 42, 27, 35, 36, 36, 28, 34, 43,  // 11-20
    39, 22, 34, 37, 32, 40, 26, 28, 22, 41,  // 21-30
    38, 38, 37, 41, 22, 28, 28, 40, 32, 37,  // 31-40
    28, 40, 35, 33, 28, 38, 37, 41, 33, 27,  // 41-50
    24, 24, 33, 30, 30, 22, 30, 39, 29, 25,  // 51-60
    27, 29, 35, 37, 38, 41, 31, 31, 40, 32,  // 61-70
    39, 33, 40, 40, 23, 26, 23, 23, 36, 25,  // 71-80
    38, 38, 42, 42, 33, 36, 34, 30, 39, 32,  // 81-90
    23, 23, 23, 23, 23,                      // 91-95
};

// The département table, decided without a screen.
TEST(FranceDepartements, EveryNumberGivesItsRegion) {
    // Numbers are turned into text because an answer arrives as typed. The array is read at d - 1:
    // département 1 takes index 0 and expects 40, and 75 takes index 74 and expects 23.
    std::vector<TableEntry> table;
    for (int d = 1; d <= 95; ++d) table.push_back({"F5ABC", std::to_string(d), placed(kRegionOfDepartement[d - 1])});
    // An explicit plus sign must parse to the same number as plain 95.
    table.push_back({"F5ABC", "+95", placed(23)});
    table.push_back({"F5ABC", "01", placed(40)});  // a leading zero
    expect_table(RuleId::france, table);
}

// Just outside the accepted 1 to 95 lie 0 and 96. The last two answers are the ends of the signed
// 16-bit range, which must be refused like any other number out of range and must not wrap into
// it. Later tables use the same pair.
TEST(FranceDepartements, OtherNumbersAreRefused) {
    std::vector<TableEntry> table;
    for (const char* answer : {"0", "", "-1", "96", "97", "98", "99", "-32768", "32767"}) {
        // Retry::opening is expected here, not the Retry::prompt of the Italian refusals, so a
        // change of the way the question returns is caught as well as a change of text.
        table.push_back({"F5ABC", answer, refused("Wrong Zip! Try again.", Retry::opening)});
    }
    expect_table(RuleId::france, table);
}

}  // namespace france

// --- Germany: the DOK letters, DP calls and the former GDR ---
namespace germany {

// Kept without the trailing blank, which the test adds when it builds the expected message. It has
// to be turned into a std::string there because a string_view has no operator+ with a literal.
constexpr std::string_view kSpecial = "This DOK is a Special DOK, please insert Z";

// The letter is stored in upper case; the test derives the lower-case form from it, so an entry in
// lower case would break that arithmetic.
struct LetterCase {
    char letter;
    RegionNumber region;
};

// J is left out because it gets an answer of its own. The regions run on without a gap, so a
// formula of 57 plus the letter's distance from A holds only up to I: for K it gives 67, while the
// table expects 66.
constexpr LetterCase kLetters[] = {
    {'A', 57}, {'B', 58}, {'C', 59}, {'D', 60}, {'E', 61}, {'F', 62}, {'G', 63},
    {'H', 64}, {'I', 65}, {'K', 66}, {'L', 67}, {'M', 68}, {'N', 69}, {'O', 70},
    {'P', 71}, {'Q', 72}, {'R', 73}, {'S', 74}, {'T', 75}, {'U', 76}, {'V', 77},
    {'W', 78}, {'X', 79}, {'Y', 80}, {'Z', 81},
};

// The DOK letters, decided without a screen.
TEST(GermanyDok, EveryLetterGivesItsRegionInEitherCase) {
    std::vector<TableEntry> table;
    for (const LetterCase& c : kLetters) {
        // The cast is needed since char arithmetic yields int, and a braced list in a range-for
        // must hold one type. For C, 'C' - 'A' + 'a' gives 'c', so 25 letters make 50 entries.
        for (const char typed : {c.letter, static_cast<char>(c.letter - 'A' + 'a')}) {
            table.push_back({"DL1ABC", std::string(1, typed), placed(c.region)});
        }
    }
    table.push_back({"DP0ABC", std::nullopt, placed(180)});  // DP: Antarctica, no question
    expect_table(RuleId::germany, table);
}

// Two failures that must stay different: most wrong answers are refused with an empty message,
// while an answer starting with J gets the text about Z.
TEST(GermanyDok, AnswersThatAreNoLetterStartAgainSilentlyAndJAsksForZ) {
    std::vector<TableEntry> table;
    // An empty answer, a first character outside A..Z, or more than one character.
    for (const char* answer : {"", "1", "-", "@", "[", "`", "{", "\x80", "AB", "P1", "C12", "ZZ"}) {
        // The characters "@", "[", "`" and "{" are the direct neighbours of A to Z and a to z in
        // ASCII, so a comparison that is off by one lets one of them in. "\x80" is negative where
        // char is signed. "AB" and "P1" start with valid letters and are still refused for their
        // length.
        table.push_back({"DL1ABC", answer, refused("", Retry::opening)});
    }
    // "JA" and "j12" get the J message although they are longer than one letter, whereas "AB" is
    // refused silently. The first character must therefore be tested for J before the length is
    // tested.
    for (const char* answer : {"J", "j", "JA", "j12"}) {
        // This is the one refusal in these tables that sets the third argument of refused, and the
        // message ends in a blank. Both are part of the expected decision.
        table.push_back({"DL1ABC", answer, refused(std::string(kSpecial) + " ", Retry::opening, true)});
    }
    expect_table(RuleId::germany, table);
}

TEST(FormerGdrRule, ExplainsAndPlacesNothing) {
    expect_table(RuleId::former_gdr, {
        {"Y21ABC", std::nullopt, declined("This call belonged to ex DDR. It can be valid only if the QSO was")},
    });
}

}  // namespace germany

// --- Spain and Portugal ---
namespace spain_portugal {

// The closing colon and blank belong to the message. Do not trim them here without changing the
// rule's text too.
const std::string kNoMatch = "Sorry the Zip code does not match with call-area, please check: ";
const std::string kPostalError = "Error: please check the zip code";

// --- Spain: its tables, decided without a screen ---

TEST(SpainCallArea, DecidingAreasGiveTheRegionWithoutAQuestion) {
    // The second letter of the prefix does not change the result: EA3ABC and AM3ABC both give 95,
    // EA9ABC, AO9ABC and EC9ABC all give 104. A digit after "/" replaces the typed area, so
    // EA1ABC/8 is placed as area 8. Area 0 is declined without a question.
    expect_table(RuleId::spain, {
        {"EA3ABC", std::nullopt, placed(95)},  {"AM3ABC", std::nullopt, placed(95)},
        {"EA6ABC", std::nullopt, placed(101)}, {"EH6ABC", std::nullopt, placed(101)},
        {"EA7ABC", std::nullopt, placed(102)}, {"AN7ABC", std::nullopt, placed(102)},
        {"EA8ABC", std::nullopt, placed(103)}, {"EA1ABC/8", std::nullopt, placed(103)},
        {"EA9ABC", std::nullopt, placed(104)}, {"AO9ABC", std::nullopt, placed(104)},
        {"EC9ABC", std::nullopt, placed(104)},
        {"EA0ABC", std::nullopt, declined("This could be a special call. Sorry I can't manage it.")},
    });
}

// Which province set each call area asks from. A letter, a "/" suffix letter
// or no area character at all asks from set 1.
const std::pair<const char*, int> kAskingCalls[] = {
    {"EA1ABC", 1}, {"EB1ABC", 1}, {"EAXABC", 1}, {"EA1ABC/P", 1}, {"EB2ABC/P", 1}, {"EA", 1},
    {"EA2ABC", 2}, {"AM2ABC", 2}, {"EA4ABC", 4}, {"EF4ABC", 4},   {"EA5ABC", 5},   {"EA8ABC/5", 5},
};

// The region of each province number and the set it belongs to.
const std::map<int, std::pair<int, RegionNumber>> kProvinces = {
    {1, {2, 92}},  {2, {4, 96}},  {3, {5, 99}},  {5, {1, 90}},  {6, {4, 98}},  {9, {1, 90}},
    {10, {4, 98}}, {12, {5, 99}}, {13, {4, 96}}, {15, {1, 87}}, {16, {4, 96}}, {19, {4, 96}},
    {20, {2, 92}}, {22, {2, 94}}, {24, {1, 90}}, {26, {1, 91}}, {27, {1, 87}}, {28, {4, 97}},
    {30, {5, 100}}, {31, {2, 93}}, {32, {1, 87}}, {33, {1, 88}}, {34, {1, 90}}, {36, {1, 87}},
    {37, {1, 90}}, {39, {1, 89}}, {40, {1, 90}}, {42, {1, 90}}, {44, {2, 94}}, {45, {4, 96}},
    {46, {5, 99}}, {47, {1, 90}}, {48, {2, 92}}, {49, {1, 90}}, {50, {2, 94}},
};

// A full cross-check of calls and numbers: 12 calls times the 54 numbers from -1 to 52 make 648
// entries, plus the three extreme answers. Number 28 belongs to set 4, so EA4ABC must place it in
// 97 while EA1ABC, EA2ABC and EA5ABC must refuse it.
TEST(SpainProvinces, EachNumberIsAcceptedOnlyInItsCallAreasSet) {
    std::vector<TableEntry> table;
    for (const auto& [call, set] : kAskingCalls) {
        // The loop starts below the smallest province number and runs past the largest, 50, so the
        // edges are covered. Numbers missing from kProvinces, such as 4, 7 and 8, must be refused
        // for every asking call.
        for (int number = -1; number <= 52; ++number) {
            const auto entry = kProvinces.find(number);
            // The test against end() has to come first, since the iterator may not be dereferenced
            // for a number missing from the map. The conditional below relies on it too: it reads
            // the region only when accepted is true.
            const bool accepted = entry != kProvinces.end() && entry->second.first == set;
            table.push_back({call, std::to_string(number),
                             accepted ? placed(entry->second.second) : refused(kNoMatch, Retry::prompt)});
        }
    }
    // Empty and large answers are refused too.
    for (const char* answer : {"", "32767", "-32768"}) table.push_back({"EA4ABC", answer, refused(kNoMatch, Retry::prompt)});
    expect_table(RuleId::spain, table);
}

// --- Portugal: its tables, decided without a screen ---

TEST(PortugalCallsign, AcoresAndMadeiraNeedNoQuestion) {
    // For CU the prefix is enough: even "CU" with no area gives 111. For CT, CR and CS the area
    // matters: 3 and 9 give 110, also when the 9 comes from a suffix as in CT1ABC/9, and other
    // areas lead to the postal code question tested below.
    expect_table(RuleId::portugal, {
        {"CU2ABC", std::nullopt, placed(111)}, {"CU3ABC", std::nullopt, placed(111)},
        {"CU", std::nullopt, placed(111)},     {"CT3ABC", std::nullopt, placed(110)},
        {"CR9ABC", std::nullopt, placed(110)}, {"CS3ABC", std::nullopt, placed(110)},
        {"CT1ABC/9", std::nullopt, placed(110)},
    });
}

// An empty optional marks a refused answer. Ranges are checked at both ends, as with 2899 giving
// 107 and 2900 giving 108. The top range has no upper limit: 10000 and 32767 still give 111, where
// Belgium refuses such numbers.
TEST(PortugalPostalCode, RangesAtBothBounds) {
    const std::pair<const char*, std::optional<RegionNumber>> cases[] = {
        {"-32768", {}}, {"-1", {}},   {"0", {}},     {"", {}},      {"999", {}},
        {"1000", 107},  {"2899", 107}, {"2900", 108}, {"2999", 108}, {"3000", 106},
        {"3999", 106},  {"4000", 105}, {"5999", 105}, {"6000", 106}, {"6999", 106},
        {"7000", 108},  {"7999", 108}, {"8000", 109}, {"8999", 109}, {"9000", 110},
        {"9499", 110},  {"9500", 111}, {"9999", 111}, {"10000", 111}, {"32767", 111},
    };
    std::vector<TableEntry> table;
    // Each call meets all 25 answers. CR5ABC/P has a letter as its area and CT has no area, and
    // both must still reach the same question with the same table.
    for (const char* call : {"CT1ABC", "CS2ABC", "CR5ABC/P", "CT"}) {
        for (const auto& [answer, region] : cases) {
            // A wrong code uses Retry::opening, not the Retry::prompt of the Spanish mismatch,
            // although both texts ask for the code to be checked.
            table.push_back({call, answer, region ? placed(*region) : refused(kPostalError, Retry::opening)});
        }
    }
    expect_table(RuleId::portugal, table);
}

}  // namespace spain_portugal

// --- Belgium and the Netherlands ---
namespace benelux {

// One end of a postal range with its region. The rows come in pairs, lower then upper end, but the
// tests treat each row as a separate answer, so the pairing is for the reader only.
struct ZipCase {
    int zip;
    RegionNumber region;
};

// Neighbouring ranges touch, so each limit is tested from both sides: 1299 gives 50 and 1300 gives
// 49. Regions 48 and 49 each return in a later range, so the rows of one region cannot be merged
// into a single range.
constexpr ZipCase kBelgianZips[] = {
    {1000, 50}, {1299, 50},  // Bruxelles
    {1300, 49}, {1499, 49},  // Region Wallonne
    {1500, 48}, {3999, 48},  // Vlaams Belgie
    {4000, 49}, {7999, 49},
    {8000, 48}, {9999, 48},
};

// Only the first two figures of a postal code are asked for, hence 10 to 99. Region 52 appears in
// three separate ranges: 10 to 42, 65 to 77 and 80 to 83.
constexpr ZipCase kDutchZips[] = {
    {10, 52}, {42, 52},  // Holland-Central Netherlands
    {43, 53}, {64, 53},  // Zeeland-Southern Netherlands
    {65, 52}, {77, 52},
    {78, 51}, {79, 51},  // Fries-Northern Netherlands
    {80, 52}, {83, 52},
    {84, 51}, {99, 51},
};

// --- The tables, decided without a screen ---

TEST(BelgiumRule, EachPostalRangeGivesItsRegionAtBothBoundsAndRefusesTheRest) {
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kBelgianZips) table.push_back({"ON4ABC", std::to_string(zip), placed(region)});
    // 999 and 10000 lie one outside the accepted range. -1000 checks that the sign is not dropped,
    // since 1000 alone would give region 50.
    for (const char* zip : {"999", "10000", "0", "", "-1000", "32767"}) {
        table.push_back({"ON4ABC", zip, refused("Wrong ZIP, retry.", Retry::opening)});
    }
    expect_table(RuleId::belgium, table);
}

TEST(NetherlandsRule, EachPostalRangeGivesItsRegionAtBothBoundsAndRefusesTheRest) {
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kDutchZips) table.push_back({"PA3ABC", std::to_string(zip), placed(region)});
    // 1000 is refused, so a code typed in full with four figures is not shortened to its first
    // two. 9 and 100 are the nearest numbers outside the range.
    for (const char* zip : {"9", "100", "0", "", "-42", "1000"}) {
        table.push_back({"PA3ABC", zip, refused("Wrong Zip, try again.", Retry::opening)});
    }
    expect_table(RuleId::netherlands, table);
}

// Areas 5 to 8 give 54, areas 2, 4 and 9 give 55, and the rest are declined. A suffix replaces the
// typed area even when that makes things worse: PJ5ABC alone is placed, but PJ5ABC/P has the area
// P and is declined.
TEST(NetherlandsPjRule, PlacesTheCallByItsCallAreaOrDeclines) {
    const Decision cannot = declined("Sorry, I cannot manage this call.");
    expect_table(RuleId::netherlands_pj, {
        {"PJ5ABC", std::nullopt, placed(54)}, {"PJ6ABC", std::nullopt, placed(54)},  // Dutch North America
        {"PJ7ABC", std::nullopt, placed(54)}, {"PJ8ABC", std::nullopt, placed(54)},
        {"PJ2ABC", std::nullopt, placed(55)}, {"PJ4ABC", std::nullopt, placed(55)},  // Dutch South America
        {"PJ9ABC", std::nullopt, placed(55)},
        {"PJ0ABC/7", std::nullopt, placed(54)}, {"PJ7ABC/2", std::nullopt, placed(55)},  // the suffix decides
        {"PJ0ABC", std::nullopt, cannot}, {"PJ1ABC", std::nullopt, cannot}, {"PJ3ABC", std::nullopt, cannot},
        {"PJAABC", std::nullopt, cannot}, {"PJ5ABC/P", std::nullopt, cannot}, {"PJ", std::nullopt, cannot},
    });
    // The P4 rule looks at no area: a digit, a letter and a missing character all give 55.
    expect_table(RuleId::netherlands_p4, {
        {"P40ABC", std::nullopt, placed(55)}, {"P4AABC", std::nullopt, placed(55)}, {"P4", std::nullopt, placed(55)},
    });
}

}  // namespace benelux

// --- Estonia, Latvia and Lithuania ---
namespace baltic {

struct ZipCase {
    int zip;
    RegionNumber region;
};

// --- The tables, decided without a screen ---

TEST(EstoniaRule, PlacesCallAreasZeroToEightOrDeclines) {
    // Two kinds of decline that must not be mixed up: area 9 is a special call, while a letter or
    // a missing area makes the call wrong.
    const Decision special = declined("This is a special call. Sorry I cannot detect the ER");
    const Decision wrong = declined(" This call seems to be wrong, please check.");
    // The suffix works in both directions. ES9ABC is declined as special but ES9ABC/0 is placed in
    // 181, and ES1ABC is placed in 182 but ES1ABC/9 is declined as special.
    expect_table(RuleId::estonia, {
        {"ES0ABC", std::nullopt, placed(181)},                                          // Eesti Baltic Islands
        {"ES1ABC", std::nullopt, placed(182)}, {"ES2ABC", std::nullopt, placed(182)},  // North Eesti
        {"ES3ABC", std::nullopt, placed(182)}, {"ES4ABC", std::nullopt, placed(182)},
        {"ES5ABC", std::nullopt, placed(183)}, {"ES6ABC", std::nullopt, placed(183)},  // South Eesti
        {"ES7ABC", std::nullopt, placed(183)}, {"ES8ABC", std::nullopt, placed(183)},
        {"ES1ABC/5", std::nullopt, placed(183)}, {"ES9ABC/0", std::nullopt, placed(181)},  // the suffix decides
        {"ES9ABC", std::nullopt, special}, {"ES1ABC/9", std::nullopt, special},
        {"ES1ABC/P", std::nullopt, wrong}, {"ESAABC", std::nullopt, wrong}, {"ES", std::nullopt, wrong},
    });
}

TEST(LatviaRule, EachPostalValueAndRangeGivesItsRegionAndEveryGapIsDeclined) {
    // Region 184 is scattered around the others. 30 and 39 belong to it while 31 and 38, between
    // them, give 185, and 52 belongs to it while 53 gives 186. Testing a broad range for 184
    // before the narrower ones would therefore misplace codes.
    constexpr ZipCase kCases[] = {
        {10, 184}, {20, 184}, {21, 184}, {30, 184}, {39, 184}, {50, 184}, {51, 184}, {52, 184},  // Riga-Zemgale
        {31, 185}, {38, 185},                                                                    // Kurzeme
        {40, 186}, {48, 186}, {53, 186}, {57, 186},                                              // Livonija
    };
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kCases) table.push_back({"YL2ABC", std::to_string(zip), placed(region)});
    // The numbers next to accepted ones are listed here: 11 and 19, 22 and 29, 49, 58. The
    // expected result is declined, not refused, so unlike the Danish rule this one does not ask
    // again.
    for (const char* zip : {"9", "0", "", "-10", "11", "19", "22", "29", "49", "58", "99", "100", "32767"}) {
        table.push_back({"YL2ABC", zip, declined("Sorry I cannot manage this ZIP Code")});
    }
    expect_table(RuleId::latvia, table);
}

TEST(LithuaniaRule, EachPostalRangeGivesItsRegionAndFortyThreeIsDeclined) {
    // Region 188 comes up three times: for 0 alone, for 72 to 75 and for 91 to 99. The step from 0
    // to 1 already changes the region, so 0 must not be folded into the range that starts at 1.
    constexpr ZipCase kCases[] = {
        {0, 188},               // Baltic Lietuva
        {1, 189},  {42, 189},   // Eastern Lietuva
        {44, 190}, {71, 190},   // Southern Lietuva
        {72, 188}, {75, 188},
        {76, 187}, {90, 187},   // Zemaitija
        {91, 188}, {99, 188},
    };
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kCases) table.push_back({"LY2ABC", std::to_string(zip), placed(region)});
    table.push_back({"LY2ABC", "", placed(188)});  // an empty answer counts as 0
    // 43 is a gap of one number between 42, which gives 189, and 44, which gives 190. -1 is the
    // first value below the accepted 0. All end in a decline without a new question.
    for (const char* zip : {"43", "100", "-1", "-32768", "32767"}) {
        table.push_back({"LY2ABC", zip, declined("Sorry, cannot recognize this ZIP Code")});
    }
    expect_table(RuleId::lithuania, table);
}

}  // namespace baltic

// --- Denmark, Finland and Sweden ---
namespace nordic {

// The leading blank is part of the message, as in the text below.
constexpr const char* kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";
const Decision kCallWrong = declined(" This call seems to be wrong, please check.");

struct ZipCase {
    int zip;
    RegionNumber region;
};

struct CallCase {
    const char* call;
    RegionNumber region;
};

// 37 lies inside the range from 10 to 59 that gives 82. If that range were tested first, 37 would
// give 82 and never reach 83; its neighbours 36 and 38 check that the exception covers one number
// only.
TEST(DenmarkRule, BornholmIsTestedBeforeTheRangeThatHoldsItAndOtherNumbersAreRefused) {
    constexpr ZipCase kCases[] = {
        {37, 83},                                // Bornholm
        {10, 82}, {36, 82}, {38, 82}, {59, 82},  // Sjaelland-Lolland-Falster-Fyn
        {60, 84}, {99, 84},                      // Jylland
    };
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kCases) table.push_back({"OZ1ABC", std::to_string(zip), placed(region)});
    // Here 0 and an empty answer are refused, while in Finland and Lithuania both are placed. Keep
    // such differences between rules when sharing code that reads numbers.
    for (const char* zip : {"9", "100", "-5", "0", "", "-32768", "32767"}) {
        table.push_back({"OZ1ABC", zip, refused("Wrong Zip, try again.", Retry::opening)});
    }
    expect_table(RuleId::denmark, table);
}

TEST(FinlandRule, IslandsFromTheCallsignAndEachPostalRowAtBothBounds) {
    // Area 0 decides, typed or given as a suffix: OH2ABC/0 is an island call like OH0ABC. The
    // prefix then separates 131 for OJ from 130 for the others.
    constexpr CallCase kIslands[] = {
        {"OJ0ABC", 131}, {"OJ2ABC/0", 131},  // Market Reef
        {"OH0ABC", 130}, {"OF0ABC", 130}, {"OG0ABC", 130}, {"OI0ABC", 130}, {"OH2ABC/0", 130},  // Aland
    };
    // Many ranges return to an earlier region, and some are a single number: 22, 32 and 59 each
    // differ from both neighbours. Code 22 leads to region 130 as well, so that region can be
    // reached by callsign or by answer.
    constexpr ZipCase kCases[] = {
        {0, 128},  {10, 128},  // Uusimaa
        {11, 127}, {17, 127},  // Haame
        {18, 126}, {19, 126},  // Savonselka
        {20, 129}, {21, 129},  // Satakunta-Varsinais Suomi
        {22, 130},             // Aland Islands
        {23, 129}, {29, 129},
        {30, 127}, {31, 127},
        {32, 129},
        {33, 127}, {37, 127},
        {38, 129}, {39, 129},
        {40, 124}, {44, 124},  // Suomenselka-Haameenselka
        {45, 125}, {49, 125},  // Salpausselka
        {50, 126}, {52, 126},
        {53, 125}, {56, 125},
        {57, 126}, {58, 126},
        {59, 125},
        {60, 124}, {69, 124},
        {70, 123}, {75, 123},  // Karjala-Kuopio
        {76, 126}, {77, 126},
        {78, 123}, {83, 123},
        {84, 122}, {93, 122},  // Oulu
        {94, 121}, {99, 121},  // Lappi
    };
    std::vector<TableEntry> table;
    for (const auto& [call, region] : kIslands) table.push_back({call, std::nullopt, placed(region)});
    // Other calls are asked for the postal code.
    for (const char* call : {"OJ1ABC", "OH2ABC", "OH0ABC/P", "OJ0ABC/1", "OH"}) {
        // With no answer given, asks() expects the rule to stop at its question. OH0ABC/P and
        // OJ0ABC/1 belong here because their suffix replaces the area 0 that would have placed
        // them.
        table.push_back({call, std::nullopt, asks()});
    }
    for (const auto& [zip, region] : kCases) table.push_back({"OH2ABC", std::to_string(zip), placed(region)});
    table.push_back({"OH2ABC", "", placed(128)});  // an empty answer counts as 0
    // The accepted codes run from 0 to 99, so 100 and -1 are the first values outside on either
    // side.
    for (const char* zip : {"100", "-1", "-32768", "32767"}) {
        table.push_back({"OH2ABC", zip, refused("Wrong Zip, try again", Retry::opening)});  // no full stop
    }
    expect_table(RuleId::finland, table);
}

// Areas 0 to 6 are placed at once, 7 asks for a county letter, and everything else is declined as
// a wrong call.
TEST(SwedenRule, CallAreasZeroToSixAndTheCountyLettersOfSeven) {
    constexpr CallCase kCalls[] = {
        {"SM0ABC", 120}, {"SA1ABC", 112}, {"SM2ABC", 113}, {"SM3ABC", 114},
        {"SM4ABC", 115}, {"SM5ABC", 116}, {"SK6ABC", 117},
        {"SM7ABC/0", 120},  // the suffix decides
    };
    std::vector<TableEntry> table;
    for (const auto& [call, region] : kCalls) table.push_back({call, std::nullopt, placed(region)});
    // SM7ABC/P does not ask for the letter, because the suffix P replaces the 7. SM0ABC/8 loses
    // its valid 0 in the same way.
    for (const char* call : {"SM8ABC", "SM9ABC", "SMAABC", "SM7ABC/P", "SM0ABC/8", "SM"}) {
        table.push_back({call, std::nullopt, kCallWrong});
    }
    // Expects Retry::cleared_opening, where Denmark and Finland use Retry::opening. One decision
    // serves both the wrong letters and the answers that are not a single letter.
    const Decision wrong_letter = refused(kWrongLetter, Retry::cleared_opening);
    // Goes through the alphabet in both cases, which makes 52 entries. The expected region is
    // looked up by the upper-case loop letter whatever is typed, so "k" must give the same 118 as
    // "K", and "a" the same refusal as "A".
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const char typed : {letter, static_cast<char>(letter - 'A' + 'a')}) {
            const std::string_view accepted_118 = "FGHK", accepted_119 = "LM";
            const Decision expected = accepted_118.find(letter) != std::string_view::npos   ? placed(118)
                                      : accepted_119.find(letter) != std::string_view::npos ? placed(119)
                                                                                            : wrong_letter;
            // The question is reached through the suffix here, and by a typed 7 in the entries
            // after the loop, so both ways into the county question are covered.
            table.push_back({"SM0ABC/7", std::string(1, typed), expected});
        }
    }
    table.push_back({"SM7ABC", "k", placed(118)});
    table.push_back({"SM7ABC", "M", placed(119)});
    // An answer that is not one letter.
    for (const char* answer : {"FG", "", "7", "FF", "F1", "?"}) table.push_back({"SM7ABC", answer, wrong_letter});
    expect_table(RuleId::sweden, table);
}

}  // namespace nordic

// --- Austria, Hungary and Slovenia ---
namespace austria_hungary_slovenia {

// A call and its region, where kNoRegion tells the test to expect a refusal by the rule. Which
// kind is for the test to say: Austria declines with a text, Hungary with the ending not_eu.
struct AreaCase {
    const char* call;
    RegionNumber region;  // kNoRegion: not placed
};

// An "M" in the place of the call area hands the decision to the fourth character: OEM5ABC is read
// as area 5 and gives 164. The replacement happens once, so in OEMMABC the area is still a letter
// and the call is not placed.
constexpr AreaCase kAustrianCalls[] = {
    {"OE1ABC", 160}, {"OE2ABC", 161}, {"OE3ABC", 162}, {"OE4ABC", 163}, {"OE5ABC", 164},
    {"OE6ABC", 165}, {"OE7ABC", 166}, {"OE8ABC", 167}, {"OE9ABC", 168},
    {"OEM5ABC", 164}, {"OEM1ABC", 160}, {"OEM9", 168}, {"OEM6ABC", 165},
    {"OE9ABC/3", 162},  // a "/" digit is the call area
    {"OE0ABC", kNoRegion}, {"OEM0ABC", kNoRegion}, {"OEAABC", kNoRegion},
    {"OE", kNoRegion},      // no call area
    {"OEM", kNoRegion},     // "M" and no fourth character
    {"OEMMABC", kNoRegion}, // "M" replaced once only
    {"OE1ABC/M", kNoRegion},  // "/M" is an "M" area too: the fourth, "A", decides
};

TEST(AustrianRule, PlacesByCallAreaOrDeclines) {
    std::vector<TableEntry> table;
    for (const AreaCase& c : kAustrianCalls) {
        table.push_back({c.call, std::nullopt,
                         c.region == kNoRegion ? declined("Sorry, I cannot manage this call.") : placed(c.region)});
    }
    expect_table(RuleId::austria, table);
}

// The same "M" step as in Austria: HAM5ABC gives 219 like HA5ABC. Regions do not follow the
// digits: 2 and 4 share 218, 6 and 7 share 222, and 0 and 9 share 223, so the table cannot be
// replaced by simple arithmetic.
constexpr AreaCase kHungarianCalls[] = {
    {"HA0ABC", 223}, {"HA1ABC", 217}, {"HA2ABC", 218}, {"HA3ABC", 220}, {"HA4ABC", 218},
    {"HA5ABC", 219}, {"HA6ABC", 222}, {"HA7ABC", 222}, {"HA8ABC", 221}, {"HA9ABC", 223},
    {"HG9ABC", 223}, {"HG1ABC", 217}, {"HAM5ABC", 219}, {"HGM0", 223},
    {"HA1ABC/8", 221},
    {"HAAABC", kNoRegion}, {"HA", kNoRegion}, {"HAM", kNoRegion}, {"HAMXABC", kNoRegion},
    {"HA1ABC/P", kNoRegion},
};

TEST(HungarianRule, PlacesByCallAreaOrRejectsAsNotEu) {
    std::vector<TableEntry> table;
    for (const AreaCase& c : kHungarianCalls) {
        // The message is empty because the ending not_eu is what the rule reports. Austria, in the
        // same situation, declines with a text.
        table.push_back({c.call, std::nullopt, c.region == kNoRegion ? declined("", Ending::not_eu) : placed(c.region)});
    }
    expect_table(RuleId::hungary, table);
}

struct DigitCase {
    const char* typed;
    RegionNumber region;  // kNoRegion: refused
};

// "10" is refused although it starts with 1, which would give 225. The answer is thus compared as
// a whole number and not by its first character.
constexpr DigitCase kSlovenianDigits[] = {
    {"1", 225}, {"4", 225}, {"8", 225}, {"2", 226}, {"3", 226}, {"9", 226}, {"5", 224}, {"6", 224},
    {"0", kNoRegion}, {"7", kNoRegion}, {"10", kNoRegion}, {"-1", kNoRegion},
    {"-32768", kNoRegion}, {"32767", kNoRegion}, {"", kNoRegion},
};

// A digit outside the table is refused with Retry::opening, so the user gets another try; the two
// rules above decline, as they ask no question.
TEST(SlovenianRule, PlacesByFirstDigitOrAsksAgain) {
    std::vector<TableEntry> table;
    for (const DigitCase& c : kSlovenianDigits) {
        table.push_back({"S51ABC", c.typed,
                         c.region == kNoRegion ? refused("This digit is wrong, please try again", Retry::opening)
                                               : placed(c.region)});
    }
    expect_table(RuleId::slovenia, table);
}

}  // namespace austria_hungary_slovenia

// --- Greece, Cyprus, Malta, Romania and Bulgaria ---
namespace south_east {

struct CallCase {
    const char* call;
    RegionNumber region;  // kNoRegion: not placed
};

// The answer is kept as text so that the empty one can be listed next to the numbers. kNoRegion
// marks an answer that must be refused.
struct AnswerCase {
    const char* typed;
    RegionNumber region;  // kNoRegion: refused
};

// Greek calls placed from the callsign alone, without a question.
constexpr CallCase kGreekCalls[] = {
    {"SV1ABC", 169}, {"SV2ABC", 170}, {"SV3ABC", 172}, {"SV4ABC", 173}, {"SV5ABC", 174},
    {"SV6ABC", 175}, {"SV7ABC", 176}, {"SV9ABC", 179},
    {"SW1ABC", 169}, {"SX4ABC", 173}, {"SZ7ABC", 176},
    {"SY2ABC", 171}, {"SY1ABC", 169}, {"SY2", 171},
    {"SV2ABC/A", 171}, {"SZ2XY/A", 171},  // call area 2 signed /A: Mount Athos
    {"SV8ABC/3", 172}, {"SY8ABC/2", 171}, {"SY2ABC/3", 172},
};

// Accepted numbers are single values, not ranges, so their neighbours are listed as refused: 51
// and 53 around 52, 112 and 114 around 113. 73 and 74 lie between 72 and 75 and are refused too.
// -52 checks that the sign counts.
constexpr AnswerCase kIotaAnswers[] = {
    {"52", 177}, {"49", 178}, {"67", 178}, {"72", 178}, {"75", 178}, {"113", 178},
    {"51", kNoRegion}, {"53", kNoRegion}, {"48", kNoRegion}, {"50", kNoRegion},
    {"66", kNoRegion}, {"68", kNoRegion}, {"73", kNoRegion}, {"74", kNoRegion},
    {"76", kNoRegion}, {"112", kNoRegion}, {"114", kNoRegion}, {"-52", kNoRegion},
    {"0", kNoRegion}, {"", kNoRegion},
};

// Three outcomes are told apart: calls placed from the callsign, calls that lead to the IOTA
// question, and area 0, which is declined.
TEST(GreekRule, MountAthosCallAreasAndTheIotaQuestion) {
    std::vector<TableEntry> table;
    for (const CallCase& c : kGreekCalls) table.push_back({c.call, std::nullopt, placed(c.region)});
    // Area 8 and calls without a digit area are asked for the IOTA number.
    for (const char* call : {"SV8ABC", "SV1ABC/A", "SV1ABC/8", "SV2ABC/P", "SVAABC", "SV", "SY8ABC", "SV0ABC/A"}) {
        // The "/A" suffix has a special meaning only for call area 2. SV2ABC/A is placed in 171,
        // but SV1ABC/A merely loses its digit and is asked, and so is SV0ABC/A, although SV0ABC
        // without the suffix is declined.
        table.push_back({call, std::nullopt, asks()});
    }
    // Area 0 declines however it arises: SY0ABC is not rescued by the prefix SY, and SV2ABC/0
    // loses its 2 to the suffix.
    for (const char* call : {"SV0ABC", "SY0ABC", "SV2ABC/0"}) {
        table.push_back({call, std::nullopt, declined("Sorry I cannot manage this call.")});
    }
    const Decision shoes = refused("What is this, guy? Is it the number of your shoes?", Retry::opening);
    for (const AnswerCase& c : kIotaAnswers) {
        table.push_back({"SV8ABC", c.typed, c.region == kNoRegion ? shoes : placed(c.region)});
    }
    expect_table(RuleId::greece, table);
}

// Neither rule looks beyond the prefix: calls with a suffix, without a digit area or made of the
// bare prefix all get the country's one region, and no question is asked.
TEST(CyprusAndMaltaRules, PlaceEveryCallAtOnce) {
    expect_table(RuleId::cyprus, {
        {"C41ABC", std::nullopt, placed(228)}, {"5B4AB", std::nullopt, placed(228)},
        {"H2X", std::nullopt, placed(228)},    {"P3A/P", std::nullopt, placed(228)},
        {"C4", std::nullopt, placed(228)},
    });
    expect_table(RuleId::malta, {
        {"9H1ABC", std::nullopt, placed(227)}, {"9H", std::nullopt, placed(227)},
        {"9H0Z/M", std::nullopt, placed(227)},
    });
}

// For areas 2 to 9 the region is 227 plus the area, so YO5ABC gives 232. Areas 0 and 1 are not
// covered by that and must be declined. YO1ABC/5 is placed because the suffix counts, while
// YO3ABC/P loses its valid 3.
constexpr CallCase kRomanianCalls[] = {
    {"YO2ABC", 229}, {"YO3ABC", 230}, {"YO4ABC", 231}, {"YO5ABC", 232}, {"YO6ABC", 233},
    {"YO7ABC", 234}, {"YO8ABC", 235}, {"YO9ABC", 236},
    {"YP2ABC", 229}, {"YQ9ABC", 236}, {"YR8ABC", 235}, {"YO1ABC/5", 232},
    {"YO1ABC", kNoRegion}, {"YO0ABC", kNoRegion}, {"YOAABC", kNoRegion},
    {"YO", kNoRegion}, {"YO3ABC/P", kNoRegion},
};

TEST(RomanianRule, PlacesByCallAreaOrCallsTheCallWrong) {
    std::vector<TableEntry> table;
    for (const CallCase& c : kRomanianCalls) {
        table.push_back({c.call, std::nullopt,
                         c.region == kNoRegion ? declined(" This call seems to be wrong, please check.")
                                               : placed(c.region)});
    }
    expect_table(RuleId::romania, table);
}

// Each thousand is checked at its ends. Region 238 covers the 4000s and the 6000s with 241 between
// them, and 242 covers the 7000s and 9000s with 239 between them, so the order of the ranges
// matters when they are merged.
constexpr AnswerCase kBulgarianCodes[] = {
    {"1000", 237}, {"2999", 237}, {"3000", 240}, {"3999", 240}, {"4000", 238}, {"4999", 238},
    {"5000", 241}, {"5999", 241}, {"6000", 238}, {"6999", 238}, {"7000", 242}, {"7999", 242},
    {"8000", 239}, {"8999", 239}, {"9000", 242}, {"9999", 242},
    {"999", kNoRegion}, {"10000", kNoRegion}, {"0", kNoRegion}, {"", kNoRegion},
    {"-1000", kNoRegion}, {"32767", kNoRegion}, {"-32768", kNoRegion},
};

TEST(BulgarianRule, PlacesByPostalCodeOrAsksAgain) {
    std::vector<TableEntry> table;
    for (const AnswerCase& c : kBulgarianCodes) {
        table.push_back({"LZ1ABC", c.typed,
                         c.region == kNoRegion ? refused("Wrong ZIP, retry.", Retry::opening) : placed(c.region)});
    }
    expect_table(RuleId::bulgaria, table);
}

}  // namespace south_east

// --- Poland, the Czech Republic and Slovakia ---
namespace poland_czechia_slovakia {

// Used for three countries with different kinds of answers: letters for Poland and the Czech
// Republic, figures for Slovakia. Each test supplies its own refusal for kNoRegion.
struct AnswerCase {
    const char* typed;
    RegionNumber region;  // kNoRegion: refused
};

// All 26 letters are listed: 16 with a region and 10 to be refused. "KR" and "BB" start with
// accepted letters and are still refused, so the length counts and not just the first character.
constexpr AnswerCase kPolishLetters[] = {
    {"B", 196}, {"C", 200}, {"D", 201}, {"F", 192}, {"G", 203}, {"J", 193}, {"K", 206}, {"L", 195},
    {"M", 205}, {"O", 194}, {"P", 198}, {"R", 199}, {"S", 204}, {"U", 202}, {"W", 197}, {"Z", 191},
    {"z", 191}, {"k", 206}, {"w", 197},
    {"A", kNoRegion}, {"E", kNoRegion}, {"H", kNoRegion}, {"I", kNoRegion}, {"N", kNoRegion},
    {"Q", kNoRegion}, {"T", kNoRegion}, {"V", kNoRegion}, {"X", kNoRegion}, {"Y", kNoRegion},
    {"KR", kNoRegion}, {"BB", kNoRegion}, {"1", kNoRegion}, {"", kNoRegion},
};

TEST(PolishRule, PlacesByProvinceLetterOrAsksAgainOnAClearedScreen) {
    std::vector<TableEntry> table;
    const Decision wrong = refused("The code you entered is wrong, please try again", Retry::cleared_opening);
    for (const AnswerCase& c : kPolishLetters) {
        table.push_back({"SP9ABC", c.typed, c.region == kNoRegion ? wrong : placed(c.region)});
    }
    // A call with a different prefix and area 0 gets the same question and table, so K gives 206
    // here as it does for SP9ABC.
    table.push_back({"3Z0ABC", "K", placed(206)});
    expect_table(RuleId::poland, table);
}

struct OlCall {
    const char* call;
    RegionNumber region;
};
// For areas 1 to 7 the region is 206 plus the area, so OL3ABC gives 209. In the last entry the
// suffix turns area 9, which would be asked, into area 1.
constexpr OlCall kOlCalls[] = {
    {"OL1ABC", 207}, {"OL2ABC", 208}, {"OL3ABC", 209}, {"OL4ABC", 210},
    {"OL5ABC", 211}, {"OL6ABC", 212}, {"OL7ABC", 213}, {"OL9ABC/1", 207},
};

constexpr AnswerCase kCzechLetters[] = {
    {"A", 207}, {"B", 207}, {"C", 208}, {"D", 209}, {"E", 210}, {"F", 211}, {"G", 212}, {"H", 213},
    {"a", 207}, {"b", 207}, {"h", 213},
    {"I", kNoRegion}, {"Z", kNoRegion}, {"AB", kNoRegion}, {"1", kNoRegion}, {"", kNoRegion},
};

TEST(CzechRule, OlCallsByCallAreaAndTheOthersByRegionLetter) {
    std::vector<TableEntry> table;
    for (const OlCall& c : kOlCalls) table.push_back({c.call, std::nullopt, placed(c.region)});
    // OL calls without an area from 1 to 7 fall back to the question. OK calls are asked whatever
    // their area or suffix, so OK5ABC/3 must not be placed by its 3.
    for (const char* call :
         {"OL0ABC", "OL8ABC", "OL9ABC", "OLAABC", "OL1ABC/P", "OL", "OK1ABC", "OK7ABC", "OK5ABC/3"}) {
        table.push_back({call, std::nullopt, asks()});
    }
    const Decision wrong = refused("The Code you entered is wrong plese try again", Retry::opening);
    for (const AnswerCase& c : kCzechLetters) {
        table.push_back({"OK1ABC", c.typed, c.region == kNoRegion ? wrong : placed(c.region)});
    }
    expect_table(RuleId::czech, table);
}

// Two-figure and three-figure codes have separate ranges, compared as numbers: "010" equals 10 and
// gives 215. The gaps are tested at their edges, such as 15 and 16 between 14 and 17. Between 972,
// which gives 214, and 974, which gives 215, only 973 is refused.
constexpr AnswerCase kSlovakFigures[] = {
    {"10", 215}, {"010", 215}, {"14", 215},
    {"17", 214}, {"20", 214},
    {"22", 215}, {"38", 215},
    {"40", 216}, {"93", 216},
    {"811", 215}, {"851", 215},
    {"900", 214}, {"958", 214},
    {"971", 214}, {"972", 214},
    {"974", 215}, {"990", 215},
    {"9", kNoRegion}, {"15", kNoRegion}, {"16", kNoRegion}, {"21", kNoRegion}, {"39", kNoRegion},
    {"94", kNoRegion}, {"810", kNoRegion}, {"852", kNoRegion}, {"899", kNoRegion},
    {"959", kNoRegion}, {"970", kNoRegion}, {"973", kNoRegion}, {"991", kNoRegion},
    {"0", kNoRegion}, {"", kNoRegion}, {"-10", kNoRegion}, {"32767", kNoRegion},
};

TEST(SlovakRule, PlacesByPostalFiguresOrAsksAgainOnAClearedScreen) {
    std::vector<TableEntry> table;
    // Like Poland and unlike the Czech rule above, Slovakia expects Retry::cleared_opening after a
    // wrong answer.
    const Decision wrong = refused("Sorry, you entered a wrong code, plese try again", Retry::cleared_opening);
    for (const AnswerCase& c : kSlovakFigures) {
        table.push_back({"OM3ABC", c.typed, c.region == kNoRegion ? wrong : placed(c.region)});
    }
    expect_table(RuleId::slovakia, table);
}

}  // namespace poland_czechia_slovakia

// --- England, Scotland, Wales and Ireland: the county questions ---
namespace british_isles {

// The region of each county, by county number (index 0 is county 1).
const std::vector<RegionNumber> kEnglandRegions = {
    137, 136, 136, 138, 139, 139, 139, 137, 133, 136,  // 1-10
    137, 136, 135, 139, 137, 132, 138, 132, 134, 137,  // 11-20
    137, 138, 132, 136, 137, 132, 136, 138, 136, 133,  // 21-30
    133, 137, 136, 136, 133, 139, 133, 134, 134, 139,  // 31-40
    136, 139, 132, 132, 135, 134, 132, 134, 139, 136,  // 41-50
    137, 137, 136, 136, 133, 134, 133, 138, 136, 137,  // 51-60
    136, 139, 138, 139, 132, 135, 132, 136, 136, 137,  // 61-70
    132, 138, 138, 137, 136, 138, 138, 133,            // 71-78
};
// The position carries the county number, so inserting or removing a value shifts all later
// counties. Scotland's county 7 is at index 6 and gives 146.
const std::vector<RegionNumber> kScotlandRegions = {
    144, 144, 144, 145, 145, 145, 146, 145, 145, 145,  // 1-10
    145, 145, 144, 145, 145, 144, 143, 144, 146, 143,  // 11-20
    144, 143,                                          // 21-22
};
const std::vector<RegionNumber> kWalesRegions = {
    140, 142, 142, 142, 142, 141, 141, 140, 140, 140,  // 1-10
    141, 140, 142, 142, 140, 142, 142, 142, 142, 141,  // 11-20
    141, 142, 142, 142, 142, 140,                      // 21-26
};
// Has the same length as the Welsh list but a different order of counties; the length test alone
// would not notice if the two were exchanged, the region test would.
const std::vector<RegionNumber> kIrelandRegions = {
    158, 156, 159, 159, 156, 158, 157, 159, 158, 158,  // 1-10
    158, 157, 159, 158, 158, 157, 158, 156, 158, 157,  // 11-20
    157, 159, 159, 158, 158, 158,                      // 21-26
};

// Everything the shared county tests need for one country. The pointers do not own their targets;
// they refer to objects of static lifetime, which stay valid while the parameters are copied
// around by GoogleTest.
struct Country {
    const char* name;
    RuleId rule;
    const char* call;
    const CountyQuestion* question;
    const std::vector<RegionNumber>* regions;
    std::string range_message;
};

// The upper number in range_message has to agree with the largest county of the question, as the
// tests take one from here and the other from there. The name also becomes part of the test name,
// so it may hold only letters, digits and underscores.
const Country kCountries[] = {
    {"England", RuleId::england, "G3ABC", &kEnglandCounties, &kEnglandRegions, "The number must be from 1 to 78"},
    {"Scotland", RuleId::scotland, "GM4ABC", &kScotlandCounties, &kScotlandRegions, "The number must be from 1 to 22"},
    {"Wales", RuleId::wales, "GW4ABC", &kWalesCounties, &kWalesRegions, "The number must be from 1 to 26"},
    {"Ireland", RuleId::ireland, "EI2ABC", &kIrelandCounties, &kIrelandRegions, "The number must be from 1 to 26"},
};

// GoogleTest finds this overload because it is in the same namespace as Country. Without it, a
// failing parameter would be printed as raw bytes.
void PrintTo(const Country& c, std::ostream* os) { *os << c.name; }

class CountyQuestionTest : public ::testing::TestWithParam<Country> {};

// Creates each TEST_P below once per country, with names such as
// Countries/CountyQuestionTest.ListNumbersTheCountiesInOrder/England, so a failure shows its
// country.
INSTANTIATE_TEST_SUITE_P(Countries, CountyQuestionTest, ::testing::ValuesIn(kCountries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CountyQuestionTest, TableHoldsEveryCountyExactlyOnce) {
    const Country& c = GetParam();
    // Counts how often each number occurs across the groups, since a county may stand in any group
    // but in only one.
    std::map<int, int> seen;
    for (const CountyGroup& group : c.question->table) {
        for (int county : group.counties) ++seen[county];
    }
    ASSERT_EQ(static_cast<int>(c.regions->size()), c.question->largest);
    // With exactly as many distinct numbers as counties, and the loop below finding each of 1 to
    // largest, there is no room left for a number outside the range.
    ASSERT_EQ(static_cast<int>(seen.size()), c.question->largest);
    // Reading a missing key with [] creates it with the value 0, so a county absent from the table
    // fails the comparison instead of being skipped. A duplicate shows up as 2.
    for (int n = 1; n <= c.question->largest; ++n) EXPECT_EQ(seen[n], 1) << "county " << n;
}

TEST_P(CountyQuestionTest, ListNumbersTheCountiesInOrder) {
    const Country& c = GetParam();
    std::string all;
    for (std::string_view line : c.question->list) {
        // The list is broken into screen lines. Joining them with a blank restores the ", "
        // separator where a line ends in a comma, so an item is not glued to the next one.
        if (!all.empty()) all += ' ';
        all += line;
    }
    // "1-Avon, 2-Bedfordshire, ...": one item per county, numbered 1..largest.
    std::vector<std::string> items;
    // Cuts the joined text at ", ". In "1-Avon, 2-Bedfordshire" the comma is at 6, so the first
    // item is "1-Avon" and the next search starts at 8. After the last comma find returns npos,
    // substr clamps the huge length to the end of the text, and the loop breaks once that item is
    // stored.
    for (std::size_t from = 0;;) {
        const std::size_t comma = all.find(", ", from);
        items.push_back(all.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    // Must be an ASSERT, since the loop below indexes items up to largest - 1 and would read past
    // the end of a shorter vector.
    ASSERT_EQ(static_cast<int>(items.size()), c.question->largest);
    for (int n = 1; n <= c.question->largest; ++n) {
        const std::string& item = items[n - 1];
        // Compares up to and including the first hyphen, so later hyphens in a county name do no
        // harm and "1-" cannot match "11-". Without a hyphen, npos + 1 wraps to 0, the prefix is
        // empty and the check fails.
        EXPECT_EQ(item.substr(0, item.find('-') + 1), std::to_string(n) + "-") << item;
    }
}

// Every county gives its region, the bounds included; any other number is
// refused with the range and asked again by the prompt alone.
TEST_P(CountyQuestionTest, EveryCountyGivesItsRegionAndOtherNumbersAreRefused) {
    const Country& c = GetParam();
    const int largest = c.question->largest;
    // The first entry gives no answer and checks that the call leads to a question at all; the
    // entries after it answer that question.
    std::vector<TableEntry> table = {{c.call, std::nullopt, asks()}};
    for (int n = 1; n <= largest; ++n) table.push_back({c.call, std::to_string(n), placed((*c.regions)[n - 1])});
    // largest + 1 is the first number past the end, and it differs by country. The literals are
    // wrapped in std::string because std::to_string returns one and the braced list needs a single
    // type.
    for (const std::string& bad : {std::string("0"), std::string("-1"), std::to_string(largest + 1),
                                   std::string(""), std::string("-32768"), std::string("32767")}) {
        table.push_back({c.call, bad, refused(c.range_message, Retry::prompt)});
    }
    expect_table(c.rule, table);
    // The table shows the verdicts but not what was asked about, so the topic is checked
    // separately.
    EXPECT_EQ(question_of(c.rule, c.call).topic, Topic::county);
}

TEST(CountyQuestion, FractionalAnswerIsRoundedBeforeTheRangeTest) {
    // Counties 2 and 3 of England both belong to region 136, so the expected result is the same
    // whichever way 2.5 is rounded.
    expect_table(RuleId::england, {{"G3ABC", "2.5", placed(136)}});
}

TEST(CountyQuestion, CountyTableIsOnlyConsultedInRange) {
    // Calls the lookup directly, without a rule or an answer. Out of range it returns an empty
    // optional: 0 is just below the first county and 27 just above Ireland's last, 26.
    EXPECT_EQ(county_region(kEnglandCounties, 41), 136);
    EXPECT_FALSE(county_region(kEnglandCounties, 0).has_value());
    EXPECT_FALSE(county_region(kIrelandCounties, 27).has_value());
}

}  // namespace british_isles

// Every rule is found by its name and opens with its validity line(s).
TEST(RuleDecisions, EveryRuleOpensWithItsValidityLines) {
    // Walks the rule ids by number, which requires the RuleId values to run from 0 to kRuleCount -
    // 1 without a gap.
    for (int i = 0; i < kRuleCount; ++i) {
        const Rule& rule = rule_for(static_cast<RuleId>(i));
        // Adds the rule's number to the failures reported inside the loop, which would otherwise
        // not tell which rule they concern.
        SCOPED_TRACE(static_cast<int>(rule.id));
        // Catches a rule stored at the wrong place: rule_for must return the rule whose own id
        // equals the one asked for.
        EXPECT_EQ(static_cast<int>(rule.id), i);
        EXPECT_FALSE(rule.country.empty());
        EXPECT_GT(rule.valid_from.year, 1950);
        // A rule may have no validity lines, and then element 0 must not be read. Where there are
        // some, only the first has to contain "valid from".
        if (!rule.validity().empty()) {
            EXPECT_NE(rule.validity()[0].find("valid from"), std::string_view::npos);
        }
    }
}

}  // namespace
}  // namespace tarven::testing
