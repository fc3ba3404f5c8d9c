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
#include "log/contact_fields.h"
#include "rules/rules.h"

namespace tarven {

class AnswerBook;

// What the judging takes besides a record's fields.
struct JudgeSettings {
    const AnswerBook* answers = nullptr;  // the --answers files; none when null
};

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

// judge_contact for a whole log, into one contact made again for each
// record, its strings keeping their room from one record to the next.
// Nothing is remembered from one record to the next: most calls of a log
// come once or twice, and judging one costs about what finding it would.
class ContactJudge {
public:
    explicit ContactJudge(const AnswerBook* answers = nullptr) : answers_(answers) {}
    // The same as judge_contact(fields, answers); valid until the next call.
    const Contact& judge(const ContactFields& fields);

private:
    Contact contact_;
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
