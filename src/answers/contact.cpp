// A contact judged from its fields, as the interactive search would judge
// the call typed with the answer its fields give.
#include "answers/contact.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "answers/answer_sheet.h"
#include "answers/other_contacts.h"
#include "answers/hand_region.h"
#include "answers/portable_call.h"
#include "answers/position_answer.h"
#include "answers/state_answer.h"
#include "answers/written_answer.h"
#include "text/text.h"

namespace tarven {

namespace {

// A typed line holds no more.
constexpr std::size_t kMaxTyped = 255;

constexpr std::string_view kCallTooLong = "the call is longer than a typed line (255 characters)";
constexpr std::string_view kCallUnreadable = "the call cannot be read (Redo from start)";
constexpr std::string_view kAnswerTooLong = "the answer is longer than a typed line (255 characters)";

// The record's value of the field a rule names.
std::optional<std::string_view> field_named(const ContactFields& fields, std::string_view name) {
    if (name == "DARC_DOK") return fields.darc_dok;
    if (name == "IOTA") return fields.iota;
    if (name == "STATE") return fields.state;
    return std::nullopt;
}

bool is_confirmation(std::optional<std::string_view> value) {
    const auto v = given_value(value);
    return v && v->size() == 1 && (upper((*v)[0]) == 'Y' || upper((*v)[0]) == 'V');
}

ContactStatus status_of(Status status) {
    switch (status) {
    case Status::placed: return ContactStatus::placed;
    case Status::needs_answer: return ContactStatus::needs_answer;
    case Status::refused: return ContactStatus::refused;
    case Status::not_eu: return ContactStatus::not_eu;
    case Status::bad_callsign: return ContactStatus::bad_callsign;
    case Status::cannot_place: return ContactStatus::cannot_place;
    }
    return ContactStatus::cannot_place;
}

// A verdict's lines as one message, in UTF-8.
void append_joined(std::string& out, const Lines& lines) { append_cp850_as_utf8(out, message_text(lines)); }

// A question's prompt in UTF-8, without its outer blanks, onto `out`: kept
// for the run with the prompt it was made from, a slot for each place a
// prompt lies at and compared in full, as every waiting contact of a rule
// names its one prompt.
void append_prompt(std::string& out, std::string_view prompt) {
    struct Kept {
        std::string prompt;
        std::string text;
    };
    thread_local std::array<Kept, 64> kept;
    Kept& k = kept[(reinterpret_cast<std::uintptr_t>(prompt.data()) >> 3) % kept.size()];
    if (k.prompt.size() != prompt.size() || k.prompt != prompt || k.text.empty()) {
        k.prompt.assign(prompt);
        k.text.clear();
        append_cp850_as_utf8(k.text, trim_blanks(prompt));
        if (k.text.empty()) {
            k.prompt.clear();
            return;
        }
    }
    out += k.text;
}

}  // namespace

std::string_view contact_status_name(ContactStatus status) {
    switch (status) {
    case ContactStatus::placed: return "placed";
    case ContactStatus::needs_answer: return "needs_answer";
    case ContactStatus::refused: return "refused";
    case ContactStatus::not_eu: return "not_eu";
    case ContactStatus::bad_callsign: return "bad_callsign";
    case ContactStatus::cannot_place: return "cannot_place";
    case ContactStatus::before_validity: return "before_validity";
    case ContactStatus::no_call: return "no_call";
    case ContactStatus::bad_date: return "bad_date";
    case ContactStatus::at_sea_or_air: return "at_sea_or_air";
    }
    return "";
}

std::string_view answer_field_for(const Resolution& alone) {
    if (alone.status != Status::needs_answer || !alone.rule || !alone.question) return {};
    return rule_for(*alone.rule).field.name;
}

std::optional<Date> read_adif_date(std::string_view text) {
    if (text.size() != 8) text = trim_space(text);
    if (text.size() != 8) return std::nullopt;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
    }
    auto number = [&text](std::size_t from, std::size_t count) {
        int n = 0;
        for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const Date d{number(0, 4), number(4, 2), number(6, 2)};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > days) return std::nullopt;
    return d;
}

namespace {

// The answer remembered for a contact that neither its record, the answers
// files nor its fields answer: the book's, by the call as logged and then
// by its home call. Into `c`'s answer_call and answer_date, and `from`.
std::optional<std::string> book_answer(const ContactFields& fields, const JudgeSettings& settings, Contact& c,
                                       std::string_view& from) {
    if (!settings.book) return std::nullopt;
    std::optional<Date> date;
    if (fields.qso_date) date = read_adif_date(*fields.qso_date);
    {
        for (const std::string* call : {&c.call, &c.home_call}) {
            if (call->empty()) continue;
            if (auto found = settings.book->find(*call)) {
                c.answer_call = *call;
                c.answer_date = nearest_date(found->dates, date);
                from = kBookSource;
                return std::move(found->answer);
            }
        }
    }
    return std::nullopt;
}

// The answer the record's position gives (a locator a log holds for many
// calls is none); the candidates into `c` where it did not decide.
std::optional<std::string> position_answer(const ContactFields& fields, const JudgeSettings& settings,
                                           const Resolution& asking, Contact& c, std::string_view& from) {
    if (!fields.gridsquare && !(fields.lat && fields.lon)) return std::nullopt;
    auto trusted = [](const void* others, std::string_view locator) {
        return static_cast<const OtherContacts*>(others)->trusted_locator(locator);
    };
    PositionAnswer p = settings.others ? answer_from_position(fields, asking, trusted, settings.others)
                                       : answer_from_position(fields, asking);
    if (p.from.empty()) return std::nullopt;
    c.locator = std::move(p.locator);
    if (p.answer.empty()) {
        c.position_candidates = std::move(p.candidates);
        return std::nullopt;
    }
    from = p.from;
    return std::move(p.answer);
}

// The answer another contact of the call carries, the nearest in date.
std::optional<std::string> other_contact_answer(const ContactFields& fields, const JudgeSettings& settings,
                                                Contact& c, std::string_view& from) {
    std::optional<Date> date;
    if (fields.qso_date) date = read_adif_date(*fields.qso_date);
    if (settings.others) {
        if (const auto other = settings.others->find(c.call, date)) {
            c.answer_call = c.call;
            c.answer_date = other->date;
            from = kOtherContactSource;
            return std::string(other->answer);
        }
    }
    return std::nullopt;
}

// The answer the callbook's entry gives, by the call as logged and then by
// its home call, when it places the contact; into `c` and `from`.
std::optional<std::string> callbook_answer_for(const JudgeSettings& settings, const CallsignParts& parts,
                                               const Resolution& asking, Contact& c, std::string_view& from) {
    for (const std::string* call : {&c.call, &c.home_call}) {
        if (call->empty()) continue;
        const auto entry = settings.callbook->find_callbook(*call);
        if (!entry) continue;
        auto given = callbook_answer(*entry, parts, asking);
        if (!given) continue;
        c.answer_call = *call;
        c.answer_date = entry->fetched;
        c.answer_service = entry->service;
        c.answer_by_dok = given->by_dok;
        from = kCallbookSource;
        return std::move(given->answer);
    }
    return std::nullopt;
}

// The answer for a contact whose call's rule asks (`asking`), the first that
// applies, as written: APP_TARVEN_ANSWER, the answers files, then the one
// field that answers this question, then the book, the station's position
// and the call's other contacts. A sheet's row that the program wrote from another source, its
// answer unchanged, is no answer of the user's: the source answers. Into
// `c`'s answer, answer_from and answer_line; false when none applies.
bool find_answer(const ContactFields& fields, const JudgeSettings& settings, std::string_view call_as_logged,
                 const CallsignParts& parts, const Resolution& asking, Contact& c) {
    // Looked up even when the record answers itself: the row matched a contact.
    const auto looked_up = settings.answers ? settings.answers->find(call_as_logged) : std::nullopt;
    const SheetAnswers::Found* found = looked_up ? &*looked_up : nullptr;
    if (const auto own = given_value(fields.answer)) {
        c.answer.assign(*own);
        c.answer_from = kAnswerField;
        return true;
    }
    const bool typed = found && (found->from.empty() || same_letters(found->from, "typed"));
    if (found && typed) {
        c.answer.assign(found->answer);
        c.answer_from = found->file;
        c.answer_line = found->line;
        return true;
    }
    // Each field answers only its own question: the field the rule reads
    // (DARC_DOK, IOTA), then STATE wherever the country's code fixes the answer.
    std::string_view from;
    std::optional<std::string> answer;
    const AnswerField& field = rule_for(*asking.rule).field;
    if (field.answer) {
        const auto value = given_value(field_named(fields, field.name));
        std::string read;
        if (value && field.answer(*value, read)) {
            answer = std::move(read);
            from = field.name;
        }
    }
    if (!answer) {
        if (const auto state = given_value(fields.state)) {
            answer = answer_from_state(asking, *state);
            if (answer) from = "STATE";
        }
    }
    if (!answer) answer = book_answer(fields, settings, c, from);
    if (!answer) answer = position_answer(fields, settings, asking, c, from);
    if (!answer) answer = other_contact_answer(fields, settings, c, from);
    if (!answer && settings.callbook) answer = callbook_answer_for(settings, parts, asking, c, from);
    if (answer) c.position_candidates.clear();
    if (answer && from != kLocatorSource) c.locator.clear();
    if (found && !(answer && same_letters(*answer, found->answer))) {
        c.answer_call.clear();
        c.answer_date.reset();
        c.answer_service.clear();
        c.answer_by_dok = false;
        c.locator.clear();
        c.answer.assign(found->answer);
        c.answer_from = found->file;
        c.answer_line = found->line;
        return true;
    }
    if (!answer) return false;
    c.answer = std::move(*answer);
    c.answer_from = from;
    return true;
}

// An answer "ER 136" from APP_TARVEN_ANSWER or the answers files: the
// contact placed there, whatever the rules decided (`c.resolution`).
bool place_by_hand_answer(const ContactFields& fields, const JudgeSettings& settings, std::string_view call_as_logged,
                          Contact& c) {
    const auto own = given_value(fields.answer);
    std::optional<RegionNumber> region = own ? region_by_hand(*own) : std::nullopt;
    std::optional<SheetAnswers::Found> found;
    if (!own && settings.answers && (found = settings.answers->find(call_as_logged)))
        region = region_by_hand(found->answer);
    if (!region) return false;
    c.answer.assign(own ? *own : std::string_view(found->answer));
    c.answer_from = own ? kAnswerField : found->file;
    c.answer_line = own ? 0 : found->line;
    place_by_hand(c.resolution, *region);
    c.status = ContactStatus::placed;
    c.region = *region;
    c.by_hand = true;
    return true;
}

// A position's candidates that all place the contact in one region answer
// it (the Swedish letters L and M of Skaane): the candidates are its answer.
void place_by_candidates(const CallsignParts& parts, Contact& c) {
    std::string_view rest = c.position_candidates;
    std::optional<Resolution> first;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        // Each in the question's form, from the rule's table: judged as typed.
        Resolution r = c.resolution;
        judge_position_answer(parts, r, rest.substr(0, bar));
        if (r.status != Status::placed || (first && first->region != r.region)) return;
        if (!first) first = std::move(r);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }
    if (!first) return;
    c.resolution = std::move(*first);
    c.answer = std::move(c.position_candidates);
    c.position_candidates.clear();
    c.answer_from = c.locator.empty() ? kCoordinatesSource : kLocatorSource;
}

// What the call and the answer found for it decide, before the date. Into
// `c`, which may hold an earlier contact: every member is set again (made
// in place, a contact is not copied for every record).
void judge_call(const ContactFields& fields, const JudgeSettings& settings, Contact& c) {
    c.status = ContactStatus::no_call;
    c.answer.clear();
    c.answer_from = {};
    c.answer_line = 0;
    c.answer_call.clear();
    c.answer_date.reset();
    c.answer_service.clear();
    c.answer_by_dok = false;
    c.home_call.clear();
    c.marker = {};
    c.special_event = false;
    c.by_hand = false;
    c.date.reset();
    c.date_written.clear();
    c.confirmed = false;
    c.region = kNoRegion;
    c.locator.clear();
    c.position_candidates.clear();
    const auto call = given_value(fields.call);
    // A call that cannot be judged: the resolution holds why alone.
    auto unjudged = [&c](ContactStatus status, std::string_view call_as_written, std::string_view message) {
        c.status = status;
        c.call.assign(call_as_written);
        c.resolution = Resolution{};
        if (status == ContactStatus::bad_callsign) {
            c.resolution.status = Status::bad_callsign;
            c.resolution.messages.push_back(message);
        }
    };
    if (!call) return unjudged(ContactStatus::no_call, {}, {});
    if (call->size() > kMaxTyped) return unjudged(ContactStatus::bad_callsign, *call, kCallTooLong);
    if (!read_callsign(*call, c.call)) return unjudged(ContactStatus::bad_callsign, *call, kCallUnreadable);

    // A portable call is judged by its home call; one at sea or in the air
    // belongs to no region.
    std::string_view judged_call = c.call;
    if (settings.home_calls) {
        const HomeCall home = home_call(c.call);
        if (home.marker == HomeCall::Marker::at_sea_or_air) {
            c.marker = home.stripped;
            return unjudged(ContactStatus::at_sea_or_air, c.call, {});
        }
        if (home.marker == HomeCall::Marker::portable) {
            c.marker = home.stripped;
            c.home_call.assign(home.call);
            judged_call = c.home_call;
        }
    }
    // Upper-cased already: decomposed once for every judgement below. The
    // call is the contact's own, not repeated in its resolution.
    CallsignParts parts;
    decompose_pieces(judged_call, parts);

    c.resolution = resolve_parts(parts, std::nullopt);
    if (place_by_hand_answer(fields, settings, *call, c)) return;
    if (c.resolution.status == Status::needs_answer && find_answer(fields, settings, *call, parts, c.resolution, c)) {
        if (c.answer.size() > kMaxTyped) {
            c.resolution.status = Status::refused;
            c.resolution.messages = Lines{kAnswerTooLong};
        } else {
            bool padded = false;
            // A position's answer comes from the rule's own table, in the
            // question's form: judged as typed.
            if (placed_by_position(c))
                judge_position_answer(parts, c.resolution, c.answer);
            else
                judge_written_answer(parts, c.resolution, c.answer, &padded);
            if (padded && c.answer_line > 0 && settings.answers) settings.answers->note_padded(c.answer_from);
        }
    } else if (c.resolution.status == Status::needs_answer && !c.position_candidates.empty()) {
        place_by_candidates(parts, c);
    }
    c.status = status_of(c.resolution.status);
    if (c.status == ContactStatus::placed) {
        c.region = c.resolution.region;
        c.special_event = is_special_event(parts);
    }
}

// The date and the confirmation, which are the contact's own.
void judge_date(Contact& c, const ContactFields& fields) {
    const std::optional<std::string_view> kinds[] = {fields.qsl_rcvd, fields.lotw_qsl_rcvd, fields.eqsl_qsl_rcvd,
                                                     fields.dcl_qsl_rcvd};
    c.confirmed_by = 0;
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (is_confirmation(kinds[i])) c.confirmed_by |= static_cast<std::uint8_t>(1u << i);
    c.confirmed = (c.confirmed_by & 3u) != 0;
    // The date counts wherever the call belongs to a member state whose
    // validity applies: an early contact needs no answer.
    const bool dated = c.status == ContactStatus::placed || c.status == ContactStatus::needs_answer ||
                       c.status == ContactStatus::refused;
    if (fields.qso_date) c.date = read_adif_date(*fields.qso_date);
    if (dated && !c.resolution.country.empty() && given_value(fields.qso_date)) {
        if (!c.date) {
            c.status = ContactStatus::bad_date;
            c.date_written = std::string(trim_space(*fields.qso_date));
            c.region = kNoRegion;
        } else if (*c.date < c.resolution.valid_from) {
            c.status = ContactStatus::before_validity;
            c.region = kNoRegion;
        }
    }
    if (c.status != ContactStatus::placed) c.special_event = false;
}

}  // namespace

Resolution resolve_as_written(const CallsignParts& parts, std::optional<std::string_view> written) {
    Resolution alone = resolve_parts(parts, std::nullopt);
    // A rule that asks nothing reads no answer: the call alone decides.
    if (!written || alone.status != Status::needs_answer) return alone;
    return resolve_written(parts, alone, *written);
}

Contact judge_contact(const ContactFields& fields, const JudgeSettings& settings) {
    Contact c;
    judge_call(fields, settings, c);
    judge_date(c, fields);
    if (settings.ledger) settings.ledger->judged(c);
    return c;
}

Contact judge_contact(const ContactFields& fields, const SheetAnswers* answers) {
    JudgeSettings settings;
    settings.answers = answers;
    return judge_contact(fields, settings);
}

const Contact& ContactJudge::judge(const ContactFields& fields) {
    judge_call(fields, settings_, contact_);
    judge_date(contact_, fields);
    if (settings_.ledger) settings_.ledger->judged(contact_);
    return contact_;
}

namespace {

// Whether `from` names the source `source`: its size, then its bytes in a
// compare of a size known here (asked a few times for every contact).
template <const std::string_view& source>
bool from_source(std::string_view from) {
    return from.size() == source.size() && std::memcmp(from.data(), source.data(), source.size()) == 0;
}

}  // namespace

bool placed_by_position(const Contact& c) {
    return from_source<kLocatorSource>(c.answer_from) || from_source<kCoordinatesSource>(c.answer_from);
}

bool placed_with_status(const Contact& c) {
    return !c.home_call.empty() || c.by_hand || from_source<kBookSource>(c.answer_from) ||
           from_source<kOtherContactSource>(c.answer_from) || from_source<kCallbookSource>(c.answer_from) ||
           placed_by_position(c);
}

void append_status_text(std::string& out, const Contact& c) {
    const Resolution& r = c.resolution;
    if (c.status == ContactStatus::placed && !placed_with_status(c)) return;
    if (c.status == ContactStatus::placed && c.by_hand) {
        out += kPlacedByHand;
        return;
    }
    out += contact_status_name(c.status);
    out += ": ";
    switch (c.status) {
    case ContactStatus::placed:
        if (!c.home_call.empty()) {
            out += "by its home call ";
            out += printable(c.home_call);
        }
        if (c.answer_from == kBookSource || c.answer_from == kOtherContactSource) {
            if (!c.home_call.empty()) out += ", ";
            out += c.answer_from == kBookSource ? "by the answer given for " : "by another contact of ";
            out += printable(c.answer_call);
            if (c.answer_date) {
                out += " on ";
                append_date_text(out, *c.answer_date);
            }
        }
        if (c.answer_from == kCallbookSource) {
            if (!c.home_call.empty()) out += ", ";
            out += c.answer_by_dok ? "by the callbook's DOK for " : "by the callbook's address for ";
            out += printable(c.answer_call);
            out += " (";
            out += printable(c.answer_service);
            if (c.answer_date) {
                out += ", ";
                append_date_text(out, *c.answer_date);
            }
            out += ')';
        }
        if (placed_by_position(c)) {
            if (!c.home_call.empty()) out += ", ";
            if (c.locator.empty()) {
                out += "by its coordinates";
            } else {
                out += "by its locator ";
                out += printable(c.locator);
            }
        }
        return;
    case ContactStatus::needs_answer:
        out += topic_name(r.question->topic);
        out += ": ";
        append_prompt(out, r.question->prompt);
        return;
    case ContactStatus::refused: {
        out += '\'';
        out += printable(c.answer);
        out += "' from ";
        out += c.answer_from;
        if (c.answer_line != 0) {
            out += ':';
            out += std::to_string(c.answer_line);
        }
        out += ": ";
        const std::size_t before = out.size();
        append_joined(out, r.messages);
        if (out.size() == before) out += "the answer is not accepted";
        return;
    }
    case ContactStatus::not_eu:
    case ContactStatus::bad_callsign:
    case ContactStatus::cannot_place: append_joined(out, r.messages); return;
    case ContactStatus::before_validity:
        append_date_text(out, *c.date);
        out += " is before ";
        append_date_text(out, r.valid_from);
        out += " (";
        out += r.country;
        out += ')';
        return;
    case ContactStatus::no_call: out += "the record has no CALL"; return;
    case ContactStatus::at_sea_or_air:
        out += printable(c.marker);
        out += " contacts count for no region";
        return;
    case ContactStatus::bad_date:
        out += "QSO_DATE '";
        out += printable(c.date_written);
        out += "' is not a date (YYYYMMDD)";
        return;
    }
}

std::string status_text(const Contact& c) {
    std::string out;
    append_status_text(out, c);
    return out;
}

}  // namespace tarven
