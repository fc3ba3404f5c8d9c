#include "answers/sheet_reader.h"

#include <algorithm>
#include <cstdint>

#include "answers/call_index.h"
#include "answers/sheet_text.h"
#include "text/text.h"

namespace tarven {

namespace {

// The records of a TSV text, one at a time.
class RecordReader {
public:
    enum class Got : std::uint8_t { end, record, comment, open_quote };

    RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next record into `fields`; `line` is where it starts.
    Got next(std::vector<std::string>& fields, std::size_t& line) {
        fields.clear();
        line = line_;
        if (pos_ >= text_.size()) return Got::end;
        if (comment_starts()) {
            while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
            end_line();
            return Got::comment;
        }
        for (;;) {
            std::string& field = fields.emplace_back();
            if (pos_ < text_.size() && text_[pos_] == '"' && !quoted_field(field)) return Got::open_quote;
            // Unquoted text, or what follows a closing quote, up to the field's end.
            const std::size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != separator_ && text_[pos_] != '\n' && text_[pos_] != '\r') {
                ++pos_;
            }
            field.append(text_.substr(start, pos_ - start));
            if (pos_ < text_.size() && text_[pos_] == separator_) {
                ++pos_;
                continue;
            }
            end_line();
            return Got::record;
        }
    }

private:
    // A line whose first character but blanks is "#".
    bool comment_starts() const {
        std::size_t p = pos_;
        while (p < text_.size() && is_blank(text_[p])) ++p;
        return p < text_.size() && text_[p] == '#';
    }

    // Past the line end at pos_, if any.
    void end_line() {
        if (pos_ >= text_.size()) return;
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    // The quoted field at pos_ into `field`; false when it is never closed.
    bool quoted_field(std::string& field) {
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            if (c == '\n' || (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
            field += c;
            ++pos_;
        }
        return false;
    }

    std::string_view text_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The first line that is neither blank nor a comment: the header row.
std::string_view header_line(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim_space(text.substr(at, end - at));
        if (!line.empty() && line[0] != '#') return text.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

// True when `line` split at `separator` has the columns call and answer
// (their titles trimmed and unquoted).
bool names_the_columns(std::string_view line, char separator) {
    bool call = false, answer = false;
    for (std::size_t at = 0; at <= line.size();) {
        std::size_t end = line.find(separator, at);
        if (end == std::string_view::npos) end = line.size();
        std::string_view title = trim_space(line.substr(at, end - at));
        if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
        call = call || same_letters(trim_space(title), "call");
        answer = answer || same_letters(trim_space(title), "answer");
        at = end + 1;
    }
    return call && answer;
}

// The separator the header row tells: a tab, as the program writes its
// sheets, or the semicolon or comma a spreadsheet saves them with.
char sheet_separator(std::string_view text) {
    const std::string_view header = header_line(text);
    for (const char separator : {'\t', ';', ','}) {
        if (names_the_columns(header, separator)) return separator;
    }
    return '\t';
}

// What the header row begins with, as a refusal shows it: at most 60
// bytes (whole characters), tabs as blanks, other control characters as
// every message shows text from input.
std::string first_line_seen(std::string_view text) {
    const std::string_view line = header_line(text);
    std::string shown(utf8_prefix(line, 60));
    for (char& c : shown) {
        if (c == '\t') c = ' ';
    }
    shown = visible_text(shown);
    if (line.size() > 60) shown += "...";
    return shown;
}

}  // namespace

std::string sheet_place(std::string_view name, std::size_t line) {
    return visible_text(name) + ":" + std::to_string(line);
}

SheetRead read_sheet(std::string_view name, std::string_view bytes) {
    SheetRead out;
    const std::string text = decode_sheet_text(bytes);
    RecordReader reader(text, sheet_separator(text));
    std::vector<std::string> fields;
    std::size_t line = 1;
    std::size_t call_column = kNone, answer_column = kNone, from_column = kNone;
    CallIndex seen;  // calls: their places in out.answers; both grow with the rows read
    const auto answer_call = [&out](std::uint32_t at) -> std::string_view { return out.answers[at].call; };
    const auto fail = [&](std::size_t at, std::string_view why) {
        out.error = sheet_place(name, at) + ": " + std::string(why);
        out.answers.clear();
        return out;
    };
    // A cell as it was before the sheet guarded it against spreadsheets.
    const auto field = [&](std::size_t column) -> std::string_view {
        return column < fields.size() ? trim_space(unguarded_cell(trim_space(fields[column]))) : std::string_view();
    };
    for (;;) {
        const RecordReader::Got got = reader.next(fields, line);
        if (got == RecordReader::Got::end) break;
        if (got == RecordReader::Got::open_quote) return fail(line, "a quoted field is not closed");
        if (got == RecordReader::Got::comment) continue;
        if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return trim_space(f).empty(); })) {
            continue;
        }
        if (call_column == kNone) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::string_view title = trim_space(fields[i]);
                if (call_column == kNone && same_letters(title, "call")) call_column = i;
                if (answer_column == kNone && same_letters(title, "answer")) answer_column = i;
                if (from_column == kNone && same_letters(title, "from")) from_column = i;
            }
            if (call_column == kNone || answer_column == kNone) {
                return fail(line, "the first row is no header naming the columns call and answer (it reads \"" +
                                      first_line_seen(text) + "\")");
            }
            continue;
        }
        std::string call = upper_case(field(call_column));
        if (call.empty()) return fail(line, "a row without a call");
        const std::string_view answer = field(answer_column);
        if (answer.empty()) continue;
        const std::uint64_t h = CallIndex::hash(call);
        if (const auto at = seen.find(call, h, answer_call)) {
            const SheetAnswer& first = out.answers[*at];
            if (same_letters(first.answer, answer)) continue;
            return fail(line, visible_text(call) + " is given the answer \"" + visible_text(answer) +
                                  "\" here and \"" + visible_text(first.answer) + "\" on line " +
                                  std::to_string(first.line));
        }
        seen.insert(h, static_cast<std::uint32_t>(out.answers.size()));
        out.answers.push_back({std::move(call), std::string(answer), std::string(field(from_column)), line});
    }
    if (call_column == kNone) return fail(line, "no header row naming the columns call and answer");
    return out;
}

}  // namespace tarven
