// Placing a real log's contacts: the answer's sources in their order, the
// answers files, answers as people write them, portable and special-event
// calls.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer_sheet.h"
#include "answers/contact.h"
#include "award/report.h"
#include "rules/rules.h"

namespace tarven {
namespace {

const SheetAnswers& book() {
    static const SheetAnswers b = [] {
        SheetAnswers made;
        EXPECT_EQ(made.load("answers.tsv", "call\tanswer\nG4ABC\t41\nG4ABC/P\t42\nEI2ABC\tsix\nF6ABC\t75001\n"
                                           "DL2ABC\tC01\n"),
                  std::nullopt);
        return made;
    }();
    return b;
}

struct Fields {
    std::optional<std::string_view> answer = {}, dok = {}, state = {}, iota = {}, date = {};
};

ContactFields fields_of(std::string_view call, const Fields& given) {
    ContactFields f;
    f.call = call;
    f.answer = given.answer;
    f.darc_dok = given.dok;
    f.state = given.state;
    f.iota = given.iota;
    f.qso_date = given.date;
    return f;
}

struct Case {
    const char* call;
    Fields fields;
    const char* status;       // contact_status_name
    RegionNumber region;      // placed: the region
    const char* answer;       // as written
    const char* from;         // the field or the file
    std::size_t line;         // the file's line
    const char* status_text;  // APP_TARVEN_STATUS; "" for none, nullptr not checked
};

TEST(Placing, TheAnswerComesFromTheFirstSourceThatApplies) {
    const Case cases[] = {
        // The answers file, by the call as logged; a portable call's own row.
        {"G4ABC", {}, "placed", 0, "41", "answers.tsv", 2, ""},
        {"g4abc", {}, "placed", 0, "41", "answers.tsv", 2, ""},
        {"G4ABC/P", {}, "placed", 0, "42", "answers.tsv", 3, nullptr},
        // APP_TARVEN_ANSWER before the file; the file before the fields.
        {"G4ABC", {"10"}, "placed", 0, "10", "APP_TARVEN_ANSWER", 0, ""},
        {"DL2ABC", {{}, "B01"}, "placed", 0, "C01", "answers.tsv", 6, ""},
        {"F6ABC", {{}, {}, "13"}, "placed", 0, "75001", "answers.tsv", 5, ""},
        // A refused answer from the file names the file and the line.
        {"EI2ABC", {}, "refused", 0, "six", "answers.tsv", 4, "refused: 'six' from answers.tsv:4: "},
        // Nothing in the file: the fields, then nothing.
        {"G3ABC", {}, "needs_answer", 0, "", "", 0, nullptr},
        {"DL1ABC", {{}, "C01"}, "placed", 0, "C", "DARC_DOK", 0, ""},
    };
    JudgeSettings settings;
    settings.answers = &book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const Contact contact = judge_contact(fields_of(c.call, c.fields), settings);
        EXPECT_EQ(contact_status_name(contact.status), c.status);
        EXPECT_EQ(contact.answer, c.answer);
        EXPECT_EQ(contact.answer_from, c.from);
        EXPECT_EQ(contact.answer_line, c.line);
        if (c.status_text) {
            EXPECT_TRUE(status_text(contact).starts_with(c.status_text)) << status_text(contact);
        }
    }
    // Without the file the same calls wait.
    EXPECT_EQ(judge_contact(fields_of("G4ABC", {})).status, ContactStatus::needs_answer);
    EXPECT_EQ(judge_contact(fields_of("G4ABC", {}), &book()).status, ContactStatus::placed);
}

// Judged as the answer in the question's form typed at the question.
void expect_as_typed(const Contact& contact, std::string_view judged_call, std::string_view typed) {
    const Resolution r = resolve(judged_call, typed);
    EXPECT_EQ(status_name(contact.resolution.status), status_name(r.status)) << typed;
    EXPECT_EQ(contact.resolution.region, r.region) << typed;
}

TEST(Placing, AnswersAsPeopleWriteThemAreJudgedInTheQuestionsForm) {
    struct Written {
        const char* call;
        Fields fields;
        const char* status;
        const char* typed;  // the answer in the question's form
        const char* from;
    };
    const Written cases[] = {
        // Whole postal codes, with or without the country's letters.
        {"F5ABC", {"75001"}, "placed", "75", "APP_TARVEN_ANSWER"},
        {"F5ABC", {"F-13001"}, "placed", "13", "APP_TARVEN_ANSWER"},
        {"PA3ABC", {"1234 AB"}, "placed", "12", "APP_TARVEN_ANSWER"},
        {"ON4ABC", {"1000"}, "placed", "1000", "APP_TARVEN_ANSWER"},
        {"OZ1ABC", {"3700"}, "placed", "37", "APP_TARVEN_ANSWER"},
        // A county's name, in any case.
        {"G4ABC", {"isle of wight"}, "placed", nullptr, "APP_TARVEN_ANSWER"},
        // STATE where the country's code fixes the answer.
        {"F5ABC", {{}, {}, "2A"}, "placed", "20", "STATE"},
        {"EA4ABC", {{}, {}, "M"}, "placed", "28", "STATE"},
        {"ON4ABC", {{}, {}, "BR"}, "placed", "1000", "STATE"},
        {"I1ABC", {{}, {}, "to"}, "placed", "to", "STATE"},
        // A code not on the country's list, or one that lies in two regions.
        {"F5ABC", {{}, {}, "ZZ"}, "needs_answer", nullptr, ""},
        {"PA3ABC", {{}, {}, "GE"}, "needs_answer", nullptr, ""},
        // A field answers only its own question.
        {"DL1ABC", {{}, {}, "TO"}, "needs_answer", nullptr, ""},
        {"I1ABC", {{}, "C01"}, "needs_answer", nullptr, ""},
        // Anything else is judged as given.
        {"F5ABC", {"750"}, "refused", "750", "APP_TARVEN_ANSWER"},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::string(c.fields.answer.value_or(c.fields.state.value_or(""))));
        const Contact contact = judge_contact(fields_of(c.call, c.fields));
        EXPECT_EQ(contact_status_name(contact.status), c.status);
        EXPECT_EQ(contact.answer_from, c.from);
        if (c.typed) expect_as_typed(contact, c.call, c.typed);
    }
}

TEST(Placing, PortableCallsAreJudgedByTheirHomeCall) {
    const Case cases[] = {
        {"DL1ABC/P", {{}, "C01"}, "placed", 0, "C", "DARC_DOK", 0, "placed: by its home call DL1ABC"},
        {"DL1ABC/QRP", {{}, "C01"}, "placed", 0, "C", "DARC_DOK", 0, "placed: by its home call DL1ABC"},
        {"DL1ABC/P/QRPP", {{}, "C01"}, "placed", 0, "C", "DARC_DOK", 0, "placed: by its home call DL1ABC"},
        {"OE1ABC/M", {}, "placed", 0, "", "", 0, "placed: by its home call OE1ABC"},
        {"oe1abc/lh", {}, "placed", 0, "", "", 0, "placed: by its home call OE1ABC"},
        {"I1ABC/A", {{}, {}, "TO"}, "placed", 0, "TO", "STATE", 0, "placed: by its home call I1ABC"},
        // A home call that waits or refuses says so as any call does.
        {"DL1ABC/P", {}, "needs_answer", 0, "", "", 0, "needs_answer: dok: "},
        // At sea, in the air: no region, whatever the fields say.
        {"DL1ABC/MM", {{}, "C01"}, "at_sea_or_air", 0, "", "", 0,
         "at_sea_or_air: /MM contacts count for no region"},
        {"OE1ABC/AM", {}, "at_sea_or_air", 0, "", "", 0, "at_sea_or_air: /AM contacts count for no region"},
        {"OE1ABC/P/MM", {}, "at_sea_or_air", 0, "", "", 0, "at_sea_or_air: /P/MM contacts count for no region"},
        // A call area or a prefix is the call's own; Mount Athos reads its /A.
        {"SV2ABC/A", {}, "placed", 0, "", "", 0, ""},
        {"SM7ABC/4", {}, nullptr, 0, "", "", 0, ""},
        {"DL1ABC", {{}, "C01"}, "placed", 0, "C", "DARC_DOK", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const Contact contact = judge_contact(fields_of(c.call, c.fields));
        if (c.status) {
            EXPECT_EQ(contact_status_name(contact.status), c.status);
        }
        EXPECT_EQ(contact.answer, c.answer);
        EXPECT_EQ(contact.answer_from, c.from);
        if (c.status_text) {
            EXPECT_TRUE(status_text(contact).starts_with(c.status_text)) << status_text(contact);
        }
        if (std::string_view(c.status_text).starts_with("placed: by its home call ")) {
            // The region of the home call with the same answer.
            const std::string home(std::string_view(c.status_text).substr(25));
            const Contact at_home = judge_contact(fields_of(home, c.fields));
            EXPECT_EQ(contact.region, at_home.region);
            EXPECT_EQ(contact.home_call, home);
        }
        EXPECT_EQ(contact.special_event, false);
    }
    // The screens' reading, when asked for: the marker is part of the call.
    JudgeSettings screens;
    screens.home_calls = false;
    const Contact as_typed = judge_contact(fields_of("DL1ABC/MM", {{}, "C01"}), screens);
    EXPECT_EQ(contact_status_name(as_typed.status), status_name(resolve("DL1ABC/MM", "C").status));
    EXPECT_TRUE(as_typed.home_call.empty());
}

TEST(Placing, SpecialEventCallsKeepTheirRegionAndAreMarked) {
    struct Event {
        const char* call;
        Fields fields;
        bool special;
    };
    const Event cases[] = {
        {"DP75HSC", {{}, "C01"}, true}, {"OE70VIE", {}, true},          {"SK100KTH", {{}, {}, "M"}, true},
        {"OE7ABC", {}, false},          {"S51ABC", {"1"}, false},       {"DL1ABC", {{}, "C01"}, false},
        {"F75ABC", {"75"}, false},  // prefix F: the 7 is its call area
        {"HF24WODA", {}, true},
        {"HF9D", {}, true}, {"HF0POL", {}, false},  // Antarctica, HF9D to be checked
        {"OE70VIE", {{}, {}, {}, {}, "19900101"}, false},  // before Austria's date
    };
    for (const Event& c : cases) {
        SCOPED_TRACE(c.call);
        const Contact contact = judge_contact(fields_of(c.call, c.fields));
        EXPECT_EQ(contact.special_event, c.special);
        if (c.special) {
            EXPECT_EQ(contact.status, ContactStatus::placed);
            EXPECT_EQ(contact.region, resolve(c.call, contact.answer.empty() ? std::optional<std::string_view>()
                                                                            : std::optional<std::string_view>(
                                                                                  contact.answer))
                                          .region);
            EXPECT_EQ(status_text(contact), "");
        }
    }
}

TEST(Placing, AJudgeUsedForAWholeLogAgreesWithJudgingAfresh) {
    // Every member a judgement sets, over records that set and leave unset
    // each of them in turn: what one record leaves must not reach the next.
    const std::vector<std::pair<const char*, Fields>> records = {
        {"G4ABC", {}},           {"G4ABC/P", {}},          {"EI2ABC", {}},
        {"DL1ABC/P", {{}, "C01"}}, {"DL1ABC/MM", {}},      {"DP75HSC", {{}, "C01"}},
        {"F5ABC", {{}, {}, "2A"}}, {"F5ABC", {"75001"}},   {"F5ABC", {}},
        {"OE1ABC/P", {}},        {"OE70VIE", {}},          {"W1AW", {}},
        {"EI2ABC", {"six"}},     {"", {}},                 {"DL1ABC/P", {}},
        {"F6ABC", {}},           {"SM7ABC/P", {{}, {}, "G"}}, {"OE1ABC", {{}, {}, {}, {}, "19900101"}},
    };
    JudgeSettings settings;
    settings.answers = &book();
    ContactJudge judge(settings);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& [call, fields] = records[(i * 7 + static_cast<std::size_t>(round) * 5) % records.size()];
            SCOPED_TRACE(call);
            ContactFields f = fields_of(call, fields);
            if (*call == '\0') f.call.reset();
            const Contact& reused = judge.judge(f);
            const Contact fresh = judge_contact(f, settings);
            EXPECT_EQ(contact_status_name(reused.status), contact_status_name(fresh.status));
            EXPECT_EQ(reused.region, fresh.region);
            EXPECT_EQ(reused.answer, fresh.answer);
            EXPECT_EQ(reused.answer_from, fresh.answer_from);
            EXPECT_EQ(reused.answer_line, fresh.answer_line);
            EXPECT_EQ(reused.home_call, fresh.home_call);
            EXPECT_EQ(reused.marker, fresh.marker);
            EXPECT_EQ(reused.special_event, fresh.special_event);
            EXPECT_EQ(status_text(reused), status_text(fresh));
        }
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

TEST(PlacingReport, CountsHomeCallsAndAtSeaAndListsSpecialEventsToCheck) {
    std::string log = "<EOH>\n<CALL:8>DL1ABC/P<DARC_DOK:3>C01<EOR>\n<CALL:6>DL1ABC<DARC_DOK:3>C01<EOR>\n"
                      "<CALL:9>OE1ABC/MM<EOR>\n<CALL:9>OE1ABC/AM<EOR>\n";
    const std::size_t events = kSpecialEventsListed + 3;
    for (std::size_t i = 0; i < events; ++i) log += "<CALL:7>OE70VIE<QSO_DATE:8>202401" + std::string(i < 9 ? "0" : "") +
                                                   std::to_string(i + 1) + "<EOR>\n";
    MemorySource in(log);
    AwardReport report;
    tally_log(in, report, [](const LogNotice&) {});
    EXPECT_EQ(report.placed_by_home_call(), 1u);
    EXPECT_EQ(report.at_sea_or_air(), 2u);
    EXPECT_EQ(report.not_placed(), 2u);
    EXPECT_EQ(report.special_events(), events);
    ASSERT_EQ(report.special_events_listed().size(), kSpecialEventsListed);
    EXPECT_EQ(report.special_events_listed()[0].call, "OE70VIE");
    EXPECT_EQ(date_text(*report.special_events_listed()[0].date), "2024-01-01");

    const std::string text = render_text(report, false);
    EXPECT_NE(text.find("\nPlaced by their home call: 1 contact "), std::string::npos) << text;
    EXPECT_NE(text.find("  at_sea_or_air: at sea or in the air (/MM, /AM): in no region\n"
                        "    2 contacts: OE1ABC/MM, OE1ABC/AM\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nSpecial-event calls, to be checked: 23 contacts\n  OE70VIE 2024-01-01 ER 166 Tirol\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  and 3 others\n"), std::string::npos) << text;

    const nlohmann::json j = nlohmann::json::parse(render_json(report));
    EXPECT_EQ(j["placed_by_home_call"], 1);
    EXPECT_EQ(j["at_sea_or_air"], 2);
    EXPECT_EQ(j["special_event"]["count"], events);
    ASSERT_EQ(j["special_event"]["contacts"].size(), kSpecialEventsListed);
    EXPECT_EQ(j["special_event"]["contacts"][0],
              (nlohmann::json{{"call", "OE70VIE"}, {"date", "2024-01-01"}, {"region", 166}, {"name", "Tirol"}}));
}

TEST(PlacingReport, SaysNothingNewForALogWithoutThem) {
    MemorySource in("<EOH>\n<CALL:6>DL1ABC<DARC_DOK:3>C01<EOR>\n");
    AwardReport report;
    tally_log(in, report, [](const LogNotice&) {});
    const std::string text = render_text(report, false);
    EXPECT_EQ(text.find("home call"), std::string::npos);
    EXPECT_EQ(text.find("Special-event"), std::string::npos);
    EXPECT_EQ(text.find("at_sea_or_air"), std::string::npos);
}

}  // namespace
}  // namespace tarven
