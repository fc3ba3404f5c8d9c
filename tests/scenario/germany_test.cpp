// The German rules' screens: the DOK letter names the region, DP calls go to
// Antarctica, and calls of the former GDR are explained, not placed.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Tests how the German rule handles the DOK letter and which calls never reach that question. A
// digit restarts the opening without message or bell, J does so with a message and one bell, and
// an accepted letter ends in a region. DP0ABC gets the opening and its region without a question,
// while Y2ABC gets an explanation in place of the opening and keeps the region untouched. The
// expected screens are put together from the constants below, so a change of wording is made once.
constexpr std::string_view kOpening =
    "Germany: contacts are valid from 1st January 1958 (West Germany)\n"
    "and from 3rd October 1990 (former East Germany)\n";
// This is 51 characters with the trailing blank, so the cursor waits in column 52. Each silent
// restart adds four rows: two of opening, one empty and the question. Seven of them would take the
// question from row 4 to row 32, but scrolling holds it on row 24.
constexpr std::string_view kQuestion = "Insert the DOK letter (for Special DOKs insert Z): ";
// Has no line end of its own; the dialogue for J adds it before the repeated opening. That is the
// one dialogue expecting a bell.
constexpr std::string_view kSpecial = "This DOK is a Special DOK, please insert Z";

// For screens that still wait for an answer. The table copies this string while it is being built,
// so the definition has to come first.
const std::string kAsked = trimmed(kQuestion);

// The screens: the opening, the question, both refusals, each ending.
const Dialogue kDialogues[] = {
    {.name = "AnswerThatIsNoLetterStartsAgainSilently",
     .steps = {{.keys = "1\nb\n",
                .rows = std::string(kOpening) + "\n" + std::string(kQuestion) + "1\n" + std::string(kOpening) +
                        "\n" + std::string(kQuestion) + "b\nThe Euro Region is:  58 , Franken"}},
     .rule = rule_germany, .call = "DL1ABC", .region = 58, .bells = 0},
    {.name = "JBeepsAndAsksForZ",
     .steps = {{.keys = "j\nz\n",
                .rows = std::string(kOpening) + "\n" + std::string(kQuestion) + "j\n" + std::string(kSpecial) +
                        "\n" + std::string(kOpening) + "\n" + std::string(kQuestion) +
                        "z\nThe Euro Region is:  81 , VFDB Stations and Special DOKs"}},
     .rule = rule_germany, .call = "DL1ABC", .region = 81, .bells = 1},
    {.name = "RetriesHaveNoLimit",  // the screen scrolls
     .steps = {{.keys = "1\n2\n3\n4\n5\n6\n7\n", .from = 20,
                .rows = std::string(kQuestion) + "7\n" + std::string(kOpening) + "\n" + kAsked,
                .row = 24, .column = 52}},
     .rule = rule_germany, .call = "DL1ABC", .status = kExitInputLost, .region = kUntouched},  // still asking
    {.name = "DpCallGoesToAntarcticaWithoutAQuestion",
     .steps = {{.rows = std::string(kOpening) + "\nThe Euro Region is:  180 , Antarctica\n\nAnother Search? (y/n):"}},
     .rule = rule_germany, .call = "DP0ABC", .region = 180},
    {.name = "SearchShowsTheOpeningBelowTheCallsign",
     .steps = {{.keys = "1\ndl1abc\nc\n",
                .rows = "Callsign: DL1ABC\n\n" + std::string(kOpening) + "\n" + std::string(kQuestion) +
                        "c\nThe Euro Region is:  59 , Sued Bayern\n\nAnother Search? (y/n):",
                .colours = {{1, 'E'}, {3, 'E'}, {4, 'E'}, {6, 'E'}, {7, 'B'}}}},
     .then = "n\n", .status = 0, .region = 59},
    {.name = "FormerGdrExplainsAndOffersAnotherSearchWithoutARegion",
     .steps = {{.keys = "1\ny2abc\n",
                .rows = "Callsign: Y2ABC\n\n"
                        "This call belonged to ex DDR. It can be valid only if the QSO was\n"
                        "on or after October 3rd 1990, before this station got a new call.\n"
                        "But I cannot manage this call, sorry!\n"
                        "\n"
                        "Another Search? (y/n):\n"},
               {.keys = "y\n", .from = 4, .rows = kMenuSearchRow}},
     .region = kUntouched},
};

class GermanyScreen : public ::testing::TestWithParam<Dialogue> {};

INSTANTIATE_TEST_SUITE_P(Dialogues, GermanyScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(GermanyScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
