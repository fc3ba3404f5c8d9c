// A logged contact judged from its fields: the answer the fields give, the
// validity date, the status text, the confirmation; and one judge reused
// for record after record against judging each afresh.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/contact.h"
#include "rules/rules.h"
#include "text/text.h"

namespace tarven {
namespace {

struct FieldCase {
    const char* call;
    ContactFields fields;  // `call` is filled in from the case
    ContactStatus status;
    std::string answer;       // the answer given to the question, if any
    std::string_view from;    // the field it came from
};

ContactFields with(std::optional<std::string_view> answer = {}, std::optional<std::string_view> dok = {},
                   std::optional<std::string_view> state = {}, std::optional<std::string_view> iota = {},
                   std::optional<std::string_view> date = {}) {
    ContactFields fields;
    fields.answer = answer;
    fields.darc_dok = dok;
    fields.state = state;
    fields.iota = iota;
    fields.qso_date = date;
    return fields;
}

TEST(JudgedFields, GiveTheAnswerTheRuleAsksFor) {
    using S = ContactStatus;
    const FieldCase cases[] = {
        // Germany: a regular DOK gives its letter, any other a Z.
        {"DL1ABC", with({}, "C01"), S::placed, "C", "DARC_DOK"},
        {"DL1ABC", with({}, " c01 "), S::placed, "C", "DARC_DOK"},
        {"DM2ABC", with({}, "Y22"), S::placed, "Y", "DARC_DOK"},
        {"DL1ABC", with({}, "DA0HQ"), S::placed, "Z", "DARC_DOK"},
        {"DL1ABC", with({}, "C1"), S::placed, "Z", "DARC_DOK"},
        {"DL1ABC", with({}, "J01"), S::placed, "Z", "DARC_DOK"},
        {"DL1ABC", with({}, ""), S::needs_answer, "", ""},
        {"DL1ABC", with({}, {}, "TO"), S::needs_answer, "", ""},
        // The operator's own answer comes first.
        {"DL1ABC", with("Z", "C01"), S::placed, "Z", "APP_TARVEN_ANSWER"},
        {"DL1ABC", with("j", "C01"), S::refused, "j", "APP_TARVEN_ANSWER"},
        {"DL1ABC", with("  ", "C01"), S::placed, "C", "DARC_DOK"},
        // Italy and Poland: STATE; Sweden only where the rule asks a letter.
        {"I1ABC", with({}, {}, "TO"), S::placed, "TO", "STATE"},
        {"I1ABC", with({}, {}, "to"), S::placed, "to", "STATE"},
        {"I1ABC", with({}, {}, "XX"), S::refused, "XX", "STATE"},
        {"SP5ABC", with({}, {}, "W"), S::placed, "W", "STATE"},
        {"SM7ABC", with({}, {}, "M"), S::placed, "M", "STATE"},
        {"SM7ABC", with({}, {}, "A"), S::refused, "A", "STATE"},
        {"SM5ABC", with({}, {}, "M"), S::placed, "", ""},
        // Greece: a European IOTA reference gives its number.
        {"SV8ABC", with({}, {}, {}, "EU-052"), S::placed, "052", "IOTA"},
        {"SV8ABC", with({}, {}, {}, "eu-052"), S::placed, "052", "IOTA"},
        {"SV8ABC", with({}, {}, {}, "AS-001"), S::needs_answer, "", ""},
        {"SV8ABC", with({}, {}, {}, "EU-999"), S::refused, "999", "IOTA"},
        // Every other question only from APP_TARVEN_ANSWER.
        {"F5ABC", with("75"), S::placed, "75", "APP_TARVEN_ANSWER"},
        // STATE wherever the country's code fixes the answer (France's
        // départements), never where it does not (Britain's counties).
        {"F5ABC", with({}, "C01", "75", "EU-052"), S::placed, "75", "STATE"},
        {"F5ABC", with({}, {}, "2B"), S::placed, "20", "STATE"},
        {"G4ABC", with({}, {}, "ESX"), S::needs_answer, "", ""},
        {"G4ABC", with("41"), S::placed, "41", "APP_TARVEN_ANSWER"},
        {"EI2ABC", with("six"), S::refused, "six", "APP_TARVEN_ANSWER"},
        {"EI2ABC", with("40000"), S::refused, "40000", "APP_TARVEN_ANSWER"},
        // Calls that need no answer, or have none to give.
        {"W1AW", with("75"), S::not_eu, "", ""},
        {"Y21ABC", with(), S::cannot_place, "", ""},
        {"I1A^", with({}, {}, "TO"), S::placed, "TO", "STATE"},
        {"DL1ABC,", with(), S::bad_callsign, "", ""},
        {"", with(), S::no_call, "", ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.call);
        ContactFields fields = c.fields;
        if (*c.call != '\0') fields.call = c.call;
        const Contact contact = judge_contact(fields);
        EXPECT_EQ(contact_status_name(contact.status), contact_status_name(c.status));
        EXPECT_EQ(contact.answer, c.answer);
        EXPECT_EQ(contact.answer_from, c.from);
        // Judged exactly as the answer typed at the question.
        if (!c.answer.empty()) {
            const Resolution typed = resolve(contact.call, c.answer);
            EXPECT_EQ(status_name(contact.resolution.status), status_name(typed.status));
            EXPECT_EQ(contact.region, c.status == S::placed ? typed.region : kNoRegion);
        }
    }
}

TEST(JudgedFields, DateAgainstTheCountrysValidity) {
    using S = ContactStatus;
    struct DateCase {
        const char* call;
        std::optional<std::string_view> dok;
        std::string_view date;
        ContactStatus status;
    };
    const DateCase cases[] = {
        {"DL1ABC", "C01", "19571231", S::before_validity},
        {"DL1ABC", "C01", "19580101", S::placed},
        // Too early counts whatever the question: no answer is needed.
        {"DL1ABC", {}, "19500101", S::before_validity},
        {"OE1ABC", {}, "19941231", S::before_validity},
        {"OE1ABC", {}, "19950101", S::placed},
        {"SP5ABC", {}, "20040430", S::before_validity},
        {"W1AW", {}, "19000101", S::not_eu},
        {"DL1ABC", "C01", "2024-01-01", S::bad_date},
        {"DL1ABC", "C01", "20230229", S::bad_date},
        {"DL1ABC", "C01", "20240229", S::placed},
        // Eight characters that are not all digits, next to '0' and '9'.
        {"DL1ABC", "C01", "2024:101", S::bad_date},
        {"DL1ABC", "C01", "2024/101", S::bad_date},
        {"DL1ABC", "C01", "2024\xb9" "101", S::bad_date},
        {"DL1ABC", "C01", " 20240101 ", S::placed},
        {"DL1ABC", "C01", "", S::placed},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::string(c.date));
        ContactFields fields = with({}, c.dok);
        fields.call = c.call;
        fields.qso_date = c.date;
        const Contact contact = judge_contact(fields);
        EXPECT_EQ(contact_status_name(contact.status), contact_status_name(c.status));
        if (c.status != S::placed) {
            EXPECT_EQ(contact.region, kNoRegion);
        }
    }
}

TEST(JudgedFields, StatusSaysWhatIsNeededOrWhy) {
    auto status_of = [](std::string_view call, ContactFields fields) {
        fields.call = call;
        return status_text(judge_contact(fields));
    };
    EXPECT_EQ(status_of("DL1ABC", with({}, "C01", {}, {}, "19571231")),
              "before_validity: 1957-12-31 is before 1958-01-01 (Germany)");
    EXPECT_EQ(status_of("DL1ABC", with()), "needs_answer: dok: Insert the DOK letter (for Special DOKs insert Z):");
    EXPECT_EQ(status_of("I1ABC", with({}, {}, "XX")).rfind("refused: 'XX' from STATE: ", 0), 0u);
    EXPECT_EQ(status_of("W1AW", with()), "not_eu: Sorry, the call you entered does not belong to the European Union");
    EXPECT_EQ(status_of("DL1ABC", with({}, "C01", {}, {}, "1.1.2020")),
              "bad_date: QSO_DATE '1.1.2020' is not a date (YYYYMMDD)");
    EXPECT_EQ(status_of("OE1ABC", with()), "");
    // A status is one line whatever the answer holds.
    EXPECT_EQ(status_of("EI2ABC", with("1\n2")).find('\n'), std::string::npos);
}

TEST(JudgedFields, ConfirmedByQslOrLotw) {
    struct QslCase {
        std::optional<std::string_view> qsl, lotw;
        bool confirmed;
    };
    const QslCase cases[] = {
        {"Y", {}, true}, {"v", {}, true}, {{}, "Y", true}, {"N", "V", true}, {"N", "R", false},
        {"YES", {}, false}, {"", {}, false}, {{}, {}, false},
    };
    for (const QslCase& c : cases) {
        ContactFields fields;
        fields.call = "OE1ABC";
        fields.qsl_rcvd = c.qsl;
        fields.lotw_qsl_rcvd = c.lotw;
        EXPECT_EQ(judge_contact(fields).confirmed, c.confirmed) << c.qsl.value_or("-") << c.lotw.value_or("-");
    }
}

TEST(ContactJudge, ReusedForEveryRecordAgreesWithJudgingAfresh) {
    // Calls that come again with other dates, answers and confirmations,
    // thousands of them in a scrambled order, through one judge.
    const char* calls[] = {"DL1ABC", "G3ABC", "F5ABC", "SM7ABC", "I1ABC", "W1AW", "OE1ABC", "EI2ABC", "SV1ABC"};
    const char* answers[] = {"", "C", "41", "75", "K", "TO", "1", "x"};
    const char* dates[] = {"20240101", "19900101", "2024", "19930615"};
    std::vector<std::string> texts;
    for (int i = 0; i < 30000; ++i) texts.push_back(std::string(calls[i % 9]) + std::to_string(i % 6000));
    ContactJudge judge;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t k = (i * 7919 + static_cast<std::size_t>(round) * 104729) % texts.size();
            ContactFields fields;
            fields.call = texts[k];
            if (const char* a = answers[(k + static_cast<std::size_t>(round)) % 8]; *a) fields.answer = a;
            fields.qso_date = dates[(i + static_cast<std::size_t>(round)) % 4];
            if ((i + k) % 3 == 0) fields.qsl_rcvd = "Y";
            const Contact& reused = judge.judge(fields);
            const Contact fresh = judge_contact(fields);
            ASSERT_EQ(contact_status_name(reused.status), contact_status_name(fresh.status)) << texts[k];
            ASSERT_EQ(reused.region, fresh.region) << texts[k];
            ASSERT_EQ(reused.answer, fresh.answer) << texts[k];
            ASSERT_EQ(reused.confirmed, fresh.confirmed) << texts[k];
            ASSERT_EQ(status_text(reused), status_text(fresh)) << texts[k];
        }
    }
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

// A waiting contact's status names its question's prompt, kept for the run
// once put into UTF-8: every rule's prompt told in turns, twice over, and
// prompts that lie at one place with other text each time, against putting
// each prompt into UTF-8 afresh.
TEST(ContactStatusText, KeptPromptsAgreeWithPuttingEachIntoUtf8) {
    auto expected = [](const Question& q) {
        std::string text = "needs_answer: " + std::string(topic_name(q.topic)) + ": ";
        append_cp850_as_utf8(text, trim_blanks(q.prompt));
        return text;
    };
    auto waiting = [](const Question& q) {
        Contact c;
        c.status = ContactStatus::needs_answer;
        c.resolution.status = Status::needs_answer;
        c.resolution.question = q;
        return status_text(c);
    };
    std::size_t asked = 0;
    for (int round = 0; round < 2; ++round) {
        for (int r = 0; r < kRuleCount; ++r) {
            const Rule& rule = rule_for(static_cast<RuleId>(r));
            if (!rule.question) continue;
            EXPECT_EQ(waiting(*rule.question), expected(*rule.question)) << rule.label;
            ++asked;
        }
    }
    EXPECT_GT(asked, 20u);
    // One place, other prompts: of another length, of the same length, with
    // a character CP 850 writes in two bytes of UTF-8, and blanks alone.
    std::string place(64, ' ');
    for (const std::string_view prompt :
         {"Postal code? ", "Province?    ", "Provinca?    ", "Kommune \x94 ? ", "             ", "County? "}) {
        place.assign(prompt);
        const Question q{place, AnswerKind::text, Topic::county};
        EXPECT_EQ(waiting(q), expected(q)) << prompt;
    }
}

}  // namespace
}  // namespace tarven
