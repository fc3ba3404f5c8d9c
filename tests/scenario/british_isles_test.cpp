// England, Scotland, Wales and Ireland: the county lists, the county tables,
// the range messages and the retries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rules/county_question.h"
#include "rules/rules.h"
#include "support/scenario.h"

namespace tarven::testing {
namespace {

const std::string kPrompt = "Please insert the number of the County: ";
const std::string kValidity1973 = "United Kingdom: contacts are valid from 1st January 1973";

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
const std::vector<std::string> kIrelandLines = {
    "1-Carlow, 2-Cavan, 3-Clare, 4-Cork, 5-Donegal, 6-Dublin,",
    "7-Galway, 8-Kerry, 9-Kildare, 10-Kilkenny, 11-Laois,",
    "12-Leitrim, 13-Limerick, 14-Longford, 15-Louth, 16-Mayo,",
    "17-Meath, 18-Monaghan, 19-Offaly, 20-Roscommon, 21-Sligo,",
    "22-Tipperary, 23-Waterford, 24-Westmeath, 25-Wexford, 26-Wicklow",
};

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
const std::vector<RegionNumber> kIrelandRegions = {
    158, 156, 159, 159, 156, 158, 157, 159, 158, 158,  // 1-10
    158, 157, 159, 158, 158, 157, 158, 156, 158, 157,  // 11-20
    157, 159, 159, 158, 158, 158,                      // 21-26
};

struct Country {
    const char* name;
    Screen rule;
    const CountyQuestion* question;
    std::string validity;
    const std::vector<std::string>* lines;
    const std::vector<RegionNumber>* regions;
    std::string range_message;
    std::vector<const char*> calls;  // calls the routing hands to the rule
};

const Country kCountries[] = {
    {"England", rule_england, &kEnglandCounties, kValidity1973, &kEnglandLines, &kEnglandRegions,
     "The number must be from 1 to 78", {"G3ABC", "M0ABC", "2E0ABC", "GX4ABC"}},
    {"Scotland", rule_scotland, &kScotlandCounties, kValidity1973, &kScotlandLines, &kScotlandRegions,
     "The number must be from 1 to 22", {"GM4ABC", "MM0ABC", "2M0ABC", "GS4ABC", "MS0ABC", "2S0ABC"}},
    {"Wales", rule_wales, &kWalesCounties, "United Kingdom: contacts are valid from 1st January 1986",
     &kWalesLines, &kWalesRegions, "The number must be from 1 to 26",
     {"GW4ABC", "MW0ABC", "2W0ABC", "GC4ABC", "MC0ABC", "2C0ABC"}},
    {"Ireland", rule_ireland, &kIrelandCounties, "Ireland (EIRE): contacts are valid from 1st January 1973",
     &kIrelandLines, &kIrelandRegions, "The number must be from 1 to 26", {"EI2ABC", "EJ2ABC"}},
};

void PrintTo(const Country& c, std::ostream* os) { *os << c.name; }

class CountyQuestionTest : public ::testing::TestWithParam<Country> {};

INSTANTIATE_TEST_SUITE_P(Countries, CountyQuestionTest, ::testing::ValuesIn(kCountries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CountyQuestionTest, TableHoldsEveryCountyExactlyOnce) {
    const Country& c = GetParam();
    std::map<int, int> seen;
    for (const CountyGroup& group : c.question->table) {
        for (int county : group.counties) ++seen[county];
    }
    ASSERT_EQ(static_cast<int>(c.regions->size()), c.question->largest);
    ASSERT_EQ(static_cast<int>(seen.size()), c.question->largest);
    for (int n = 1; n <= c.question->largest; ++n) EXPECT_EQ(seen[n], 1) << "county " << n;
}

TEST_P(CountyQuestionTest, ListNumbersTheCountiesInOrder) {
    const Country& c = GetParam();
    std::string all;
    for (std::string_view line : c.question->list) {
        if (!all.empty()) all += ' ';
        all += line;
    }
    // "1-Avon, 2-Bedfordshire, ...": one item per county, numbered 1..largest.
    std::vector<std::string> items;
    for (std::size_t from = 0;;) {
        const std::size_t comma = all.find(", ", from);
        items.push_back(all.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    ASSERT_EQ(static_cast<int>(items.size()), c.question->largest);
    for (int n = 1; n <= c.question->largest; ++n) {
        const std::string& item = items[n - 1];
        EXPECT_EQ(item.substr(0, item.find('-') + 1), std::to_string(n) + "-") << item;
    }
}

TEST_P(CountyQuestionTest, EveryCountyGivesItsRegion) {
    const Country& c = GetParam();
    for (int n = 1; n <= c.question->largest; ++n) {
        SCOPED_TRACE(n);
        const RuleRun s(c.rule, "", std::to_string(n) + "\n");
        EXPECT_EQ(s.session.region, (*c.regions)[n - 1]);
        EXPECT_EQ(s.session.county, n);
    }
}

TEST_P(CountyQuestionTest, PrintsValidityListAndPromptInYellow) {
    const Country& c = GetParam();
    for (const char* call : c.calls) {
        SCOPED_TRACE(call);
        Scenario s;
        s.type("1\n").type(call).type("\n").mark("asked");
        s.run();
        const ScreenModel& screen = s.at("asked");
        const int lines = static_cast<int>(c.lines->size());
        EXPECT_EQ(row_of(screen, 3), c.validity);
        EXPECT_EQ(row_of(screen, 4), "");
        for (int i = 0; i < lines; ++i) {
            EXPECT_EQ(row_of(screen, 5 + i), (*c.lines)[i]);
            EXPECT_EQ(colours_of(screen, 5 + i).find_first_not_of("E."), std::string::npos);
        }
        const int prompt_row = 5 + lines + 1;
        EXPECT_EQ(row_of(screen, prompt_row - 1), "");
        EXPECT_EQ(screen.row_text(prompt_row).substr(0, kPrompt.size() + 1), kPrompt + " ");
        EXPECT_EQ(screen.row, prompt_row);
        EXPECT_EQ(screen.column, static_cast<int>(kPrompt.size()) + 1);
        EXPECT_EQ(rows_of(screen, prompt_row + 1, 25), std::string(25 - prompt_row - 1, '\n'));
    }
}

TEST_P(CountyQuestionTest, OutOfRangeAnswersRepeatThePromptAlone) {
    const Country& c = GetParam();
    const int largest = c.question->largest;
    const std::string shown_prompt = kPrompt.substr(0, kPrompt.size() - 1);  // rows are trimmed
    for (const std::string& bad : {std::string("0"), std::string("-1"), std::to_string(largest + 1),
                                   std::string(""), std::string("-32768"), std::string("32767")}) {
        SCOPED_TRACE("answer '" + bad + "'");
        Scenario s;
        s.type(bad + "\n").mark("retry").type(std::to_string(largest) + "\n");
        s.run_from(c.rule);
        const ScreenModel& screen = s.at("retry");
        const int prompt_row = 1 + 2 + static_cast<int>(c.lines->size()) + 1;
        EXPECT_EQ(row_of(screen, prompt_row), bad.empty() ? shown_prompt : kPrompt + bad);
        EXPECT_EQ(row_of(screen, prompt_row + 1), c.range_message);
        EXPECT_EQ(row_of(screen, prompt_row + 2), shown_prompt);
        EXPECT_EQ(screen.row, prompt_row + 2);
        EXPECT_EQ(row_of(screen, prompt_row + 3), "");
        EXPECT_EQ(row_of(screen, 1), c.validity);  // nothing above was printed again
        EXPECT_EQ(s.session.region, c.regions->back());
    }
}

TEST_P(CountyQuestionTest, RangeBoundsAreAccepted) {
    const Country& c = GetParam();
    for (int n : {1, c.question->largest}) {
        const RuleRun s(c.rule, "", std::to_string(n) + "\n");
        EXPECT_EQ(s.session.region, (*c.regions)[n - 1]) << n;
    }
}

TEST(CountyQuestion, FractionalAnswerIsRoundedBeforeTheRangeTest) {
    const RuleRun s(rule_england, "", "2.5\n");
    EXPECT_EQ(s.session.county, 2);
    EXPECT_EQ(s.session.region, 136);
}

TEST(CountyQuestion, CountyTableIsOnlyConsultedInRange) {
    EXPECT_EQ(county_region(kEnglandCounties, 41), 136);
    EXPECT_FALSE(county_region(kEnglandCounties, 0).has_value());
    EXPECT_FALSE(county_region(kIrelandCounties, 27).has_value());
}

TEST(EnglandSearch, LondonGivesTheHomeCountiesResultLine) {
    Scenario s;
    s.type("1\nG3ABC\n41\n").mark("result").type("n\n");
    EXPECT_EQ(s.run(), 0);
    const ScreenModel& screen = s.at("result");
    // The result's question needs one row more than there is: the screen has
    // scrolled by one.
    EXPECT_EQ(row_of(screen, 1), "");
    EXPECT_EQ(row_of(screen, 2), kValidity1973);
    EXPECT_EQ(row_of(screen, 21), kPrompt + "41");
    EXPECT_EQ(row_of(screen, 22), "The Euro Region is:  136 , London & The Home Counties");
    EXPECT_EQ(colours_of(screen, 21).substr(0, 3), "EEE");
    EXPECT_EQ(colours_of(screen, 22).substr(0, 3), "BBB");
    EXPECT_EQ(row_of(screen, 24), "Another Search? (y/n):");
}

TEST(EnglandSearch, WrongAnswersScrollTheListUpAndKeepThePromptAtTheBottom) {
    Scenario s;
    s.type("1\nG3ABC\n0\n79\n-1\n").mark("three wrong");
    s.run();
    const ScreenModel& screen = s.at("three wrong");
    // Three pairs of prompt and message below the list, then the prompt: the
    // screen has scrolled by four rows.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(row_of(screen, 1 + i), kEnglandLines[i]);
    EXPECT_EQ(row_of(screen, 17), "");
    EXPECT_EQ(rows_of(screen, 18, 24),
              kPrompt + "0\nThe number must be from 1 to 78\n" +
              kPrompt + "79\nThe number must be from 1 to 78\n" +
              kPrompt + "-1\nThe number must be from 1 to 78\n" +
              kPrompt.substr(0, kPrompt.size() - 1));
    EXPECT_EQ(screen.row, 24);
    EXPECT_EQ(row_of(screen, 25), "");
}

TEST(EnglandSearch, FirstWrongAnswerDoesNotScroll) {
    Scenario s;
    s.type("1\nG3ABC\n79\n").mark("one wrong");
    s.run();
    const ScreenModel& screen = s.at("one wrong");
    EXPECT_EQ(row_of(screen, 1), "Callsign: G3ABC");
    EXPECT_EQ(row_of(screen, 22), kPrompt + "79");
    EXPECT_EQ(row_of(screen, 23), "The number must be from 1 to 78");
    EXPECT_EQ(screen.row, 24);
}

TEST(ScotlandSearch, RetryShowsThePromptOnTheRowAfterTheMessage) {
    Scenario s;
    s.type("1\nGM4ABC\n23\n").mark("retry").type("7\n").mark("result");
    s.run();
    EXPECT_EQ(rows_of(s.at("retry"), 12, 14),
              kPrompt + "23\nThe number must be from 1 to 22\n" + kPrompt.substr(0, kPrompt.size() - 1));
    EXPECT_EQ(s.at("retry").row, 14);
    EXPECT_EQ(row_of(s.at("result"), 15), "The Euro Region is:  146 , Southern Scotland");
}

TEST(IrelandSearch, DublinGivesLeinster) {
    Scenario s;
    s.type("1\nEI2ABC\n6\n").mark("result");
    s.run();
    EXPECT_EQ(row_of(s.at("result"), 11), kPrompt + "6");
    EXPECT_EQ(row_of(s.at("result"), 12), "The Euro Region is:  158 , Leinster");
}

TEST(CountyQuestion, OneCountyValueIsSharedAndOverwritten) {
    Scenario s;
    s.type("1\nGW4ABC\n11\ny\n1\nEI2ABC\n0\n").mark("irish retry");
    s.run();
    EXPECT_EQ(s.session.county, 0);
    EXPECT_EQ(s.session.region, 141);  // kept from the Welsh search
}

}  // namespace
}  // namespace tarven::testing
