// Poland and Slovakia on the screen, both retrying on a cleared screen; the
// Czech Republic placing OL calls at once and retrying its letter below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kPoland = "Poland: contacts are valid from 1st May 2004";
// At 93 characters with the trailing blank, this prompt fills one row of 80 and 13 cells of the
// next, so the cursor waits in column 14 of the second row.
constexpr const char* kPolishPrompt =
    "Insert the one letter code of the Province (B, C, D, F, G, J, K, L, M, O, P, R, S, U, W, Z): ";
constexpr const char* kPolishWrong = "The code you entered is wrong, please try again";
constexpr const char* kCzech = "Czech Republic: Contacts are valid from 1st May 2004";
constexpr const char* kCzechPrompt = "Please insert the one letter code of the Czech Region (from A to H) ";
constexpr const char* kSlovakia = "Slovakia: contacts are valid from 1st May 2004";
constexpr const char* kSlovakPrompt = "Please insert the first 3 figures of the zip code: ";
constexpr const char* kSlovakWrong = "Sorry, you entered a wrong code, plese try again";

// The prompt and the answer as they stand on the screen: the Polish prompt
// is longer than a row and wraps at column 80.
std::string typed_after(const char* prompt, std::string_view answer) {
    // The answer is turned into a string first because operator+ does not join a std::string and a
    // std::string_view before C++26. Joining it to the prompt before the split lets it wrap
    // exactly where the screen does.
    const std::string text = std::string(prompt) + std::string(answer);
    std::string rows;
    for (std::size_t at = 0; at < text.size(); at += kColumns) {
        // substr stops at the end of the text, so the last piece may be shorter than a row. The
        // Polish prompt gives pieces of 80 and 13 characters.
        std::string row = text.substr(at, kColumns);
        // Trailing blanks go because the expected rows carry none. If a piece is all blanks,
        // find_last_not_of returns npos, and npos + 1 wraps round to 0, so the row becomes empty.
        row.erase(row.find_last_not_of(' ') + 1);
        // The line end goes between rows and not after the last one; callers add their own.
        rows += (at == 0 ? "" : "\n") + row;
    }
    return rows;
}

// A refused Polish letter: the message, the opening and the question alone,
// in yellow, on a cleared screen.
Shows polish_cleared(std::string keys) {
    // The message, the opening and the wrapped question take rows 1 to 6, with rows 2 and 4 empty,
    // and the 19 line ends add the empty rows up to 25. Any text left from the screen before would
    // therefore show as a difference.
    return {.keys = std::move(keys),
            .rows = std::string(kPolishWrong) + "\n\n" + kPoland + "\n\n" + typed_after(kPolishPrompt, "") +
                    std::string(19, '\n'),
            .row = 6, .column = 14,  // after the prompt's trailing blank
            .colours = {{1, 'E'}, {3, 'E'}, {5, 'E'}, {6, 'E'}}};
}

// A refused Slovak code gives the same kind of fresh screen, but the opening follows the message
// without an empty row. The question fits in row 4, so 21 line ends are needed to reach row 25.
Shows slovak_cleared(std::string keys) {
    return {.keys = std::move(keys),
            .rows = std::string(kSlovakWrong) + "\n" + kSlovakia + "\n\n" + typed_after(kSlovakPrompt, "") +
                    std::string(21, '\n'),
            .row = 4, .column = 52,  // after the prompt's trailing blank
            .colours = {{1, 'E'}, {2, 'E'}, {4, 'E'}}};
}

// Each Polish prefix reaches the province question.
Dialogue polish_prefix(const char* name, const char* call) {
    // The answer "z" gives region 191 whatever the prefix, so the region shows that the call
    // reached the Polish question. Only row 3, the validity line, is compared, as other entries
    // check the rest of the screen.
    return {.name = name,
            .steps = {{.keys = "1\n" + std::string(call) + "\nz\n", .from = 3, .rows = kPoland}},
            .then = "n\n", .status = 0, .region = 191};
}

// Refused answers include a second letter ("kr"), a letter not offered ("a", "i"), too few figures
// ("15") and an empty line; "K" and "w" show that case does not matter. The Czech retry goes on
// below, so its second question stands in row 9, while the Polish and Slovak questions return to
// rows 5 and 4 of a cleared screen. In the Slovak retry, slovak_cleared("") types nothing and just
// checks the screen left by "15". The closing "n" ends the program with status 0; the entry
// without it runs out of input.
const std::vector<Dialogue> kDialogues = {
    {.name = "PolishRefusedLetterClearsTheScreenAndAsksAgain",
     .steps = {{.keys = "1\nsp9abc\n",
                .rows = "Callsign: SP9ABC\n\n" + std::string(kPoland) + "\n\n" + typed_after(kPolishPrompt, "")},
               polish_cleared("kr\n"), polish_cleared("a\n"),
               {.keys = "K\n", .from = 5, .rows = typed_after(kPolishPrompt, "K") + "\n" + result_and_question(206)}},
     .then = "n\n", .status = 0, .region = 206},
    {.name = "PolishLetterPlacesBelowTheWrappedPrompt",
     .steps = {{.keys = "w\n", .rows = std::string(kPoland) + "\n\n" + typed_after(kPolishPrompt, "w") + "\n" +
                                       result_and_question(197)}},
     .rule = rule_poland, .call = "SP9ABC", .then = "n\n", .status = 0, .region = 197},
    polish_prefix("PolandSN", "sn1a"),
    polish_prefix("PolandSO", "so2abc"),
    polish_prefix("PolandSP", "sp9abc"),
    polish_prefix("PolandSQ", "sq5abc"),
    polish_prefix("PolandSR", "sr0x"),
    polish_prefix("Poland3Z", "3z0abc"),
    {.name = "CzechOlCallPlacedWithoutAQuestion",
     .steps = {{.rows = std::string(kCzech) + "\n\n" + result_and_question(207)}},
     .rule = rule_czech, .call = "OL1ABC", .then = "n\n", .status = 0, .region = 207},
    {.name = "CzechLetterQuestion",
     .steps = {{.rows = std::string(kCzech) + "\n\n" + typed_after(kCzechPrompt, ""),
                .row = 3, .column = 69}},  // after the prompt's trailing blank
     .rule = rule_czech, .call = "OK1ABC", .status = kExitInputLost, .region = kUntouched},
    {.name = "CzechRefusedLetterRepeatsTheOpeningBelowWithoutClearing",
     .steps = {{.keys = "1\nok1abc\ni\n",
                .rows = "Callsign: OK1ABC\n\n" + std::string(kCzech) + "\n\n" + typed_after(kCzechPrompt, "i") +
                        "\nThe Code you entered is wrong plese try again\n" + kCzech + "\n\n" +
                        typed_after(kCzechPrompt, "")},
               {.keys = "h\n", .from = 9, .rows = typed_after(kCzechPrompt, "h") + "\n" + result_and_question(213)}},
     .then = "n\n", .status = 0, .region = 213},
    {.name = "SlovakRefusedFiguresClearTheScreenAndAskAgain",
     .steps = {{.keys = "1\nom3abc\n15\n"}, slovak_cleared(""), slovak_cleared("\n"),
               {.keys = "972\n", .from = 4,
                .rows = typed_after(kSlovakPrompt, "972") + "\n" + result_and_question(214)}},
     .then = "n\n", .status = 0, .region = 214},
    {.name = "SlovakFiguresPlace",
     .steps = {{.keys = "010\n", .rows = std::string(kSlovakia) + "\n\n" + typed_after(kSlovakPrompt, "010") + "\n" +
                                         result_and_question(215)}},
     .rule = rule_slovakia, .call = "OM3ABC", .then = "n\n", .status = 0, .region = 215},
};

// Another test file also has a table called kDialogues. The unnamed namespace keeps the two apart,
// but the fixture needs a name of its own, since GoogleTest identifies suites by name across the
// program.
class PolandCzechiaSlovakiaScreen : public ::testing::TestWithParam<Dialogue> {};

// ValuesIn copies the entries, and the lambda turns the name of each into the test name, so a
// failure points straight to its dialogue.
INSTANTIATE_TEST_SUITE_P(Dialogues, PolandCzechiaSlovakiaScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

// Runs once for each entry, and each run has a result of its own, so one failing country does not
// hide the others.
TEST_P(PolandCzechiaSlovakiaScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
