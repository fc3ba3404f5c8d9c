// The resolver's decisions as text, TSV and JSON. JSON is written by
// RapidJSON's streaming writer; no document is built. A batch's JSON line
// escapes only the call and the answer: the rest is kept from the first
// line with the same resolution.
#include "app/result_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// Without RAPIDJSON_SSE2: its 16-byte scan calls a function for each byte
// of a string's last 15, and the texts here are short; the plain loop is
// faster on the benchmark.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "answers/hand_region.h"
#include "text/text.h"

namespace tarven {

namespace {

// A call placed by an answer "ER 136".
bool placed_by_hand(const Resolution& r) {
    return r.status == Status::placed && std::find(r.notes.begin(), r.notes.end(), kPlacedByHand) != r.notes.end();
}

// True when no byte of `text` has its high bit set; eight bytes at a time.
bool is_ascii(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    std::uint64_t any = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; p < end; ++p) any |= static_cast<unsigned char>(*p);
    return (any & 0x8080808080808080ULL) == 0;
}

// What the user gave (a call, an answer) as UTF-8, bytes that are not UTF-8
// as U+FFFD, control characters as \xNN: nothing typed drives a terminal.
void append_user(std::string& out, std::string_view text) {
    if (is_ascii(text) && !has_control(text)) {
        out.append(text);
        return;
    }
    std::string utf8;
    append_utf8_or_replacement(utf8, text);
    append_visible(out, utf8);
}

std::string user(std::string_view text) {
    std::string utf8;
    append_user(utf8, text);
    return utf8;
}

// The call as a shell word, quoted where it holds more than letters, digits
// and "/".
std::string shell_word(std::string_view call) {
    const bool plain = !call.empty() && call.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/") ==
                                            std::string_view::npos;
    if (plain) return std::string(call);
    std::string quoted = "'";
    for (char c : call) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What a result says in one short phrase: the region, the question, or why
// not; in code page 850.
void append_detail(std::string& out, const Resolution& r) {
    if (r.status == Status::placed) {
        out += "ER ";
        out += std::to_string(r.region);
        out += ' ';
        append_cp850_as_utf8(out, region_name(r.region));
        return;
    }
    if (r.status == Status::needs_answer && r.question) {
        append_cp850_as_utf8(out, trim_end_blanks(r.question->prompt));
        return;
    }
    const std::string message = message_text(r.messages);
    append_cp850_as_utf8(out, message);
    if (message.empty() && r.status == Status::refused) out += "the answer is not accepted";
}

// A message as the other formats read it: some rules' texts start with a
// blank that lines it up on the screens.
std::string_view without_leading_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// --- JSON -------------------------------------------------------------------

// The fields of a resolution, in their order, onto a RapidJSON writer (one
// line or indented). Every string handed to it is UTF-8.
template <typename JsonWriter>
class JsonFields {
public:
    explicit JsonFields(JsonWriter& w) : w_(w) {}

    void user_string(std::string_view text) {
        if (is_ascii(text)) return raw(text);
        scratch_.clear();
        append_utf8_or_replacement(scratch_, text);
        raw(scratch_);
    }
    void shown_string(std::string_view cp850) {
        if (is_ascii(cp850)) return raw(cp850);
        scratch_.clear();
        append_cp850_as_utf8(scratch_, cp850);
        raw(scratch_);
    }
    void key(std::string_view name) { w_.Key(name.data(), static_cast<rapidjson::SizeType>(name.size())); }
    void shown_lines(const Lines& lines) {
        w_.StartArray();
        for (std::string_view line : lines) shown_string(line);
        w_.EndArray();
    }

    void head(std::string_view call, std::optional<std::string_view> answer) {
        w_.StartObject();
        key("call");
        user_string(call);
        key("answer");
        if (answer) user_string(*answer);
        else w_.Null();
    }

    void resolution(const Resolution& r) {
        key("status");
        raw(status_name(r.status));
        const bool placed = r.status == Status::placed;
        key("region");
        if (placed) w_.Int(r.region);
        else w_.Null();
        key("name");
        if (placed) shown_string(region_name(r.region));
        else w_.Null();
        key("country");
        if (r.country.empty()) w_.Null();
        else shown_string(r.country);
        key("valid_from");
        if (r.country.empty()) w_.Null();
        else {
            char date[11];
            raw(date_text(r.valid_from, date));
        }
        key("validity");
        shown_lines(r.validity);
        key("notes");
        shown_lines(r.notes);
        key("question");
        if (r.question) shown_string(r.question->prompt);
        else w_.Null();
        key("topic");
        if (r.question) raw(topic_name(r.question->topic));
        else w_.Null();
        key("question_list");
        w_.StartArray();
        for (std::string_view line : r.question_list) shown_string(line);
        w_.EndArray();
        key("messages");
        w_.StartArray();
        for (std::string_view line : r.messages) shown_string(without_leading_blanks(line));
        w_.EndArray();
        if (needed_) write_needed(*needed_);
        w_.EndObject();
    }

    // With --log, the last key; null when the call is not placed.
    void with_needed(const NeededAnswer* needed) { needed_ = needed; }
    void write_needed(const NeededAnswer& a) {
        key("needed");
        if (a.state == NeededState::none) {
            w_.Null();
            return;
        }
        w_.StartObject();
        key("state");
        raw(needed_state_name(a.state));
        key("band");
        if (a.band) raw(band_name(*a.band));
        else w_.Null();
        key("contacts");
        w_.Uint64(a.contacts);
        key("text");
        raw(needed_text(a));
        w_.EndObject();
    }

    void bad(std::string_view why) {
        key("status");
        raw("bad_input");
        key("messages");
        w_.StartArray();
        raw(why);
        w_.EndArray();
        w_.EndObject();
    }

private:
    // A string already UTF-8.
    void raw(std::string_view utf8) { w_.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size())); }

    JsonWriter& w_;
    std::string scratch_;
    const NeededAnswer* needed_ = nullptr;
};

// Where a batch line's JSON is written: a buffer of the thread's own, kept
// from line to line. Its bytes are char8_t, which (unlike char) cannot be
// the pointer that says where the next byte goes: the compiler keeps that
// pointer in a register through the writer's loop over a string's bytes
// instead of reloading it for each byte.
class LineStream {
public:
    using Ch = char;

    void Put(char c) {
        reserve(1);
        PutUnsafe(c);
    }
    void PutUnsafe(char c) { *top_++ = static_cast<char8_t>(c); }
    void Flush() {}
    void reserve(std::size_t count) {
        if (static_cast<std::size_t>(end_ - top_) < count) grow(count);
    }

    void clear() {
        top_ = storage_.data();
        end_ = top_ + storage_.size();
    }
    // Reading char8_t bytes through char is allowed.
    std::string_view text() const {
        return {reinterpret_cast<const char*>(storage_.data()), static_cast<std::size_t>(top_ - storage_.data())};
    }

private:
    void grow(std::size_t count) {
        const auto used = static_cast<std::size_t>(top_ - storage_.data());
        storage_.resize(std::max<std::size_t>(2 * storage_.size(), used + count + 1024));
        top_ = storage_.data() + used;
        end_ = storage_.data() + storage_.size();
    }

    std::u8string storage_;
    char8_t* top_ = nullptr;
    char8_t* end_ = nullptr;
};

// The writer reserves room for a string or a number, then puts its bytes
// without looking again (found through the stream's type).
inline void PutReserve(LineStream& stream, std::size_t count) { stream.reserve(count); }
inline void PutUnsafe(LineStream& stream, char c) { stream.PutUnsafe(c); }

using LineWriter = rapidjson::Writer<LineStream>;

// A JSON line of a batch is made in a buffer of the thread's own, with a
// writer kept from line to line, then added to the output.
struct JsonLine {
    LineStream buffer;
    LineWriter writer{buffer};
    JsonFields<LineWriter> fields{writer};

    JsonFields<LineWriter>& start() {
        buffer.clear();
        writer.Reset(buffer);
        return fields;
    }
    void end(std::string& out) { out.append(buffer.text()); }
};

JsonLine& json_line() {
    thread_local JsonLine line;
    return line;
}

// What decides the part of a JSON line after the call and the answer: every
// field of the resolution but the call, its texts by their bytes.
void append_key_text(std::string& key, std::string_view text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(text);
}

template <typename Texts>
void append_key_lines(std::string& key, const Texts& lines) {
    key += static_cast<char>(lines.size() & 0xFF);
    key += static_cast<char>(lines.size() >> 8);
    for (std::string_view line : lines) append_key_text(key, line);
}

void make_tail_key(std::string& key, const Resolution& r) {
    key.clear();
    const int fixed[] = {static_cast<int>(r.status), r.region, r.valid_from.year, r.valid_from.month,
                         r.valid_from.day, r.question ? 1 + static_cast<int>(r.question->topic) : 0};
    key.append(reinterpret_cast<const char*>(fixed), sizeof fixed);
    append_key_text(key, r.country);
    append_key_lines(key, r.validity);
    append_key_lines(key, r.notes);
    if (r.question) append_key_text(key, r.question->prompt);
    append_key_lines(key, r.question_list);
    append_key_lines(key, r.messages);
}

// The part of the JSON line after the answer: `,"status":...}`.
std::string tail_of(const Resolution& r) {
    LineStream buffer;
    buffer.clear();
    LineWriter writer(buffer);
    JsonFields<LineWriter> json(writer);
    writer.StartObject();
    json.resolution(r);
    std::string tail = ",";
    tail.append(buffer.text().substr(1));
    return tail;
}

// A million lines of a batch hold a few hundred different resolutions: the
// part of a JSON line that follows the call and the answer is written
// once for each, escaped by the writer, and kept. It is found by all the
// resolution's fields, texts by their very bytes; where a text lies only
// chooses the slot.
class JsonTails {
public:
    std::string_view of(const Resolution& r) {
        make_tail_key(key_, r);
        if (slots_.empty()) slots_.resize(kSlots);
        Slot& slot = slots_[slot_of(r)];
        if (slot.key != key_) {
            slot.key = key_;
            slot.tail = tail_of(r);
        }
        return slot.tail;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t slot_of(const Resolution& r) {
        auto at = [](std::string_view text) { return reinterpret_cast<std::uintptr_t>(text.data()) >> 3; };
        std::uintptr_t h = static_cast<std::uintptr_t>(r.status) * 0x9E3779B1u + static_cast<std::uintptr_t>(r.region);
        h = h * 31 + at(r.country);
        h = h * 31 + (r.question ? at(r.question->prompt) : 0);
        h = h * 31 + (r.messages.empty() ? 0 : at(r.messages[0]) + r.messages.size());
        h = h * 31 + (r.notes.empty() ? 0 : at(r.notes[0]));
        h = h * 31 + r.question_list.size();
        return (h ^ (h >> 17)) % kSlots;
    }
    struct Slot {
        std::string key;
        std::string tail;
    };
    std::string key_;
    // Made at the first line: every thread's own static storage, the
    // interactive program's included, stays small.
    std::vector<Slot> slots_;
};

JsonTails& json_tails() {
    thread_local JsonTails tails;
    return tails;
}

// A TSV row's first two fields, the call and the answer as given, with
// the tab between them.
// A TSV field of the user's: tabs and line ends blanks, the other control
// characters as \xNN.
void append_tsv_user(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    append_tsv_blanked(out, text);
    if (!has_control(std::string_view(out).substr(start))) return;
    const std::string field = out.substr(start);
    out.resize(start);
    append_visible(out, field);
}

void append_tsv_head(std::string& out, std::string_view call, std::optional<std::string_view> answer) {
    append_tsv_user(out, call);
    out += '\t';
    if (answer) append_tsv_user(out, *answer);
}

}  // namespace

void append_result_line(std::string& out, Format format, std::string_view call,
                        std::optional<std::string_view> answer, const Resolution& r, const NeededAnswer* needed) {
    switch (format) {
    case Format::json: {
        // The call and the answer through the writer, then the kept rest.
        JsonLine& line = json_line();
        if (needed) {
            // With --log the line ends in its own "needed": written whole.
            JsonFields<LineWriter>& json = line.start();
            json.head(call, answer);
            json.with_needed(needed);
            json.resolution(r);
            json.with_needed(nullptr);
            line.end(out);
            break;
        }
        line.start().head(call, answer);
        line.end(out);
        out.append(json_tails().of(r));
        break;
    }
    case Format::tsv:
        append_tsv_head(out, call, answer);
        out += '\t';
        out += status_name(r.status);
        out += '\t';
        if (r.status == Status::placed) {
            out += std::to_string(r.region);
            out += '\t';
            append_cp850_as_utf8(out, region_name(r.region));
        } else {
            out += '\t';
        }
        out += '\t';
        append_cp850_as_utf8(out, r.country);
        out += '\t';
        if (r.question) append_cp850_as_utf8(out, trim_end_blanks(r.question->prompt));
        out += '\t';
        if (r.status != Status::placed && r.status != Status::needs_answer) {
            const std::size_t start = out.size();
            append_detail(out, r);
            for (std::size_t i = start; i < out.size(); ++i) {
                if (out[i] == '\t' || out[i] == '\n' || out[i] == '\r') out[i] = ' ';
            }
        }
        if (placed_by_hand(r)) out += kPlacedByHand;
        if (needed) {
            out += '\t';
            out += needed_text(*needed);
        }
        break;
    case Format::text:
    case Format::html:  // --report only: refused with a call or a batch
    case Format::svg:
        append_user(out, call);
        if (answer) {
            out += ' ';
            append_user(out, *answer);
        }
        out += ": ";
        if (r.status != Status::placed) {
            out += status_name(r.status);
            out += ": ";
        }
        append_detail(out, r);
        if (placed_by_hand(r)) {
            out += " (";
            out += kPlacedByHand;
            out += ')';
        }
        if (needed && needed->state != NeededState::none) {
            out += "; ";
            out += needed_text(*needed);
        }
        break;
    }
    out += '\n';
}

void append_json_line_escaping_every_text(std::string& out, std::string_view call,
                                          std::optional<std::string_view> answer, const Resolution& r) {
    LineStream buffer;
    buffer.clear();
    LineWriter writer(buffer);
    JsonFields<LineWriter> json(writer);
    json.head(call, answer);
    json.resolution(r);
    out.append(buffer.text());
    out += '\n';
}

void append_bad_line(std::string& out, Format format, std::string_view call, std::optional<std::string_view> answer,
                     std::string_view why, bool with_needed) {
    switch (format) {
    case Format::json: {
        JsonLine& line = json_line();
        JsonFields<LineWriter>& json = line.start();
        json.head(call, answer);
        json.bad(why);
        line.end(out);
        break;
    }
    case Format::tsv:
        append_tsv_head(out, call, answer);
        out += "\tbad_input\t\t\t\t\t";
        out += why;
        if (with_needed) out += '\t';
        break;
    case Format::text:
    case Format::html:
    case Format::svg:
        if (call.empty()) out += '-';
        else append_user(out, call);
        if (answer) {
            out += ' ';
            append_user(out, *answer);
        }
        out += ": bad_input: ";
        out += why;
        break;
    }
    out += '\n';
}

namespace {

// The full answer to one call, as the screens would word it.
std::string text_report(const Resolution& r, std::optional<std::string_view> answer, const NeededAnswer* needed) {
    std::string out = "Callsign: " + user(r.call) + "\n";
    auto line = [&out](std::string_view text) {
        append_cp850_as_utf8(out, trim_end_blanks(text));
        out += '\n';
    };
    for (std::string_view note : r.notes) line(note);
    for (std::string_view validity : r.validity) line(validity);
    switch (r.status) {
    case Status::placed:
        line("ER " + std::to_string(r.region) + " " + std::string(region_name(r.region)));
        if (needed && needed->state != NeededState::none) out += "Logs: " + needed_text(*needed) + "\n";
        break;
    case Status::needs_answer:
        for (std::string_view item : r.question_list) line(item);
        line(r.question->prompt);
        out += "Give the answer after the call: tarven " + shell_word(user(r.call)) + " ANSWER\n";
        break;
    case Status::refused:
        if (r.question) {
            for (std::string_view item : r.question_list) line(item);
            out += cp850_to_utf8(r.question->prompt) + user(answer.value_or("")) + "\n";
        }
        if (r.messages.empty()) line("The answer is not accepted.");
        for (std::string_view message : r.messages) line(message);
        break;
    case Status::not_eu:
    case Status::bad_callsign:
    case Status::cannot_place:
        for (std::string_view message : r.messages) line(message);
        break;
    }
    return out;
}

}  // namespace

std::string resolution_report(Format format, const Resolution& r, std::optional<std::string_view> answer,
                              const NeededAnswer* needed) {
    std::string out;
    switch (format) {
    case Format::json: {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        JsonFields<rapidjson::PrettyWriter<rapidjson::StringBuffer>> json(writer);
        json.with_needed(needed);
        json.head(r.call, answer);
        json.resolution(r);
        out.assign(buffer.GetString(), buffer.GetSize());
        out += '\n';
        break;
    }
    case Format::tsv:
        out = needed ? kTsvHeaderNeeded : kTsvHeader;
        append_result_line(out, Format::tsv, r.call, answer, r, needed);
        break;
    case Format::text:
    case Format::html:
    case Format::svg: out = text_report(r, answer, needed); break;
    }
    return out;
}

}  // namespace tarven
