// `tarven CALL [ANSWER]` and `tarven --batch`: the resolver's decisions as
// text, JSON or tab-separated lines.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <sched.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/front_ends.h"
#include "text/cp850.h"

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

// Text the program shows (code page 850), as UTF-8 for output. What the
// user gave (calls, answers) is passed on as it came.
std::string shown(std::string_view cp850) { return cp850_to_utf8(cp850); }

void append_shown(std::string& out, std::string_view cp850) {
    for (char c : cp850) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += cp850_to_utf8(cp850);
            return;
        }
    }
    out += cp850;
}

// "ER 59 Sued Bayern", in code page 850.
std::string region_text(RegionNumber region) {
    return "ER " + std::to_string(region) + " " + std::string(region_name(region));
}

Json lines_json(const Lines& lines) {
    Json array = Json::array();
    for (std::string_view line : lines) array.push_back(shown(line));
    return array;
}

Json resolution_json(const Resolution& r, std::optional<std::string_view> answer) {
    Json j;
    j["call"] = r.call;
    j["answer"] = answer ? Json(*answer) : Json(nullptr);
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
void append_detail(std::string& out, const Resolution& r) {
    if (r.status == Status::placed) {
        out += "ER ";
        out += std::to_string(r.region);
        out += ' ';
        append_shown(out, region_name(r.region));
        return;
    }
    if (r.status == Status::needs_answer && r.question) {
        append_shown(out, trim_end(r.question->prompt));
        return;
    }
    const std::string message = message_text(r.messages);
    append_shown(out, message);
    if (message.empty() && r.status == Status::refused) out += "the answer is not accepted";
}

std::string detail(const Resolution& r) {
    std::string text;
    append_detail(text, r);
    return text;
}

constexpr std::string_view kTsvHeader = "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n";

// A result line is the call and the answer as given (its prefix), then what
// was decided (its suffix). The suffix depends on the decision alone, so a
// batch can reuse it for every call with the same decision key.
// A JSON string of `text`: printable ASCII without '"' or '\\', as nearly
// every call and answer is, stands as it is between quotes; anything else
// is written by the library.
void append_json_string(std::string& out, std::string_view text) {
    bool plain = true;
    for (char c : text) plain &= c >= 0x20 && c <= 0x7E && c != '"' && c != '\\';
    if (plain) {
        out += '"';
        out += text;
        out += '"';
    } else {
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// A TSV field: tabs and line ends, which would break the row, become blanks.
void append_tsv_field(std::string& out, std::string_view text) {
    bool plain = true;
    for (char c : text) plain &= c != '\t' && c != '\n' && c != '\r';
    if (plain) {
        out += text;
        return;
    }
    for (char c : text) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

void append_prefix(std::string& out, Format format, std::string_view call, std::optional<std::string_view> answer) {
    switch (format) {
    case Format::json:
        out += "{\"call\":";
        append_json_string(out, call);
        out += ",\"answer\":";
        if (answer) append_json_string(out, *answer);
        else out += "null";
        break;
    case Format::tsv:
        append_tsv_field(out, call);
        out += '\t';
        if (answer) append_tsv_field(out, *answer);
        break;
    case Format::text:
        out += call.empty() ? std::string_view("-") : call;
        if (answer) {
            out += ' ';
            out += *answer;
        }
        break;
    }
}

// The suffix for a status and its one-line message, without a resolution
// (a batch line that cannot be used).
void append_suffix(std::string& out, Format format, std::string_view status, std::string_view message) {
    switch (format) {
    case Format::json: {
        Json rest;
        rest["status"] = status;
        rest["messages"] = Json::array({message});
        out += ',';
        out += std::string_view(rest.dump(-1, ' ', false, Json::error_handler_t::replace)).substr(1);
        break;
    }
    case Format::tsv:
        out += '\t';
        out += status;
        out += "\t\t\t\t\t";
        append_tsv_field(out, message);
        break;
    case Format::text:
        out += ": ";
        out += status;
        out += ": ";
        out += message;
        break;
    }
    out += '\n';
}

void append_suffix(std::string& out, Format format, const Resolution& r) {
    switch (format) {
    case Format::json: {
        Json rest = resolution_json(r, std::nullopt);
        rest.erase("call");
        rest.erase("answer");
        out += ',';
        out += std::string_view(rest.dump(-1, ' ', false, Json::error_handler_t::replace)).substr(1);
        break;
    }
    case Format::tsv:
        out += '\t';
        out += status_name(r.status);
        out += '\t';
        if (r.status == Status::placed) {
            out += std::to_string(r.region);
            out += '\t';
            append_shown(out, region_name(r.region));
        } else {
            out += '\t';
        }
        out += '\t';
        out += r.country;
        out += '\t';
        if (r.question) append_shown(out, trim_end(r.question->prompt));
        out += '\t';
        if (r.status != Status::placed && r.status != Status::needs_answer) append_tsv_field(out, detail(r));
        break;
    case Format::text:
        out += ": ";
        if (r.status != Status::placed) {
            out += status_name(r.status);
            out += ": ";
        }
        append_detail(out, r);
        break;
    }
    out += '\n';
}

// The full answer to one call, as the screens would word it.
std::string text_report(const Resolution& r, std::optional<std::string_view> answer) {
    std::string out = "Callsign: " + r.call + "\n";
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
            out += shown(r.question->prompt) + std::string(answer.value_or("")) + "\n";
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
            if (const char* nl = find_line_end(start, buffer_.data() + end_)) {
                const std::size_t length = static_cast<std::size_t>(nl - start);
                line = std::string_view(start, length);
                begin_ += length + 1;
                too_long = skipping_ || length > kMaxBatchLine;
                skipping_ = false;
                return true;
            }
            if (eof_) {
                if (begin_ == end_ && !skipping_) return false;
                line = std::string_view(start, end_ - begin_);
                too_long = skipping_ || line.size() > kMaxBatchLine;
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
    // The next '\n' in [from, to), or nullptr. Lines are short: a plain loop
    // finds the end sooner than a library call that is made for long spans.
    static const char* find_line_end(const char* from, const char* to) {
        for (; from < to; ++from) {
            if (*from == '\n') return from;
        }
        return nullptr;
    }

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
    const char* why = "";
};

// One pass over the line: the call is its first word, the answer the rest.
BatchLine split_batch_line(std::string_view line, bool too_long) {
    BatchLine b;
    if (too_long) {
        b.kind = BatchLine::Kind::bad;
        b.why = "the line is longer than 4096 bytes";
        return b;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end && is_blank(*p)) ++p;
    if (p == end || *p == '#') return b;
    const char* const call = p;
    bool control = false;
    while (p < end && !is_blank(*p)) control |= static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F, ++p;
    b.call = std::string_view(call, static_cast<std::size_t>(p - call));
    while (p < end && is_blank(*p)) ++p;
    if (p < end) {
        b.answer = std::string_view(p, static_cast<std::size_t>(end - p));
        for (; p < end; ++p) control |= (static_cast<unsigned char>(*p) < 0x20 && *p != '\t') || *p == 0x7F;
    }
    if (control) {
        b.kind = BatchLine::Kind::bad;
        b.call = {};
        b.answer.reset();
        b.why = "the line holds a control character";
        return b;
    }
    b.kind = BatchLine::Kind::call;
    if (b.call.size() > kMaxField || (b.answer && b.answer->size() > kMaxField)) {
        b.kind = BatchLine::Kind::bad;
        b.why = "a call or an answer is longer than 255 characters";
    }
    return b;
}
static_assert(kMaxBatchLine == 4096 && kMaxField == 255, "the messages name the limits");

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
        append_prefix(text, Format::tsv, r.call, answer);
        append_suffix(text, Format::tsv, r);
        break;
    case Format::text: text = text_report(r, answer); break;
    }
    write_text(out, text);
    return finish_output(out, err, exit_status_of(r.status));
}

namespace {

// A run of consecutive batch lines and their results: what the threads
// hand each other. Each on cache lines of its own: the reading thread fills
// one while a worker writes the results of its neighbour.
struct alignas(128) BatchJob {
    std::size_t first = 0;                 // the number of its first line
    std::string text;                      // the lines, one after another
    std::vector<std::uint32_t> ends;       // where each line ends in `text`
    std::vector<unsigned char> too_long;   // a line too long to keep (its text is left out)
    std::string out;                       // the results
    bool any_bad = false;

    void clear(std::size_t first_line) {
        first = first_line;
        text.clear();
        ends.clear();
        too_long.clear();
    }
};

// What a thread keeps from job to job.
struct BatchWorkspace {
    std::string call;
    CallsignParts parts;
};

void run_job(BatchJob& job, Format format, BatchWorkspace& ws) {
    job.out.clear();
    job.any_bad = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < job.ends.size(); ++i) {
        const std::string_view line(job.text.data() + from, job.ends[i] - from);
        from = job.ends[i];
        const BatchLine b = split_batch_line(line, job.too_long[i] != 0);
        if (b.kind == BatchLine::Kind::skip) continue;
        if (b.kind == BatchLine::Kind::call && read_callsign(b.call, ws.call)) {
            append_prefix(job.out, format, ws.call, b.answer);
            decompose_pieces(ws.call, ws.parts);
            append_suffix(job.out, format, resolve_parts(ws.parts, b.answer));
        } else {
            job.any_bad = true;
            const char* why = b.kind == BatchLine::Kind::bad ? b.why : "the call cannot be read (Redo from start)";
            append_prefix(job.out, format, b.call, b.answer);
            append_suffix(job.out, format, "bad_input", "line " + std::to_string(job.first + i) + ": " + why);
        }
    }
}

// Jobs judged by worker threads and written in their order by the thread
// that reads: a fixed ring of jobs, so memory stays constant. Without
// workers, or for a batch of one job, each job is judged where it is read.
class BatchRunner {
public:
    BatchRunner(Format format, std::FILE* out, const BatchSettings& settings)
        : format_(format), out_(out), workers_(settings.workers),
          ring_(settings.workers == 0 ? 1 : 2 * settings.workers + 2), done_(ring_.size(), 0) {}

    ~BatchRunner() { stop(); }

    // The job to fill next; empty, with its first line's number.
    BatchJob& open(std::size_t first_line) {
        // Its slot is free once the job that held it was written.
        if (filled_ - written_ == ring_.size()) write_next(true);
        BatchJob& job = ring_[filled_ % ring_.size()];
        job.clear(first_line);
        return job;
    }

    // Hands the open job over and writes what is done; `last` when no
    // job follows. False once the output failed.
    bool submit(bool last) {
        if (workers_ == 0 || (threads_.empty() && last)) {
            if (!inline_) inline_ = std::make_unique<BatchWorkspace>();
            BatchJob& job = ring_[filled_ % ring_.size()];
            run_job(job, format_, *inline_);
            ++filled_;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_[(filled_ - 1) % ring_.size()] = 1;
            }
        } else {
            if (threads_.empty()) start();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++filled_;
            }
            work_.notify_one();
        }
        while (written_ < filled_ && write_next(last)) {
        }
        return ok_;
    }

    bool any_bad() const { return any_bad_; }

private:
    void start() {
        for (unsigned i = 0; i < workers_; ++i) threads_.emplace_back([this] { work(); });
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    void work() {
        const auto ws = std::make_unique<BatchWorkspace>();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return stopping_ || taken_ < filled_; });
            if (stopping_) return;
            const std::size_t index = taken_++ % ring_.size();
            lock.unlock();
            run_job(ring_[index], format_, *ws);
            lock.lock();
            done_[index] = 1;
            written_or_done_.notify_all();
        }
    }

    // Writes the oldest job when it is done, waiting for it if `wait`;
    // false when it is not done yet.
    bool write_next(bool wait) {
        const std::size_t index = written_ % ring_.size();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_[index]) {
                if (!wait) return false;
                written_or_done_.wait(lock, [&] { return done_[index] != 0; });
            }
            done_[index] = 0;
        }
        BatchJob& job = ring_[index];
        any_bad_ = any_bad_ || job.any_bad;
        if (ok_ && !write_text(out_, job.out)) ok_ = false;
        ++written_;
        return true;
    }

    Format format_;
    std::FILE* out_;
    unsigned workers_;
    std::vector<BatchJob> ring_;
    std::vector<unsigned char> done_;  // by slot: judged, not yet written (guarded by mutex_)
    std::size_t filled_ = 0;   // jobs handed over (guarded by mutex_ while workers run)
    std::size_t taken_ = 0;    // jobs taken by a worker (guarded by mutex_)
    std::size_t written_ = 0;  // jobs written (the reading thread's own)
    bool stopping_ = false;
    bool ok_ = true;
    bool any_bad_ = false;
    std::mutex mutex_;
    std::condition_variable work_, written_or_done_;
    std::vector<std::thread> threads_;
    std::unique_ptr<BatchWorkspace> inline_;
};

}  // namespace

BatchSettings default_batch_settings() {
    // The processors this process may run on (taskset, a container's
    // cpuset), else those of the machine. A worker for each, up to four:
    // more gain little, as the reading then takes as long; the thread that
    // reads and writes has little to do.
    unsigned cpus = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cpus = static_cast<unsigned>(CPU_COUNT(&allowed));
    return {cpus <= 1 ? 0u : std::min(cpus, 4u), 512};
}

int batch_command(const Options& options, int in_fd, std::FILE* out, std::FILE* err,
                  const BatchSettings& settings) {
    LineReader reader(in_fd);
    if (options.format == Format::tsv && !write_text(out, kTsvHeader)) return finish_output(out, err, 0);
    BatchRunner runner(options.format, out, settings);
    const std::size_t per_job = std::max<std::size_t>(settings.lines_per_job, 1);
    std::size_t number = 0;
    std::string_view line;
    bool too_long = false;
    BatchJob* job = &runner.open(1);
    bool ok = true;
    while (ok && reader.next(line, too_long)) {
        ++number;
        if (!too_long) job->text.append(line);
        job->ends.push_back(static_cast<std::uint32_t>(job->text.size()));
        job->too_long.push_back(too_long ? 1 : 0);
        if (job->ends.size() == per_job) {
            ok = runner.submit(false);
            job = &runner.open(number + 1);
        }
    }
    if (ok) runner.submit(true);
    bool any_bad = runner.any_bad();
    if (reader.error() != 0) {
        std::fprintf(err, "tarven: cannot read standard input: %s\n", std::strerror(reader.error()));
        any_bad = true;
    }
    return finish_output(out, err, any_bad ? kExitNotPlaced : 0);
}

}  // namespace tarven
