// Writing the answers sheet: the calls whose contacts wait for an answer,
// as TSV (or JSON) for a spreadsheet or an editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/rules.h"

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

    std::size_t size() const { return rows_.size(); }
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
    // A row as kept: its texts shared with the other rows, the call being
    // its key. `answer` is the first refused answer.
    struct Entry {
        const std::string* country = nullptr;
        const std::string* question = nullptr;
        const std::string* choices = nullptr;
        const std::string* from = nullptr;  // null for none
        std::string answer;
        std::vector<std::string> hints;
        std::uint32_t qsos = 0;
        Date first{}, last{};  // of the contacts that have a date, when `dated`
        bool dated = false;
        RuleId rule = RuleId::italy;
    };
    template <class Choices>
    bool add_entry(const NeededContact& contact, const Choices& choices);
    // Each row in the order of rows(), made whole.
    void for_each_row(const std::function<void(const NeededRow&)>& visit) const;

    // Interned texts and the choices memo, shared by copies of the sheet
    // (texts once added never change).
    std::shared_ptr<Texts> texts_;
    // By the call upper-cased.
    std::unordered_map<std::string, Entry> rows_;
    struct Kept {
        std::string answer, from;
    };
    std::unordered_map<std::string, Kept> kept_answers_;
};

}  // namespace tarven
