// The country rules as pure decisions, and the resolver that every front end
// without a screen asks: a callsign and an optional answer in, what the
// program would say out. Nothing here prints, reads or keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "regions/regions.h"
#include "search/search.h"

namespace tarven {

// A few fixed lines of text, in order (at most four).
class Lines {
public:
    constexpr Lines() = default;
    constexpr Lines(std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines) push_back(line);
    }
    constexpr void push_back(std::string_view line) {
        if (count_ < text_.size()) text_[count_++] = line;
    }
    constexpr const std::string_view* begin() const { return text_.data(); }
    constexpr const std::string_view* end() const { return text_.data() + count_; }
    constexpr std::size_t size() const { return count_; }
    constexpr bool empty() const { return count_ == 0; }
    constexpr std::string_view operator[](std::size_t i) const { return text_[i]; }
    constexpr bool operator==(const Lines& other) const {
        if (count_ != other.count_) return false;
        for (std::size_t i = 0; i < count_; ++i) {
            if (text_[i] != other.text_[i]) return false;
        }
        return true;
    }

private:
    std::array<std::string_view, 4> text_{};
    std::size_t count_ = 0;
};

// How a question's answer is read: a whole number, or a text (upper-cased).
enum class AnswerKind : std::uint8_t { number, text };

// What a question asks for, so a logbook knows where to look for the
// answer and a report can group the contacts that need one.
enum class Topic : std::uint8_t {
    postal_code,    // figures of the postal code (France, Spain, Benelux, Nordic, Baltic, ...)
    province,       // the two-letter Italian province code
    county,         // a county number from the printed list (Great Britain, Ireland)
    dok,            // the first letter of the German DOK
    region_letter,  // a one-letter county, province or region code (Sweden, Poland, Czechia)
    iota,           // the Greek IOTA reference number
};
std::string_view topic_name(Topic topic);

struct Question {
    std::string_view prompt;  // shown exactly as it stands
    AnswerKind kind = AnswerKind::number;
    Topic topic = Topic::postal_code;
    bool operator==(const Question&) const = default;
};

// An answer as its question reads it: the number, or the upper-cased text.
struct Answer {
    std::int16_t number = 0;
    std::string text;
};

// How the question comes back after a refused answer: the prompt alone;
// the rule's opening again; or the screen cleared, then the opening.
enum class Retry : std::uint8_t { prompt, opening, cleared_opening };

// Where a search that places nothing goes on.
enum class Ending : std::uint8_t {
    another_search,  // "Another Search? (y/n): "
    bad_callsign,    // the bad-callsign warning on a cleared screen
    not_eu,          // not in the European Union; try again?
};

// What a rule decides.
struct Verdict {
    enum class Kind : std::uint8_t {
        placed,    // in `region`
        ask,       // ask `question`
        refused,   // the answer is refused: `lines`, then the question as `retry` says
        declined,  // nothing placed: `lines`, then `ending`
    };
    Kind kind = Kind::declined;
    RegionNumber region = kNoRegion;
    Question question{};
    Lines lines;
    Retry retry = Retry::prompt;
    bool bell = false;  // refused: the bell sounds before the lines
    Ending ending = Ending::another_search;

    static constexpr Verdict placed_in(RegionNumber region) {
        Verdict v;
        v.kind = Kind::placed;
        v.region = region;
        return v;
    }
    static constexpr Verdict ask(Question question) {
        Verdict v;
        v.kind = Kind::ask;
        v.question = question;
        return v;
    }
    static constexpr Verdict refuse(Lines lines, Retry retry, bool bell = false) {
        Verdict v;
        v.kind = Kind::refused;
        v.lines = lines;
        v.retry = retry;
        v.bell = bell;
        return v;
    }
    static constexpr Verdict decline(Lines lines, Ending ending = Ending::another_search) {
        Verdict v;
        v.kind = Kind::declined;
        v.lines = lines;
        v.ending = ending;
        return v;
    }
};

// --- What a logbook needs of a rule besides its decision ---

// The ADIF field that answers a rule's question whole, and how its value
// gives the answer.
struct AnswerField {
    std::string_view name;  // "DARC_DOK", "IOTA", "STATE"; empty when none
    // Into `answer`, the answer a value (blanks around it removed, not
    // empty) gives, or false; null where the rule's STATE codes give it.
    bool (*answer)(std::string_view value, std::string& answer) = nullptr;
    // True for an answer a log writes as a value of the field (a whole DOK,
    // "C01"): it is read as the field is.
    bool (*written_as_value)(std::string_view written) = nullptr;
};

// A STATE code (ADIF's primary subdivision) that fixes a rule's answer.
struct StateCode {
    std::string_view code;    // as ADIF writes it, upper-cased
    std::string_view answer;  // as typed at the question
};

// How a log's STATE field answers a rule's question. A code neither here
// nor taken as written gives no answer: one whose area lies in two
// regions is left out rather than guessed.
struct StateAnswers {
    std::span<const StateCode> codes;
    // A value not among `codes` is itself the answer, as the rule's own
    // codes are ADIF's (Italy, Poland, Sweden).
    bool others_as_written = false;
};

// How a country writes its whole postal code.
enum class PostalShape : std::uint8_t {
    figures,     // `figures` digits
    dutch,       // four digits, optionally two letters after them (after blanks or none)
    slovak,      // three digits, a blank, two digits (or the five digits together)
    portuguese,  // four digits, a dash, three digits
};

struct PostalForm {
    // The ISO code and, where it differs, the letters of the postal address,
    // written before a dash ("F-75001", "E-28001", "B-1000"); "" for none.
    std::array<std::string_view, 2> letters;
    PostalShape shape = PostalShape::figures;
    std::uint8_t figures = 0;  // of the whole code (its first part for Portugal)
    std::uint8_t asked = 0;    // the figures the question reads, from the start
};

// One entry of a county list, "12-Buckinghamshire": its number and its name
// as written. An entry not written so has no number and is all name.
struct CountyEntry {
    std::string_view number;
    std::string_view name;
};

// The entries of a county list's lines ("1-Avon, 2-Bedfordshire,"), in
// order, blanks around each removed and empty ones left out.
class CountyEntries {
public:
    constexpr CountyEntries() = default;
    constexpr explicit CountyEntries(std::span<const std::string_view> lines) : lines_(lines) {}

    class iterator {
    public:
        using value_type = CountyEntry;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(std::span<const std::string_view> lines) : lines_(lines) { advance(); }
        const CountyEntry& operator*() const { return entry_; }
        const CountyEntry* operator->() const { return &entry_; }
        iterator& operator++() {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        bool operator==(std::default_sentinel_t) const { return done_; }

    private:
        void advance();
        std::span<const std::string_view> lines_;  // the lines not yet begun
        std::string_view line_;                    // what is left of the current one
        CountyEntry entry_;
        bool done_ = false;
    };
    iterator begin() const { return iterator(lines_); }
    std::default_sentinel_t end() const { return {}; }
    bool empty() const { return begin() == end(); }

private:
    std::span<const std::string_view> lines_;
};

// A name a place is written by and the answer it gives at the question:
// in the national language or in English, an older name or a common
// abbreviation ("Co. Cork", "Oxon", "Turin"). Written in UTF-8; compared
// without case, diacritics, blanks, dots and dashes. An answer "A|B" names
// the candidates of a name that lies in more than one. The first name of
// each answer is the name the answers sheet shows beside its code.
struct PlaceName {
    std::string_view name;
    std::string_view answer;
};

// How a whole postal code, as printed in an address, answers a question
// that asks something else (a province, a county, a letter): the answer
// ("A|B" for candidates), or empty where the code is none of the
// country's or the tables leave it undecided.
using PostalAnswer = std::string_view (*)(std::string_view written);

// How a station's position answers a rule's question: the unit it lies in
// (an ISO 3166-2 code, "IT-TO", or a country's ISO 3166-1 code, "AX") and
// the answer as typed ("A|B" where the unit lies in more than one). A unit
// in neither `units` nor the country read as STATE codes answers nothing.
struct UnitAnswer {
    std::string_view unit;
    std::string_view answer;
};
struct UnitAnswers {
    std::span<const UnitAnswer> units;
    // Where set ("IT"), a unit "IT-XX" not among `units` is read as the
    // STATE code "XX" (the country's ISO codes are ADIF's there).
    std::string_view country_as_state;
    bool empty() const { return units.empty() && country_as_state.empty(); }
};

// A marker after a call that a rule reads as part of the call rather than
// as how the station operates (Mount Athos: a Greek area-2 call signed /A).
struct KeptMarker {
    std::string_view marker;  // "/A"; empty when the rule keeps none
    // True when the call, decomposed with the marker, keeps it.
    bool (*keeps)(const CallsignParts& parts) = nullptr;
};

// The parts of a call a rule's decision reads, with or without an answer:
// two calls alike in these (and of the same rule) are decided alike for
// every answer. A rule that reads anything else of the call says so with
// kReadsCall, which is also what a rule that does not say reads.
using PartsRead = std::uint8_t;
inline constexpr PartsRead kReadsNone = 0;
inline constexpr PartsRead kReadsFirst = 1 << 0;
inline constexpr PartsRead kReadsSecond = 1 << 1;
inline constexpr PartsRead kReadsArea = 1 << 2;
inline constexpr PartsRead kReadsThird = 1 << 3;
inline constexpr PartsRead kReadsFourth = 1 << 4;
inline constexpr PartsRead kReadsTail = 1 << 5;
// The tail only when it is a one-character suffix ("/A"): a rule that
// compares the tail with such a suffix and nothing else.
inline constexpr PartsRead kReadsSuffix = 1 << 7;
inline constexpr PartsRead kReadsCall = 1 << 6;  // the whole call

// One member state's rule: its opening, printed before it decides, and its
// decision. `decide` without an answer says what the callsign alone gives;
// with the answer to the question it asked, what that answer gives. The
// rest is what the logbooks need to know of it.
struct Rule {
    RuleId id;
    std::string_view country;
    // The validity line(s) first, then what the rule shows once before it
    // decides (an empty line, a county list).
    std::span<const std::string_view> opening;
    std::size_t validity_lines;
    Date valid_from;  // the first date of the validity line
    Verdict (*decide)(const CallsignParts& parts, const Answer* answer);

    // The rule's own name for the part of a member state it decides for
    // (England, Scotland and Wales share their country's validity).
    std::string_view label;
    // The one question the rule may ask (its topic and form); none for a
    // rule placed by the call alone.
    std::optional<Question> question{};
    AnswerField field{};
    StateAnswers state{};
    std::optional<PostalForm> postal{};  // for a postal_code question
    std::span<const std::string_view> counties{};  // the county list of a county question
    KeptMarker kept_marker{};
    // Names that answer the question, and how a postal code does where the
    // question asks no postal figures.
    std::span<const PlaceName> names{};
    PostalAnswer postal_answer = nullptr;
    // What `decide` reads of the call; where that depends on the call, what
    // it reads of this one (within `reads`), or null.
    PartsRead reads = kReadsCall;
    PartsRead (*reads_of)(const CallsignParts& parts) = nullptr;
    // How a station's position answers; empty where no unit decides.
    UnitAnswers places{};

    std::span<const std::string_view> validity() const { return opening.first(validity_lines); }
    CountyEntries county_entries() const { return CountyEntries(counties); }
};

const Rule& rule_for(RuleId id);
// Whether the DXCC entity `dxcc` is one of those `rule` decides for.
bool rule_counts_dxcc(RuleId rule, int dxcc);

// A typed line read as the answer to a question of `kind`, exactly as the
// console reads it; when the console would ask again, `refusal` holds what it
// prints ("Redo from start", after "Overflow" for a number out of range).
struct ReadAnswer {
    bool ok = false;
    Answer answer;
    Lines refusal;
};
ReadAnswer read_answer(AnswerKind kind, std::string_view line);

// The callsign as the search reads the typed line: upper-cased, or nothing
// where the console would answer "Redo from start".
std::optional<std::string> read_callsign(std::string_view typed);
// The same into `call`, reusing its storage; false (and `call` left as it
// was) where the console would answer "Redo from start".
bool read_callsign(std::string_view typed, std::string& call);

// Lines as one message: each without its outer blanks, empty ones left
// out, joined by one blank; code page 850 like the lines.
std::string message_text(const Lines& lines);

// --- The resolver -----------------------------------------------------------

enum class Status : std::uint8_t {
    placed,        // in `region`
    needs_answer,  // the rule asks `question`
    refused,       // the answer given is refused; `messages` say why
    not_eu,        // no member state's call
    bad_callsign,  // the call cannot be right
    cannot_place,  // the program cannot place this call; `messages` say why
};
std::string_view status_name(Status status);

struct Resolution {
    std::string call;  // upper-cased
    Status status = Status::not_eu;
    RegionNumber region = kNoRegion;
    std::optional<RuleId> rule;  // the country rule that decided, if any
    std::string_view country;    // whose validity applies; empty for not_eu
    Date valid_from{};           // the first date that country's contacts count
    Lines validity;              // the validity line(s), as printed
    Lines notes;                 // lines shown before the rule (a warning, a hint)
    std::optional<Question> question;            // needs_answer, refused
    std::span<const std::string_view> question_list;  // lines to answer it from (a county list)
    Lines messages;              // why not placed, or why the answer is refused
};

// What the program decides for an upper-cased `call`, with `answer` (as
// typed) for the question its rule asks, if any.
Resolution resolve(std::string_view call, std::optional<std::string_view> answer = std::nullopt);

// The same for a call already decomposed (its `call` upper-cased), for a
// front end that has the parts at hand; the result's `call` is left empty.
Resolution resolve_parts(const CallsignParts& parts, std::optional<std::string_view> answer = std::nullopt);

}  // namespace tarven
