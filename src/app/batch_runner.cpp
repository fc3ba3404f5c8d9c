// tarven --batch: the thread that reads hands runs of lines to worker
// threads and writes their results in the order of the lines. A run is
// handed over when it is full or when no more input is waiting; then all
// that is judged is written and flushed before the reading waits, so a
// script that writes a line and waits for its answer gets it.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <sched.h>
#include <stdio.h>
#include <string>
#include <thread>
#include <vector>

#include "app/batch_input.h"
#include "app/files.h"
#include "app/front_ends.h"
#include "app/result_format.h"
#include "app/station_logs.h"
#include "answers/answer_sheet.h"
#include "app/book_run.h"
#include "answers/contact.h"
#include "answers/hand_region.h"

namespace tarven {

namespace {

// A run of consecutive batch lines and their results: what the threads
// hand each other. Each on cache lines of its own: the reading thread fills
// one while a worker writes the results of its neighbour.
struct alignas(128) BatchJob {
    std::size_t first = 0;                // the number of its first line
    std::string text;                     // the lines, one after another
    std::vector<std::uint32_t> ends;      // where each line ends in `text`
    std::vector<unsigned char> too_long;  // a line too long to keep (its text is left out)
    std::string out;                      // the results
    bool any_bad = false;

    void clear(std::size_t first_line) {
        first = first_line;
        text.clear();
        ends.clear();
        too_long.clear();
    }
};

// What a thread keeps from job to job: storage reused, no results.
struct BatchWorkspace {
    std::string call;
    CallsignParts parts;
};

// `answers`: the --answers files, for a line that gives no answer itself;
// then `book`, the answers book, where the call's rule asks; `station`,
// with --log: what the logs say of each region.
void run_job(BatchJob& job, Format format, const SheetAnswers* answers, const AnswerBook* book,
             const StationCheck& station,
             BatchWorkspace& ws) {
    job.out.clear();
    job.any_bad = false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < job.ends.size(); ++i) {
        std::string_view line(job.text.data() + from, job.ends[i] - from);
        from = job.ends[i];
        std::optional<BandIndex> band = station.band;
        if (station.book) {
            // A cluster's spot: its frequency names the band.
            if (const std::optional<Spot> spot = take_spot(line)) {
                line = spot->line;
                band = spot->band;
            }
        }
        const BatchLine b = split_batch_line(line, job.too_long[i] != 0);
        if (b.kind == BatchLine::Kind::skip) continue;
        if (b.kind == BatchLine::Kind::call && read_callsign(b.call, ws.call)) {
            decompose_pieces(ws.call, ws.parts);
            // Looked up even when the line answers itself: the row matched.
            std::optional<std::string_view> answer = b.answer;
            if (answers) {
                const auto found = answers->find(ws.call);
                if (found && !answer) answer = found->answer;
            }
            std::optional<BookAnswer> remembered;  // holds the answer the book gives
            Resolution r;
            if (const auto hand = answer ? region_by_hand(*answer) : std::nullopt) {
                r = resolve_parts(ws.parts, std::nullopt);  // "ER 136": by hand
                place_by_hand(r, *hand);
            } else {
                r = resolve_as_written(ws.parts, answer);
                if (book && !answer && r.status == Status::needs_answer && (remembered = book->find(ws.call))) {
                    answer = remembered->answer;
                    r = resolve_as_written(ws.parts, answer);
                }
            }
            if (station.book) {
                const NeededAnswer needed = r.status == Status::placed ? station.book->ask(r.region, band) : NeededAnswer{};
                append_result_line(job.out, format, ws.call, answer, r, &needed);
            } else {
                append_result_line(job.out, format, ws.call, answer, r);
            }
        } else {
            job.any_bad = true;
            const char* why = b.kind == BatchLine::Kind::bad ? b.why : "the call cannot be read (Redo from start)";
            append_bad_line(job.out, format, b.call, b.answer, "line " + std::to_string(job.first + i) + ": " + why,
                            station.book != nullptr);
        }
    }
}

// Why the open run is handed over.
enum class Hand {
    full,  // it holds its number of lines; the reading goes on
    idle,  // no more input is waiting: write and flush all that is judged
    last,  // the input has ended
};

// A JSON result is some fifty times as long as its line, about eight times
// a text one: JSON's runs are half as long, so that its ring of results
// takes no more memory with twice the workers.
std::size_t lines_per_run(Format format, std::size_t lines) {
    return std::max<std::size_t>(format == Format::json ? lines / 2 : lines, 1);
}

// Jobs judged by worker threads and written in their order by the thread
// that reads: a fixed ring of jobs, so memory stays constant. Without
// workers, and until the first full run, a job is judged where it is read.
class BatchRunner {
public:
    BatchRunner(Format format, const SheetAnswers* answers, const AnswerBook* book, const StationCheck& station,
                OutputFile& out, const BatchSettings& settings)
        : format_(format), answers_(answers), book_(book), station_(station), out_(out), workers_(settings.workers),
          per_job_(lines_per_run(format, settings.lines_per_job)),
          ring_(settings.workers == 0 ? 1 : settings.workers + 2), done_(ring_.size(), 0) {
        ring_[0].clear(1);
    }

    ~BatchRunner() { stop(); }

    // Adds a line to the open run; true when the run is full.
    bool add(std::string_view line, bool too_long) {
        BatchJob& job = ring_[filled_ % ring_.size()];
        job.text.append(line);
        job.ends.push_back(static_cast<std::uint32_t>(job.text.size()));
        job.too_long.push_back(too_long ? 1 : 0);
        ++lines_;
        return job.ends.size() >= per_job_;
    }

    // Hands the open run over (when it holds lines) and writes what is done:
    // all of it, flushed, unless `how` is full. False once the output failed.
    bool hand_over(Hand how) {
        if (out_.failed()) return false;
        BatchJob& job = ring_[filled_ % ring_.size()];
        if (!job.ends.empty()) {
            if (workers_ == 0 || (threads_.empty() && how != Hand::full)) {
                if (!inline_) inline_ = std::make_unique<BatchWorkspace>();
                run_job(job, format_, answers_, book_, station_, *inline_);
                std::lock_guard<std::mutex> lock(mutex_);
                done_[filled_ % ring_.size()] = 1;
                ++filled_;
            } else {
                if (threads_.empty()) start();
                bool wake;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++filled_;
                    // A worker that sleeps is woken (a system call) only when
                    // none is awake, when a run already waits besides this
                    // one, or when all must be written now: a worker awake
                    // takes the next run up when it is done with its own.
                    wake = sleeping_ > 0 &&
                           (how != Hand::full || sleeping_ == workers_ || filled_ - taken_ > 1);
                }
                if (wake) work_.notify_one();
            }
            // The next run's slot is free once the job that held it is written.
            if (filled_ - written_ == ring_.size()) write_next(true);
            ring_[filled_ % ring_.size()].clear(lines_ + 1);
        }
        if (how == Hand::full) {
            while (written_ < filled_ && write_next(false)) {
            }
        } else {
            while (written_ < filled_) write_next(true);
            out_.flush();
        }
        return !out_.failed();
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
            while (!stopping_ && taken_ == filled_) {
                ++sleeping_;
                work_.wait(lock);
                --sleeping_;
            }
            if (stopping_) return;
            const std::size_t index = taken_++ % ring_.size();
            lock.unlock();
            run_job(ring_[index], format_, answers_, book_, station_, *ws);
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
        out_.write(job.out);
        ++written_;
        return true;
    }

    Format format_;
    const SheetAnswers* answers_;
    const AnswerBook* book_;
    StationCheck station_;
    OutputFile& out_;
    unsigned workers_;
    std::size_t per_job_;
    std::vector<BatchJob> ring_;
    std::vector<unsigned char> done_;  // by slot: judged, not yet written (guarded by mutex_)
    std::size_t lines_ = 0;    // lines added
    std::size_t filled_ = 0;   // jobs handed over (guarded by mutex_ while workers run)
    std::size_t taken_ = 0;    // jobs taken by a worker (guarded by mutex_)
    unsigned sleeping_ = 0;    // workers waiting for a job (guarded by mutex_)
    std::size_t written_ = 0;  // jobs written (the reading thread's own)
    bool stopping_ = false;
    bool any_bad_ = false;
    std::mutex mutex_;
    std::condition_variable work_, written_or_done_;
    std::vector<std::thread> threads_;
    std::unique_ptr<BatchWorkspace> inline_;
};

}  // namespace

BatchSettings default_batch_settings() {
    // The processors this process may run on (taskset, a container's
    // cpuset), else those of the machine. A worker for each but the one
    // that reads and writes, up to sixteen: JSON, which writes some fifty
    // times the bytes it reads, gains from each (8 -> 14 workers on 15
    // processors: 0.095 -> 0.074 s a million lines); text and TSV are then
    // faster than the reading of awk.
    unsigned cpus = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cpus = static_cast<unsigned>(CPU_COUNT(&allowed));
    return {cpus <= 1 ? 0u : std::clamp(cpus - 1, 1u, 16u), 512};
}

int batch_command(const Options& options, int in_fd, std::FILE* out, std::FILE* err,
                  const BatchSettings& settings) {
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    // --log: the logs read once, before the first line.
    NeededBook logs(options.views.confirmed_by);
    StationCheck station;
    if (!options.logs.empty()) {
        if (!load_station_logs(options, JudgeSettings{book.size() > 0 ? &book : nullptr}, logs, err))
            return kExitNotPlaced;
        station.book = &logs;
        if (!options.views.filter.bands.empty()) station.band = options.views.filter.bands.front();
    }
    std::string error;
    InputFile in;
    if (!in.use(in_fd, error)) {
        std::fprintf(err, "tarven: standard input: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    // Whatever `out` holds goes first; from here on its descriptor is written.
    std::fflush(out);
    OutputFile sink;
    if (!sink.use(::fileno(out), error)) {
        std::fprintf(err, "tarven: standard output: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    if (options.format == Format::tsv) sink.write(station.book ? kTsvHeaderNeeded : kTsvHeader);
    const RunBook remembered(options, false, err);
    BatchRunner runner(options.format, book.size() > 0 ? &book : nullptr, remembered.book(), station, sink, settings);
    InputSource source(in.fd(), &sink);
    source.when_idle([&runner] { return runner.hand_over(Hand::idle); });
    LineReader reader(source);
    std::string_view line;
    bool too_long = false;
    while (!sink.failed() && reader.next(line, too_long)) {
        if (runner.add(line, too_long)) runner.hand_over(Hand::full);
    }
    runner.hand_over(Hand::last);
    if (sink.failed()) return finish_output(sink, err, kExitNotPlaced);
    tell_unmatched_answers(book, err);
    bool any_bad = runner.any_bad();
    if (reader.error() != 0) {
        std::fprintf(err, "tarven: cannot read standard input: %s\n", std::strerror(reader.error()));
        any_bad = true;
    }
    return finish_output(sink, err, any_bad ? kExitNotPlaced : 0);
}

}  // namespace tarven
