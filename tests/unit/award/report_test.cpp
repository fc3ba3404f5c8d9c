// The award report's groups of contacts not placed, its table of member
// states, the width of its lines, its colours and its JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/annotate.h"
#include "answers/contact.h"
#include "award/report.h"
#include "rules/rules.h"

namespace tarven {
namespace {

// Writes one ADIF field: name and length in angle brackets, the value, then a space. The length
// counts bytes, so CALL with W1AW gets 4, and a lone \xE9 in a value adds one.
std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value) + " ";
}

// A record of a call, with an answer and a date when given.
std::string record(std::string_view call, std::string_view answer = {}, std::string_view date = {}) {
    std::string r = f("CALL", call);
    // An empty answer or date leaves its field out altogether, so a date can be given alone by
    // passing "" as the answer.
    if (!answer.empty()) r += f("APP_TARVEN_ANSWER", answer);
    if (!date.empty()) r += f("QSO_DATE", date);
    return r + "<EOR>\n";
}

// Tallies the log from memory. The notices are dropped, so a test sees just what the report
// counted.
AwardReport report_of(const std::string& log) {
    AwardReport report;
    MemorySource in(log);
    tally_log(in, report, [](const LogNotice&) {});
    return report;
}

// --- groups of contacts not placed --------------------------------------------

struct GroupCase {
    const char* name;
    std::vector<std::string> records;
    // Each group expected: status, country and count, in the report's order.
    struct Group {
        ContactStatus status;
        std::string country;
        std::size_t count;
    };
    std::vector<Group> groups;
};

// The call and the refused answer do not split a group: G3ABC, G4ABC and G5ABC share one, and so
// do the answers 99, 98 and 97. Groups come by falling count. A tie does not follow the log:
// GW3ABC stands before EI3ABC there, yet Ireland is expected before Wales.
TEST(ReportGroups, KeyedByStatusRuleAndTheRulesOwnTexts) {
    using S = ContactStatus;
    const std::vector<GroupCase> cases = {
        // Denmark and the Netherlands ask the same question in the same words.
        {"SameQuestionTwoCountries",
         {record("OZ3ABC"), record("PA0ABC"), record("OZ3XYZ")},
         {{S::needs_answer, "Denmark", 2}, {S::needs_answer, "Netherlands", 1}}},
        // One prompt, four county lists.
        {"EachCountyListItsOwn",
         {record("G3ABC"), record("GM3ABC"), record("GM4ABC"), record("GW3ABC"), record("EI3ABC"), record("G4ABC"),
          record("G5ABC")},
         {{S::needs_answer, "England", 3},
          {S::needs_answer, "Scotland", 2},
          {S::needs_answer, "Ireland", 1},
          {S::needs_answer, "Wales", 1}}},
        // The same refusal in two countries.
        {"SameRefusalTwoCountries",
         {record("OZ7ABC", "00"), record("PA3ABC", "00"), record("PA3XYZ", "00")},
         {{S::refused, "Netherlands", 2}, {S::refused, "Denmark", 1}}},
        // Different refused answers, one reason: one group.
        {"RefusedValuesDoNotSplit",
         {record("F5ABC", "99"), record("F5ABC", "98"), record("F6ABC", "97")},
         {{S::refused, "France", 3}}},
        // Outside the EU, whatever the call.
        {"OutsideTheEu", {record("W1AW"), record("JA1ABC"), record("VK2ABC")}, {{S::not_eu, "", 3}}},
    };
    for (const GroupCase& c : cases) {
        // One test runs all the cases, so each failure message needs the name of its case.
        SCOPED_TRACE(c.name);
        std::string log;
        for (const std::string& r : c.records) log += r;
        const std::vector<UnplacedGroup> groups = report_of(log).unplaced_groups();
        // The loop below indexes the expected groups by the report's own count, so a difference in
        // size must stop the test first. The cases after it then do not run.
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
    // The key is only of use here if the contact was asked something, as its prompt is what gets
    // copied and changed.
    ASSERT_EQ(asked.status, ContactStatus::needs_answer);
    const UnplacedKey key = unplaced_key(asked);
    // The same texts kept elsewhere make the same key, with the same hash.
    const std::string prompt(key.prompt), country(key.country);
    UnplacedKey copy = key;
    copy.prompt = prompt;
    copy.country = country;
    // Makes sure that the copied prompt lies at another address. Otherwise the equality below
    // could hold by comparing pointers alone.
    ASSERT_NE(copy.prompt.data(), key.prompt.data());
    EXPECT_EQ(copy, key);
    EXPECT_EQ(UnplacedKeyHash()(copy), UnplacedKeyHash()(key));
    // A text that reads otherwise, or another rule, makes another key.
    const std::string other = prompt + "x";
    copy.prompt = other;
    EXPECT_NE(copy, key);
    // Starts again from the key, so that the rule is the one difference left and the prompt
    // changed above cannot cause the result.
    copy = key;
    copy.rule = RuleId::belgium;
    EXPECT_NE(copy, key);
    EXPECT_NE(unplaced_key(c), key);
}

TEST(ReportGroups, NeedsAnswerCountsEachCallOnceAndNamesTheCommand) {
    // F5ABC three times and F0XYZ to F8XYZ once each give 12 contacts but 10 calls. DL1ABC asks
    // for something else and makes the second group, with a count of 1.
    std::string log;
    for (int i = 0; i < 3; ++i) log += record("F5ABC");
    for (int i = 0; i < 9; ++i) log += record("F" + std::to_string(i) + "XYZ");
    log += record("DL1ABC");
    const AwardReport r = report_of(log);
    const std::vector<UnplacedGroup> groups = r.unplaced_groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].country, "France");
    EXPECT_EQ(groups[0].topic, "postal_code");
    EXPECT_EQ(groups[0].count, 12u);
    EXPECT_EQ(groups[0].distinct_calls, 10u);
    // A group keeps at most kExampleCalls calls as examples, and more_calls tells that others were
    // met. In the text below five of the ten calls appear, in the order of the log, and dots stand
    // for the rest.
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
    // One contact and one call take the singular, and no dots follow as nothing was left out.
    // Germany has a log field of its own to fill, DARC_DOK, which is offered before
    // APP_TARVEN_ANSWER.
    EXPECT_NE(text.find("    1 contact, 1 call: DL1ABC\n"
                        "    set DARC_DOK or APP_TARVEN_ANSWER; run tarven --needed to list them\n"),
              std::string::npos)
        << text;
}

TEST(ReportGroups, OutsideTheEuIsOneCountLine) {
    const std::string text = render_text(report_of(record("W1AW") + record("JA1ABC") + record("F5ABC")), false);
    // The match runs over three lines, so it fixes their order too: not_eu with 2 contacts stands
    // before France with 1.
    EXPECT_NE(text.find("\nNot placed: 3 contacts\n  not_eu: 2 contacts outside the European Union\n"
                        "  needs_answer: France:"),
              std::string::npos)
        << text;
    // The contacts outside the EU are counted, but their calls must not be listed anywhere in the
    // text.
    EXPECT_EQ(text.find("W1AW"), std::string::npos) << text;
}

TEST(ReportGroups, EarlyContactsByCountryAndDate) {
    // Wales counts from 1986, England from 1973: both United Kingdom.
    const AwardReport r = report_of(record("GW3ABC", "", "19800101") + record("G3ABC", "", "19700101") +
                                    record("G4ABC", "", "19700101"));
    // GW3ABC in 1980 is late enough for England's date but too early for Wales, so it must be
    // measured by Wales's own. Country and start date together make the group: one United Kingdom,
    // two groups. The two G calls of 1970 share the one of 1973.
    const std::vector<EarlyGroup> early = r.early_groups();
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].country, "United Kingdom");
    EXPECT_EQ(date_text(early[0].valid_from), "1973-01-01");
    EXPECT_EQ(early[0].count, 2u);
    EXPECT_EQ(date_text(early[1].valid_from), "1986-01-01");
    EXPECT_EQ(early[1].calls, std::vector<std::string>{"GW3ABC"});
}

// The table of distinct calls against a plain set of the same pairs.
TEST(DistinctCalls, AgreesWithAPlainSet) {
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are taken
    // from it, so each run and platform tries the same calls.
    std::mt19937 random(7);
    DistinctCalls calls;
    std::set<std::pair<std::uint32_t, std::string>> plain;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t group = random() % 4;
        // Short calls repeat often; a few are longer than a slot holds.
        const std::size_t length = random() % 50 == 0 ? 28 + random() % 40 : 1 + random() % 4;
        // Lengths 1 to 4 over the letters A to F allow 6 + 36 + 216 + 1296 = 1554 short calls, or
        // 6216 pairs over four groups, so 20000 draws must repeat many. The long ones have 28 to
        // 67 letters and hardly ever repeat.
        std::string call;
        for (std::size_t k = 0; k < length; ++k) call += static_cast<char>('A' + random() % 6);
        // Both inserts return whether the pair was new. The group is part of the pair, so one call
        // in two groups is new twice.
        EXPECT_EQ(calls.insert(group, call), plain.insert({group, call}).second) << group << " " << call;
    }
    EXPECT_EQ(calls.size(), plain.size());
    // An empty call is not reported as new, although the loop never inserted one: its lengths
    // start at 1.
    EXPECT_FALSE(calls.insert(0, ""));
}

// --- the table of member states --------------------------------------------------

TEST(ReportStates, EveryMemberStateWithZerosWhereNothingIsWorked) {
    const AwardReport r = report_of(record("OE1ABC"));
    const std::vector<StateProgress> states = r.states();
    ASSERT_EQ(states.size(), country_blocks().size());
    const std::string text = render_text(r, false);
    for (const StateProgress& s : states) {
        const std::string name(s.block->name);
        // The block's first and last regions both belong to it, hence the + 1. Austria's worked
        // and missing regions must add up to the same number.
        const int regions = s.block->last - s.block->first + 1;
        EXPECT_EQ(s.missing.size() + s.worked, static_cast<std::size_t>(regions)) << name;
        char row[96];
        // The columns take 20, 7, 10 and 8 characters with three spaces between, 48 in all. The
        // precision cuts a longer name at 20, so it cannot push the numbers aside. The newlines on
        // both sides make the row match a whole line, not a part of one.
        std::snprintf(row, sizeof row, "\n%-20.20s %7zu %10zu %8d\n", name.c_str(), s.worked, s.confirmed, regions);
        EXPECT_NE(text.find(row), std::string::npos) << row << text;
        if (name == "Austria") {
            EXPECT_EQ(s.worked, 1u);
            // OE1ABC is placed in region 160, so the missing ones begin with 161.
            EXPECT_EQ(s.missing.front(), 161);
        } else {
            EXPECT_EQ(s.worked, 0u) << name;
        }
    }
    // A state with something worked lists what is missing.
    EXPECT_NE(text.find("  missing: 161 Salzburg, 162 Niederoesterreich"), std::string::npos) << text;

    const nlohmann::json j = nlohmann::json::parse(render_json(r));
    ASSERT_EQ(j["countries"].size(), country_blocks().size());
    EXPECT_EQ(j["countries"][0]["country"], "Italy");
    EXPECT_EQ(j["countries"][0]["worked"], 0);
    // Nothing is worked in Italy, so all its 21 regions are listed.
    EXPECT_EQ(j["countries"][0]["missing"].size(), 21u);
}

// --- widths, colours and JSON ------------------------------------------------------

// Without its SGR sequences.
std::string without_sgr(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            i = text.find('m', i);
            continue;
        }
        out += text[i];
    }
    return out;
}

std::size_t columns_of(std::string_view line) {
    // Counts the bytes that do not continue a UTF-8 sequence, those other than 10xxxxxx, and so
    // takes one column for each character. U+FFFD, written EF BF BD, counts once, where size()
    // would give 3.
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Long questions and reasons, long and hostile calls, and big counts.
AwardReport crowded_report() {
    std::string log;
    for (const char* call : {"SP1ABC", "OK1ABC", "SV8ABC", "DL1ABC", "I1ABC", "SM7ABC"}) log += record(call);
    log += record("SV8ABC", "999");
    log += record(std::string(300, 'K'));                 // longer than a typed line
    log += record("F5\x1b[2J\x07XYZ");                    // a terminal's control characters
    log += record("F5ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ");
    log += record("\"F5ABC");                            // cannot be read
    log += record("F\xE9\xE9" "5ABC");                    // not UTF-8
    log += record("GW3ABC", "", "19800101");
    for (int i = 0; i < 300; ++i) log += record("EA" + std::to_string(i) + "ABCDEFGH", "99");
    AwardReport report = report_of(log);
    // Seven-figure counts.
    ContactFields placed, waiting;
    placed.call = "OE1ABC";
    waiting.call = "SP1ABC";
    // Judged once and added a million times each, which spares the test from reading two million
    // records. SP1ABC also stands once in the log above, so its group ends at 1000001 contacts but
    // still 1 call.
    const Contact p = judge_contact(placed), w = judge_contact(waiting);
    for (int i = 0; i < 1'000'000; ++i) {
        report.add(p);
        report.add(w);
    }
    return report;
}

TEST(ReportText, EveryLineFitsEightyColumnsAndHoldsNoControlCharacter) {
    const AwardReport r = crowded_report();
    const std::string plain = render_text(r, false);
    const std::string colour = render_text(r, true);
    // Colour may add sequences and nothing else. The widths measured below on the plain text then
    // hold for the coloured text too.
    EXPECT_EQ(without_sgr(colour), plain);
    EXPECT_NE(plain.find("1000001 contacts, 1 call"), std::string::npos) << plain;
    std::size_t start = 0;
    for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(plain.data() + start, end - start);
        EXPECT_LE(columns_of(line), kReportWidth) << line;
        // Bytes of UTF-8 from 0x80 up pass. The escape and the bell in the F5 call above would
        // fail here if they were printed as they came.
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << line;
    }
    // start reaches the size only if the text ends in a newline. A last line without one would
    // have left the loop unchecked.
    EXPECT_EQ(start, plain.size());
}

TEST(ReportText, ConfirmedBoldMissingDimAndTheLegendSaysIt) {
    // record() takes no confirmation, so the record of OE1ABC is put together from its fields,
    // with LOTW_QSL_RCVD set to Y. DL1ABC is placed by its answer C and has no confirmation.
    const std::string log = f("CALL", "OE1ABC") + f("LOTW_QSL_RCVD", "Y") + "<EOR>\n" + record("DL1ABC", "C");
    const std::string colour = render_text(report_of(log), true);
    // The sequence that paints a text, just before it.
    auto sgr_before = [&colour](std::string_view text) {
        // Looks for the first place where the text stands, then back to the nearest sequence.
        // Whatever lies between the two is returned as well, so an equality below also shows that
        // the sequence touches the text.
        const std::size_t at = colour.find(text);
        if (at == std::string::npos) return std::string("(not found)");
        const std::size_t from = colour.rfind("\x1b[", at);
        return colour.substr(from, at - from);
    };
    // Region 160 is confirmed: bold, in its country's colour.
    EXPECT_EQ(sgr_before(" 160*").rfind("\x1b[1;", 0), 0u) << sgr_before(" 160*");
    // Region 59 is worked, not confirmed: the colour alone.
    const std::string worked = sgr_before("  59+");
    // Searching backwards from position 0 can match only at the start. SGR writes foreground
    // colours as 30 to 37 and 90 to 97, while bold would begin with the 1 seen for region 160.
    EXPECT_TRUE(worked.rfind("\x1b[3", 0) == 0 || worked.rfind("\x1b[9", 0) == 0) << worked;
    // Region 1 is missing: dim.
    EXPECT_EQ(sgr_before("   1 "), "\x1b[2m");
    // The reset follows the cell at once, so dim does not run on into the next one.
    EXPECT_NE(colour.find("   1 \x1b[0m"), std::string::npos);
    EXPECT_EQ(sgr_before("161 Salzburg"), "\x1b[2m");
    // The legend is read from the plain text: both words must be written out on the line that
    // explains the asterisk, not just shown by their style.
    const std::string plain = render_text(report_of(log), false);
    const std::size_t legend = plain.find("* confirmed");
    ASSERT_NE(legend, std::string::npos);
    const std::string line = plain.substr(legend, plain.find('\n', legend) - legend);
    EXPECT_NE(line.find("bold"), std::string::npos) << line;
    EXPECT_NE(line.find("dim"), std::string::npos) << line;
}

TEST(ReportJson, NamesTheGroupsCountryCallsAndCommand) {
    // Written in two literals so that the 5 is not read as another digit of the hex escape. The
    // France group gets three contacts from two calls, the other two groups one contact each.
    const std::string log = record("F5ABC") + record("F5ABC") + record("F\xE9" "5XY") + record("OZ7ABC", "00") +
                            record("W1AW");
    const nlohmann::json j = nlohmann::json::parse(render_json(report_of(log)));
    const auto& groups = j["not_placed"];
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]["status"], "needs_answer");
    EXPECT_EQ(groups[0]["country"], "France");
    EXPECT_EQ(groups[0]["topic"], "postal_code");
    EXPECT_EQ(groups[0]["reason"], "Insert the first two figures of the Zip Code:");
    EXPECT_EQ(groups[0]["count"], 3);
    EXPECT_EQ(groups[0]["distinct_calls"], 2);
    EXPECT_EQ(groups[0]["command"], "tarven --needed");
    // A byte that is not UTF-8 is written as U+FFFD.
    EXPECT_EQ(groups[0]["calls"], nlohmann::json::parse(R"(["F5ABC", "F\ufffd5XY"])"));
    // Neither a refusal nor a contact outside the EU waits for an answer. Their keys must still be
    // there, holding null: j is const, and its [] needs a key that exists.
    for (std::size_t i = 1; i < groups.size(); ++i) {
        EXPECT_TRUE(groups[i]["distinct_calls"].is_null()) << groups[i];
        EXPECT_TRUE(groups[i]["command"].is_null()) << groups[i];
        EXPECT_TRUE(groups[i]["topic"].is_null()) << groups[i];
    }
    const auto refused = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g["status"] == "refused"; });
    ASSERT_NE(refused, groups.end());
    EXPECT_EQ((*refused)["country"], "Denmark");
    EXPECT_EQ((*refused)["reason"], "Wrong Zip, try again.");
    // The country is null here, where UnplacedGroup holds an empty string for contacts outside the
    // EU.
    const auto outside = std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g["status"] == "not_eu"; });
    ASSERT_NE(outside, groups.end());
    EXPECT_TRUE((*outside)["country"].is_null());
}

}  // namespace
}  // namespace tarven
