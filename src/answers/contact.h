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

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"
#include "answers/book_lookup.h"
#include "answers/callbook_entry.h"
#include "rules/rules.h"

namespace tarven {

class OtherContacts;
class SheetAnswers;

// How the logbook front ends judge a contact, besides its fields.
struct JudgeSettings {
    // The --answers files: a call's answer when the record gives none of
    // its own in APP_TARVEN_ANSWER.
    const SheetAnswers* answers = nullptr;
    // A call ending in /P, /M, /A, /QRP, /QRPP or /LH is judged as the call
    // without it; /MM and /AM count for no region.
    bool home_calls = true;
    // The answers book: a call's answer when neither the record, the
    // --answers files nor the record's fields give one.
    const AnswerBook* book = nullptr;
    // The answers the call's other contacts carry in the same logs: after
    // the book.
    const OtherContacts* others = nullptr;
    // The callbook's entries fetched by --lookup: last of all.
    const CallbookEntries* callbook = nullptr;
    // Told of every contact judged, when set.
    AnswerLedger* ledger = nullptr;
};

// The answer_from of an answer the book gave.
inline constexpr std::string_view kBookSource = "book";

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
    at_sea_or_air,    // signed /MM or /AM: in no region
};
std::string_view contact_status_name(ContactStatus status);

struct Contact {
    ContactStatus status = ContactStatus::no_call;
    std::string call;          // as the search reads it (upper-cased); the CALL as written when unreadable
    Resolution resolution;     // what the rules said, with the answer when one was used (its `call` empty)
    std::string answer;        // the answer given to the question as written, if any
    std::string_view answer_from;  // the field, or the answers file, it came from; empty when none
    std::size_t answer_line = 0;   // the answers file's line; 0 for a field
    std::string answer_call;   // book, another contact: the call the answer was given for
    std::optional<Date> answer_date;  // book, another contact: of the contact it placed nearest to this one;
                                      // callbook: the day the entry was fetched
    std::string answer_service;  // callbook: the service that gave the answer
    bool answer_by_dok = false;  // callbook: its DOK answered, not its address
    std::string home_call;     // the call judged, when a portable marker was taken off; else empty
    std::string_view marker;   // the marker(s) taken off ("/P", "/MM"), a view into `call`
    bool special_event = false;  // placed from a special-event call (DP75HSC): to be checked
    bool by_hand = false;        // placed by an answer "ER 136", whatever the rules say
    std::optional<Date> date;  // QSO_DATE, when it is one
    std::string date_written;  // bad_date: QSO_DATE as written
    bool confirmed = false;    // QSL_RCVD or LOTW_QSL_RCVD is Y or V
    // A bit each, 1 to 8, when it is Y or V: QSL_RCVD, LOTW_QSL_RCVD,
    // EQSL_QSL_RCVD, DCL_QSL_RCVD (the award's kinds of confirmation).
    std::uint8_t confirmed_by = 0;
    RegionNumber region = kNoRegion;  // placed: the region that counts
    // GRIDSQUARE: the locator that answered, upper-cased; else empty.
    std::string locator;
    // The answers a position left open ("TO|CN"), when nothing answered.
    std::string position_candidates;
};

// Judges a contact as the interactive search would, with the answer taken,
// the first that applies, from APP_TARVEN_ANSWER, the answers files, or the
// field that answers the call's question (DARC_DOK, IOTA, STATE), put into
// the question's form (answer_as_asked) and then judged as if typed.
Contact judge_contact(const ContactFields& fields, const JudgeSettings& settings = {});
Contact judge_contact(const ContactFields& fields, const SheetAnswers* answers);

// judge_contact for a whole log, into one contact made again for each
// record, its strings keeping their room from one record to the next.
// Nothing is remembered from one record to the next: most calls of a log
// come once or twice, and judging one costs about what finding it would.
class ContactJudge {
public:
    explicit ContactJudge(const JudgeSettings& settings = {}) : settings_(settings) {}
    explicit ContactJudge(const SheetAnswers* answers) { settings_.answers = answers; }
    // The same as judge_contact(fields, settings); valid until the next call.
    const Contact& judge(const ContactFields& fields);

private:
    JudgeSettings settings_;
    Contact contact_;
};

// What the program decides for `parts` with an answer as a person writes it:
// the call alone, and where its rule asks, the answer put into the
// question's form first. The same as resolve_parts(parts, written) for
// every answer already in that form.
Resolution resolve_as_written(const CallsignParts& parts, std::optional<std::string_view> written);

// The value of APP_TARVEN_STATUS: "WORD: why"; for a placed contact empty,
// or "placed: by its home call CALL" when a portable marker was taken off,
// "placed: by the answer given for CALL on DATE" when the book answered
// (both, in that order, for a portable call the book answered), "placed:
// by the callbook's address for CALL (SERVICE, DATE)" when the callbook did,
// or "placed: by hand" for an answer "ER 136".
std::string status_text(const Contact& contact);
// Whether a placed contact has a status all the same.
bool placed_with_status(const Contact& contact);
// True when the contact's answer came from its position (GRIDSQUARE, LAT/LON).
bool placed_by_position(const Contact& contact);
// The same, onto the end of `out`.
void append_status_text(std::string& out, const Contact& contact);

// Which field answers the question the call's rule asks, besides
// APP_TARVEN_ANSWER: the field its rule names (DARC_DOK, IOTA, or STATE
// where the country's codes are the answers); empty when none does. STATE
// may still answer through the rule's codes.
std::string_view answer_field_for(const Resolution& alone);

// "YYYYMMDD" as a calendar date.
std::optional<Date> read_adif_date(std::string_view text);


}  // namespace tarven
