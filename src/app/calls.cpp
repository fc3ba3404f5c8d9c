// `tarven CALL [ANSWER]` and `tarven --batch`: the resolver's decisions as
// text, JSON or tab-separated lines.
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/front_ends.h"
#include "console/cp850.h"

namespace tarven {

namespace {

using Json = nlohmann::ordered_json;

// The longest line --batch takes, and the longest call or answer: a typed
// line holds no more.
constexpr std::size_t kMaxBatchLine = 4096;
constexpr std::size_t kMaxField = 255;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string date_text(const Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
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

// Text the program shows, as UTF-8 for output.
std::string shown(std::string_view cp850) { return cp850_to_utf8(cp850); }

std::string region_text(RegionNumber region) {
    return "ER " + std::to_string(region) + " " + shown(region_name(region));
}

Json lines_json(const Lines& lines) {
    Json array = Json::array();
    for (std::string_view line : lines) array.push_back(shown(line));
    return array;
}

Json resolution_json(const Resolution& r, std::optional<std::string_view> answer) {
    Json j;
    j["call"] = shown(r.call);
    j["answer"] = answer ? Json(shown(*answer)) : Json(nullptr);
    j["status"] = status_name(r.status);
    const bool placed = r.status == Status::placed;
    j["region"] = placed ? Json(r.region) : Json(nullptr);
    j["name"] = placed ? Json(shown(region_name(r.region))) : Json(nullptr);
    j["country"] = r.country.empty() ? Json(nullptr) : Json(r.country);
    j["valid_from"] = r.country.empty() ? Json(nullptr) : Json(date_text(r.valid_from));
    j["validity"] = lines_json(r.validity);
    j["notes"] = lines_json(r.notes);
    j["question"] = r.question ? Json(shown(r.question->prompt)) : Json(nullptr);
    j["topic"] = r.question ? Json(topic_name(r.question->topic)) : Json(nullptr);
    Json list = Json::array();
    for (std::string_view line : r.question_list) list.push_back(shown(line));
    j["question_list"] = std::move(list);
    j["messages"] = lines_json(r.messages);
    return j;
}

// What a result says in one short phrase: the region, the question, or why not.
std::string detail(const Resolution& r) {
    if (r.status == Status::placed) return region_text(r.region);
    if (r.status == Status::needs_answer && r.question) return shown(trim_end(r.question->prompt));
    std::string text;
    for (std::string_view line : r.messages) {
        if (!text.empty()) text += ' ';
        text += shown(trim_end(line));
    }
    if (text.empty() && r.status == Status::refused) text = "the answer is not accepted";
    return text;
}

// A TSV field: tabs and line ends would break the row.
std::string tsv_field(std::string text) {
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

constexpr std::string_view kTsvHeader = "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n";

void append_tsv(std::string& out, std::string_view call, std::optional<std::string_view> answer,
                std::string_view status, const Resolution* r, std::string_view message) {
    out += tsv_field(shown(call));
    out += '\t';
    if (answer) out += tsv_field(shown(*answer));
    out += '\t';
    out += status;
    out += '\t';
    if (r && r->status == Status::placed) {
        out += std::to_string(r->region);
        out += '\t';
        out += shown(region_name(r->region));
    } else {
        out += '\t';
    }
    out += '\t';
    if (r) out += r->country;
    out += '\t';
    if (r && r->question) out += shown(trim_end(r->question->prompt));
    out += '\t';
    out += tsv_field(std::string(message));
    out += '\n';
}

void append_tsv(std::string& out, const Resolution& r, std::optional<std::string_view> answer) {
    const std::string message = r.status == Status::placed || r.status == Status::needs_answer ? "" : detail(r);
    append_tsv(out, r.call, answer, status_name(r.status), &r, message);
}

// The full answer to one call, as the screens would word it.
std::string text_report(const Resolution& r, std::optional<std::string_view> answer) {
    std::string out = "Callsign: " + shown(r.call) + "\n";
    auto line = [&out](std::string_view text) { out += shown(trim_end(text)) + "\n"; };
    for (std::string_view note : r.notes) line(note);
    for (std::string_view validity : r.validity) line(validity);
    switch (r.status) {
    case Status::placed: line(region_text(r.region)); break;
    case Status::needs_answer:
        for (std::string_view item : r.question_list) line(item);
        line(r.question->prompt);
        out += "Give the answer after the call: tarven " + shell_word(r.call) + " ANSWER\n";
        break;
    case Status::refused:
        if (r.question) {
            for (std::string_view item : r.question_list) line(item);
            out += shown(r.question->prompt) + shown(answer.value_or("")) + "\n";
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

bool write_text(std::FILE* out, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// Flushes `out`; on failure says so on `err` and gives status 1.
int finish_output(std::FILE* out, std::FILE* err, int status) {
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "tarven: write error: %s\n", std::strerror(errno));
        return kExitNotPlaced;
    }
    return status;
}

// Lines from a file descriptor, read in blocks, in constant memory: a line
// longer than kMaxBatchLine is reported as too long, not kept.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd), buffer_(kBlock) {}

    // The next line without its line end; false at the end of the input.
    bool next(std::string_view& line, bool& too_long) {
        too_long = false;
        for (;;) {
            const char* start = buffer_.data() + begin_;
            if (const void* nl = std::memchr(start, '\n', end_ - begin_)) {
                const std::size_t length = static_cast<const char*>(nl) - start;
                line = std::string_view(start, length);
                begin_ += length + 1;
                too_long = skipping_;
                skipping_ = false;
                return true;
            }
            if (eof_) {
                if (begin_ == end_ && !skipping_) return false;
                line = std::string_view(start, end_ - begin_);
                too_long = skipping_;
                skipping_ = false;
                begin_ = end_;
                return true;
            }
            // No line end yet: keep what is left and read more. A line that
            // fills the whole buffer is skipped to its end.
            if (begin_ > 0) {
                std::memmove(buffer_.data(), start, end_ - begin_);
                end_ -= begin_;
                begin_ = 0;
            }
            if (end_ >= kMaxBatchLine) {
                skipping_ = true;
                end_ = 0;
            }
            const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            if (n <= 0) eof_ = true;
            else end_ += static_cast<std::size_t>(n);
        }
    }

    int error() const { return error_; }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    int fd_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    bool skipping_ = false;
    int error_ = 0;
};

// A batch line taken apart: nothing to do, a call, or why it cannot be used.
struct BatchLine {
    enum class Kind { skip, call, bad } kind = Kind::skip;
    std::string_view call;
    std::optional<std::string_view> answer;
    std::string why;
};

BatchLine split_batch_line(std::string_view line, bool too_long) {
    BatchLine b;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (too_long) {
        b.kind = BatchLine::Kind::bad;
        b.why = "the line is longer than " + std::to_string(kMaxBatchLine) + " bytes";
        return b;
    }
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return b;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) {
            b.kind = BatchLine::Kind::bad;
            b.why = "the line holds a control character";
            return b;
        }
    }
    std::size_t j = i;
    while (j < line.size() && !is_blank(line[j])) ++j;
    b.call = line.substr(i, j - i);
    while (j < line.size() && is_blank(line[j])) ++j;
    if (j < line.size()) b.answer = line.substr(j);
    b.kind = BatchLine::Kind::call;
    if (b.call.size() > kMaxField || (b.answer && b.answer->size() > kMaxField)) {
        b.kind = BatchLine::Kind::bad;
        b.why = "a call or an answer is longer than " + std::to_string(kMaxField) + " characters";
    }
    return b;
}

void append_bad_input(std::string& out, Format format, std::size_t number, const BatchLine& b) {
    const std::string message = "line " + std::to_string(number) + ": " + b.why;
    switch (format) {
    case Format::json: {
        Json j;
        j["call"] = b.call.empty() ? Json(nullptr) : Json(shown(b.call));
        j["answer"] = b.answer ? Json(shown(*b.answer)) : Json(nullptr);
        j["status"] = "bad_input";
        j["messages"] = Json::array({message});
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
        out += '\n';
        break;
    }
    case Format::tsv: append_tsv(out, b.call, b.answer, "bad_input", nullptr, message); break;
    case Format::text:
        out += shown(b.call.empty() ? std::string_view("-") : b.call);
        out += ": bad_input: " + message + "\n";
        break;
    }
}

void append_result(std::string& out, Format format, const Resolution& r, std::optional<std::string_view> answer) {
    switch (format) {
    case Format::json:
        out += resolution_json(r, answer).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += '\n';
        break;
    case Format::tsv: append_tsv(out, r, answer); break;
    case Format::text:
        out += shown(r.call);
        if (answer) {
            out += ' ';
            out += shown(*answer);
        }
        out += ": ";
        if (r.status != Status::placed) {
            out += status_name(r.status);
            out += ": ";
        }
        out += detail(r);
        out += '\n';
        break;
    }
}

}  // namespace

int exit_status_of(Status status) {
    switch (status) {
    case Status::placed: return kExitPlaced;
    case Status::needs_answer:
    case Status::refused: return kExitNeedsAnswer;
    case Status::not_eu:
    case Status::bad_callsign:
    case Status::cannot_place: break;
    }
    return kExitNotPlaced;
}

int resolve_command(const Options& options, std::FILE* out, std::FILE* err) {
    const std::string& typed = options.operands.at(0);
    const std::optional<std::string> call = read_callsign(typed);
    if (!call) {
        std::fprintf(err, "tarven: cannot read the call '%s' (Redo from start)\n", typed.c_str());
        return kExitUsage;
    }
    std::optional<std::string_view> answer;
    if (options.operands.size() > 1) answer = options.operands[1];
    const Resolution r = resolve(*call, answer);

    std::string text;
    switch (options.format) {
    case Format::json:
        text = resolution_json(r, answer).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        break;
    case Format::tsv:
        text = std::string(kTsvHeader);
        append_tsv(text, r, answer);
        break;
    case Format::text: text = text_report(r, answer); break;
    }
    write_text(out, text);
    return finish_output(out, err, exit_status_of(r.status));
}

int batch_command(const Options& options, int in_fd, std::FILE* out, std::FILE* err) {
    LineReader reader(in_fd);
    std::string chunk;
    if (options.format == Format::tsv) chunk = kTsvHeader;
    bool any_bad = false;
    std::size_t number = 0;
    std::string_view line;
    bool too_long = false;
    while (reader.next(line, too_long)) {
        ++number;
        const BatchLine b = split_batch_line(line, too_long);
        if (b.kind == BatchLine::Kind::skip) continue;
        if (b.kind == BatchLine::Kind::bad) {
            any_bad = true;
            append_bad_input(chunk, options.format, number, b);
        } else if (const std::optional<std::string> call = read_callsign(b.call)) {
            append_result(chunk, options.format, resolve(*call, b.answer), b.answer);
        } else {
            any_bad = true;
            BatchLine unread = b;
            unread.why = "the call cannot be read (Redo from start)";
            append_bad_input(chunk, options.format, number, unread);
        }
        // Written in blocks, so memory stays constant for any input.
        if (chunk.size() >= (1 << 16)) {
            if (!write_text(out, chunk)) break;
            chunk.clear();
        }
    }
    write_text(out, chunk);
    if (reader.error() != 0) {
        std::fprintf(err, "tarven: cannot read standard input: %s\n", std::strerror(reader.error()));
        any_bad = true;
    }
    return finish_output(out, err, any_bad ? kExitNotPlaced : 0);
}

}  // namespace tarven
