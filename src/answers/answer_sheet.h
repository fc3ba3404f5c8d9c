// The answers sheet: the calls whose contacts wait for an answer, written
// as TSV (or JSON) for a spreadsheet or an editor, and the filled-in sheet
// read back as answers. Pure text in, text out; the one function that
// touches the file system reads a whole file.
#pragma once

#include <atomic>
#include <deque>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rules/rules.h"

namespace tarven {

// --- Reading the bytes ------------------------------------------------------

// A whole file's bytes, or why it cannot be read ("NAME: reason").
struct FileBytes {
    bool ok = false;
    std::string bytes;
    std::string error;
};
FileBytes read_whole_file(const std::string& path);
// The same from an open descriptor (a pipe, standard input); `name` names
// it in the error.
FileBytes read_whole_fd(int fd, std::string_view name);

// A sheet's bytes as UTF-8: a UTF-8 byte-order mark dropped; UTF-16 (little
// or big endian) with its byte-order mark converted; other text kept where
// it is UTF-8 and read as Latin-1 where it is not.
std::string decode_sheet_text(std::string_view bytes);

// --- Reading a sheet ----------------------------------------------------------

// One row of a sheet that gives an answer.
struct SheetAnswer {
    std::string call;    // upper-cased, without outer white space
    std::string answer;  // without outer white space; never empty
    std::size_t line = 0;
};

struct SheetRead {
    std::string error;  // "NAME:LINE: why"; empty when the sheet can be used
    std::vector<SheetAnswer> answers;  // one a call, in the order of the file
};

// The rows of a sheet that give an answer. TSV with double-quoted fields
// (a quoted field may hold tabs, doubled quotes and line ends), any line
// ends; the first row that is neither blank nor a "#" comment is the header,
// naming `call` and `answer` in any order and case; other columns are
// ignored, and so are rows with an empty answer. Refused: no such header,
// a row without a call, a call given two different answers, a quoted field
// left open.
SheetRead read_sheet(std::string_view name, std::string_view bytes);

// --- The answers files --------------------------------------------------------

// Calls to the places their rows are kept (0, 1, ...): open addressing over
// a table of (hash, place) pairs at most half full, so that finding a call
// looks at one or two pairs and then at the one call they point to. The
// calls stay where the caller keeps them; `call_at(place)` gives them back.
class CallIndex {
public:
    static std::uint64_t hash(std::string_view call) { return std::hash<std::string_view>{}(call); }

    template <class CallAt>
    std::optional<std::uint32_t> find(std::string_view call, std::uint64_t h, const CallAt& call_at) const {
        if (slots_.empty() || !may_hold(h)) return std::nullopt;
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.place == 0) return std::nullopt;
            if (slot.hash == h && call_at(slot.place - 1) == call) return slot.place - 1;
        }
    }
    // `place` for a call of hash `h` that find() does not know.
    void insert(std::uint64_t h, std::uint32_t place);
    void reserve(std::size_t calls);

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t place = 0;  // one more than the place; 0: free
    };
    void grow(std::size_t slots);
    // A bit for each hash inserted, among four bits a slot: most calls
    // that are not here are told by their bit alone. For a large sheet the
    // slots are larger than the processor's nearer caches; the bits are a
    // thirty-second of their size.
    bool may_hold(std::uint64_t h) const {
        const std::uint64_t bit = (h >> 32) & bit_mask_;
        return (bits_[bit >> 6] >> (bit & 63) & 1) != 0;
    }
    void mark(std::uint64_t h) {
        const std::uint64_t bit = (h >> 32) & bit_mask_;
        bits_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::vector<std::uint64_t> bits_;
    std::uint64_t bit_mask_ = 0;
};

// The answers of the --answers files, by call. Lookups may come from
// several threads at once.
class SheetAnswers {
public:
    struct Found {
        std::string_view answer;
        std::string_view file;
        std::size_t line = 0;
    };

    // Adds the answers of one sheet. Where an earlier sheet gave a call
    // another answer, this one wins and a warning names both places. When
    // the sheet cannot be used nothing of it is kept, and the error is
    // returned ("NAME:LINE: why").
    [[nodiscard]] std::optional<std::string> load(std::string_view name, std::string_view bytes);

    // The answer for `call` (compared upper-cased, without outer white
    // space); the row counts as matched from then on.
    std::optional<Found> find(std::string_view call) const;

    const std::vector<std::string>& warnings() const { return warnings_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // How many of the answers no lookup has found.
    std::size_t unmatched() const;

private:
    struct Entry {
        std::string call;
        std::string answer;
        std::uint32_t file = 0;
        std::size_t line = 0;
        mutable std::atomic<bool> used{false};
    };
    std::optional<std::uint32_t> place_of(std::string_view call, std::uint64_t h) const {
        return index_.find(call, h, [this](std::uint32_t at) -> std::string_view { return entries_[at].call; });
    }
    std::deque<Entry> entries_;  // a deque: an entry never moves, its flag is atomic
    CallIndex index_;
    std::vector<std::string> files_;
    std::vector<std::string> warnings_;
};

// --- Writing the sheet ------------------------------------------------------

// What the question accepts, compactly: a county list as
// "1 Avon; 2 Bedfordshire; ...", the letters or codes the rule places
// ("A-H", "AO, GE, IM"), or the figures ("2 figures: 1-95"). Found by asking
// the rule itself about every answer it could be given, so it always
// agrees with the rule. Empty when `r` asks no question.
std::string answer_choices(const Resolution& r, std::string_view call);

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
    std::string_view refused_answer;  // the answer that was refused, if any
    std::string_view refusal;         // why (code page 850), if refused
    std::span<const Hint> hints;
};

// One row of the sheet, its fields cleaned (no tab, no line end, UTF-8).
struct NeededRow {
    std::string call, answer, country, question, choices;
    std::size_t qsos = 0;
    std::string first, last;  // "YYYY-MM-DD", empty when no contact had a date
    std::string hints;
};

inline constexpr std::string_view kSheetHeader = "call\tanswer\tcountry\tquestion\tchoices\tqsos\tfirst\tlast\thints";

// The sheet: one entry for each distinct call as logged (upper-cased,
// without outer white space).
class NeededSheet {
public:
    // Counts a waiting contact; false when it is left out (before its
    // country's validity, or without a call). `choices` is asked only for
    // the first contact of a call.
    bool add(const NeededContact& contact, const std::function<std::string()>& choices);

    // The answers already filled in an existing sheet: kept for the calls
    // that still wait (the calls that no longer wait have no row). The error
    // of an unusable sheet as read_sheet gives it.
    [[nodiscard]] std::optional<std::string> merge_existing(std::string_view name, std::string_view bytes);

    std::size_t size() const { return entries_.size(); }
    // The rows by country, then rule, then call.
    std::vector<NeededRow> rows() const;
    std::string render_tsv() const;   // the header, then a line a row
    std::string render_json() const;  // one object a line

private:
    struct Entry {
        std::string country;
        RuleId rule = RuleId::italy;
        std::string question;
        std::string choices;
        std::string refused_answer;
        std::size_t qsos = 0;
        std::optional<Date> first, last;
        std::vector<std::string> hints;  // "NAME value", distinct, in order seen
        std::size_t hint_bytes = 0;
    };
    void add_hint(Entry& entry, std::string item);

    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::string> kept_answers_;
};

}  // namespace tarven
