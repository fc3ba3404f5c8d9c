/*
 * Asks the configured online callbook about the stations that the logs leave without an answer,
 * and writes each usable reply into the answers book as it arrives. The command reads the set-up
 * and opens the book first, because the logs are judged against that book. A visitor gathers the
 * waiting stations, needs_lookup drops those whose entry is recent enough, and the password is
 * obtained when something is left to ask. A callback then turns each reply into an entry, stores
 * it and redraws the progress line, and a summary closes the run.
 */
#include "app/lookup_run.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "answers/annotate.h"
#include "answers/answer_book.h"
#include "answers/contact.h"
#include "app/files.h"
#include "app/front_ends.h"
#include "callbook/callbook_config.h"
#include "callbook/callbook_lookup.h"
#include "text/text.h"

namespace tarven {

namespace {


Date today_utc() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    ::gmtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0: 125 and 0 become year 2025, month 1.
    return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// The stations of the logs that wait for an answer: by the call looked up
// (the home call of a portable one), with the call its rule judges.
class Waiting final : public LogVisitor {
public:
    void judged(const AdifSegment&, const AdifSegment&, const Contact& c) override {
        if (c.status != ContactStatus::needs_answer) return;
        const std::string& station = c.home_call.empty() ? c.call : c.home_call;
        // emplace leaves an existing key alone, so a station met in ten contacts is looked up
        // once.
        stations.emplace(station, station);
    }
    std::map<std::string, std::string> stations;
};

// The progress line on a terminal, redrawn at most ten times a second.
class Progress {
public:
    Progress(std::FILE* err, std::size_t total) : err_(err), total_(total), terminal_(::isatty(::fileno(err)) == 1) {}
    void update(std::size_t done, std::size_t found, std::size_t not_found, bool last) {
        const auto now = std::chrono::steady_clock::now();
        // Without a terminal nothing is drawn, so a redirected stream gets no control sequences.
        // The last update passes the time limit, or the final counts could be missed.
        if (!terminal_ || (!last && now - drawn_ < std::chrono::milliseconds(100))) return;
        drawn_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        std::string left = "?";
        if (rate > 0) {
            // With 20 of 220 done in 10 s the rate is 2/s, and the 200 left take 100 s, shown as 1
            // min 40 s. The subtraction is unsigned: done must not exceed total_.
            const long s = static_cast<long>(static_cast<double>(total_ - done) / rate);
            left = s >= 60 ? std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s" : std::to_string(s) + " s";
        }
        // Goes back to the line's start and erases it, so a shorter text leaves no rest of a
        // longer one.
        std::fprintf(err_, "\r\033[Ktarven: looking up %zu of %zu stations, %zu found, %zu not found, %.1f/s, %s left",
                     done, total_, found, not_found, rate, left.c_str());
        std::fflush(err_);
    }
    void end() {
        if (terminal_) std::fprintf(err_, "\r\033[K");
    }
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::FILE* err_;
    std::size_t total_;
    bool terminal_;
    // Runs from construction, which lookup_command puts after the password step, so that wait does
    // not lower the rate.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point drawn_{};
};

CallbookEntry entry_of(const std::string& call, const CallbookConfig& config, const Date& today,
                       const StationLookup& r) {
    CallbookEntry e;
    e.call = call;
    e.service = std::string(service_name(config.service));
    e.fetched = today;
    e.found = r.kind == StationLookup::Kind::found;
    // A station the callbook does not know still gets an entry with its date, so needs_lookup
    // holds it back for as many days as a found one.
    if (!e.found) return e;
    e.zip = r.reply.zip;
    e.city = r.reply.city;
    e.county = r.reply.county;
    e.state = r.reply.state;
    e.dok = r.reply.dok;
    e.grid = r.reply.grid;
    e.latitude = r.reply.latitude;
    e.longitude = r.reply.longitude;
    e.country = r.reply.country;
    e.dxcc = r.reply.dxcc;
    return e;
}

// Whether `entry` answers the question its station's call is asked.
bool gives_answer(const CallbookEntry& entry, const std::string& judged_call) {
    CallsignParts parts;
    decompose_pieces(judged_call, parts);
    const Resolution asking = resolve_parts(parts, std::nullopt);
    return callbook_answer(entry, parts, asking).has_value();
}

}  // namespace

bool needs_lookup(const std::optional<CallbookEntry>& entry, const Date& today, bool refresh) {
    if (!entry || refresh) return true;
    // An entry 179 days old is kept, one of exactly 180 is fetched again; a fetch date after today
    // gives a negative age and counts as fresh.
    return day_number(today) - day_number(entry->fetched) >= kCallbookDays;
}

// Set-up and password troubles return kExitUsage; a book, log or connection that fails returns
// kExitNotPlaced. Replies that were malformed or refused are reported but do not change the
// status.
int lookup_command(const Options& options, std::FILE* err) {
    std::string why;
    const std::string config_path = default_callbook_config_path(why);
    if (config_path.empty()) {
        std::fprintf(err, "tarven: %s: no callbook set-up can be found\n", why.c_str());
        return kExitUsage;
    }
    CallbookConfig config;
    std::string error;
    switch (read_callbook_config(config_path, config, error)) {
    case ConfigRead::missing:
        std::fprintf(err, "tarven: %s\n", callbook_config_hint(config_path).c_str());
        return kExitUsage;
    case ConfigRead::fault: std::fprintf(err, "tarven: %s\n", visible_text(error).c_str()); return kExitUsage;
    case ConfigRead::ok: break;
    }
    const std::string book_path = default_book_path(why);
    if (book_path.empty()) {
        std::fprintf(err, "tarven: %s: the callbook's entries cannot be kept\n", why.c_str());
        return kExitUsage;
    }
    BookFile book;
    if (!book.open(book_path, true, error)) {
        std::fprintf(err, "tarven: %s\n", error.c_str());
        return kExitNotPlaced;
    }

    // The stations: those the logs leave waiting once the book has answered.
    JudgeSettings settings;
    settings.book = &book;
    Waiting waiting;
    const std::vector<std::string> inputs = options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
    // A log that fails does not stop the loop, so the user sees the faults of the others too; the
    // run then ends before any lookup.
    bool unread = false;
    for (const std::string& operand : inputs) {
        const std::string name = operand == "-" ? "standard input" : visible_text(operand);
        InputFile in;
        if (!in.open(operand, error)) {
            std::fprintf(err, "tarven: %s: %s\n", name.c_str(), error.c_str());
            unread = true;
            continue;
        }
        InputSource source(in.fd(), nullptr);
        std::size_t notices = 0;
        walk_log(source, waiting, [&](const LogNotice&) { ++notices; }, AdifReader::kMaxRecord, {}, settings);
        if (notices > 0)
            std::fprintf(err, "tarven: %s: %zu records or bytes could not be read (see --annotate)\n", name.c_str(),
                         notices);
        if (source.error() != 0) {
            std::fprintf(err, "tarven: %s: read error: %s\n", name.c_str(), std::strerror(source.error()));
            unread = true;
        }
    }
    if (unread) return kExitNotPlaced;
    // Taken once, so a run that crosses midnight dates its entries alike.
    const Date today = today_utc();
    std::vector<std::string> calls;
    std::size_t held = 0;
    for (const auto& [station, judged] : waiting.stations) {
        if (needs_lookup(book.find_callbook(station), today, options.refresh)) calls.push_back(station);
        else ++held;
    }

    // With nothing to ask, no password is needed and the run goes on to a summary of zero lookups.
    if (!calls.empty() && !obtain_password(config, error)) {
        std::fprintf(err, "tarven: %s\n", visible_text(error).c_str());
        return kExitUsage;
    }
    CallbookSession session(config);
    Progress progress(err, calls.size());
    // done is the sum of found, not_found, malformed and refused.
    std::size_t done = 0, found = 0, not_found = 0, malformed = 0, refused = 0, answering = 0;
    std::string write_error;
    const LookupRunEnd end = run_lookups(session, calls, options.lookup_jobs,
                                         [&](const std::string& call, const StationLookup& r) {
        ++done;
        // Such a reply says nothing about the station, so no entry is written and whatever the
        // book held for it stays as it was.
        if (r.kind == StationLookup::Kind::malformed || r.kind == StationLookup::Kind::refused) {
            ++(r.kind == StationLookup::Kind::malformed ? malformed : refused);
            progress.update(done, found, not_found, false);
            return true;
        }
        const CallbookEntry entry = entry_of(call, config, today, r);
        ++(entry.found ? found : not_found);
        // The calls were taken from this map's keys, so the subscript finds an entry rather than
        // adding one.
        if (entry.found && gives_answer(entry, waiting.stations[call])) ++answering;
        // Kept before it is shown: a run stopped after the line keeps it.
        const bool kept = book.put_callbook(entry, write_error);
        progress.update(done, found, not_found, false);
        return kept;
    });
    progress.update(done, found, not_found, true);
    progress.end();

    const std::string service(service_name(config.service));
    std::fprintf(err,
                 "tarven: callbook %s: %zu of %zu stations looked up in %.1f s (%zu already fetched): %zu found, "
                 "%zu not found; %zu give an answer\n",
                 service.c_str(), done, calls.size(), progress.seconds(), held, found, not_found, answering);
    if (malformed + refused > 0)
        std::fprintf(err, "tarven: failures: %zu answers not understood, %zu refused by the service\n", malformed,
                     refused);
    // Tested before end.stopped, so a failed write is reported as such and not as an unreachable
    // callbook.
    if (!write_error.empty()) {
        std::fprintf(err, "tarven: %s: %s\n", book_path.c_str(), write_error.c_str());
        return kExitNotPlaced;
    }
    if (end.stopped) {
        std::fprintf(err, "tarven: cannot reach the callbook at %s: %s\n", visible_text(shown_url(config.url)).c_str(),
                     end.why.c_str());
        // Malformed and refused replies left no entry: of 10 done with 1 and 2 of those, 7 are
        // kept.
        if (done > 0) std::fprintf(err, "tarven: the %zu stations fetched before are kept\n", done - malformed - refused);
        return kExitNotPlaced;
    }
    return 0;
}

}  // namespace tarven
