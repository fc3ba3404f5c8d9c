// A logged contact judged from its fields: the answer the fields give, the
// validity date, the confirmation; annotate and the resolver agreeing on
// every record; and the award report over a log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/text.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "answers/portable_call.h"
#include "answers/written_answer.h"
#include "award/report.h"
#include "rules/rules.h"

namespace tarven {
namespace {

// Builds one ADIF field, whose length counts bytes: f("CALL", "F5ABC") gives "<CALL:5>F5ABC".
// Taking the length from the value keeps generated records well formed whatever the value holds,
// blanks included.
std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// --- answers from fields ------------------------------------------------------

struct FieldCase {
    const char* call;
    // Holds string views, so the text behind them must outlive the case; the rows below use string
    // literals, which do.
    ContactFields fields;  // `call` is filled in from the case
    ContactStatus status;
    // In the form the rule takes it, which can differ from the logged text: STATE "2B" is expected
    // as "20", and DOK "DA0HQ" as "Z". Empty when no answer was used.
    std::string answer;       // the answer given to the question, if any
    std::string_view from;    // the field it came from
};

// Sets only the fields named by position and leaves the others absent, so with({}, "C01") is a
// contact with a DOK and nothing else. An absent field is not the same as an empty one, which is
// passed as "". The views are stored, not the text.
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

TEST(ContactFields, GiveTheAnswerTheRuleAsksFor) {
    using S = ContactStatus;
    // Each row gives the call, its fields, the expected status, the expected answer and the field
    // it was taken from. A refused answer still names its text and source, while a contact that
    // needs no answer leaves both empty even when a field held one, as SM5ABC with STATE "M" does.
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
        // The row with an empty call leaves the field unset, so it tests a record with no CALL at
        // all, which must give no_call.
        if (*c.call != '\0') fields.call = c.call;
        const Contact contact = judge_contact(fields);
        // The names are compared rather than the enum values so that a failure prints readable
        // text.
        EXPECT_EQ(contact_status_name(contact.status), contact_status_name(c.status));
        EXPECT_EQ(contact.answer, c.answer);
        EXPECT_EQ(contact.answer_from, c.from);
        // Judged exactly as the answer typed at the question.
        if (!c.answer.empty()) {
            // Resolves the call again with the expected answer, as if it had been typed. For F5ABC
            // with STATE "2B" that is resolve("F5ABC", "20"), so the field route and the typed
            // route must end in the same status and region.
            const Resolution typed = resolve(contact.call, c.answer);
            EXPECT_EQ(status_name(contact.resolution.status), status_name(typed.status));
            // A refused answer must leave the contact without a region, so the region from the
            // typed route counts only for placed rows.
            EXPECT_EQ(contact.region, c.status == S::placed ? typed.region : kNoRegion);
        }
    }
}

TEST(ContactFields, DateAgainstTheCountrysValidity) {
    using S = ContactStatus;
    struct DateCase {
        const char* call;
        // Absent in rows whose call needs no DOK, and in the 1950 German row, where the missing
        // answer must not hide the early date.
        std::optional<std::string_view> dok;
        std::string_view date;
        ContactStatus status;
    };
    // The rows for 19571231 and 19580101 stand on both sides of Germany's first valid day, so an
    // off-by-one in the comparison shows in one of them. 20230229 and 20240229 check the leap
    // year. The literal with \xb9 is split in two because a hex escape takes in every hex digit
    // after it, and would otherwise swallow the "101".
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
        // Only the DOK comes from the helper; call and date are set by hand, so a date of "" is a
        // field that is present but empty. That row expects the contact to be placed.
        ContactFields fields = with({}, c.dok);
        fields.call = c.call;
        fields.qso_date = c.date;
        const Contact contact = judge_contact(fields);
        EXPECT_EQ(contact_status_name(contact.status), contact_status_name(c.status));
        // Whatever stops a contact from being placed, no region may remain on it, even where call
        // and DOK alone would give one, as for DL1ABC with C01 on 19571231.
        if (c.status != S::placed) {
            EXPECT_EQ(contact.region, kNoRegion);
        }
    }
}

TEST(ContactFields, StatusSaysWhatIsNeededOrWhy) {
    // Takes the fields by value so that the call can be added to the caller's temporary, then runs
    // the judging and the wording together.
    auto status_of = [](std::string_view call, ContactFields fields) {
        fields.call = call;
        return status_text(judge_contact(fields));
    };
    EXPECT_EQ(status_of("DL1ABC", with({}, "C01", {}, {}, "19571231")),
              "before_validity: 1957-12-31 is before 1958-01-01 (Germany)");
    EXPECT_EQ(status_of("DL1ABC", with()), "needs_answer: dok: Insert the DOK letter (for Special DOKs insert Z):");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rule's own wording of the refusal open.
    EXPECT_EQ(status_of("I1ABC", with({}, {}, "XX")).rfind("refused: 'XX' from STATE: ", 0), 0u);
    EXPECT_EQ(status_of("W1AW", with()), "not_eu: Sorry, the call you entered does not belong to the European Union");
    EXPECT_EQ(status_of("DL1ABC", with({}, "C01", {}, {}, "1.1.2020")),
              "bad_date: QSO_DATE '1.1.2020' is not a date (YYYYMMDD)");
    // A contact placed by the rules has nothing to report, so its status text is empty.
    EXPECT_EQ(status_of("OE1ABC", with()), "");
    // A status is one line whatever the answer holds.
    EXPECT_EQ(status_of("EI2ABC", with("1\n2")).find('\n'), std::string::npos);
}

TEST(ContactFields, ConfirmedByQslOrLotw) {
    struct QslCase {
        std::optional<std::string_view> qsl, lotw;
        bool confirmed;
    };
    // Either field is enough on its own, and a refusal in one does not cancel the other: "N" with
    // "V" is confirmed. The letter counts in either case but must be the whole value, so "YES"
    // does not confirm.
    const QslCase cases[] = {
        {"Y", {}, true}, {"v", {}, true}, {{}, "Y", true}, {"N", "V", true}, {"N", "R", false},
        {"YES", {}, false}, {"", {}, false}, {{}, {}, false},
    };
    for (const QslCase& c : cases) {
        ContactFields fields;
        // An Austrian call of this form is placed without an answer, so the rows differ only in
        // their confirmation fields.
        fields.call = "OE1ABC";
        fields.qsl_rcvd = c.qsl;
        fields.lotw_qsl_rcvd = c.lotw;
        // An absent field prints as "-" on failure, which tells it from one that is present and
        // empty.
        EXPECT_EQ(judge_contact(fields).confirmed, c.confirmed) << c.qsl.value_or("-") << c.lotw.value_or("-");
    }
}

TEST(ContactFields, FoundByTheirNamesInAnyCaseAndNoOthers) {
    // Which field of ContactFields a value lands in; "annotation" for the
    // fields the annotation replaces; "" for none.
    auto landed = [](std::string_view name) -> std::string {
        // The value is always the two bytes "xy", so only the name decides where it lands.
        const std::string log = "<" + std::string(name) + ":2>xy <EOR>";
        const std::vector<AdifSegment> read = read_segments(log);
        // Returns a word that no case expects, so a name the reader cannot take as exactly one
        // field fails its case instead of passing as "no slot".
        if (read.empty() || read[0].fields.size() != 1) return "unread";
        const AdifSegment& record = read[0];
        bool annotated = false;
        const ContactFields f = contact_fields(record, &annotated);
        // The flag set while collecting the fields and the separate name test must agree for every
        // name tried, near misses included.
        EXPECT_EQ(annotated, is_annotation_field(name)) << name;
        // Pointers to the members of the local result, so one loop can look at every slot; they
        // are used only while that result lives.
        const std::pair<const char*, const std::optional<std::string_view>*> slots[] = {
            {"call", &f.call},     {"qso_date", &f.qso_date}, {"answer", &f.answer},
            {"darc_dok", &f.darc_dok}, {"state", &f.state},  {"iota", &f.iota},
            {"qsl_rcvd", &f.qsl_rcvd}, {"lotw_qsl_rcvd", &f.lotw_qsl_rcvd},
        };
        // Every slot that holds a value is joined with "+", so a name that landed in two places
        // gives something like "call+state" and matches no case.
        std::string found = annotated ? "annotation" : "";
        for (const auto& [slot, value] : slots) {
            if (*value) found += found.empty() ? slot : std::string("+") + slot;
        }
        return found;
    };
    // The near misses aim at comparisons that fold case by setting or clearing bit 0x20. '_' is
    // 0x5F and \x7f is 0x7F, which differ in that bit alone, and '@' (0x40) lies just below 'A'
    // (0x41). "QSO\x7f" is split from "DATE" because D and A would be read as part of the hex
    // escape.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"CALL", "call"}, {"call", "call"}, {"cAlL", "call"}, {"IOTA", "iota"}, {"State", "state"},
        {"QSO_DATE", "qso_date"}, {"qsl_rcvd", "qsl_rcvd"}, {"DARC_DOK", "darc_dok"},
        {"LOTW_QSL_RCVD", "lotw_qsl_rcvd"}, {"app_tarven_answer", "answer"},
        {"APP_TARVEN_ER", "annotation"}, {"APP_TARVEN_ER_NAME", "annotation"}, {"App_Tarven_Status", "annotation"},
        // Near misses: one byte off, the case bit on a non-letter, a byte
        // that sets to '_' or to a small letter, too short or too long.
        {"CALM", ""}, {"CAL", ""}, {"CALLS", ""}, {"XCALL", ""}, {"C_LL", ""}, {"QSO-DATE", ""},
        {"QSO\x7f" "DATE", ""}, {"QSODATE_", ""}, {"QSL_RCVE", ""}, {"DARC_DOC", ""}, {"STATF", ""},
        {"@PP_TARVEN_ER", ""}, {"APP_TARVEN_E", ""}, {"APP_TARVEN_ERR", ""}, {"APP_TARVEN_ANSWEX", ""},
        {"APP_TARVEN_STATU\xd3", ""}, {"LOTW_QSL\x7fRCVD", ""}, {"APP_TARVEN_ER_NAMES", ""},
        {"BAND", ""}, {"NAME", ""}, {"RST_SENT", ""},
    };
    for (const auto& [name, slot] : cases) EXPECT_EQ(landed(name), slot) << name;
}

TEST(ContactFields, TheCacheOfJudgedCallsAgreesWithJudgingAfresh) {
    // Calls that come again with other dates, answers and confirmations,
    // and more of them than the cache holds, so slots are taken and given up.
    const char* calls[] = {"DL1ABC", "G3ABC", "F5ABC", "SM7ABC", "I1ABC", "W1AW", "OE1ABC", "EI2ABC", "SV1ABC"};
    // The empty entry stands for no answer field at all; the loop below leaves the field unset for
    // it.
    const char* answers[] = {"", "C", "41", "75", "K", "TO", "1", "x"};
    const char* dates[] = {"20240101", "19900101", "2024", "19930615"};
    std::vector<std::string> texts;
    // The pair of remainders repeats only after 18000 steps, the least common multiple of 9 and
    // 6000. That gives 18000 different calls, and the last 12000 entries repeat the first 12000.
    // Entry 10, for example, is "G3ABC10".
    for (int i = 0; i < 30000; ++i) texts.push_back(std::string(calls[i % 9]) + std::to_string(i % 6000));
    // One judge for all three rounds, so whatever it keeps from earlier records is there to
    // disturb later ones.
    ContactJudge judge;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // 7919 shares no factor with 30000, so each round visits every entry exactly once in a
            // scattered order. The second term only moves the start: round 1 begins at 104729 %
            // 30000 = 14729.
            const std::size_t k = (i * 7919 + static_cast<std::size_t>(round) * 104729) % texts.size();
            ContactFields fields;
            fields.call = texts[k];
            // Adding the round gives the same entry a different answer each time it returns, so a
            // result kept under the call alone would be wrong.
            if (const char* a = answers[(k + static_cast<std::size_t>(round)) % 8]; *a) fields.answer = a;
            fields.qso_date = dates[(i + static_cast<std::size_t>(round)) % 4];
            // With these factors i + k is divisible by 3 for every i in round 0 and for none in
            // rounds 1 and 2. Every call is therefore confirmed first and comes back unconfirmed,
            // and a confirmation carried over would show.
            if ((i + k) % 3 == 0) fields.qsl_rcvd = "Y";
            // Held by reference and compared in full before the judge takes the next record. The
            // fresh contact beside it comes from a separate call that shares nothing with this
            // judge.
            const Contact& cached = judge.judge(fields);
            const Contact fresh = judge_contact(fields);
            // ASSERT stops at the first difference, since one error could otherwise repeat over
            // the 90000 comparisons.
            ASSERT_EQ(contact_status_name(cached.status), contact_status_name(fresh.status)) << texts[k];
            ASSERT_EQ(cached.region, fresh.region) << texts[k];
            ASSERT_EQ(cached.answer, fresh.answer) << texts[k];
            ASSERT_EQ(cached.confirmed, fresh.confirmed) << texts[k];
            ASSERT_EQ(status_text(cached), status_text(fresh)) << texts[k];
        }
    }
}

// --- annotate and the resolver ---------------------------------------------------

std::vector<std::string> spread_of_calls() {
    // Every mix of 22 first characters, 36 second characters and 8 area characters, 6336 calls
    // from "220ABC" on, many of them in no country's form. The ten added below bring suffixes, a
    // prefix before a slash, longer prefixes, an odd character and a call that is too short.
    std::vector<std::string> calls;
    for (char first : std::string("23579ACDEFGHILMOPSTVYZ")) {
        for (char second : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
            // The braces make a string of these three characters; with parentheses the arguments
            // would pick another constructor or none.
            for (char area : std::string("0123789M")) calls.push_back(std::string{first, second, area} + "ABC");
        }
    }
    for (const char* call : {"SV2ABC/A", "SV8ABC/3", "IK2ABC/8", "OEM6ABC", "HAM5ABC", "SM7ABC/P", "CT1ABC/9",
                             "I1A^", "F/ON4ABC", "DL"}) {
        calls.push_back(call);
    }
    return calls;
}

TEST(Annotation, AgreesWithTheResolverOnEveryRecord) {
    // Each call alone, and each call that asks with answers of both kinds;
    // the judge's cache sees every call many times.
    struct Asked {
        std::string call;
        // Absent for the record that carries the call alone, which is not the same as an empty
        // answer.
        std::optional<std::string> answer;
    };
    std::vector<Asked> asked;
    // One list serves all questions, so most answers suit some countries and are refused by
    // others; both outcomes have to agree with the resolver.
    const std::vector<std::string> answers = {"C", "Z", "j", "TO", "rm", "M", "W", "052", "75", "6", "41",
                                              "1000", "-1", "six", "1 2", "40000"};
    for (const std::string& call : spread_of_calls()) {
        asked.push_back({call, std::nullopt});
        // Answers are added only for calls that ask. Each such call gives 17 records: one bare and
        // one for each of the 16 answers.
        if (resolve(call).status != Status::needs_answer) continue;
        for (const std::string& answer : answers) asked.push_back({call, answer});
    }
    std::string log = "<EOH>\n";
    for (const Asked& a : asked) {
        // One record per entry, in order; the check below relies on that order to pair each output
        // record with its entry.
        log += f("CALL", a.call) + (a.answer ? " " + f("APP_TARVEN_ANSWER", *a.answer) : "") + " <EOR>\n";
    }

    MemorySource in(log);
    StringSink out;
    // Any notice fails the test, because each record written above is well formed, including those
    // with impossible calls.
    const LogCounts counts = annotate_log(in, out, [](const LogNotice& n) { ADD_FAILURE() << n.message; });
    ASSERT_EQ(counts.records, asked.size());

    // Counts records only. Other segments, such as the header, are skipped before it moves, so it
    // stays in step with the entries.
    std::size_t i = 0;
    for (const AdifSegment& s : read_segments(out.text)) {
        if (s.kind != SegmentKind::record) continue;
        // Stops before the index passes the end if the output holds more records than went in; the
        // count after the loop catches too few.
        ASSERT_LT(i, asked.size());
        const Asked& a = asked[i++];
        // The logbook judges a portable call by its home call, and an
        // answer in the question's form: a whole postal code gives its figures.
        const std::string judged(home_call(a.call).call);
        const Resolution alone = resolve(judged);
        // The answer is used only when the home call itself asks. A call can ask as written and
        // not in its home form, and then its answer has no bearing on the result.
        const Resolution r = a.answer && alone.status == Status::needs_answer
                                 ? resolve(judged, answer_as_asked(alone, *a.answer))
                                 : alone;
        SCOPED_TRACE(a.call + " " + a.answer.value_or("(none)"));
        // A null pointer means that the field is absent from the record, which is itself part of
        // what is checked.
        const AdifField* er = s.field("APP_TARVEN_ER");
        const AdifField* status = s.field("APP_TARVEN_STATUS");
        if (r.status == Status::placed) {
            ASSERT_NE(er, nullptr);
            EXPECT_EQ(er->value, std::to_string(r.region));
            ASSERT_NE(s.field("APP_TARVEN_ER_NAME"), nullptr);
            // The log carries the region name in plain ASCII, so the CP 850 name from the rules
            // goes through the same conversion before comparing.
            std::string ascii;
            append_cp850_as_ascii(ascii, region_name(r.region));
            EXPECT_EQ(s.field("APP_TARVEN_ER_NAME")->value, ascii);
            // A call judged as written has no status field when placed. One judged by its home
            // call is placed too, but says so, and names the call that was used.
            if (judged == a.call) EXPECT_EQ(status, nullptr);
            else EXPECT_EQ(status->value, "placed: by its home call " + judged);
        } else {
            // Without a placement no region may be written, and a status must say why.
            EXPECT_EQ(er, nullptr);
            ASSERT_NE(status, nullptr);
            // Only the part before the first colon is compared, as the rest is free text:
            // "refused: ..." is cut to "refused".
            EXPECT_EQ(status->value.substr(0, status->value.find(':')), status_name(r.status));
        }
    }
    EXPECT_EQ(i, asked.size());
}

// --- the award report ----------------------------------------------------------

AwardReport report_of(const std::string& log, std::vector<LogNotice>* notices = nullptr) {
    AwardReport report;
    MemorySource in(log);
    // Tallies the whole log into the report. Notices go to the caller's list if one was given and
    // are dropped otherwise.
    tally_log(in, report, [notices](const LogNotice& n) {
        if (notices) notices->push_back(n);
    });
    return report;
}

// Two Viennese contacts (one confirmed), Bavaria twice unconfirmed, an
// early Austrian, a French call without its answer twice, an American, and
// one malformed record.
const std::string kLog = "Test log\n<EOH>\n"
                         "<CALL:6>OE1ABC <QSO_DATE:8>20200101 <EOR>\n"
                         "<CALL:6>OE1XYZ <QSO_DATE:8>20210101 <LOTW_QSL_RCVD:1>Y <EOR>\n"
                         "<CALL:6>DL1ABC <DARC_DOK:3>C01 <QSL_RCVD:1>N <EOR>\n"
                         "<CALL:6>DL2ABC <DARC_DOK:3>C12 <EOR>\n"
                         "<CALL:6>OE3ABC <QSO_DATE:8>19900101 <EOR>\n"
                         "<CALL:5>F5ABC <EOR>\n"
                         "<CALL:5>F6XYZ <EOR>\n"
                         "<CALL:5>F6XYZ <EOR>\n"
                         "<CALL:4>W1AW <EOR>\n"
                         "<CALL:6>OE1ABC <QSO_DATE:x>2020 <EOR>\n";

TEST(AwardReport, CountsEachRegionOnceAndConfirmedWhenAnyContactIs) {
    std::vector<LogNotice> notices;
    const AwardReport r = report_of(kLog, &notices);
    // Regions are counted here, not contacts: four counted contacts fall in two regions, 160 and
    // 59.
    EXPECT_EQ(r.worked(), 2u);
    EXPECT_EQ(r.confirmed(), 1u);
    EXPECT_EQ(r.region(160).qsos, 2u);
    // The LoTW confirmation of OE1XYZ alone is enough for the region, although OE1ABC has none.
    EXPECT_TRUE(r.region(160).confirmed);
    EXPECT_EQ(r.region(59).qsos, 2u);
    EXPECT_FALSE(r.region(59).confirmed);
    // The outcomes add up to every record: 4 counted, 4 not placed (three French, one American), 1
    // early and 1 malformed make 10.
    EXPECT_EQ(r.records(), 10u);
    EXPECT_EQ(r.counted(), 4u);
    EXPECT_EQ(r.not_placed(), 4u);
    EXPECT_EQ(r.early(), 1u);
    EXPECT_EQ(r.malformed(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    // Records are numbered from 1, and the malformed one, whose length is "x", is the tenth.
    EXPECT_EQ(notices[0].record, 10u);

    const std::vector<UnplacedGroup> groups = r.unplaced_groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].status, ContactStatus::needs_answer);
    EXPECT_EQ(groups[0].topic, "postal_code");
    // The count is of contacts and the list is of different calls: F6XYZ was logged twice, so 3
    // contacts show 2 calls.
    EXPECT_EQ(groups[0].count, 3u);
    EXPECT_EQ(groups[0].calls, (std::vector<std::string>{"F5ABC", "F6XYZ"}));
    EXPECT_EQ(groups[1].status, ContactStatus::not_eu);
    const std::vector<EarlyGroup> early = r.early_groups();
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].country, "Austria");
    EXPECT_EQ(early[0].calls, std::vector<std::string>{"OE3ABC"});
}

TEST(AwardReport, GroupsShowAFewCallsEach) {
    std::string log;
    // Twenty different French calls, F0ABC to F19ABC, none with an answer, so all wait on the same
    // question and form one group.
    for (int i = 0; i < 20; ++i) log += f("CALL", "F" + std::to_string(i) + "ABC") + " <EOR>\n";
    const std::vector<UnplacedGroup> groups = report_of(log).unplaced_groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 20u);
    // Only the list of examples is cut off; the count above still covers all twenty.
    EXPECT_EQ(groups[0].calls.size(), kExampleCalls);
    EXPECT_NE(render_text(report_of(log), false).find("F0ABC, F1ABC, F2ABC, F3ABC, F4ABC, ...\n"), std::string::npos);
}

TEST(AwardReport, JsonHoldsTheCountsAndEachRegionWorked) {
    const nlohmann::json j = nlohmann::json::parse(render_json(report_of(kLog)));
    EXPECT_EQ(j["worked"], 2);
    EXPECT_EQ(j["confirmed"], 1);
    ASSERT_EQ(j["regions"].size(), 2u);
    // The keys it always had; the first contacts follow them.
    nlohmann::json first = j["regions"][0];
    // Works on a copy, so the parsed report stays whole. With these three keys taken out, the rest
    // must match exactly, and a key added elsewhere in a region fails the comparison.
    for (const char* key : {"confirmed_by", "first", "first_confirmed"}) first.erase(key);
    EXPECT_EQ(first, nlohmann::json::parse(
                         R"({"region":59,"name":"Sued Bayern","country":"Germany","qsos":2,"confirmed":false})"));
    EXPECT_EQ(j["regions"][1]["region"], 160);
    EXPECT_EQ(j["regions"][1]["confirmed"], true);
    // Austria: worked one of its nine, the others missing.
    const auto& countries = j["countries"];
    // Looked up by name, so the test does not depend on the order of the countries.
    const auto austria = std::find_if(countries.begin(), countries.end(),
                                      [](const auto& c) { return c["country"] == "Austria"; });
    ASSERT_NE(austria, countries.end());
    EXPECT_EQ((*austria)["worked"], 1);
    // Both Viennese contacts fall in one region, so every Austrian region but that one is missing.
    EXPECT_EQ((*austria)["missing"].size(), static_cast<std::size_t>((*austria)["regions"]) - 1);
    EXPECT_EQ(j["not_placed"][0]["count"], 3);
    EXPECT_EQ(j["before_validity"][0]["country"], "Austria");
}

TEST(AwardReport, TsvHasARowForEveryRegion) {
    const std::string tsv = render_tsv(report_of(kLog));
    // The columns it always had, the first contacts' after them.
    EXPECT_EQ(tsv.rfind("region\tname\tcountry\tqsos\tconfirmed\t", 0), 0u);
    // One line for the heading and one for each region, worked or not, each ended by a newline.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), kRegionCount + 1);
    // The leading newline ties the number to the start of a row; without it, a search for 59 could
    // also match inside 159.
    EXPECT_NE(tsv.find("\n160\tWien\tAustria\t2\tyes\t"), std::string::npos);
    EXPECT_NE(tsv.find("\n59\tSued Bayern\tGermany\t2\tno\t"), std::string::npos);
    // A region without contacts still has its row, with 0 and "no". Its name is in UTF-8 here,
    // where \xC3\xA7 is the c with a cedilla.
    EXPECT_NE(tsv.find("\n111\tA\xC3\xA7ores\tPortugal\t0\tno\t"), std::string::npos);
}

TEST(AwardReport, TextSaysTheSameInColourAndWithout) {
    const AwardReport r = report_of(kLog);
    const std::string plain = render_text(r, false);
    const std::string colour = render_text(r, true);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_NE(colour.find("\x1b["), std::string::npos);
    // Without its colour sequences the coloured text is the plain one.
    std::string stripped;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        // Skips from the escape character to the 'm' that ends a colour sequence; the loop's own
        // step then passes the 'm'. What remains must equal the plain text byte for byte, so
        // colour may add nothing else, not even spacing.
        if (colour[i] == '\x1b') {
            i = colour.find('m', i);
            continue;
        }
        stripped += colour[i];
    }
    EXPECT_EQ(stripped, plain);

    // In the grid a star marks a confirmed region and a plus one that is worked only, so 160 and
    // 59 show one of each. The other pieces pin the missing list, the advice for waiting contacts,
    // the early group and the malformed count.
    for (const char* piece : {"Euro-Regions worked: 2 of 242, confirmed: 1\n", " 160*", "  59+",
                              "  missing: 161 Salzburg, 162 Niederoesterreich, 163 Burgenland,",
                              "  needs_answer: France: Insert the first two figures of the Zip Code:\n"
                              "    3 contacts, 2 calls: F5ABC, F6XYZ\n"
                              "    set APP_TARVEN_ANSWER; run tarven --needed to list them\n",
                              "Austria, valid from 1995-01-01: 1 contact: OE3ABC", "1 malformed"})
        EXPECT_NE(plain.find(piece), std::string::npos) << piece << "\n" << plain;
    // Every region number is in the grid.
    for (int n : {1, 100, 241, 242}) EXPECT_NE(plain.find(" " + std::to_string(n)), std::string::npos) << n;
}

}  // namespace
}  // namespace tarven
