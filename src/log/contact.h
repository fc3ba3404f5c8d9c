// A logged contact judged by the rules: its call, the answer its fields
// give to the rule's question, the date checked against the country's
// validity, and the words a log or a report uses for the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/adif_reader.h"
#include "rules/rules.h"

namespace tarven {

class AnswerBook;

// What the judging takes besides a record's fields.
struct JudgeSettings {
    const AnswerBook* answers = nullptr;  // the --answers files; none when null
};

// The fields of a record that the award needs (the first of each name).
struct ContactFields {
    std::optional<std::string_view> call;
    std::optional<std::string_view> qso_date;
    std::optional<std::string_view> answer;    // APP_TARVEN_ANSWER
    std::optional<std::string_view> darc_dok;  // DARC_DOK
    std::optional<std::string_view> state;     // STATE
    std::optional<std::string_view> iota;      // IOTA
    std::optional<std::string_view> qsl_rcvd;
    std::optional<std::string_view> lotw_qsl_rcvd;
};

// The fields the annotation writes, and replaces when they are there already.
inline constexpr std::string_view kRegionField = "APP_TARVEN_ER";
inline constexpr std::string_view kRegionNameField = "APP_TARVEN_ER_NAME";
inline constexpr std::string_view kStatusField = "APP_TARVEN_STATUS";
inline constexpr std::string_view kAnswerField = "APP_TARVEN_ANSWER";

// True for APP_TARVEN_ER, APP_TARVEN_ER_NAME and APP_TARVEN_STATUS (any case).
bool is_annotation_field(std::string_view name);

// The fields of a record; `annotated` tells whether it carries annotations.
ContactFields contact_fields(const AdifSegment& record, bool* annotated = nullptr);
// The same into `fields`, for a loop over records: every field is set.
void read_contact_fields(const AdifSegment& record, ContactFields& fields, bool* annotated = nullptr);

// What became of a contact.
enum class ContactStatus : std::uint8_t {
    placed,           // counts for `region`
    needs_answer,     // the rule asks a question no field answers
    refused,          // the answer found is not accepted
    not_eu,
    bad_callsign,
    cannot_place,
    before_validity,  // placed, but before the first date its country counts from
    no_call,          // the record has no CALL
    bad_date,         // QSO_DATE is not a date
};
std::string_view contact_status_name(ContactStatus status);

struct Contact {
    ContactStatus status = ContactStatus::no_call;
    std::string call;          // as the search reads it (upper-cased); the CALL as written when unreadable
    Resolution resolution;     // what the rules said, with the answer when one was used (its `call` empty)
    std::string answer;        // the answer given to the question, if any
    std::string_view answer_from;  // the field or answers file it came from; empty when none
    std::size_t answer_line = 0;   // the answers file's line; 0 for a field
    std::optional<Date> date;  // QSO_DATE, when it is one
    std::string date_written;  // bad_date: QSO_DATE as written
    bool confirmed = false;    // QSL_RCVD or LOTW_QSL_RCVD is Y or V
    RegionNumber region = kNoRegion;  // placed: the region that counts
};

// Judges a contact as the interactive search would, with the answer taken
// from its fields; an answers file's answer for the call comes after
// APP_TARVEN_ANSWER and before the other fields.
Contact judge_contact(const ContactFields& fields, const AnswerBook* answers = nullptr);

// judge_contact for a whole log: calls come again and again, and each
// distinct call with its answer fields is judged once (a bounded cache).
class ContactJudge {
public:
    explicit ContactJudge(const AnswerBook* answers = nullptr);
    ~ContactJudge();
    ContactJudge(const ContactJudge&) = delete;
    ContactJudge& operator=(const ContactJudge&) = delete;
    // The same as judge_contact(fields, answers); valid until the next call.
    const Contact& judge(const ContactFields& fields);

private:
    static constexpr std::size_t kSlots = 4096;
    static constexpr std::size_t kWays = 4;
    struct Slot {
        bool used = false;
        std::uint64_t last_use = 0;
        std::string key;
        Contact contact;      // as judge_call left it, then with the last date applied
        ContactStatus status = ContactStatus::no_call;  // before the date
        RegionNumber region = kNoRegion;
    };
    std::vector<Slot> cache_;
    std::vector<std::uint32_t> tags_;  // by slot: half its key's hash, 0 when unused
    std::uint64_t uses_ = 0;
    // Half the hashes of calls seen once: a call takes a slot only when it
    // comes again, so a log of calls that never repeat does not churn the slots.
    static constexpr std::size_t kSeen = 8192;
    std::vector<std::uint32_t> seen_;
    Contact once_;  // a contact judged without a slot
    const AnswerBook* answers_;
};

// The value of APP_TARVEN_STATUS: "WORD: why"; empty for a placed contact.
std::string status_text(const Contact& contact);

// Which field answers the question the call's rule asks, besides
// APP_TARVEN_ANSWER; empty when no standard field does.
std::string_view answer_field_for(const Resolution& alone);

// "YYYYMMDD" as a calendar date.
std::optional<Date> read_adif_date(std::string_view text);

std::string date_text(const Date& date);  // "YYYY-MM-DD"

}  // namespace tarven
