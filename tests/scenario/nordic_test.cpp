// Denmark, Finland and Sweden on the screen: the Finnish islands and Swedish
// call areas placed from the callsign, the postal-code and letter questions,
// and how each rule asks again.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kDenmark = "Denmark: contacts are valid from 1st January 1973";
// With its trailing blank this prompt has 49 characters, which puts the waiting cursor in column
// 50. The Finnish one has 46 and the Swedish letter prompt 52, hence the columns 47 and 53 in the
// dialogues.
constexpr const char* kDanishPrompt = "Please insert first two figures of the Zip Code: ";
constexpr const char* kFinland = "Finland: contacts are valid from 1st January 1995";
constexpr const char* kFinnishPrompt = "Insert the first two figures of the Zip Code: ";
constexpr const char* kSweden = "Sweden: contact are valid from 1st January 1995";
constexpr const char* kLetterPrompt = "Please insert the 1 letter code (F, G, H, K, L, M): ";
constexpr const char* kWrongLetter = " The letter you inserted is not concerning the call-area #7, please check.";

// Denmark repeats its validity line without an empty line, for each prefix
// that reaches it.
Dialogue danish_retry(const char* name, const char* call) {
    // The first step goes through the menu, so the callsign takes row 1, the validity line row 3
    // and the question row 4. The second compares from row 3 on: 9 is refused, the opening and the
    // question come again right below, and 37 gives region 83. The keys run out at the question
    // for another search, hence the status for lost input.
    return {.name = name,
            .steps = {{.keys = "1\n" + std::string(call) + "\n", .row = 4, .column = 50},
                      {.keys = "9\n37\n", .from = 3,
                       .rows = std::string(kDenmark) + "\n" + answered(kDanishPrompt, "9") +
                               "\nWrong Zip, try again.\n" + kDenmark + "\n" + answered(kDanishPrompt, "37") + "\n" +
                               result_and_question(83) + "\n"}},
            .status = kExitInputLost, .region = 83};
}

// Built at run time, so it has to stay above kDialogues: objects in one source file are
// initialised in the order of their definition, and cleared() reads this string while that table
// is being filled.
const std::string kSwedishQuestion = std::string(kSweden) + "\n\n" + answered(kLetterPrompt, "");
// A wrong letter clears the screen: message, validity line, empty row, question.
const Shows cleared(std::string keys) {
    // The message, the validity line, the empty row and the question take rows 1 to 4, and the 21
    // line ends add the empty rows 5 to 25. Comparing the whole screen is what shows that nothing
    // of the earlier text is left.
    return {.keys = std::move(keys),
            .rows = std::string(kWrongLetter) + "\n" + kSwedishQuestion + std::string(21, '\n'),
            .row = 4, .column = 53,
            .colours = {{1, 'E'}, {2, 'E'}, {4, 'E'}}};
}

// An entry with .rule starts directly in that rule with .call as the callsign, so its opening
// stands in row 1. One without it types "1" and the call at the menu, and the opening moves down
// to row 3. kUntouched as the region means the rule ended or lost its input without placing the
// call. The designated initialisers must keep the order in which the members are declared.
const Dialogue kDialogues[] = {
    danish_retry("DenmarkRepeatsTheValidityLineWithoutAnEmptyLine", "oz1abc"),
    danish_retry("DenmarkFromOu", "ou1abc"),
    danish_retry("DenmarkFrom5p", "5p1abc"),
    {.name = "DenmarkRefusesAnEmptyAnswer",
     .steps = {{.keys = "\n", .rows = std::string(kDenmark) + "\n" + answered(kDanishPrompt, "") +
                                      "\nWrong Zip, try again.\n" + kDenmark + "\n" + answered(kDanishPrompt, "")}},
     .rule = rule_denmark, .call = "OZ1ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "FinlandPlacesAnIslandWithoutAQuestion",
     .steps = {{.rows = std::string(kFinland) + "\n\n" + result_and_question(131)}},
     .rule = rule_finland, .call = "OJ0ABC", .region = 131},
    {.name = "FinlandAsksForThePostalCode",
     .steps = {{.rows = std::string(kFinland) + "\n\n" + answered(kFinnishPrompt, ""), .row = 3, .column = 47}},
     .rule = rule_finland, .call = "OH2ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "FinlandRetryStartsAgainWithTheOpeningAndItsEmptyLine",
     .steps = {{.keys = "1\noh2abc\n100\n22\n",
                .rows = std::string("Callsign: OH2ABC\n\n") + kFinland + "\n\n" + answered(kFinnishPrompt, "100") +
                        "\nWrong Zip, try again\n" + kFinland + "\n\n" + answered(kFinnishPrompt, "22") + "\n" +
                        result_and_question(130) + "\n",
                .colours = {{3, 'E'}}}},
     .status = kExitInputLost, .region = 130},
    {.name = "SwedenPlacesACallAreaWithoutAQuestion",
     .steps = {{.rows = std::string(kSweden) + "\n\n" + result_and_question(117)}},
     .rule = rule_sweden, .call = "SK6ABC", .region = 117},
    {.name = "SwedenDeclinesAWrongCall",
     .steps = {{.rows = std::string(kSweden) + "\n\n This call seems to be wrong, please check.\n\n" + kAnotherSearch}},
     .rule = rule_sweden, .call = "SM8ABC", .region = kUntouched},
    {.name = "SwedenAreaSevenTakesACountyLetter",
     .steps = {{.keys = "k\n", .rows = std::string(kSweden) + "\n\n" + kLetterPrompt + "k\n" + result_and_question(118)}},
     .rule = rule_sweden, .call = "SM0ABC/7", .region = 118},
    {.name = "SwedenWrongLetterClearsTheScreenEveryTime",
     .steps = {{.keys = "1\nsm7abc\n", .rows = "Callsign: SM7ABC\n\n" + kSwedishQuestion + std::string(20, '\n'),
                .row = 5, .column = 53},
               cleared("x\n"), cleared("fg\n"), cleared("\n"),
               {.keys = "m\n",
                .rows = std::string(kWrongLetter) + "\n" + kSweden + "\n\n" + kLetterPrompt + "m\n" +
                        result_and_question(119) + std::string(18, '\n')}},
     .status = kExitInputLost, .region = 119},
};

// The suite name comes from this class, and test suites are registered for the whole program, so
// it has to differ from the fixtures of the other dialogue tests.
class NordicScreen : public ::testing::TestWithParam<Dialogue> {};

// Each dialogue becomes a test of its own, named after its entry. The names must be unique within
// the table, because GoogleTest refuses duplicate parameter names.
INSTANTIATE_TEST_SUITE_P(Dialogues, NordicScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

// The steps, exit status and region are compared in expect_dialogue, so a new case needs just a
// new entry in the table.
TEST_P(NordicScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
