#include "answers/needed_sheet.h"

#include <algorithm>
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

std::pair<NeededSheet::Entry*, bool> NeededSheet::find_or_add(std::string_view call) {
    if ((entries_.size() + 1) * 2 > index_.size()) {
        // Twice as many slots, every row placed again.
        std::vector<std::uint64_t> old(std::max<std::size_t>(index_.size() * 2, 1024));
        old.swap(index_);
        const std::size_t mask = index_.size() - 1;
        for (std::uint64_t slot : old) {
            if (slot == 0) continue;
            std::size_t i = (slot >> 32) & mask;
            while (index_[i] != 0) i = (i + 1) & mask;
            index_[i] = slot;
        }
    }
    const std::uint64_t hash = std::hash<std::string_view>{}(call);
    const std::uint64_t tag = hash >> 32;
    const std::size_t mask = index_.size() - 1;
    for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = index_[i];
        if (slot == 0) {
            index_[i] = tag << 32 | (entries_.size() + 1);
            Entry& entry = entries_.emplace_back();
            entry.call_at = calls_.size();
            entry.call_size = static_cast<std::uint32_t>(call.size());
            calls_ += call;
            return {&entry, true};
        }
        if (slot >> 32 != tag) continue;
        Entry& entry = entries_[(slot & 0xffffffffu) - 1];
        if (call_of(entry) == call) return {&entry, false};
    }
}

template <class Choices>
bool NeededSheet::add_entry(const NeededContact& contact, const Choices& choices) {
    const std::string call = upper_case(trim_space(contact.call));
    if (call.empty()) return false;
    if (contact.date && *contact.date < contact.valid_from) return false;
    const auto [row, added] = find_or_add(call);
    if (added) {
        Texts& texts = *texts_;
        Shape shape{};
        shape.country = texts.shown(texts.countries, contact.country,
                                    [](std::string_view raw) { return cleaned(cp850_to_utf8(raw)); });
        shape.question = texts.shown(texts.questions, contact.question,
                                     [](std::string_view raw) { return cleaned(cp850_to_utf8(trim_space(raw))); });
        shape.choices = choices(texts);
        shape.rule = contact.rule;
        row->shape = texts.shape(shape);
    }
    ++row->qsos;
    if (contact.date) {
        if (!row->dated || *contact.date < row->first) row->first = *contact.date;
        if (!row->dated || row->last < *contact.date) row->last = *contact.date;
        row->dated = true;
    }
    const bool answered = !trim_space(contact.refused_answer).empty();
    if (!answered && contact.refusal.empty() && contact.hints.empty()) return true;
    if (row->extra == 0) {
        extras_.emplace_back();
        row->extra = static_cast<std::uint32_t>(extras_.size());
    }
    Extra& extra = extras_[row->extra - 1];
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
    return add_entry(contact, [&](Texts& texts) { return texts.intern(choices ? cleaned(choices()) : std::string()); });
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
    // Each shape ranked by its country and rule: rows then sort on numbers
    // and on the call's first bytes, and compare whole calls only on a tie.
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

    struct Order {
        std::uint64_t prefix;  // the call's first eight bytes, big-endian
        std::uint32_t rank;
        std::uint32_t entry;
    };
    std::vector<Order> order;
    order.reserve(entries_.size());
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const std::string_view call = call_of(entries_[i]);
        std::uint64_t prefix = 0;
        for (std::size_t k = 0; k < 8; ++k)
            prefix = prefix << 8 | (k < call.size() ? static_cast<unsigned char>(call[k]) : 0u);
        order.push_back({prefix, rank[entries_[i].shape], i});
    }
    std::sort(order.begin(), order.end(), [&](const Order& a, const Order& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return call_of(entries_[a.entry]) < call_of(entries_[b.entry]);
    });
    std::vector<const Entry*> rows;
    rows.reserve(order.size());
    for (const Order& o : order) rows.push_back(&entries_[o.entry]);
    return rows;
}

void NeededSheet::for_each_row(const std::function<void(const NeededRow&)>& visit) const {
    NeededRow row;
    for (const Entry* entry : ordered()) {
        const Shape& shape = shape_of(*entry);
        const Extra* extra = entry->extra == 0 ? nullptr : &extras_[entry->extra - 1];
        const std::string_view call = call_of(*entry);
        row.call = cleaned(call);
        row.answer = extra ? extra->answer : std::string();
        row.country = *shape.country;
        row.question = *shape.question;
        row.choices = *shape.choices;
        row.from = extra && extra->from ? *extra->from : std::string();
        row.rule = shape.rule;
        row.qsos = entry->qsos;
        row.first = entry->dated ? std::optional<Date>(entry->first) : std::nullopt;
        row.last = entry->dated ? std::optional<Date>(entry->last) : std::nullopt;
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
    rows.reserve(entries_.size());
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

void NeededSheet::write_tsv(const std::function<void(std::string_view)>& write) const {
    std::string out(kSheetHeader);
    out += '\n';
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
    std::string text;
    for (const Entry* entry : ordered()) {
        const Shape& shape = shape_of(*entry);
        const Extra* extra = entry->extra == 0 ? nullptr : &extras_[entry->extra - 1];
        const std::string_view call = call_of(*entry);
        const auto kept = kept_answers_.empty() ? kept_answers_.end() : kept_answers_.find(std::string(call));
        const bool was_kept = kept != kept_answers_.end();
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
        // The country, question and choices cells of the row's shape.
        if (entry->shape >= shape_cells.size()) shape_cells.resize(entry->shape + 1);
        std::string& cells = shape_cells[entry->shape];
        if (cells.empty()) {
            std::swap(out, cells);
            add_shared(shape.country);
            out += '\t';
            add_shared(shape.question);
            out += '\t';
            add_shared(shape.choices);
            out += '\t';
            std::swap(out, cells);
        }
        out += cells;
        out += std::to_string(entry->qsos);
        out += '\t';
        if (entry->dated) append_date_text(out, entry->first);
        out += '\t';
        if (entry->dated) append_date_text(out, entry->last);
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
        flush(out, write, kWriteBytes);
    }
    flush(out, write, 1);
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
