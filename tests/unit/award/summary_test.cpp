// The award's summary of a log: the groups of contacts not placed, by
// what the rules decided, and the table of member states.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "answers/contact.h"
#include "award/summary.h"
#include "rules/rules.h"

#include "unit/award/award_logs.h"

namespace tarven {
namespace {

using namespace test;

// --- groups of contacts not placed --------------------------------------------

struct GroupCase {
    const char* name;
    // Whole ADIF records, joined in this order into the log of the case.
    std::vector<std::string> records;
    // Each group expected: status, country and count, in the report's order.
    struct Group {
        ContactStatus status;
        std::string country;
        std::size_t count;
    };
    std::vector<Group> groups;
};

// Each case shows what joins or splits a group. The same prompt splits by country, as with OZ3ABC
// and PA0ABC, while three different refused answers in France stay together. The larger count
// comes first; Ireland and Wales tie at 1, and Ireland leads although GW3ABC comes earlier in the
// log.
TEST(ReportGroups, KeyedByStatusRuleAndTheRulesOwnTexts) {
    using S = ContactStatus;
    const std::vector<GroupCase> cases = {
        // Denmark and the Netherlands ask the same question in the same words.
        {"SameQuestionTwoCountries",
         {call_record("OZ3ABC"), call_record("PA0ABC"), call_record("OZ3XYZ")},
         {{S::needs_answer, "Denmark", 2}, {S::needs_answer, "Netherlands", 1}}},
        // One prompt, four county lists.
        {"EachCountyListItsOwn",
         {call_record("G3ABC"), call_record("GM3ABC"), call_record("GM4ABC"), call_record("GW3ABC"),
          call_record("EI3ABC"), call_record("G4ABC"), call_record("G5ABC")},
         {{S::needs_answer, "England", 3},
          {S::needs_answer, "Scotland", 2},
          {S::needs_answer, "Ireland", 1},
          {S::needs_answer, "Wales", 1}}},
        // The same refusal in two countries.
        {"SameRefusalTwoCountries",
         {call_record("OZ7ABC", "00"), call_record("PA3ABC", "00"), call_record("PA3XYZ", "00")},
         {{S::refused, "Netherlands", 2}, {S::refused, "Denmark", 1}}},
        // Different refused answers, one reason: one group.
        {"RefusedValuesDoNotSplit",
         {call_record("F5ABC", "99"), call_record("F5ABC", "98"), call_record("F6ABC", "97")},
         {{S::refused, "France", 3}}},
        // Outside the EU, whatever the call.
        {"OutsideTheEu", {call_record("W1AW"), call_record("JA1ABC"), call_record("VK2ABC")}, {{S::not_eu, "", 3}}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        for (const std::string& r : c.records) log += r;
        const std::vector<UnplacedGroup> groups = report_of(log).unplaced_groups();
        // A fatal check, as the loop indexes both lists with one counter. It ends the whole test,
        // not just this case.
        ASSERT_EQ(groups.size(), c.groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].status, c.groups[i].status) << i;
            EXPECT_EQ(groups[i].country, c.groups[i].country) << i;
            EXPECT_EQ(groups[i].count, c.groups[i].count) << i;
        }
    }
}

TEST(ReportGroups, KeysCompareTheTextsNotWhereTheyAreKept) {
    const Contact c = judge_contact(ContactFields{});  // no call
    ContactFields fields;
    fields.call = "F5ABC";
    const Contact asked = judge_contact(fields);
    // F5ABC without an answer must be waiting for one, or the key would hold no question to copy.
    ASSERT_EQ(asked.status, ContactStatus::needs_answer);
    const UnplacedKey key = unplaced_key(asked);
    // The same texts kept elsewhere make the same key, with the same hash.
    const std::string prompt(key.prompt), country(key.country);
    UnplacedKey copy = key;
    copy.prompt = prompt;
    copy.country = country;
    // The two prompts must lie in different places, or equal keys and hashes would not show that
    // the text itself is compared.
    ASSERT_NE(copy.prompt.data(), key.prompt.data());
    EXPECT_EQ(copy, key);
    EXPECT_EQ(UnplacedKeyHash()(copy), UnplacedKeyHash()(key));
    // A text that reads otherwise, or another rule, makes another key.
    const std::string other = prompt + "x";
    copy.prompt = other;
    EXPECT_NE(copy, key);
    // Undoes the changed prompt, so that only the rule can make the next pair differ.
    copy = key;
    copy.rule = RuleId::belgium;
    EXPECT_NE(copy, key);
    EXPECT_NE(unplaced_key(c), key);
}

TEST(ReportGroups, NeedsAnswerCountsEachCallOnceAndNamesTheCommand) {
    // Twelve French contacts, of which three are the same call: 3 + 9 contacts, 1 + 9 calls. F5XYZ
    // is among the nine and is another call than F5ABC.
    std::string log;
    for (int i = 0; i < 3; ++i) log += call_record("F5ABC");
    for (int i = 0; i < 9; ++i) log += call_record("F" + std::to_string(i) + "XYZ");
    log += call_record("DL1ABC");
    const AwardReport r = report_of(log);
    const std::vector<UnplacedGroup> groups = r.unplaced_groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].country, "France");
    EXPECT_EQ(groups[0].topic, "postal_code");
    EXPECT_EQ(groups[0].count, 12u);
    EXPECT_EQ(groups[0].distinct_calls, 10u);
    // Only some of the ten calls are kept as examples. more_calls records that the list is cut,
    // and the text shows it as dots after the fifth call.
    EXPECT_EQ(groups[0].calls.size(), kExampleCalls);
    EXPECT_TRUE(groups[0].more_calls);
    EXPECT_EQ(groups[1].country, "Germany");
    EXPECT_EQ(groups[1].field, "DARC_DOK");

    const std::string text = render_text(r, false);
    EXPECT_NE(text.find("  needs_answer: France: Insert the first two figures of the Zip Code:\n"
                        "    12 contacts, 10 calls: F5ABC, F0XYZ, F1XYZ, F2XYZ, F3XYZ, ...\n"
                        "    set APP_TARVEN_ANSWER; run tarven --needed to list them\n"),
              std::string::npos)
        << text;
    // The German group has a single contact, which checks the singular forms and the command line
    // that names two fields, the rule's own one first.
    EXPECT_NE(text.find("    1 contact, 1 call: DL1ABC\n"
                        "    set DARC_DOK or APP_TARVEN_ANSWER; run tarven --needed to list them\n"),
              std::string::npos)
        << text;
}

TEST(ReportGroups, OutsideTheEuIsOneCountLine) {
    const std::string text =
        render_text(report_of(call_record("W1AW") + call_record("JA1ABC") + call_record("F5ABC")), false);
    // Matched as one piece from the heading on, so the order counts as well: two contacts outside
    // the EU come before the one from France.
    EXPECT_NE(text.find("\nNot placed: 3 contacts\n  not_eu: 2 contacts outside the European Union\n"
                        "  needs_answer: France:"),
              std::string::npos)
        << text;
    // Only the count is printed for this group, never its calls.
    EXPECT_EQ(text.find("W1AW"), std::string::npos) << text;
}

TEST(ReportGroups, EarlyContactsByCountryAndDate) {
    // Wales counts from 1986, England from 1973: both United Kingdom.
    const AwardReport r = report_of(call_record("GW3ABC", "", "19800101") + call_record("G3ABC", "", "19700101") +
                                    call_record("G4ABC", "", "19700101"));
    // The dates lie before each start: 1980 before 1986 for Wales, 1970 before 1973 for England.
    // Both groups carry the same country, so the start date is what keeps them apart, and the two
    // G calls fall together.
    const std::vector<EarlyGroup> early = r.early_groups();
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].country, "United Kingdom");
    EXPECT_EQ(date_text(early[0].valid_from), "1973-01-01");
    EXPECT_EQ(early[0].count, 2u);
    EXPECT_EQ(date_text(early[1].valid_from), "1986-01-01");
    EXPECT_EQ(early[1].calls, std::vector<std::string>{"GW3ABC"});
}

// --- the table of member states --------------------------------------------------

TEST(ReportStates, EveryMemberStateWithZerosWhereNothingIsWorked) {
    const AwardReport r = report_of(call_record("OE1ABC"));
    const std::vector<StateProgress> states = r.states();
    ASSERT_EQ(states.size(), country_blocks().size());
    const std::string text = render_text(r, false);
    for (const StateProgress& s : states) {
        const std::string name(s.block->name);
        const int regions = s.block->last - s.block->first + 1;
        // Worked and missing regions must fill the block exactly, with none left out or counted in
        // both.
        EXPECT_EQ(s.missing.size() + s.worked, static_cast<std::size_t>(regions)) << name;
        char row[96];
        // Builds the row as the table should print it, 48 columns wide with the name cut or padded
        // to 20. The newline before and after keeps it from matching inside a longer line.
        std::snprintf(row, sizeof row, "\n%-20.20s %7zu %10zu %8d\n", name.c_str(), s.worked, s.confirmed, regions);
        EXPECT_NE(text.find(row), std::string::npos) << row << text;
        if (name == "Austria") {
            EXPECT_EQ(s.worked, 1u);
            // The one contact, OE1ABC, takes region 160, the first of Austria, and the list goes
            // on from 161.
            EXPECT_EQ(s.missing.front(), 161);
        } else {
            EXPECT_EQ(s.worked, 0u) << name;
        }
    }
    // A state with something worked lists what is missing.
    EXPECT_NE(text.find("  missing: 161 Salzburg, 162 Niederoesterreich"), std::string::npos) << text;

    // The JSON must list the states with nothing worked too: Italy stands first with 0 worked and
    // its 21 regions missing.
    const nlohmann::json j = nlohmann::json::parse(render_json(r));
    ASSERT_EQ(j["countries"].size(), country_blocks().size());
    EXPECT_EQ(j["countries"][0]["country"], "Italy");
    EXPECT_EQ(j["countries"][0]["worked"], 0);
    EXPECT_EQ(j["countries"][0]["missing"].size(), 21u);
}

}  // namespace
}  // namespace tarven
