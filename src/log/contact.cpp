// A contact judged from its fields, as the interactive search would judge
// the call typed with the answer its fields give.
#include "log/contact.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#include "log/answer_sheet.h"
#include "text/cp850.h"

namespace tarven {

namespace {

// A typed line holds no more.
constexpr std::size_t kMaxTyped = 255;

constexpr std::string_view kCallTooLong = "the call is longer than a typed line (255 characters)";
constexpr std::string_view kCallUnreadable = "the call cannot be read (Redo from start)";
constexpr std::string_view kAnswerTooLong = "the answer is longer than a typed line (255 characters)";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A field's value with blanks around it removed; nothing when that leaves nothing.
std::optional<std::string_view> given(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    const std::string_view v = trim(*value);
    if (v.empty()) return std::nullopt;
    return v;
}

// The DOK letter: a regular DOK (a letter and two digits) gives its letter;
// any other DOK is special and answered Z, as the question says. A DOK
// beginning with J is special too: the rule itself asks for Z then.
std::string dok_answer(std::string_view dok) {
    if (dok.size() == 3 && is_letter(dok[0]) && is_digit(dok[1]) && is_digit(dok[2]) && upper(dok[0]) != 'J')
        return std::string(1, upper(dok[0]));
    return "Z";
}

// An IOTA reference in Europe, "EU-052": its number.
std::optional<std::string> iota_answer(std::string_view iota) {
    if (iota.size() < 4 || iota.size() > 6 || upper(iota[0]) != 'E' || upper(iota[1]) != 'U' || iota[2] != '-')
        return std::nullopt;
    const std::string_view digits = iota.substr(3);
    for (char c : digits) {
        if (!is_digit(c)) return std::nullopt;
    }
    return std::string(digits);
}

bool is_confirmation(std::optional<std::string_view> value) {
    const auto v = given(value);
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

// Code page 850 text as UTF-8; most texts are ASCII, the same in both.
void append_utf8(std::string& out, std::string_view text) {
    // Looked at eight bytes at a time: a high bit anywhere is not ASCII.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        high |= word;
    }
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    if (high & 0x8080808080808080ull) out += cp850_to_utf8(text);
    else out.append(text);
}

void append_joined(std::string& out, const Lines& lines) {
    bool first = true;
    for (std::string_view line : lines) {
        const std::string_view t = trim(line);
        if (t.empty()) continue;
        if (!first) out += ' ';
        append_utf8(out, t);
        first = false;
    }
}

void append_date(std::string& out, const Date& d) {
    char text[10] = {static_cast<char>('0' + d.year / 1000 % 10), static_cast<char>('0' + d.year / 100 % 10),
                     static_cast<char>('0' + d.year / 10 % 10),   static_cast<char>('0' + d.year % 10),
                     '-',
                     static_cast<char>('0' + d.month / 10 % 10),  static_cast<char>('0' + d.month % 10),
                     '-',
                     static_cast<char>('0' + d.day / 10 % 10),    static_cast<char>('0' + d.day % 10)};
    out.append(text, sizeof text);
}

}  // namespace

namespace {

// The fields the program reads or writes, by name in any case.
enum class FieldKind : std::uint8_t {
    other, call, qso_date, answer, darc_dok, state, iota, qsl_rcvd, lotw_qsl_rcvd, annotation,
};

struct KnownField {
    std::string_view name;  // in small letters and '_'
    FieldKind kind;
};
constexpr KnownField kKnownFields[] = {
    {"call", FieldKind::call},
    {"iota", FieldKind::iota},
    {"state", FieldKind::state},
    {"qso_date", FieldKind::qso_date},
    {"qsl_rcvd", FieldKind::qsl_rcvd},
    {"darc_dok", FieldKind::darc_dok},
    {"lotw_qsl_rcvd", FieldKind::lotw_qsl_rcvd},
    {"app_tarven_er", FieldKind::annotation},
    {"app_tarven_answer", FieldKind::answer},
    {"app_tarven_status", FieldKind::annotation},
    {"app_tarven_er_name", FieldKind::annotation},
};

// A known name as words to compare a field's name with: eight bytes at
// offsets 0, 8, ... and a last word ending at its last byte (two four-byte
// words, at its start and its end, for a name shorter than eight). The
// name's bytes are taken with bit 0x20 set where the known name has a
// letter: that makes a letter small, and only a letter of either case
// then equals the small letter, while '_' must match as it is.
struct NamePattern {
    FieldKind kind = FieldKind::other;
    std::uint8_t words = 0;
    std::uint8_t word_size = 8;
    std::array<std::uint8_t, 3> at{};
    std::array<std::uint64_t, 3> word{};
    std::array<std::uint64_t, 3> small{};
};

template <std::size_t N>
constexpr std::uint64_t as_word(const std::array<char, 8>& bytes) {
    std::array<char, N> b{};
    for (std::size_t i = 0; i < N; ++i) b[i] = bytes[i];
    if constexpr (N == 4) return std::bit_cast<std::uint32_t>(b);
    else return std::bit_cast<std::uint64_t>(b);
}

constexpr NamePattern pattern_of(const KnownField& known) {
    const std::string_view n = known.name;
    NamePattern p;
    p.kind = known.kind;
    p.word_size = n.size() < 8 ? 4 : 8;
    p.words = static_cast<std::uint8_t>(n.size() < 8 ? 2 : (n.size() + 7) / 8);
    for (std::size_t k = 0; k < p.words; ++k) {
        const std::size_t at = k + 1 == p.words ? n.size() - p.word_size : k * 8;
        std::array<char, 8> word{}, small{};
        for (std::size_t i = 0; i < p.word_size; ++i) {
            const char c = n[at + i];
            word[i] = c;
            small[i] = c >= 'a' && c <= 'z' ? 0x20 : 0;
        }
        p.at[k] = static_cast<std::uint8_t>(at);
        p.word[k] = p.word_size == 4 ? as_word<4>(word) : as_word<8>(word);
        p.small[k] = p.word_size == 4 ? as_word<4>(small) : as_word<8>(small);
    }
    return p;
}

constexpr auto kPatterns = [] {
    std::array<NamePattern, std::size(kKnownFields)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = pattern_of(kKnownFields[i]);
    return t;
}();

constexpr bool known_fields_fit() {
    for (const KnownField& known : kKnownFields) {
        if (known.name.size() < 4 || known.name.size() > 255) return false;
    }
    return true;
}
static_assert(known_fields_fit(), "a known field's name must be 4 to 255 bytes long");

// One known name against `name`, its words constant.
template <std::size_t I>
[[gnu::always_inline]] inline bool matches(std::string_view name) {
    constexpr NamePattern p = kPatterns[I];
    if (name.size() != kKnownFields[I].name.size()) return false;
    for (std::size_t k = 0; k < p.words; ++k) {
        std::uint64_t w = 0;
        if constexpr (p.word_size == 4) {
            std::uint32_t w4;
            std::memcpy(&w4, name.data() + p.at[k], 4);
            w = w4;
        } else {
            std::memcpy(&w, name.data() + p.at[k], 8);
        }
        if ((w | p.small[k]) != p.word[k]) return false;
    }
    return true;
}

// The known names I... of `length` bytes against a name of that length.
template <std::size_t Length, std::size_t... I>
[[gnu::always_inline]] inline FieldKind among(std::string_view n) {
    static_assert(((kKnownFields[I].name.size() == Length) && ...), "a known name under the wrong length");
    FieldKind kind = FieldKind::other;
    (void)((matches<I>(n) ? (kind = kPatterns[I].kind, true) : false) || ...);
    return kind;
}

// One jump on the name's length, then at most three names compared.
[[gnu::always_inline]] inline FieldKind field_kind(std::string_view n) {
    switch (n.size()) {
    case 4: return among<4, 0, 1>(n);
    case 5: return among<5, 2>(n);
    case 8: return among<8, 3, 4, 5>(n);
    case 13: return among<13, 6, 7>(n);
    case 17: return among<17, 8, 9>(n);
    case 18: return among<18, 10>(n);
    default: return FieldKind::other;
    }
}
static_assert(std::size(kKnownFields) == 11, "every known name has its length in field_kind");

}  // namespace

bool is_annotation_field(std::string_view name) { return field_kind(name) == FieldKind::annotation; }

ContactFields contact_fields(const AdifSegment& record, bool* annotated) {
    ContactFields f;
    read_contact_fields(record, f, annotated);
    return f;
}

void read_contact_fields(const AdifSegment& record, ContactFields& f, bool* annotated) {
    f.call.reset();
    f.qso_date.reset();
    f.answer.reset();
    f.darc_dok.reset();
    f.state.reset();
    f.iota.reset();
    f.qsl_rcvd.reset();
    f.lotw_qsl_rcvd.reset();
    if (annotated) *annotated = false;
    for (const AdifField& field : record.fields) {
        std::optional<std::string_view>* slot = nullptr;
        switch (field_kind(field.name)) {
        case FieldKind::call: slot = &f.call; break;
        case FieldKind::qso_date: slot = &f.qso_date; break;
        case FieldKind::answer: slot = &f.answer; break;
        case FieldKind::darc_dok: slot = &f.darc_dok; break;
        case FieldKind::state: slot = &f.state; break;
        case FieldKind::iota: slot = &f.iota; break;
        case FieldKind::qsl_rcvd: slot = &f.qsl_rcvd; break;
        case FieldKind::lotw_qsl_rcvd: slot = &f.lotw_qsl_rcvd; break;
        case FieldKind::annotation:
            if (annotated) *annotated = true;
            break;
        case FieldKind::other: break;
        }
        if (slot && !*slot) *slot = field.value;
    }
}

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
    }
    return "";
}

namespace {

// The standard field that answers the question of `topic` from `rule`.
std::string_view answer_field(RuleId rule, Topic topic) {
    if (rule == RuleId::germany && topic == Topic::dok) return "DARC_DOK";
    if (rule == RuleId::italy && topic == Topic::province) return "STATE";
    if ((rule == RuleId::poland || rule == RuleId::sweden) && topic == Topic::region_letter) return "STATE";
    if (rule == RuleId::greece && topic == Topic::iota) return "IOTA";
    return {};
}

}  // namespace

std::string_view answer_field_for(const Resolution& alone) {
    if (alone.status != Status::needs_answer || !alone.rule || !alone.question) return {};
    return answer_field(*alone.rule, alone.question->topic);
}

namespace {

// True when all eight bytes at `p` are digits: each has the high nibble 3,
// and a low nibble that takes 6 without carrying.
bool eight_digits(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull;
    constexpr std::uint64_t kThrees = 0x3030303030303030ull;
    return (w & kHigh) == kThrees && ((w + 0x0606060606060606ull) & kHigh) == kThrees;
}

}  // namespace

std::optional<Date> read_adif_date(std::string_view text) {
    if (text.size() != 8) text = trim(text);
    if (text.size() != 8 || !eight_digits(text.data())) return std::nullopt;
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

std::string date_text(const Date& d) {
    if (d.year < 0 || d.year > 9999) {
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        return text;
    }
    std::string text;
    append_date(text, d);
    return text;
}

namespace {

// What the call and the answer its fields give decide, before the date.
// Into `c`, which may hold an earlier contact: every member is set again
// (made in place, a contact is not copied for every record). `book`: the
// answers files' answer for the call, if any.
void judge_call(const ContactFields& fields, const std::optional<AnswerBook::Found>& book, Contact& c) {
    c.status = ContactStatus::no_call;
    c.answer.clear();
    c.answer_from = {};
    c.answer_line = 0;
    c.date.reset();
    c.date_written.clear();
    c.confirmed = false;
    c.region = kNoRegion;
    const auto call = given(fields.call);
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
    // Upper-cased already: decomposed once for every judgement below. The
    // call is the contact's own, not repeated in its resolution.
    CallsignParts parts;
    decompose_pieces(c.call, parts);
    auto judged = [&parts](std::optional<std::string_view> answer) { return resolve_parts(parts, answer); };

    // Most calls that ask are answered by the field the record has: judged
    // with it at once, the call's question is checked afterwards. Otherwise
    // the call alone tells which question, and so which field, applies.
    std::optional<std::string> guess;
    std::string_view guess_from;
    std::size_t guess_line = 0;
    if (const auto own = given(fields.answer)) {
        guess = std::string(*own);
        guess_from = kAnswerField;
    } else if (book) {
        guess = std::string(book->answer);
        guess_from = book->file;
        guess_line = book->line;
    } else if (const auto dok = given(fields.darc_dok)) {
        guess = dok_answer(*dok);
        guess_from = "DARC_DOK";
    } else if (const auto state = given(fields.state)) {
        guess = std::string(*state);
        guess_from = "STATE";
    } else if (const auto iota = given(fields.iota)) {
        guess = iota_answer(*iota);
        if (guess) guess_from = "IOTA";
    }
    if (guess && guess->size() <= kMaxTyped) {
        c.resolution = judged(*guess);
        const Resolution& r = c.resolution;
        const bool asked = r.question.has_value() && r.rule.has_value();
        // APP_TARVEN_ANSWER and the answers files answer whatever the rule asks.
        const bool any_question = guess_from == kAnswerField || guess_line > 0;
        if (!asked || any_question || answer_field(*r.rule, r.question->topic) == guess_from) {
            if (asked) {
                c.answer = std::move(*guess);
                c.answer_from = guess_from;
                c.answer_line = guess_line;
            }
            c.status = status_of(r.status);
            if (c.status == ContactStatus::placed) c.region = r.region;
            return;
        }
    }

    c.resolution = judged(std::nullopt);
    if (c.resolution.status == Status::needs_answer) {
        std::optional<std::string> answer;
        if (const auto own = given(fields.answer)) {
            answer = std::string(*own);
            c.answer_from = kAnswerField;
        } else if (book) {
            answer = std::string(book->answer);
            c.answer_from = book->file;
            c.answer_line = book->line;
        } else {
            const std::string_view from = answer_field_for(c.resolution);
            if (from == "DARC_DOK") {
                if (const auto dok = given(fields.darc_dok)) answer = dok_answer(*dok);
            } else if (from == "STATE") {
                if (const auto state = given(fields.state)) answer = std::string(*state);
            } else if (from == "IOTA") {
                if (const auto iota = given(fields.iota)) answer = iota_answer(*iota);
            }
            if (answer) c.answer_from = from;
        }
        if (answer) {
            c.answer = *answer;
            if (answer->size() > kMaxTyped) {
                c.resolution.status = Status::refused;
                c.resolution.messages = Lines{kAnswerTooLong};
            } else {
                c.resolution = judged(*answer);
            }
        }
    }
    c.status = status_of(c.resolution.status);
    if (c.status == ContactStatus::placed) c.region = c.resolution.region;
}

// The date and the confirmation, which are the contact's own.
void judge_date(Contact& c, const ContactFields& fields) {
    c.confirmed = is_confirmation(fields.qsl_rcvd) || is_confirmation(fields.lotw_qsl_rcvd);
    // The date counts wherever the call belongs to a member state whose
    // validity applies: an early contact needs no answer.
    const bool dated = c.status == ContactStatus::placed || c.status == ContactStatus::needs_answer ||
                       c.status == ContactStatus::refused;
    if (fields.qso_date) c.date = read_adif_date(*fields.qso_date);
    if (dated && !c.resolution.country.empty() && given(fields.qso_date)) {
        if (!c.date) {
            c.status = ContactStatus::bad_date;
            c.date_written = std::string(trim(*fields.qso_date));
            c.region = kNoRegion;
        } else if (*c.date < c.resolution.valid_from) {
            c.status = ContactStatus::before_validity;
            c.region = kNoRegion;
        }
    }
}

}  // namespace

namespace {

std::optional<AnswerBook::Found> book_answer(const AnswerBook* answers, const ContactFields& fields) {
    if (!answers || !fields.call) return std::nullopt;
    return answers->find(*fields.call);
}

}  // namespace

Contact judge_contact(const ContactFields& fields, const AnswerBook* answers) {
    Contact c;
    judge_call(fields, book_answer(answers, fields), c);
    judge_date(c, fields);
    return c;
}

ContactJudge::ContactJudge(const AnswerBook* answers)
    : cache_(kSlots), tags_(kSlots), seen_(kSeen), answers_(answers) {}
ContactJudge::~ContactJudge() = default;

const Contact& ContactJudge::judge(const ContactFields& fields) {
    // Everything judge_call reads: hashed as it stands, compared with the
    // key kept in the slot, and copied only to fill the slot.
    // The answers files' answer is part of the key: it is what the slot
    // would be judged with.
    const std::optional<AnswerBook::Found> book = book_answer(answers_, fields);
    const std::optional<std::string_view> parts[] = {fields.call,  fields.answer, fields.darc_dok,
                                                     fields.state, fields.iota,
                                                     book ? std::optional(book->answer) : std::nullopt};
    // Each part is made one word (its last word overlapping the one
    // before), and the words are multiplied apart, not one after another:
    // a chain of multiplies would be as long as the texts.
    static constexpr std::uint64_t kApart[] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                               0xD6E8FEB86659FD93ull, 0xFF51AFD7ED558CCDull,
                                               0xC4CEB9FE1A85EC53ull};
    std::uint64_t h = 0;
    std::size_t size = 0;
    for (std::size_t k = 0; k < std::size(parts); ++k) {
        const auto& part = parts[k];
        std::uint64_t word = 0x1E;
        if (part) {
            const char* p = part->data();
            const std::size_t n = part->size();
            if (n >= 8) {
                for (std::size_t i = 0; i + 8 < n; i += 8) {
                    std::uint64_t w;
                    std::memcpy(&w, p + i, 8);
                    word = (word ^ w) * 0xA0761D6478BD642Full;
                    word ^= word >> 32;
                }
                std::uint64_t w;
                std::memcpy(&w, p + n - 8, 8);
                word ^= w;
            } else if (n >= 4) {
                std::uint32_t first4, last4;
                std::memcpy(&first4, p, 4);
                std::memcpy(&last4, p + n - 4, 4);
                word = first4 | static_cast<std::uint64_t>(last4) << 32;
            } else if (n > 0) {
                word = static_cast<unsigned char>(p[0]) | static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 |
                       static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16;
            }
            word += n + 1;
            size += n;
        }
        h ^= (word ^ (word >> 29)) * kApart[k];
        ++size;
    }
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    // Seen for the first time (as far as the filter knows): judged at once.
    // The filter and the slots' tags keep half a hash each, small enough to
    // stay in the nearest cache; a slot itself is looked at only when its
    // tag agrees.
    const auto tag = static_cast<std::uint32_t>(h >> 32) | 1u;
    std::uint32_t& seen = seen_[(h >> 20) & (kSeen - 1)];
    if (seen != tag) {
        seen = tag;
        judge_call(fields, book, once_);
        judge_date(once_, fields);
        return once_;
    }
    // Four ways a set; a miss replaces the way used longest ago.
    const std::size_t first = (h & (kSlots / kWays - 1)) * kWays;
    Slot* set = &cache_[first];
    std::uint32_t* tags = &tags_[first];
    Slot* found = nullptr;
    for (std::size_t w = 0; w < kWays && !found; ++w) {
        if (tags[w] != tag) continue;
        Slot& slot = set[w];
        bool same = slot.used && slot.key.size() == size;
        for (std::size_t at = 0, i = 0; same && i < std::size(parts); ++i) {
            const auto& part = parts[i];
            if (part) {
                same = slot.key.compare(at, part->size(), *part) == 0;
                at += part->size();
            }
            same = same && slot.key[at++] == (part ? '\x1f' : '\x1e');
        }
        if (same) found = &slot;
    }
    if (!found) {
        found = set;
        for (std::size_t w = 1; w < kWays; ++w) {
            if (set[w].last_use < found->last_use) found = &set[w];
        }
        tags[found - set] = tag;
        Slot& slot = *found;
        slot.key.clear();
        for (const auto& part : parts) {
            if (part) slot.key.append(*part);
            slot.key += part ? '\x1f' : '\x1e';
        }
        judge_call(fields, book, slot.contact);
        slot.status = slot.contact.status;
        slot.region = slot.contact.region;
        slot.used = true;
    }
    Slot& slot = *found;
    slot.last_use = ++uses_;
    Contact& c = slot.contact;
    c.status = slot.status;
    c.region = slot.region;
    c.date.reset();
    c.date_written.clear();
    judge_date(c, fields);
    return c;
}

std::string status_text(const Contact& c) {
    const Resolution& r = c.resolution;
    std::string out;
    out.reserve(96);
    out += contact_status_name(c.status);
    out += ": ";
    switch (c.status) {
    case ContactStatus::placed: return {};
    case ContactStatus::needs_answer:
        out += topic_name(r.question->topic);
        out += ": ";
        append_utf8(out, trim(r.question->prompt));
        return out;
    case ContactStatus::refused: {
        out += '\'';
        out += printable(c.answer);
        out += "' from ";
        out += c.answer_from;
        if (c.answer_line > 0) {
            out += ':';
            out += std::to_string(c.answer_line);
        }
        out += ": ";
        const std::size_t before = out.size();
        append_joined(out, r.messages);
        if (out.size() == before) out += "the answer is not accepted";
        return out;
    }
    case ContactStatus::not_eu:
    case ContactStatus::bad_callsign:
    case ContactStatus::cannot_place: append_joined(out, r.messages); return out;
    case ContactStatus::before_validity:
        out += date_text(*c.date);
        out += " is before ";
        out += date_text(r.valid_from);
        out += " (";
        out += r.country;
        out += ')';
        return out;
    case ContactStatus::no_call: return out + "the record has no CALL";
    case ContactStatus::bad_date: return out + "QSO_DATE '" + printable(c.date_written) + "' is not a date (YYYYMMDD)";
    }
    return out;
}

}  // namespace tarven
