// The rules by name, answers read as the console reads them, and the
// resolver that turns a call and an answer into what the program decides.
#include <algorithm>
#include <array>
#include <cstring>

#include "text/text.h"
#include "rules/common.h"

namespace tarven {

namespace {

// Indexed by RuleId.
constexpr std::array<const Rule*, kRuleCount> kRules = {
    &kItaly,   &kFrance,       &kGermany,       &kFormerGdr, &kSpain,    &kPortugal, &kBelgium,
    &kNetherlands, &kNetherlandsPj, &kNetherlandsP4, &kEngland, &kScotland, &kWales, &kIreland,
    &kDenmark, &kFinland,      &kSweden,        &kEstonia,   &kLatvia,   &kLithuania, &kAustria,
    &kHungary, &kSlovenia,     &kGreece,        &kCyprus,    &kMalta,    &kRomania,  &kBulgaria,
    &kPoland,  &kCzech,        &kSlovakia,
};

// The lines without the empty ones, which only space the screen.
Lines printed(const Lines& lines) {
    Lines out;
    for (std::string_view line : lines) {
        // Order is kept and blank lines are dropped wherever they stand, so {"The code you entered
        // is wrong, please try again", ""} comes out as one line; a list of blanks alone comes out
        // empty.
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// A declined verdict as the resolver reports it.
void report_decline(const Verdict& v, Resolution& r) {
    // The rule's own lines must be set first: this assignment replaces the whole list, and the
    // closing line of the first two endings is appended after it. The third ending adds no line of
    // its own.
    r.messages = printed(v.lines);
    switch (v.ending) {
    case Ending::bad_callsign:
        r.status = Status::bad_callsign;
        r.messages.push_back(kBadCallsignLine);
        return;
    case Ending::not_eu:
        r.status = Status::not_eu;
        r.messages.push_back(kNotEuLine);
        return;
    case Ending::another_search: r.status = Status::cannot_place; return;
    }
}

}  // namespace

// The id is used as an index with no range check, so the order of kRules must match the
// enumerators of RuleId. A rule inserted in the wrong place would silently answer for another
// country.
const Rule& rule_for(RuleId id) { return *kRules[static_cast<std::size_t>(id)]; }

std::string_view topic_name(Topic topic) {
    switch (topic) {
    case Topic::postal_code: return "postal_code";
    case Topic::province: return "province";
    case Topic::county: return "county";
    case Topic::dok: return "dok";
    case Topic::region_letter: return "region_letter";
    case Topic::iota: return "iota";
    }
    return "";
}

// Joins the lines into one sentence string: each is trimmed, blank ones are skipped, and a single
// space goes between those left, with none at either end.
std::string message_text(const Lines& lines) {
    std::string text;
    for (std::string_view line : lines) {
        const std::string_view words = trim_blanks(line);
        if (words.empty()) continue;
        if (!text.empty()) text += ' ';
        text += words;
    }
    return text;
}

std::string_view status_name(Status status) {
    switch (status) {
    case Status::placed: return "placed";
    case Status::needs_answer: return "needs_answer";
    case Status::refused: return "refused";
    case Status::not_eu: return "not_eu";
    case Status::bad_callsign: return "bad_callsign";
    case Status::cannot_place: return "cannot_place";
    }
    return "";
}

namespace {

// The common answers, read without the console's general parsers (which
// give the same for them): a few digits with an optional sign, and a text
// without quotes or commas.
bool read_plain_number(std::string_view line, ReadAnswer& read) {
    std::string_view s = trim_blanks(line);
    // The sign has to be noted before it is stripped, since the digit loop below accepts figures
    // only.
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    // Five figures, counted without the sign, are enough for the 16-bit range and keep value at
    // 99999 or less, so the sum can't overflow a long. Longer input, even with leading zeros, goes
    // to the general parser.
    if (s.empty() || s.size() > 5) return false;
    long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Negating comes before the range test because the range is lopsided: "-32768" passes, while
    // "32768" is left to the general parser.
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return false;  // the general parser says "Overflow"
    read.ok = true;
    read.answer.number = static_cast<std::int16_t>(value);
    return true;
}

bool read_plain_text(std::string_view line, ReadAnswer& read) {
    // The whole line is checked before anything is written, so a false return leaves read
    // untouched for the general parser.
    for (char c : line) {
        if (c == '"' || c == ',') return false;
    }
    read.ok = true;
    read.answer.text.assign(trim_blanks(line));
    // Only ASCII letters change; the bytes of accented letters stay as they are.
    for (char& c : read.answer.text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return true;
}

}  // namespace

// Tries the short reading first and falls back to the console's parser when that returns false. On
// failure the refusal always ends with "Redo from start", preceded by "Overflow" when a number was
// too large.
ReadAnswer read_answer(AnswerKind kind, std::string_view line) {
    ReadAnswer read;
    if (kind == AnswerKind::text) {
        if (read_plain_text(line, read)) return read;
        const TextAnswer text = parse_text_answer(line);
        read.ok = text.ok;
        if (text.ok) read.answer.text = upper_case(text.text);
    } else {
        if (read_plain_number(line, read)) return read;
        const NumberAnswer number = parse_number_answer(line);
        read.ok = number.status == NumberAnswer::Status::ok;
        // The value is copied even when the parse failed, so callers must test ok before using the
        // answer.
        read.answer.number = number.value;
        if (number.status == NumberAnswer::Status::overflow) read.refusal.push_back("Overflow");
    }
    if (!read.ok) read.refusal.push_back("Redo from start");
    return read;
}

bool read_callsign(std::string_view typed, std::string& call) {
    // A call without quotes, commas or blanks around it, as nearly every
    // one is, reads as itself, upper-cased in one pass; the console's
    // parser is needed for the rest.
    const std::size_t n = typed.size();
    if (n > 0 && typed.front() != ' ' && typed.front() != '\t' && typed.back() != ' ' && typed.back() != '\t') {
        char plain[32];
        // Anything longer than the buffer takes the parser's path below instead of being cut off.
        if (n <= sizeof plain) {
            bool ok = true;
            for (std::size_t i = 0; i < n; ++i) {
                const char c = typed[i];
                // A quote or comma clears ok for good, but the loop runs on; plain is copied out
                // only if ok survived, so call is still unchanged when the parser takes over.
                ok = ok && c != '"' && c != ',';
                plain[i] = upper(c);
            }
            if (ok) {
                call.resize(n);
                std::memcpy(call.data(), plain, n);
                return true;
            }
        }
    }
    TextAnswer text = parse_text_answer(typed);
    // On failure call keeps its former content.
    if (!text.ok) return false;
    call = std::move(text.text);
    for (char& c : call) c = upper(c);
    return true;
}

std::optional<std::string> read_callsign(std::string_view typed) {
    std::string call;
    if (!read_callsign(typed, call)) return std::nullopt;
    return call;
}

Resolution resolve(std::string_view call, std::optional<std::string_view> answer) {
    // Upper-casing matters because the rules compare with capitals, as decide_finland does with
    // p.second == "J".
    CallsignParts parts = decompose(upper_case(call));
    Resolution r = resolve_parts(parts, answer);
    // resolve_parts leaves r.call unset, and it reads parts, so the move has to come after it.
    r.call = std::move(parts.call);
    return r;
}

Resolution resolve_parts(const CallsignParts& parts, std::optional<std::string_view> answer) {
    Resolution r;
    // Added before routing, so the note comes first and appears whatever the outcome, even for a
    // call outside the EU.
    if (italian_warning(parts)) r.notes.push_back(kItalianWarning);

    const Route to = route(parts);
    switch (to.kind) {
    case Route::Kind::not_eu:
        r.status = Status::not_eu;
        r.messages.push_back(kNotEuLine);
        return r;
    case Route::Kind::give_up:
        r.status = Status::cannot_place;
        r.messages.push_back(to.before);
        return r;
    // No rule is consulted here: region, country and date come from the route itself, which must
    // carry a validity because it is dereferenced without a test. A supplied answer is ignored.
    case Route::Kind::direct:
        if (!to.before.empty()) r.notes.push_back(to.before);
        r.status = Status::placed;
        r.region = to.region;
        r.country = to.validity->country;
        r.valid_from = to.validity->from;
        if (!to.validity->line.empty()) r.validity.push_back(to.validity->line);
        return r;
    case Route::Kind::rule: break;
    }

    if (!to.before.empty()) r.notes.push_back(to.before);
    const Rule& rule = rule_for(to.rule);
    r.rule = rule.id;
    r.country = rule.country;
    r.valid_from = rule.valid_from;
    for (std::string_view line : rule.validity()) r.validity.push_back(line);

    // The first pass has no answer, so a rule that can place the call by its parts does so and a
    // supplied answer goes unread. Finland with area "0" gives 130 or 131 here, while other areas
    // ask for the postal code.
    Verdict v = rule.decide(parts, nullptr);
    if (v.kind == Verdict::Kind::ask) {
        // The question is filled in before the answer is looked at, so a refused or placed result
        // still shows what was asked.
        r.question = v.question;
        r.question_list = rule.counties;
        if (!answer) {
            r.status = Status::needs_answer;
            return r;
        }
        // The question's own kind decides how the answer is read, so decide finds its value in the
        // field it uses, number or text.
        const ReadAnswer read = read_answer(v.question.kind, *answer);
        if (!read.ok) {
            r.status = Status::refused;
            r.messages = read.refusal;
            return r;
        }
        // The second pass runs the same function with the answer. For Sweden, area "7" finds no
        // row in kSwedishCallAreas and asks; the answer "l" was read as "L", which now gives
        // region 119, while "X" is refused.
        v = rule.decide(parts, &read.answer);
        // A rule that gives up on the answer (Latvia, Lithuania) refuses it:
        // another answer could place the call.
        if (v.kind == Verdict::Kind::declined) v.kind = Verdict::Kind::refused;
    }

    // Handles the verdict of either pass. The region is set only when the call is placed, so
    // callers should check status before reading it.
    switch (v.kind) {
    case Verdict::Kind::placed:
        r.status = Status::placed;
        r.region = v.region;
        break;
    case Verdict::Kind::refused:
        r.status = Status::refused;
        r.messages = printed(v.lines);
        break;
    case Verdict::Kind::declined: report_decline(v, r); break;
    case Verdict::Kind::ask: r.status = Status::needs_answer; break;  // a rule asks once
    }
    return r;
}

}  // namespace tarven
