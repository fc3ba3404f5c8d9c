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

    const std::string* intern(std::string text) { return &*interned.insert(std::move(text)).first; }
    // `raw` as `show` makes it, interned; asked once a distinct `raw`.
    template <class Show>
    const std::string* shown(ByText& by, std::string_view raw, const Show& show) {
        if (const auto found = by.find(raw); found != by.end()) return found->second;
        return by.emplace(std::string(raw), intern(show(raw))).first->second;
    }
};

NeededSheet::NeededSheet() : texts_(std::make_shared<Texts>()) {}

template <class Choices>
bool NeededSheet::add_entry(const NeededContact& contact, const Choices& choices) {
    std::string call = upper_case(trim_space(contact.call));
    if (call.empty()) return false;
    if (contact.date && *contact.date < contact.valid_from) return false;
    const auto [it, added] = rows_.try_emplace(std::move(call));
    Entry& row = it->second;
    if (added) {
        Texts& texts = *texts_;
        row.country = texts.shown(texts.countries, contact.country,
                                  [](std::string_view raw) { return cleaned(cp850_to_utf8(raw)); });
        row.rule = contact.rule;
        row.question = texts.shown(texts.questions, contact.question,
                                   [](std::string_view raw) { return cleaned(cp850_to_utf8(trim_space(raw))); });
        row.choices = choices(texts);
    }
    ++row.qsos;
    if (contact.date) {
        if (!row.dated || *contact.date < row.first) row.first = *contact.date;
        if (!row.dated || row.last < *contact.date) row.last = *contact.date;
        row.dated = true;
    }
    if (row.answer.empty() && !trim_space(contact.refused_answer).empty()) {
        append_utf8_or_latin1(row.answer, trim_space(contact.refused_answer));
        row.answer = cleaned(row.answer);
        row.from = texts_->intern(std::string(contact.answer_from));
    }
    if (!contact.refusal.empty()) add_hint(row.hints, cp850_to_utf8(contact.refusal));
    for (const Hint& hint : contact.hints) {
        const std::string_view value = trim_space(hint.value);
        if (value.empty()) continue;
        std::string item;
        append_utf8_or_latin1(item, hint.name);
        item += ' ';
        append_utf8_or_latin1(item, value);
        add_hint(row.hints, std::move(item));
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

void NeededSheet::for_each_row(const std::function<void(const NeededRow&)>& visit) const {
    using Item = std::pair<const std::string, Entry>;
    std::vector<const Item*> order;
    order.reserve(rows_.size());
    for (const Item& item : rows_) order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
        if (*a->second.country != *b->second.country) return *a->second.country < *b->second.country;
        if (a->second.rule != b->second.rule) return a->second.rule < b->second.rule;
        return a->first < b->first;
    });
    NeededRow row;
    for (const Item* item : order) {
        const Entry& entry = item->second;
        row.call = cleaned(item->first);
        row.answer = entry.answer;
        row.country = *entry.country;
        row.question = *entry.question;
        row.choices = *entry.choices;
        row.from = entry.from ? *entry.from : std::string();
        row.rule = entry.rule;
        row.qsos = entry.qsos;
        row.first = entry.dated ? std::optional<Date>(entry.first) : std::nullopt;
        row.last = entry.dated ? std::optional<Date>(entry.last) : std::nullopt;
        row.hints = entry.hints;
        const auto kept = kept_answers_.find(item->first);
        if (kept != kept_answers_.end()) {
            row.answer = cleaned(kept->second.answer);
            row.from = kept->second.from.empty() ? std::string("typed") : cleaned(kept->second.from);
        }
        visit(row);
    }
}

std::vector<NeededRow> NeededSheet::rows() const {
    std::vector<NeededRow> rows;
    rows.reserve(rows_.size());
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
    std::string cell;
    for_each_row([&](const NeededRow& row) {
        const std::string qsos = std::to_string(row.qsos), first = date_text(row.first),
                          last = date_text(row.last), hints = row.hints_text();
        const std::string_view fields[] = {row.call, row.answer, row.country, row.question, row.choices,
                                           qsos,     first,      last,        hints,       row.from};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0) out += '\t';
            // A cell a spreadsheet would run as a formula is written as text.
            cell.clear();
            append_guarded_cell(cell, fields[i]);
            append_tsv_quoted(out, cell);
        }
        out += '\n';
        flush(out, write, kWriteBytes);
    });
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
