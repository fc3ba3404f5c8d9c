// The Italian rule: the decision list, the province tables with their
// pre-checks and rejections (decided without a screen), and the screens of
// its dialogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {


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
    if (outcome == "warn") return {call, std::nullopt, declined("", Ending::bad_callsign)};
    if (outcome == "sorry") return {call, std::nullopt, declined("Sorry cannot manage this call")};
    if (const auto q = kRefusalOf.find(outcome); q != kRefusalOf.end()) {
        return {call, "XX", refused(q->second, Retry::prompt)};
    }
    return {call, std::nullopt, placed(std::stoi(outcome))};
}

struct DecisionCase {
    int row;  // the row of the decision list the call should stop at
    const char* call;
    const char* outcome;
};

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
    std::vector<TableEntry> table;
    for (const DecisionCase& c : kDecisionCases) table.push_back(entry_of(c.call, c.outcome));
    // Portable in another area: that area decides.
    table.push_back(entry_of("IK1ABC/8", "Q8"));
    table.push_back(entry_of("IK2ABC/8", "Q8"));  // the typed 2 no longer counts
    table.push_back(entry_of("IK2ABC/9", "warn"));
    table.push_back(entry_of("IW3ABC/8", "15"));  // "W" in area 8, fourth letter A
    table.push_back(entry_of("I1ABC/8", "Q1"));   // second "1" decides before the area
    expect_table(RuleId::italy, table);
}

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

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(ItalyProvinces, EveryCodeOfEveryTableGivesItsRegion) {
    std::vector<TableEntry> table;
    for (const ProvinceCase& c : kProvinceCases) {
        for (const std::string& code : words(c.codes)) table.push_back({c.call, code, placed(c.region)});
    }
    expect_table(RuleId::italy, table);
}

struct RejectCase {
    const char* call;
    const char* answer;
    const char* message;
};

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

TEST(ItalyProvinces, RefusedAnswersAreAskedAgain) {
    std::vector<TableEntry> table;
    for (const RejectCase& c : kRejectCases) table.push_back({c.call, c.answer, refused(c.message, Retry::prompt)});
    // The pre-checks hold only for their second character.
    table.push_back({"I0ABC", "CA", placed(18)});   // row 1: second "0"
    table.push_back({"IQ0ABC", "SS", placed(18)});  // row 68 with another letter
    table.push_back({"I1ABC", "AO", placed(2)});
    table.push_back({"IL1ABC", "AO", placed(2)});
    table.push_back({"IW1AB", "AO", placed(2)});    // Q1W has no pre-check
    expect_table(RuleId::italy, table);
}

// The screens: the opening, the question, each refusal and retry, each ending.
const Dialogue kDialogues[] = {
    {.name = "RetriesPrintOnlyTheMessageThenThePrompt",
     .steps = {{.keys = "xx\nss\nri\n",
                .rows = "Italy: contacts are valid from 1st January 1958\n"
                        "\n"
                        "Please insert the 2-letter code of the province: xx\n"
                        "This code does not belong to call-area #0, try again\n"
                        "Please insert the 2-letter code of the province: ss\n"
                        "Wrong! Try again\n"
                        "Please insert the 2-letter code of the province: ri\n"
                        "The Euro Region is:  19 , Lazio"}},
     .rule = rule_italy, .call = "IK0ABC", .region = 19},
    {.name = "StillAskingWhenTheKeysRunOut",
     .steps = {{.keys = "MI\n", .from = 3,
                .rows = "Please insert the 2-letter code of the province: MI\n"
                        "This code does not belong to call-area #0, try again\n"
                        "Please insert the 2-letter code of the province:",
                .row = 5, .column = 50}},
     .rule = rule_italy, .call = "I0ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "WholeSearchIsYellowUntilTheResult",
     .steps = {{.keys = "1\nik1abc\nao\nge\n",
                .rows = "Callsign: IK1ABC\n"
                        "\n"
                        "Italy: contacts are valid from 1st January 1958\n"
                        "\n"
                        "Please insert the 2-letter code of the province: ao\n"
                        "Wrong ! Try again\n"
                        "Please insert the 2-letter code of the province: ge\n"
                        "The Euro Region is:  3 , Liguria\n"
                        "\n"
                        "Another Search? (y/n):",
                .colours = {{3, 'E'}, {5, 'E'}, {6, 'E'}, {7, 'E'}, {8, 'B'}}}},
     .then = "n\n", .status = 0, .region = 3},
    {.name = "WarningFromTheIntakeStandsAboveTheValidityLine",
     .steps = {{.keys = "1\ni1a^\n",
                .rows = "Callsign: I1A^\n"
                        "\n"
                        "This call seems to be wrong\n"
                        "Italy: contacts are valid from 1st January 1958\n"
                        "\n"
                        "Please insert the 2-letter code of the province:"}}},
    {.name = "CallThatCannotBeRightWarnsOnAClearScreenAndReturnsToTheMenu",
     .steps = {{.keys = "1\nis1abc\n",
                .rows = "This callsign seems to be incorrect. Please Check\n"
                        "Press any key\n"},
               {.keys = "x", .from = 4, .rows = kMenuSearchRow}},
     .region = kUntouched},
    {.name = "UnplacedCallSaysSoAndOffersAnotherSearch",
     .steps = {{.keys = "1\ni9abc\n", .from = 3,
                .rows = "Italy: contacts are valid from 1st January 1958\n"
                        "\n"
                        "Sorry cannot manage this call\n"
                        "\n"
                        "Another Search? (y/n):"}},
     .then = "n\n", .status = 0, .region = kUntouched},  // no region is set
    {.name = "DecidedCallAsksNothing",
     .steps = {{.rows = "Italy: contacts are valid from 1st January 1958\n"
                        "\n"
                        "The Euro Region is:  180 , Antarctica\n"
                        "\n"
                        "Another Search? (y/n):\n"}},
     .rule = rule_italy, .call = "IA0ABC", .region = 180},
};

class ItalyScreen : public ::testing::TestWithParam<Dialogue> {};

INSTANTIATE_TEST_SUITE_P(Dialogues, ItalyScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(ItalyScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
