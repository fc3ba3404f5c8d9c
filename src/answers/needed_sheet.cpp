#include "answers/needed_sheet.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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
void add_hint(NeededRow& row, std::string item) {
    item = cleaned(trim_space(item));
    if (item.empty() || row.hints.size() >= kHintCount) return;
    if (std::find(row.hints.begin(), row.hints.end(), item) != row.hints.end()) return;
    // The hints joined by "; " with `item` after them.
    std::size_t bytes = 2 * row.hints.size() + item.size();
    for (const std::string& hint : row.hints) bytes += hint.size();
    if (bytes > kHintBytes) {
        if (!row.hints.empty()) return;
        item = std::string(utf8_prefix(item, kHintBytes));
    }
    row.hints.push_back(std::move(item));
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

bool NeededSheet::add(const NeededContact& contact, const std::function<std::string()>& choices) {
    std::string call = upper_case(trim_space(contact.call));
    if (call.empty()) return false;
    if (contact.date && *contact.date < contact.valid_from) return false;
    const auto [it, added] = rows_.try_emplace(std::move(call));
    NeededRow& row = it->second;
    if (added) {
        row.call = cleaned(it->first);
        row.country = cleaned(cp850_to_utf8(contact.country));
        row.rule = contact.rule;
        row.question = cleaned(cp850_to_utf8(trim_space(contact.question)));
        if (choices) row.choices = cleaned(choices());
    }
    ++row.qsos;
    if (contact.date) {
        if (!row.first || *contact.date < *row.first) row.first = contact.date;
        if (!row.last || *row.last < *contact.date) row.last = contact.date;
    }
    if (row.answer.empty() && !trim_space(contact.refused_answer).empty()) {
        append_utf8_or_latin1(row.answer, trim_space(contact.refused_answer));
        row.answer = cleaned(row.answer);
        row.from = contact.answer_from;
    }
    if (!contact.refusal.empty()) add_hint(row, cp850_to_utf8(contact.refusal));
    for (const Hint& hint : contact.hints) {
        const std::string_view value = trim_space(hint.value);
        if (value.empty()) continue;
        std::string item;
        append_utf8_or_latin1(item, hint.name);
        item += ' ';
        append_utf8_or_latin1(item, value);
        add_hint(row, std::move(item));
    }
    return true;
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

std::vector<NeededRow> NeededSheet::rows() const {
    std::vector<const std::pair<const std::string, NeededRow>*> order;
    order.reserve(rows_.size());
    for (const auto& item : rows_) order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->second.country != b->second.country) return a->second.country < b->second.country;
        if (a->second.rule != b->second.rule) return a->second.rule < b->second.rule;
        return a->first < b->first;
    });
    std::vector<NeededRow> rows;
    rows.reserve(order.size());
    for (const auto* item : order) {
        NeededRow& row = rows.emplace_back(item->second);
        const auto kept = kept_answers_.find(item->first);
        if (kept != kept_answers_.end()) {
            row.answer = cleaned(kept->second.answer);
            row.from = kept->second.from.empty() ? std::string("typed") : cleaned(kept->second.from);
        }
    }
    return rows;
}

std::string NeededSheet::render_tsv() const {
    std::string out(kSheetHeader);
    out += '\n';
    for (const NeededRow& row : rows()) {
        const std::string qsos = std::to_string(row.qsos), first = date_text(row.first),
                          last = date_text(row.last), hints = row.hints_text();
        const std::string_view fields[] = {row.call, row.answer, row.country, row.question, row.choices,
                                           qsos,     first,      last,        hints,       row.from};
        std::string cell;
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0) out += '\t';
            // A cell a spreadsheet would run as a formula is written as text.
            cell.clear();
            append_guarded_cell(cell, fields[i]);
            append_tsv_quoted(out, cell);
        }
        out += '\n';
    }
    return out;
}

std::string NeededSheet::render_json() const {
    std::string out;
    rapidjson::StringBuffer buffer;
    for (const NeededRow& row : rows()) {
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
    }
    return out;
}

}  // namespace tarven
