// Writing the answers sheet: the calls whose contacts wait for an answer,
// as TSV (or JSON) for a spreadsheet or an editor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/rules.h"
#include "text/byte_sort.h"

namespace tarven {

// A field of the log that may help to answer (GRIDSQUARE, QTH, NAME, ...).
struct Hint {
    std::string_view name;
    std::string_view value;
};

// One waiting contact.
struct NeededContact {
    std::string_view call;  // as logged
    std::string_view country;
    RuleId rule = RuleId::italy;
    std::string_view question;  // the prompt (code page 850)
    std::optional<Date> date;
    Date valid_from{};                // contacts before it are left out
    std::string_view refused_answer;  // the answer that was refused (or that an answers file gave), if any
    std::string_view answer_from;     // where that answer came from, as the `from` column says it
    std::string_view refusal;         // why (code page 850), if refused
    std::span<const Hint> hints;
};

// One row of the sheet: a call as logged and what its waiting contacts
// tell. Every text is UTF-8 without a control character (so without a tab
// or a line end, which are blanks): each other is written \xNN. In TSV a cell that a spreadsheet
// would run as a formula gets a leading "'".
struct NeededRow {
    std::string call, answer, country, question, choices;
    std::string from;  // where `answer` came from: typed, book, STATE, DOK, IOTA, another contact, refused
    RuleId rule = RuleId::italy;
    std::size_t qsos = 0;
    std::optional<Date> first, last;  // of the contacts that have a date
    std::vector<std::string> hints;   // "NAME value", distinct, in the order seen

    std::string hints_text() const;  // the hints joined by "; "
};

inline constexpr std::string_view kSheetHeader = "call\tanswer\tcountry\tquestion\tchoices\tqsos\tfirst\tlast\thints\tfrom";

// The sheet: one row for each distinct call as logged (upper-cased,
// without outer white space).
class NeededSheet {
public:
    NeededSheet();

    // Counts a waiting contact; false when it is left out (before its
    // country's validity, or without a call). `choices` is asked only for
    // the first contact of a call.
    bool add(const NeededContact& contact, const std::function<std::string()>& choices);
    // The same, with the choices of the question `r` asks of `choices_call`
    // (as answer_choices gives them), found once for all the calls its rule
    // decides alike.
    bool add(const NeededContact& contact, const Resolution& r, std::string_view choices_call);

    // The answers already filled in an existing sheet: kept for the calls
    // that still wait (the calls that no longer wait have no row). The error
    // of an unusable sheet as read_sheet gives it.
    [[nodiscard]] std::optional<std::string> merge_existing(std::string_view name, std::string_view bytes);

    // True when the existing sheet gave `call` (as logged) an answer: its
    // contacts keep their row even where a filter leaves them out.
    bool has_kept_answer(std::string_view call) const;

    std::size_t size() const;
    // The rows by country, then rule, then call, with the answers kept from
    // an existing sheet.
    std::vector<NeededRow> rows() const;
    std::string render_tsv() const;   // the header, then a line a row
    std::string render_json() const;  // one object a line
    // The same texts handed to `write` a piece at a time, so that the whole
    // sheet is never held at once.
    void write_tsv(const std::function<void(std::string_view)>& write) const;
    void write_json(const std::function<void(std::string_view)>& write) const;

private:
    struct Texts;
    // What rows share: the country, the question and the choices (each
    // interned in Texts) and the rule.
    struct Shape {
        const std::string* country;
        const std::string* question;
        const std::string* choices;
        RuleId rule;
    };
    // What few rows have: an answer, where it came from, hints.
    struct Extra {
        std::string answer;  // the first refused answer
        const std::string* from = nullptr;
        std::vector<std::string> hints;
    };
    // A row as kept: while it waits in tail_, one contact; in rows_, every
    // contact of its call merged. Left uninitialised where a vector grows.
    struct Entry {
        std::uint64_t prefix;  // the call's first eight bytes, big-endian: what rows sort on first
        std::size_t call_at;   // the call upper-cased, in calls_, when longer than kShortCall
        std::uint32_t call_size;
        std::uint32_t shape;  // in Texts::shapes
        std::uint32_t qsos;
        // The first and last of the contacts' dates, packed so that they
        // compare as dates do; 0 for none (and for the dates kept in
        // odd_dates_, which do not pack).
        std::uint32_t first, last;
    };
    using Entries = std::vector<Entry, Uninitialised<Entry>>;
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t at;  // in tail_
    };
    // The first and last date of a row, if it has any.
    std::optional<std::pair<Date, Date>> dates_of(const Entry& entry, std::string_view call) const;
    template <class Choices>
    bool add_entry(const NeededContact& contact, const Choices& choices);
    // A call of at most this many bytes is all in its entry's prefix, and
    // not in calls_.
    static constexpr std::size_t kShortCall = 8;
    using CallBytes = std::array<char, kShortCall>;
    // The call of `entry`, in `bytes` where it is short.
    std::string_view call_of(const Entry& entry, CallBytes& bytes) const;
    // Entries in the order of their calls, and alike.
    bool less(const Entry& a, const Entry& b) const;
    bool same(const Entry& a, const Entry& b) const;
    const Shape& shape_of(const Entry& entry) const;
    // The contacts of tail_ merged into rows_, calls_ kept to their calls.
    void compact() const;
    // The rows by country, then rule, then call.
    std::vector<const Entry*> ordered() const;
    // Each row in the order of rows(), made whole.
    void for_each_row(const std::function<void(const NeededRow&)>& visit) const;
    const Extra* extra_of(std::string_view call) const;

    // Interned texts, the shapes and the choices memo, shared by copies of
    // the sheet (what is once added there never changes).
    std::shared_ptr<Texts> texts_;
    // Each contact is appended to tail_; once tail_ is as long as rows_ (or
    // long enough), it is sorted by call and merged into rows_, so that
    // counting a contact reads and writes memory in order rather than at a
    // hashed place, and the rows are in the order of their calls anyway.
    // What reads the rows merges first, so a sheet is not to be read from
    // two threads at once.
    mutable Entries rows_;          // one a call, by call
    mutable Entries tail_;          // one a contact, in the order added
    mutable std::string calls_;     // the long calls of rows_ and tail_, one after another
    std::string call_;              // the call being added
    mutable std::vector<Keyed, Uninitialised<Keyed>> keys_, sorted_;  // kept for the next merge
    // The dates that do not pack (far outside a log's), by call: the first
    // and the last.
    std::unordered_map<std::string, std::pair<Date, Date>> odd_dates_;
    // What few rows have, by call upper-cased; at most one for each row.
    std::vector<Extra> extras_;
    std::unordered_map<std::string, std::uint32_t> extra_at_;
    // The choices each call was given, where they are asked by a function.
    std::unordered_map<std::string, const std::string*> asked_;
    // The countries and questions lately shown, each slot the last text
    // given from about one place: a log's contacts mostly repeat them.
    struct SeenText {
        std::string raw;
        const std::string* shown = nullptr;
    };
    using SeenTexts = std::array<SeenText, 64>;
    template <class Find>
    static const std::string* shown_of(SeenTexts& seen, std::string_view raw, const Find& find);
    SeenTexts country_seen_, question_seen_;
    struct Kept {
        std::string answer, from;
    };
    std::unordered_map<std::string, Kept> kept_answers_;
};

}  // namespace tarven
