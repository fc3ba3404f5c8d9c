// Estonia, Latvia and Lithuania on the screen: the Estonian call areas and
// the one postal-code question that is never repeated.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Plays scripted key presses against the Estonian, Latvian and Lithuanian rules and compares
// screen, exit status and region with a table. An entry that names a rule and a call runs that
// rule alone, so its expected text begins at the validity line; the others type the callsign
// through the menu and find it on row 1. An answered question is followed by a result or a refusal
// and then "Another Search?", with no second prompt in between. Each table entry becomes one run
// of the test at the end.
constexpr const char* kEstonia = "Estonia: contacts are valid from 1st May 2004";
constexpr const char* kLatvia = "Latvia: contacts are valid from 1st May 2004";
// The trailing blank counts: the prompt is 39 characters long, so the cursor waits in column 40 of
// row 4, below callsign, empty row and validity line. Answer 39 gives region 184, while 58 is
// refused and leaves the region untouched.
constexpr const char* kLatvianPrompt = "Insert first 2 digits of the ZIP Code: ";
constexpr const char* kLithuania = "Lithuania: contacts are valid from 1st May 2004";
// With its trailing blank this is 32 characters, which puts the cursor in column 33. Answer 76
// gives region 187; 43 is refused without a retry.
constexpr const char* kLithuanianPrompt = "Insert the ZIP Code (2 digits): ";

// --- The screens: below the callsign in yellow, the question asked once ---

const Dialogue kDialogues[] = {
    {.name = "EstoniaPlacesFromTheCallsign",
     .steps = {{.keys = "1\nes4abc\n",
                .rows = "Callsign: ES4ABC\n\nEstonia: contacts are valid from 1st May 2004\n\n"
                        "The Euro Region is:  182 , North Eesti\n\nAnother Search? (y/n):\n",
                .colours = {{3, 'E'}}}},
     .status = kExitInputLost, .region = 182},  // waiting at "Another Search?"
    {.name = "EstoniaDeclinesASpecialCall",
     .steps = {{.rows = std::string(kEstonia) + "\n\nThis is a special call. Sorry I cannot detect the ER\n\n" +
                        kAnotherSearch}},
     .rule = rule_estonia, .call = "ES9ABC", .region = kUntouched},
    {.name = "LatviaAsksOnceAndDeclinesAGap",
     .steps = {{.keys = "1\nyl2abc\n", .row = 4, .column = 40},  // one blank after the prompt
               {.keys = "58\n",
                .rows = "Callsign: YL2ABC\n\nLatvia: contacts are valid from 1st May 2004\n"
                        "Insert first 2 digits of the ZIP Code: 58\nSorry I cannot manage this ZIP Code\n\n"
                        "Another Search? (y/n):\n",
                .colours = {{3, 'E'}, {4, 'E'}, {5, 'E'}}}},
     .status = kExitInputLost, .region = kUntouched},
    {.name = "LatviaPlaces",
     .steps = {{.keys = "39\n", .rows = std::string(kLatvia) + "\n" + answered(kLatvianPrompt, "39") + "\n" +
                                        result_and_question(184)}},
     .rule = rule_latvia, .call = "YL2ABC", .region = 184},
    {.name = "LithuaniaAsksOnceAndPlaces",
     .steps = {{.keys = "1\nly2abc\n", .row = 4, .column = 33},  // one blank after the prompt
               {.keys = "76\n",
                .rows = "Callsign: LY2ABC\n\nLithuania: contacts are valid from 1st May 2004\n"
                        "Insert the ZIP Code (2 digits): 76\nThe Euro Region is:  187 , Zemaitija\n\n"
                        "Another Search? (y/n):\n",
                .colours = {{3, 'E'}, {4, 'E'}}}},
     .status = kExitInputLost, .region = 187},
    {.name = "LithuaniaDeclinesFortyThreeOnce",
     .steps = {{.keys = "43\n", .rows = std::string(kLithuania) + "\n" + answered(kLithuanianPrompt, "43") +
                                        "\nSorry, cannot recognize this ZIP Code\n\n" + kAnotherSearch}},
     .rule = rule_lithuania, .call = "LY2ABC", .region = kUntouched},
};

class BalticScreen : public ::testing::TestWithParam<Dialogue> {};

// GoogleTest needs a unique name for each entry of the table, so a new dialogue must not reuse the
// name of an existing one.
INSTANTIATE_TEST_SUITE_P(Dialogues, BalticScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(BalticScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
