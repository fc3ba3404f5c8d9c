#include "answers/needed_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <iterator>
#include <unordered_set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "answers/choices_memo.h"
#include "answers/sheet_reader.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::size_t kHintBytes = 200;
constexpr std::size_t kHintCount = 8;

// A field as the sheet holds it: its tabs and line ends, which would break
// the row, as blanks; every other control character as \xNN.
std::string cleaned(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return has_control(out) ? visible_text(out) : out;
}

// `item` among the row's hints: at most kHintCount, distinct, and together
// at most kHintBytes; a first hint longer than that is cut short.
void add_hint(std::vector<std::string>& hints, std::string item) {
    item = cleaned(trim_space(item));
    if (item.empty() || hints.size() >= kHintCount) return;
    if (std::find(hints.begin(), hints.end(), item) != hints.end()) return;
    // The hints joined by "; " with `item` after them.
    std::size_t bytes = 2 * hints.size() + item.size();
    for (const std::string& hint : hints) bytes += hint.size();
    if (bytes > kHintBytes) {
        if (!hints.empty()) return;
        item = std::string(utf8_prefix(item, kHintBytes));
    }
    hints.push_back(std::move(item));
}

}  // namespace

std::string NeededRow::hints_text() const {
    std::string out;
    for (const std::string& hint : hints) {
        if (!out.empty()) out += "; ";
        out += hint;
    }
    return out;
}

// Texts kept once however many rows show them: each distinct text (as
// the sheet shows it) once, and what a country, a question or the memo's
// choices become there.
struct NeededSheet::Texts {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using ByText = std::unordered_map<std::string, const std::string*, Hash, std::equal_to<>>;

    std::unordered_set<std::string, Hash, std::equal_to<>> interned;
    ByText countries, questions;
    ChoicesMemo memo;
    std::unordered_map<const std::string*, const std::string*> memo_shown;
    std::vector<Shape> shapes;
    struct ShapeHash {
        std::size_t operator()(const Shape& s) const {
            const std::hash<const void*> h;
            return h(s.country) ^ h(s.question) * 31 ^ h(s.choices) * 961 ^ static_cast<std::size_t>(s.rule);
        }
    };
    struct ShapeEqual {
        bool operator()(const Shape& a, const Shape& b) const {
            return a.country == b.country && a.question == b.question && a.choices == b.choices && a.rule == b.rule;
        }
    };
    std::unordered_map<Shape, std::uint32_t, ShapeHash, ShapeEqual> shape_index;

    std::uint32_t shape(const Shape& s) {
        const auto [it, added] = shape_index.try_emplace(s, static_cast<std::uint32_t>(shapes.size()));
        if (added) shapes.push_back(s);
        return it->second;
    }

    const std::string* intern(std::string text) { return &*interned.insert(std::move(text)).first; }
    // `raw` as `show` makes it, interned; asked once a distinct `raw`.
    template <class Show>
    const std::string* shown(ByText& by, std::string_view raw, const Show& show) {
        if (const auto found = by.find(raw); found != by.end()) return found->second;
        return by.emplace(std::string(raw), intern(show(raw))).first->second;
    }
};

NeededSheet::NeededSheet() : texts_(std::make_shared<Texts>()) {}

const NeededSheet::Shape& NeededSheet::shape_of(const Entry& entry) const { return texts_->shapes[entry.shape]; }

namespace {

// Tail_ is merged into the rows once it is this long, or as long as they.
constexpr std::size_t kLeastTail = std::size_t{1} << 16;

// A date as a number that compares as dates do, 1 or more; 0 where it does
// not pack.
std::uint32_t packed(const Date& d) {
    if (d.year < 0 || d.year >= (1 << 22) || d.month < 0 || d.month > 15 || d.day < 0 || d.day > 31) return 0;
    return 1 + (static_cast<std::uint32_t>(d.year) << 9 | static_cast<std::uint32_t>(d.month) << 5 |
                static_cast<std::uint32_t>(d.day));
}

Date unpacked(std::uint32_t p) {
    --p;
    return Date{static_cast<int>(p >> 9), static_cast<int>(p >> 5 & 15), static_cast<int>(p & 31)};
}

}  // namespace

std::size_t NeededSheet::size() const {
    compact();
    return rows_.size();
}

void NeededSheet::compact() const {
    if (tail_.empty()) return;
    // The tail by call, contacts of one call in the order added: a byte of
    // the prefixes at a time from the last, skipping the bytes all share,
    // then whole calls where prefixes tie.
    keys_.resize(tail_.size());
    for (std::uint32_t i = 0; i < tail_.size(); ++i) keys_[i] = {tail_[i].prefix, i};
    radix_sort<8>(keys_, sorted_, [](const Keyed& k, int b) -> unsigned { return (k.prefix >> (8 * b)) & 0xff; });
    const auto call_less = [&](const Keyed& a, const Keyed& b) { return less(tail_[a.at], tail_[b.at]); };
    for (std::size_t i = 0; i < keys_.size();) {
        std::size_t j = i + 1;
        while (j < keys_.size() && keys_[j].prefix == keys_[i].prefix) ++j;
        if (j - i > 1) std::stable_sort(keys_.begin() + i, keys_.begin() + j, call_less);
        i = j;
    }

    // Merged into the rows from their ends, a call's contacts of rows_
    // before those of tail_ (they were added first).
    const std::size_t had = rows_.size();
    rows_.resize(had + tail_.size());
    constexpr std::size_t kAhead = 16;  // the tail's entries are read out of order: asked for early
    for (std::size_t i = had, j = keys_.size(), k = rows_.size(); j > 0;) {
        if (j > kAhead) __builtin_prefetch(&tail_[keys_[j - 1 - kAhead].at]);
        const Entry& t = tail_[keys_[j - 1].at];
        if (i > 0 && less(t, rows_[i - 1])) {
            rows_[--k] = rows_[--i];
        } else {
            rows_[--k] = t;
            --j;
        }
    }
    tail_.clear();
    // Then each call's contacts after its first counted into it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Entry& e = rows_[i];
        if (kept > 0) {
            Entry& row = rows_[kept - 1];
            if (same(row, e)) {
                row.qsos += e.qsos;
                if (e.first != 0 && (row.first == 0 || e.first < row.first)) row.first = e.first;
                if (row.last < e.last) row.last = e.last;
                continue;
            }
        }
        if (kept != i) rows_[kept] = e;
        ++kept;
    }
    const bool merged = kept < rows_.size();
    rows_.resize(kept);
    // The long calls of the contacts merged away are dropped once they are
    // most of calls_.
    std::size_t bytes = 0;
    for (const Entry& e : rows_) bytes += e.call_size > kShortCall ? e.call_size : 0;
    if (!merged || bytes * 2 > calls_.size()) return;
    std::string calls;
    calls.reserve(bytes);
    for (Entry& e : rows_) {
        if (e.call_size <= kShortCall) continue;
        const std::size_t at = calls.size();
        calls.append(calls_, e.call_at, e.call_size);
        e.call_at = at;
    }
    calls_.swap(calls);
}

std::string_view NeededSheet::call_of(const Entry& e, CallBytes& bytes) const {
    if (e.call_size > kShortCall) return {calls_.data() + e.call_at, e.call_size};
    for (std::size_t k = 0; k < kShortCall; ++k) bytes[k] = static_cast<char>(e.prefix >> (56 - 8 * k));
    return {bytes.data(), e.call_size};
}

bool NeededSheet::less(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // The first eight bytes alike: a short call is the other's beginning.
    if (a.call_size <= kShortCall || b.call_size <= kShortCall) return a.call_size < b.call_size;
    return std::string_view(calls_.data() + a.call_at, a.call_size) <
           std::string_view(calls_.data() + b.call_at, b.call_size);
}

bool NeededSheet::same(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix || a.call_size != b.call_size) return false;
    return a.call_size <= kShortCall || std::string_view(calls_.data() + a.call_at, a.call_size) ==
                                            std::string_view(calls_.data() + b.call_at, b.call_size);
}

std::optional<std::pair<Date, Date>> NeededSheet::dates_of(const Entry& entry, std::string_view call) const {
    std::optional<std::pair<Date, Date>> dates;
    if (entry.first != 0) dates.emplace(unpacked(entry.first), unpacked(entry.last));
    if (odd_dates_.empty()) return dates;
    const auto odd = odd_dates_.find(std::string(call));
    if (odd == odd_dates_.end()) return dates;
    if (!dates) return odd->second;
    return std::pair<Date, Date>{std::min(dates->first, odd->second.first), std::max(dates->second, odd->second.second)};
}

template <class Find>
const std::string* NeededSheet::shown_of(SeenTexts& seen, std::string_view raw, const Find& find) {
    // A text is mostly given from the same place as before: a slot by
    // where it lies, its bytes compared.
    const std::size_t at = (reinterpret_cast<std::uintptr_t>(raw.data()) >> 3 ^ raw.size()) % seen.size();
    SeenText& slot = seen[at];
    if (slot.shown == nullptr || slot.raw != raw) {
        slot.raw = raw;
        slot.shown = find(raw);
    }
    return slot.shown;
}

template <class Choices>
bool NeededSheet::add_entry(const NeededContact& contact, const Choices& choices) {
    const std::string_view logged = trim_space(contact.call);
    if (logged.empty()) return false;
    if (contact.date && *contact.date < contact.valid_from) return false;
    if (tail_.size() >= std::max(rows_.size(), kLeastTail)) compact();
    if (tail_.capacity() == tail_.size()) tail_.reserve(std::max(rows_.size(), kLeastTail));

    Texts& texts = *texts_;
    const std::string* country = shown_of(country_seen_, contact.country, [&](std::string_view raw) {
        return texts.shown(texts.countries, raw, [](std::string_view raw) { return cleaned(cp850_to_utf8(raw)); });
    });
    const std::string* question = shown_of(question_seen_, contact.question, [&](std::string_view raw) {
        return texts.shown(texts.questions, raw,
                           [](std::string_view raw) { return cleaned(cp850_to_utf8(trim_space(raw))); });
    });
    const Shape shape{country, question, choices(texts), contact.rule};

    std::string& call = call_;
    call.clear();
    for (char c : logged) call += upper(c);
    Entry& row = tail_.emplace_back();
    row.call_at = calls_.size();
    row.call_size = static_cast<std::uint32_t>(call.size());
    if (call.size() > kShortCall) calls_ += call;
    row.prefix = call_prefix(call);
    row.shape = texts.shape(shape);
    row.qsos = 1;
    row.first = row.last = contact.date ? packed(*contact.date) : 0;
    if (contact.date && row.first == 0) {
        const auto [odd, added] = odd_dates_.try_emplace(std::string(call), *contact.date, *contact.date);
        if (!added) {
            odd->second.first = std::min(odd->second.first, *contact.date);
            odd->second.second = std::max(odd->second.second, *contact.date);
        }
    }

    const bool answered = !trim_space(contact.refused_answer).empty();
    if (!answered && contact.refusal.empty() && contact.hints.empty()) return true;
    const auto [at, added] = extra_at_.try_emplace(std::string(call), static_cast<std::uint32_t>(extras_.size()));
    if (added) extras_.emplace_back();
    Extra& extra = extras_[at->second];
    if (extra.answer.empty() && answered) {
        append_utf8_or_latin1(extra.answer, trim_space(contact.refused_answer));
        extra.answer = cleaned(extra.answer);
        extra.from = texts_->intern(std::string(contact.answer_from));
    }
    if (!contact.refusal.empty()) add_hint(extra.hints, cp850_to_utf8(contact.refusal));
    for (const Hint& hint : contact.hints) {
        const std::string_view value = trim_space(hint.value);
        if (value.empty()) continue;
        std::string item;
        append_utf8_or_latin1(item, hint.name);
        item += ' ';
        append_utf8_or_latin1(item, value);
        add_hint(extra.hints, std::move(item));
    }
    return true;
}

bool NeededSheet::add(const NeededContact& contact, const std::function<std::string()>& choices) {
    // Asked once a call: its later contacts get what its first was given.
    return add_entry(contact, [&](Texts& texts) {
        const auto [it, added] = asked_.try_emplace(upper_case(trim_space(contact.call)), nullptr);
        if (added) it->second = texts.intern(choices ? cleaned(choices()) : std::string());
        return it->second;
    });
}

bool NeededSheet::add(const NeededContact& contact, const Resolution& r, std::string_view choices_call) {
    return add_entry(contact, [&](Texts& texts) {
        const std::string* known = &texts.memo.choices(r, choices_call);
        const auto [it, added] = texts.memo_shown.try_emplace(known, nullptr);
        if (added) it->second = texts.intern(cleaned(*known));
        return it->second;
    });
}

std::optional<std::string> NeededSheet::merge_existing(std::string_view name, std::string_view bytes) {
    SheetRead read = read_sheet(name, bytes);
    if (!read.error.empty()) return std::move(read.error);
    for (SheetAnswer& row : read.answers)
        kept_answers_[std::move(row.call)] = Kept{std::move(row.answer), std::move(row.from)};
    return std::nullopt;
}

bool NeededSheet::has_kept_answer(std::string_view call) const {
    return !kept_answers_.empty() && kept_answers_.contains(upper_case(trim_space(call)));
}

std::vector<const NeededSheet::Entry*> NeededSheet::ordered() const {
    // Each shape ranked by its country and rule.
    const std::vector<Shape>& shapes = texts_->shapes;
    std::vector<std::uint32_t> by_shape(shapes.size());
    for (std::uint32_t i = 0; i < shapes.size(); ++i) by_shape[i] = i;
    std::sort(by_shape.begin(), by_shape.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (*shapes[a].country != *shapes[b].country) return *shapes[a].country < *shapes[b].country;
        return shapes[a].rule < shapes[b].rule;
    });
    // Shapes of one country and rule share a rank.
    std::vector<std::uint32_t> rank(shapes.size());
    for (std::uint32_t i = 0, r = 0; i < by_shape.size(); ++i) {
        if (i > 0) {
            const Shape& a = shapes[by_shape[i - 1]];
            const Shape& b = shapes[by_shape[i]];
            if (*a.country != *b.country || a.rule != b.rule) ++r;
        }
        rank[by_shape[i]] = r;
    }

    // The rows are by call: counted out by rank, they stay so within one.
    compact();
    std::vector<std::size_t> starts(by_shape.size() + 1, 0);
    for (const Entry& e : rows_) ++starts[rank[e.shape] + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<const Entry*> rows(rows_.size());
    for (const Entry& e : rows_) rows[starts[rank[e.shape]]++] = &e;
    return rows;
}

const NeededSheet::Extra* NeededSheet::extra_of(std::string_view call) const {
    if (extra_at_.empty()) return nullptr;
    const auto found = extra_at_.find(std::string(call));
    return found == extra_at_.end() ? nullptr : &extras_[found->second];
}

void NeededSheet::for_each_row(const std::function<void(const NeededRow&)>& visit) const {
    NeededRow row;
    for (const Entry* entry : ordered()) {
        const Shape& shape = shape_of(*entry);
        CallBytes bytes;
        const std::string_view call = call_of(*entry, bytes);
        const Extra* extra = extra_of(call);
        row.call = cleaned(call);
        row.answer = extra ? extra->answer : std::string();
        row.country = *shape.country;
        row.question = *shape.question;
        row.choices = *shape.choices;
        row.from = extra && extra->from ? *extra->from : std::string();
        row.rule = shape.rule;
        row.qsos = entry->qsos;
        const auto dates = dates_of(*entry, call);
        row.first = dates ? std::optional<Date>(dates->first) : std::nullopt;
        row.last = dates ? std::optional<Date>(dates->second) : std::nullopt;
        row.hints = extra ? extra->hints : std::vector<std::string>();
        const auto kept = kept_answers_.find(std::string(call));
        if (kept != kept_answers_.end()) {
            row.answer = cleaned(kept->second.answer);
            row.from = kept->second.from.empty() ? std::string("typed") : cleaned(kept->second.from);
        }
        visit(row);
    }
}

std::vector<NeededRow> NeededSheet::rows() const {
    std::vector<NeededRow> rows;
    rows.reserve(size());
    for_each_row([&](const NeededRow& row) { rows.push_back(row); });
    return rows;
}

namespace {

// Hands `out` to `write` once it holds about this much, and clears it.
constexpr std::size_t kWriteBytes = 1 << 16;

void flush(std::string& out, const std::function<void(std::string_view)>& write, std::size_t least) {
    if (out.size() < least) return;
    write(out);
    out.clear();
}

}  // namespace

namespace {

// The sheet's bytes gathered into pieces of about kWriteBytes for `write`.
class Pieces {
public:
    explicit Pieces(const std::function<void(std::string_view)>& write) : write_(write), buffer_(2 * kWriteBytes, '\0') {}
    ~Pieces() { flush(); }

    // Room for `n` bytes, to be taken with commit.
    char* room(std::size_t n) {
        if (used_ + n > buffer_.size()) {
            flush();
            if (n > buffer_.size()) buffer_.resize(n);
        }
        return buffer_.data() + used_;
    }
    void commit(std::size_t n) {
        used_ += n;
        if (used_ >= kWriteBytes) flush();
    }
    void put(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        commit(bytes.size());
    }
    void flush() {
        if (used_ > 0) write_(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    const std::function<void(std::string_view)>& write_;
    std::string buffer_;
    std::size_t used_ = 0;
};

// True for a call its cell shows as it is: printable ASCII without a blank
// or a quote, not begun by what a spreadsheet (or the reader's guard) reads.
bool plain_cell(std::string_view call) {
    if (call.empty()) return true;
    const char first = call.front();
    if (first == '=' || first == '+' || first == '-' || first == '@' || first == '#' || first == '\'') return false;
    for (const char c : call) {
        if (c <= ' ' || c > '~' || c == '"') return false;
    }
    return true;
}

// The text of a date, remembered while the dates repeat.
class DateText {
public:
    std::string_view of(std::uint32_t date) {
        if (date != date_) {
            date_ = date;
            date_text(unpacked(date), text_);
        }
        return {text_, 10};
    }

private:
    std::uint32_t date_ = 0;
    char text_[11]{};
};

}  // namespace

void NeededSheet::write_tsv(const std::function<void(std::string_view)>& write) const {
    Pieces pieces(write);
    pieces.put(kSheetHeader);
    pieces.put("\n");
    std::string out;  // a row not written on the fast path
    // A cell as the sheet writes it: guarded against a spreadsheet's
    // formulas, then quoted where TSV needs it.
    std::string cell;
    const auto add_cell = [&](std::string_view text) {
        cell.clear();
        append_guarded_cell(cell, text);
        append_tsv_quoted(out, cell);
    };
    // The cells of the shared texts, made once each.
    std::unordered_map<const std::string*, std::string> shared_cells;
    const auto add_shared = [&](const std::string* text) {
        auto [it, added] = shared_cells.try_emplace(text);
        if (added) {
            std::swap(out, it->second);
            add_cell(*text);
            std::swap(out, it->second);
        }
        out += it->second;
    };
    std::vector<std::string> shape_cells;  // by shape
    DateText first_text, last_text;
    std::string text;
    for (const Entry* entry : ordered()) {
        const Shape& shape = shape_of(*entry);
        CallBytes bytes;
        const std::string_view call = call_of(*entry, bytes);
        const Extra* extra = extra_of(call);
        const auto kept = kept_answers_.empty() ? kept_answers_.end() : kept_answers_.find(std::string(call));
        const bool was_kept = kept != kept_answers_.end();
        // The country, question and choices cells of the row's shape.
        if (entry->shape >= shape_cells.size()) shape_cells.resize(entry->shape + 1);
        std::string& cells = shape_cells[entry->shape];
        if (cells.empty()) {
            out.clear();
            add_shared(shape.country);
            out += '\t';
            add_shared(shape.question);
            out += '\t';
            add_shared(shape.choices);
            out += '\t';
            cells = out;
        }
        if (extra == nullptr && !was_kept && odd_dates_.empty() && plain_cell(call)) {
            // The common row: its call, no answer, the shape's cells, the
            // count and dates, no hints.
            char* const start = pieces.room(call.size() + cells.size() + 40);
            char* p = start;
            std::memcpy(p, call.data(), call.size());
            p += call.size();
            *p++ = '\t';
            *p++ = '\t';
            std::memcpy(p, cells.data(), cells.size());
            p += cells.size();
            p = std::to_chars(p, p + 10, entry->qsos).ptr;
            *p++ = '\t';
            if (entry->first != 0) {
                std::memcpy(p, first_text.of(entry->first).data(), 10);
                p += 10;
            }
            *p++ = '\t';
            if (entry->first != 0) {
                std::memcpy(p, last_text.of(entry->last).data(), 10);
                p += 10;
            }
            *p++ = '\t';
            *p++ = '\t';
            *p++ = '\n';
            pieces.commit(static_cast<std::size_t>(p - start));
            continue;
        }
        out.clear();
        text = cleaned(call);
        add_cell(text);
        out += '\t';
        if (was_kept) {
            text = cleaned(kept->second.answer);
            add_cell(text);
        } else if (extra) {
            add_cell(extra->answer);
        }
        out += '\t';
        out += cells;
        out += std::to_string(entry->qsos);
        out += '\t';
        const auto dates = dates_of(*entry, call);
        if (dates) append_date_text(out, dates->first);
        out += '\t';
        if (dates) append_date_text(out, dates->second);
        out += '\t';
        if (extra && !extra->hints.empty()) {
            text.clear();
            for (const std::string& hint : extra->hints) {
                if (!text.empty()) text += "; ";
                text += hint;
            }
            add_cell(text);
        }
        out += '\t';
        if (was_kept) {
            text = kept->second.from.empty() ? std::string("typed") : cleaned(kept->second.from);
            add_cell(text);
        } else if (extra && extra->from) {
            add_shared(extra->from);
        }
        out += '\n';
        pieces.put(out);
    }
}

void NeededSheet::write_json(const std::function<void(std::string_view)>& write) const {
    std::string out;
    rapidjson::StringBuffer buffer;
    for_each_row([&](const NeededRow& row) {
        buffer.Clear();
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        const auto text = [&](const char* key, const std::string& value) {
            writer.Key(key);
            writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        };
        writer.StartObject();
        text("call", row.call);
        text("answer", row.answer);
        text("country", row.country);
        text("question", row.question);
        text("choices", row.choices);
        writer.Key("qsos");
        writer.Uint64(row.qsos);
        text("first", date_text(row.first));
        text("last", date_text(row.last));
        text("hints", row.hints_text());
        text("from", row.from);
        writer.EndObject();
        out.append(buffer.GetString(), buffer.GetSize());
        out += '\n';
        flush(out, write, kWriteBytes);
    });
    flush(out, write, 1);
}

std::string NeededSheet::render_tsv() const {
    std::string out;
    write_tsv([&](std::string_view piece) { out += piece; });
    return out;
}

std::string NeededSheet::render_json() const {
    std::string out;
    write_json([&](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace tarven
