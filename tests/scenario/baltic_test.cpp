// Estonia, Latvia and Lithuania: the Estonian call areas, the Latvian and
// Lithuanian postal-code tables (decided without a screen), and the screens
// of the one question that is never repeated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

constexpr const char* kEstonia = "Estonia: contacts are valid from 1st May 2004";
constexpr const char* kLatvia = "Latvia: contacts are valid from 1st May 2004";
constexpr const char* kLatvianPrompt = "Insert first 2 digits of the ZIP Code: ";
constexpr const char* kLithuania = "Lithuania: contacts are valid from 1st May 2004";
constexpr const char* kLithuanianPrompt = "Insert the ZIP Code (2 digits): ";

struct ZipCase {
    int zip;
    RegionNumber region;
};

// --- The tables, decided without a screen ---

TEST(EstoniaRule, PlacesCallAreasZeroToEightOrDeclines) {
    const Decision special = declined("This is a special call. Sorry I cannot detect the ER");
    const Decision wrong = declined(" This call seems to be wrong, please check.");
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
    constexpr ZipCase kCases[] = {
        {10, 184}, {20, 184}, {21, 184}, {30, 184}, {39, 184}, {50, 184}, {51, 184}, {52, 184},  // Riga-Zemgale
        {31, 185}, {38, 185},                                                                    // Kurzeme
        {40, 186}, {48, 186}, {53, 186}, {57, 186},                                              // Livonija
    };
    std::vector<TableEntry> table;
    for (const auto& [zip, region] : kCases) table.push_back({"YL2ABC", std::to_string(zip), placed(region)});
    for (const char* zip : {"9", "0", "", "-10", "11", "19", "22", "29", "49", "58", "99", "100", "32767"}) {
        table.push_back({"YL2ABC", zip, declined("Sorry I cannot manage this ZIP Code")});
    }
    expect_table(RuleId::latvia, table);
}

TEST(LithuaniaRule, EachPostalRangeGivesItsRegionAndFortyThreeIsDeclined) {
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
    for (const char* zip : {"43", "100", "-1", "-32768", "32767"}) {
        table.push_back({"LY2ABC", zip, declined("Sorry, cannot recognize this ZIP Code")});
    }
    expect_table(RuleId::lithuania, table);
}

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

INSTANTIATE_TEST_SUITE_P(Dialogues, BalticScreen, ::testing::ValuesIn(kDialogues),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(BalticScreen, Shows) { expect_dialogue(GetParam()); }

}  // namespace
}  // namespace tarven::testing
