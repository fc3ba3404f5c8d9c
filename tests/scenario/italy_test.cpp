// The Italian rule's screens: the opening, the province question, each
// refusal and retry, each ending. Its tables are decided in the rules' unit
// tests.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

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

// Takes its screens from the table above, where the texts are spelled out in full on purpose of
// exact comparison: the refusals differ by a single blank. Call IK0ABC with "ss" expects "Wrong!
// Try again", but IK1ABC with "ao" expects "Wrong ! Try again", so the two must not be merged into
// one constant. A code such as "xx" or "MI" gets a third message that names the call area.
class ItalyScreen : public ::testing::TestWithParam<Dialogue> {};

// A refusal here adds only two rows, the message and the prompt, because the opening is not
// repeated. With I0ABC the first prompt stands on row 3 and the next on row 5; it is 49 characters
// long with its trailing blank, so the cursor is expected in column 50. New entries with retries
// must count their rows this way, and from two rows lower when the callsign is shown above.
INSTANTIATE_TEST_SUITE_P(Dialogues, ItalyScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

// Runs once for each entry, so a failure is reported under that dialogue's own name. The entries
// also fix what happens without a region: I9ABC still shows the validity line and offers another
// search, while IS1ABC gets a warning on a cleared screen and any key leads back to the menu. Both
// must leave the region untouched.
TEST_P(ItalyScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
