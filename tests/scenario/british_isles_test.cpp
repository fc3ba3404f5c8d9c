// England, Scotland, Wales and Ireland on the screen: the county lists in
// yellow, the prompt, the range message and the retry by the prompt alone,
// the scrolling, and the one county value the searches share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace tarven::testing {
namespace {

// Tests the county question of the four rules: the list, the prompt, the refusal of a number out
// of range, and the county and region left in the session. Most dialogues are generated from the
// table of countries, one for each call and two refusals for each rule; a few written by hand
// cover scrolling and particular results. The generated screens take their row numbers from the
// length of each list, so a list and its prompt position move together. The last tests look at the
// session directly, because the county is not part of a dialogue's expectations here.
const std::string kPrompt = "Please insert the number of the County: ";
// Used where nothing has been typed after the prompt. Where an answer follows, the untrimmed
// prompt is needed, since its last blank then stands inside the row, as in "County: 41".
const std::string kAsked = trimmed(kPrompt);  // rows are trimmed
const std::string kValidity1973 = "United Kingdom: contacts are valid from 1st January 1973";

// The line breaks are part of what is tested. These 16 lines fill rows 5 to 20 in a search and put
// the prompt on row 22; the scrolling dialogues further down rely on that, so another line here
// would shift their fixed row numbers.
const std::vector<std::string> kEnglandLines = {
    "1-Avon, 2-Bedfordshire, 3-Berkshire, 4-Birmingham, 5-Blackburn, 6-Blackpool,",
    "7-Bolton, 8-Bournemouth, 9-Bradford, 10-Brighton, 11-Bristol,",
    "12-Buckinghamshire, 13-Cambridgeshire, 14-Cheshire, 15-Cornwall, 16-Cleveland,",
    "17-Coventry, 18-Cumbria, 19-Derbyshire, 20-Devon, 21-Dorset, 22-Dudley,",
    "23-Durham, 24-Essex, 25-Gloucestershire, 26-Hartlepool, 27-Hampshire,",
    "28-Herefordshire, 29-Hertfordshire, 30-Huddersfield, 31-Humberside,",
    "32-Isles of Scilly, 33-Isle of Wight, 34-Kent, 35-Kingston/Hull,",
    "36-Lancashire, 37-Leeds, 38-Leicestershire, 39-Lincolnshire, 40-Liverpool,",
    "41-London, 42-Manchester, 43-Middlesbrough, 44-Newcastle/Tyne, 45-Norfolk,",
    "46-Northamptonshire, 47-Northumberland, 48-Nottinghamshire, 49-Oldham,",
    "50-Oxfordshire, 51-Plymouth, 52-Poole, 53-Portsmouth, 54-Reading,",
    "55-Rotherham, 56-Rutland, 57-Sheffield, 58-Shropshire, 59-Slough, 60-Somerset,",
    "61-Southampton, 62-St. Helens, 63-Staffordshire, 64-Stockport, 65-Stockton/T,",
    "66-Suffolk, 67-Sunderland, 68-Surrey, 69-Sussex, 70-Swindon, 71-Tyne,",
    "72-Walsall, 73-Warwickshire, 74-Wiltshire, 75-Wokingham, 76-Wolverhampton,",
    "77-Worcestershire, 78-Yorkshire",
};
// Six lines place the prompt on row 12, where the Scottish retry dialogue starts comparing.
const std::vector<std::string> kScotlandLines = {
    "1-Aberdeenshire, 2-Angus, 3-Argyll & Bute, 4-Ayrshire,",
    "5-Clackmannanshire, 6-Dumbartonshire, 7-Dumfries & Galloway,",
    "8-Edinburgh, 9-Falkirk, 10-Fife, 11-Glasgow, 12-Inverclyde,",
    "13-Highland, 14-Lanarkshire, 15-Lothian, 16-Moray, 17-Orkney,",
    "18-Perth & Kinross, 19-Scottish Borders, 20-Shetland,",
    "21-Stirling, 22-Western Isles",
};
const std::vector<std::string> kWalesLines = {
    "1-Anglesey, 2-Blaenau Gwent, 3-Bridgend, 4-Caerphilly, 5-Cardiff,",
    "6-Cardiganshire, 7-Carmarthenshire, 8-Clwyd, 9-Conwy, 10-Denbighshire,",
    "11-Dyfed, 12-Flintshire, 13-Glamorgan, 14-Gwent, 15-Gwynedd,",
    "16-Merthyr Tydfil, 17-Monmouthshire, 18-Neath, 19-Newport,",
    "20-Pembrokeshire, 21-Powys, 22-Rhondda Cynon Taff, 23-Swansea,",
    "24-Torfaen, 25-Vale of Glamorgan, 26-Wrexham",
};
// Five lines place the prompt on row 11, the first row the Dublin dialogue compares.
const std::vector<std::string> kIrelandLines = {
    "1-Carlow, 2-Cavan, 3-Clare, 4-Cork, 5-Donegal, 6-Dublin,",
    "7-Galway, 8-Kerry, 9-Kildare, 10-Kilkenny, 11-Laois,",
    "12-Leitrim, 13-Limerick, 14-Longford, 15-Louth, 16-Mayo,",
    "17-Meath, 18-Monaghan, 19-Offaly, 20-Roscommon, 21-Sligo,",
    "22-Tipperary, 23-Waterford, 24-Westmeath, 25-Wexford, 26-Wicklow",
};

// Joins the rows from index `from` up to but not including `to`, with a line end between rows and
// none after the last. A `to` beyond the end is cut to the size, so the default takes everything;
// an empty range gives an empty string.
std::string joined(const std::vector<std::string>& rows, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::string text;
    for (std::size_t i = from; i < std::min(to, rows.size()); ++i) text += (i > from ? "\n" : "") + rows[i];
    return text;
}

// What one rule is expected to show. The rule is used for runs without the menu, the calls for
// whole searches that reach it through the routing.
struct Country {
    const char* name;
    Screen rule;
    std::string validity;
    // Points to one of the lists above and does not own it; those live as long as the program.
    const std::vector<std::string>* lines;
    std::string range_message;
    // Must agree with the range message and with the last number in the list: it is typed as the
    // accepted answer after a refusal and as the upper end in the county test.
    int largest;
    RegionNumber last_region;        // the region of county `largest`
    std::vector<const char*> calls;  // calls the routing hands to the rule
};

// Has to stay below the validity text, which is copied into the entries when the table is built.
// The lists are only pointed to.
const Country kCountries[] = {
    {"England", rule_england, kValidity1973, &kEnglandLines, "The number must be from 1 to 78", 78, 133,
     {"G3ABC", "M0ABC", "2E0ABC", "GX4ABC"}},
    {"Scotland", rule_scotland, kValidity1973, &kScotlandLines, "The number must be from 1 to 22", 22, 143,
     {"GM4ABC", "MM0ABC", "2M0ABC", "GS4ABC", "MS0ABC", "2S0ABC"}},
    {"Wales", rule_wales, "United Kingdom: contacts are valid from 1st January 1986", &kWalesLines,
     "The number must be from 1 to 26", 26, 140, {"GW4ABC", "MW0ABC", "2W0ABC", "GC4ABC", "MC0ABC", "2C0ABC"}},
    {"Ireland", rule_ireland, "Ireland (EIRE): contacts are valid from 1st January 1973", &kIrelandLines,
     "The number must be from 1 to 26", 26, 158, {"EI2ABC", "EJ2ABC"}},
};

// Names for generated dialogues; a deque keeps them where they are.
const char* kept(std::string name) {
    // A dialogue holds its name as a bare pointer, so the text must outlive the function that
    // builds it. The static container does that, and adding to a deque leaves earlier strings in
    // place, whereas a growing vector could move them and leave the pointers dangling.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

// For each call of each country: the validity line, the list in yellow, an
// empty row and the prompt with its trailing blank, nothing below. For each
// country run alone: an answer out of range prints the range message and the
// prompt alone below it, and nothing above again.
std::vector<Dialogue> county_dialogues() {
    std::vector<Dialogue> out;
    for (const Country& c : kCountries) {
        const int lines = static_cast<int>(c.lines->size());
        const int column = static_cast<int>(kPrompt.size()) + 1;
        // In a search the callsign, an empty row, the validity line and another empty row come
        // first, so the list starts on row 5 and one empty row follows it. For England this is 5 +
        // 16 + 1 = 22.
        const int prompt_row = 5 + lines + 1;
        // The expected text goes on below the prompt with 25 - prompt_row line ends, three for
        // England, to show that nothing is printed there. The prompt row must not pass 25: a
        // negative count would turn into a huge string length and throw.
        Shows asked{.from = 3,
                    .rows = c.validity + "\n\n" + joined(*c.lines) + "\n\n" + kAsked +
                            std::string(25 - prompt_row, '\n'),
                    .row = prompt_row, .column = column,
                    .starts = {{prompt_row, kPrompt + " "}}};
        for (int i = 0; i < lines; ++i) asked.colours.push_back({5 + i, 'E'});
        for (const char* call : c.calls) {
            // The screen is the same for each call of a country, so only the keys differ in the
            // copy. The script stops at the prompt, hence the status for lost input.
            Shows step = asked;
            step.keys = "1\n" + std::string(call) + "\n";
            out.push_back({.name = kept(std::string(c.name) + "ListAndPromptFor" + call), .steps = {step},
                           .status = kExitInputLost});
        }
        // Without the menu there is no callsign and no empty row under it, so the prompt stands
        // two rows higher: row 20 for England. The refusal takes row 21 and the new prompt row 22,
        // which is why the cursor is expected at alone_prompt + 2.
        const int alone_prompt = 1 + 2 + lines + 1;
        // After each refusal the largest county is typed and must give its region, for England 78
        // and region 133. This shows that the question still works after a retry.
        for (const std::string& bad : {std::string("0"), std::string("")}) {
            out.push_back({.name = kept(std::string(c.name) + (bad.empty() ? "RefusesAnEmptyAnswer" : "RefusesZero")),
                           .steps = {{.keys = bad + "\n",
                                      .rows = c.validity + "\n\n" + joined(*c.lines) + "\n\n" +
                                              (bad.empty() ? kAsked : kPrompt + bad) + "\n" + c.range_message +
                                              "\n" + kAsked + "\n",
                                      .row = alone_prompt + 2, .column = column}},
                           .rule = c.rule,
                           .then = std::to_string(c.largest) + "\n",
                           .region = c.last_region});
        }
    }
    return out;
}

std::vector<Dialogue> all_dialogues() {
    std::vector<Dialogue> out = county_dialogues();
    // In the English dialogue with three wrong answers, each refusal moves the prompt down two
    // rows, from 22 to 28. It is expected on row 24, so four rows have scrolled away and the list
    // begins on row 1.
    const std::vector<Dialogue> searches = {
        {.name = "EnglandLondonScrollsByOneForTheResultsQuestion",
         .steps = {{.keys = "1\nG3ABC\n41\n",
                    .rows = "\n" + kValidity1973 + "\n\n" + joined(kEnglandLines) + "\n\n" + kPrompt + "41\n" +
                            "The Euro Region is:  136 , London & The Home Counties\n\nAnother Search? (y/n):",
                    .colours = {{21, 'E'}, {22, 'B'}}}},
         .then = "n\n", .status = 0, .region = 136},
        {.name = "EnglandFirstWrongAnswerDoesNotScroll",
         .steps = {{.keys = "1\nG3ABC\n79\n",
                    .rows = "Callsign: G3ABC\n\n" + kValidity1973 + "\n\n" + joined(kEnglandLines) + "\n\n" +
                            kPrompt + "79\nThe number must be from 1 to 78\n" + kAsked,
                    .row = 24, .column = static_cast<int>(kPrompt.size()) + 1}},
         .status = kExitInputLost},
        {.name = "EnglandWrongAnswersScrollTheListUpAndKeepThePromptAtTheBottom",
         .steps = {{.keys = "1\nG3ABC\n0\n79\n-1\n",
                    .rows = joined(kEnglandLines, 0, 16) + "\n\n" +
                            kPrompt + "0\nThe number must be from 1 to 78\n" +
                            kPrompt + "79\nThe number must be from 1 to 78\n" +
                            kPrompt + "-1\nThe number must be from 1 to 78\n" + kAsked + "\n",
                    .row = 24, .column = static_cast<int>(kPrompt.size()) + 1}},
         .status = kExitInputLost},
        {.name = "ScotlandRetryShowsThePromptOnTheRowAfterTheMessage",
         .steps = {{.keys = "1\nGM4ABC\n23\n", .from = 12,
                    .rows = kPrompt + "23\nThe number must be from 1 to 22\n" + kAsked, .row = 14,
                    .column = static_cast<int>(kPrompt.size()) + 1},
                   {.keys = "7\n", .from = 15, .rows = "The Euro Region is:  146 , Southern Scotland"}},
         .status = kExitInputLost, .region = 146},
        {.name = "IrelandDublinGivesLeinster",
         .steps = {{.keys = "1\nEI2ABC\n6\n", .from = 11,
                    .rows = kPrompt + "6\nThe Euro Region is:  158 , Leinster"}},
         .status = kExitInputLost, .region = 158},
    };
    out.insert(out.end(), searches.begin(), searches.end());
    return out;
}

class BritishIslesScreen : public ::testing::TestWithParam<Dialogue> {};

// The vector is a temporary, which is fine because ValuesIn copies the elements. The name pointers
// inside the copies still refer to the kept strings.
INSTANTIATE_TEST_SUITE_P(Dialogues, BritishIslesScreen, ::testing::ValuesIn(all_dialogues()),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_P(BritishIslesScreen, Shows) { expect_dialogue(GetParam()); }

// The search keeps the county typed, rounded, for the logbooks.
TEST(CountyQuestion, FractionalAnswerIsRoundedAndKept) {
    // The half is the interesting case: 2.5 must become 2, so rounding halves upwards to 3 would
    // fail here.
    const RuleRun s(rule_england, "", "2.5\n");
    EXPECT_EQ(s.session.county, 2);
    EXPECT_EQ(s.session.region, 136);
}

TEST(CountyQuestion, EveryCountyIsKeptAsTyped) {
    for (const Country& c : kCountries) {
        // Only the two ends of each range are tried, for example 1 and 78 for England.
        for (int n : {1, c.largest}) {
            const RuleRun s(c.rule, "", std::to_string(n) + "\n");
            EXPECT_EQ(s.session.county, n) << c.name;
        }
    }
}

TEST(CountyQuestion, OneCountyValueIsSharedAndOverwritten) {
    Scenario s;
    // The Welsh search stores county 11 and region 141, then "y" and "1" lead into an Irish
    // search. Its answer 0 is out of range and the keys end at the repeated prompt.
    s.type("1\nGW4ABC\n11\ny\n1\nEI2ABC\n0\n").mark("irish retry");
    s.run();
    // A refused number is stored too: 0 has replaced the Welsh 11 although no Irish county was
    // accepted.
    EXPECT_EQ(s.session.county, 0);
    EXPECT_EQ(s.session.region, 141);  // kept from the Welsh search
}

}  // namespace
}  // namespace tarven::testing
