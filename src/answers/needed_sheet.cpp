#include "answers/needed_sheet.h"

#include <algorithm>
#include <cstdio>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "answers/sheet_reader.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::size_t kHintBytes = 200;
constexpr std::size_t kHintCount = 8;

// A field as the sheet holds it: every control character (tabs and line
// ends among them) a blank.
std::string cleaned(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = ' ';
    }
    return out;
}

std::string from_cp850(std::string_view text) {
    std::string out;
    append_cp850_as_utf8(out, text);
    return out;
}

std::string date_field(const std::optional<Date>& date) {
    if (!date) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return text;
}

// A TSV field: quoted where a reader would otherwise take it for a quoted
// field or a comment.
void append_tsv_field(std::string& out, std::string_view field) {
    if (field.find('"') == std::string_view::npos && !field.starts_with('#')) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void NeededSheet::add_hint(Entry& entry, std::string item) {
    item = cleaned(trim_space(item));
    if (item.empty() || entry.hints.size() >= kHintCount) return;
    if (std::find(entry.hints.begin(), entry.hints.end(), item) != entry.hints.end()) return;
    const std::size_t separator = entry.hints.empty() ? 0 : 2;
    if (entry.hint_bytes + separator + item.size() > kHintBytes) {
        if (!entry.hints.empty()) return;
        item = std::string(utf8_prefix(item, kHintBytes));
    }
    entry.hint_bytes += separator + item.size();
    entry.hints.push_back(std::move(item));
}

bool NeededSheet::add(const NeededContact& contact, const std::function<std::string()>& choices) {
    std::string call = upper_case(trim_space(contact.call));
    if (call.empty()) return false;
    if (contact.date && *contact.date < contact.valid_from) return false;
    const auto [it, added] = entries_.try_emplace(std::move(call));
    Entry& entry = it->second;
    if (added) {
        entry.country = from_cp850(contact.country);
        entry.rule = contact.rule;
        entry.question = from_cp850(trim_space(contact.question));
        if (choices) entry.choices = choices();
    }
    ++entry.qsos;
    if (contact.date) {
        if (!entry.first || *contact.date < *entry.first) entry.first = contact.date;
        if (!entry.last || *entry.last < *contact.date) entry.last = contact.date;
    }
    if (entry.refused_answer.empty() && !trim_space(contact.refused_answer).empty()) {
        append_utf8_or_latin1(entry.refused_answer, trim_space(contact.refused_answer));
    }
    if (!contact.refusal.empty()) add_hint(entry, from_cp850(contact.refusal));
    for (const Hint& hint : contact.hints) {
        const std::string_view value = trim_space(hint.value);
        if (value.empty()) continue;
        std::string item;
        append_utf8_or_latin1(item, hint.name);
        item += ' ';
        append_utf8_or_latin1(item, value);
        add_hint(entry, std::move(item));
    }
    return true;
}

std::optional<std::string> NeededSheet::merge_existing(std::string_view name, std::string_view bytes) {
    SheetRead read = read_sheet(name, bytes);
    if (!read.error.empty()) return std::move(read.error);
    for (SheetAnswer& row : read.answers) kept_answers_[std::move(row.call)] = std::move(row.answer);
    return std::nullopt;
}

std::vector<NeededRow> NeededSheet::rows() const {
    std::vector<const std::pair<const std::string, Entry>*> order;
    order.reserve(entries_.size());
    for (const auto& item : entries_) order.push_back(&item);
    std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->second.country != b->second.country) return a->second.country < b->second.country;
        if (a->second.rule != b->second.rule) return a->second.rule < b->second.rule;
        return a->first < b->first;
    });
    std::vector<NeededRow> rows;
    rows.reserve(order.size());
    for (const auto* item : order) {
        const Entry& entry = item->second;
        NeededRow& row = rows.emplace_back();
        row.call = cleaned(item->first);
        const auto kept = kept_answers_.find(item->first);
        row.answer = cleaned(kept != kept_answers_.end() ? kept->second : entry.refused_answer);
        row.country = cleaned(entry.country);
        row.question = cleaned(entry.question);
        row.choices = cleaned(entry.choices);
        row.qsos = entry.qsos;
        row.first = date_field(entry.first);
        row.last = date_field(entry.last);
        for (const std::string& hint : entry.hints) {
            if (!row.hints.empty()) row.hints += "; ";
            row.hints += hint;
        }
    }
    return rows;
}

std::string NeededSheet::render_tsv() const {
    std::string out(kSheetHeader);
    out += '\n';
    for (const NeededRow& row : rows()) {
        const std::string qsos = std::to_string(row.qsos);
        const std::string_view fields[] = {row.call,  row.answer, row.country, row.question, row.choices,
                                           qsos,      row.first,  row.last,    row.hints};
        bool first = true;
        for (std::string_view field : fields) {
            if (!first) out += '\t';
            first = false;
            append_tsv_field(out, field);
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
        text("first", row.first);
        text("last", row.last);
        text("hints", row.hints);
        writer.EndObject();
        out.append(buffer.GetString(), buffer.GetSize());
        out += '\n';
    }
    return out;
}

}  // namespace tarven
