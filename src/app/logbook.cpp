// `tarven --annotate`, `tarven --report` and `tarven --needed`: ADIF
// logbooks, read from files or standard input, one record at a time; and
// the --answers files they take, read whole before any log.
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/book_run.h"
#include "app/files.h"
#include "app/front_ends.h"
#include "answers/annotate.h"
#include "award/award_views.h"
#include "answers/answer_sheet.h"
#include "answers/other_contacts.h"
#include "app/whole_file.h"
#include "award/report.h"
#include "text/text.h"

namespace tarven {

namespace {

// After this many messages about one file, the rest are only counted.
constexpr std::size_t kMaxNotices = 100;

std::string shown_name(const std::string& operand) { return operand == "-" ? "standard input" : operand; }

// The messages about one input on standard error.
class Notices {
public:
    Notices(std::FILE* err, std::string_view name) : err_(err), name_(visible_text(name)) {}
    ~Notices() {
        if (dropped_ > 0)
            std::fprintf(err_, "tarven: %s: %zu more messages not shown\n", name_.c_str(), dropped_);
    }
    void operator()(const LogNotice& n) {
        if (shown_ >= kMaxNotices) {
            ++dropped_;
            return;
        }
        ++shown_;
        std::string where = name_ + ": ";
        if (n.record > 0) where += "record " + std::to_string(n.record) + ", ";
        where += "byte " + std::to_string(n.offset) + ": ";
        if (n.warning) where += "warning: ";
        std::fprintf(err_, "tarven: %s%s\n", where.c_str(), n.message.c_str());
    }
    void say(const std::string& message) { std::fprintf(err_, "tarven: %s: %s\n", name_.c_str(), message.c_str()); }

private:
    std::FILE* err_;
    std::string name_;
    std::size_t shown_ = 0;
    std::size_t dropped_ = 0;
};

std::vector<std::string> inputs_of(const Options& options) {
    return options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
}

// A log typed at the terminal would otherwise look like a program hanging.
void hint_when_typed(const std::vector<std::string>& inputs, std::FILE* err) {
    for (const std::string& operand : inputs) {
        if (operand == "-" && standard_input_usable() && ::isatty(STDIN_FILENO) == 1) {
            std::fprintf(err, "tarven: reading an ADIF log from standard input (end it with Ctrl+D)\n");
            return;
        }
    }
}

// The book as the judging takes it: none when no answers file was given.
JudgeSettings settings_for(const SheetAnswers& book) { return JudgeSettings{book.size() > 0 ? &book : nullptr}; }

// The first pass: the answers the contacts of the logs carry themselves,
// for their calls' other contacts. Only regular files are read twice: a
// pipe, a device or standard input gives its bytes once. What the walk
// meets is told in the second pass.
void gather_other_contacts(const std::vector<std::string>& inputs, OtherContacts& others) {
    OtherContactsCollector collector(others);
    for (const std::string& operand : inputs) {
        if (operand == "-") continue;
        struct stat st {};
        if (::stat(operand.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        InputFile in;
        std::string error;
        if (!in.open(operand, error)) continue;
        InputSource source(in.fd(), nullptr);
        walk_log(source, collector, [](const LogNotice&) {}, AdifReader::kMaxRecord);
    }
}

}  // namespace

namespace {

// What reading the logs of --report or --needed came to.
struct LogsRead {
    bool malformed = false;  // a record could not be read: told, and the run fails
    bool unread = false;     // an input could not be opened or read: nothing is written
};

// Each input (standard input for "-") read through `walk`, its problems
// told on `err` with the input's name.
LogsRead read_logs(const std::vector<std::string>& inputs, std::FILE* err,
                   const std::function<LogCounts(ByteSource&, const NoticeHandler&)>& walk) {
    LogsRead read;
    std::string error;
    for (const std::string& operand : inputs) {
        Notices notices(err, shown_name(operand));
        InputFile in;
        if (!in.open(operand, error)) {
            notices.say(error);
            read.unread = true;
            continue;
        }
        InputSource source(in.fd(), nullptr);
        const LogCounts counts = walk(source, std::ref(notices));
        read.malformed = read.malformed || counts.malformed > 0;
        read.unread = read.unread || counts.unsupported;
        if (source.error() != 0) {
            notices.say(std::string("read error: ") + std::strerror(source.error()));
            read.unread = true;
        }
    }
    return read;
}

}  // namespace

namespace {

// -o OUT, or standard output; false, said on `err`, when it cannot be written.
bool open_output(const Options& options, const std::string& out_name, OutputFile& out, std::FILE* err) {
    std::string error;
    if (options.output.empty() ? out.open_standard_output(error) : out.open(options.output, options.force, error))
        return true;
    std::fprintf(err, "tarven: %s: %s\n", out_name.c_str(), error.c_str());
    return false;
}

}  // namespace

bool load_answer_files(const Options& options, SheetAnswers& book, std::FILE* err) {
    for (const std::string& file : options.answers) {
        const bool from_input = file == "-";
        const std::string name = visible_text(shown_name(file));  // as every message and status names it
        if (from_input && !standard_input_usable()) {
            std::fprintf(err, "tarven: standard input: closed\n");
            return false;
        }
        const ReadBounds bounds{options.max_sheet, kMaxSheetLine};
        const FileBytes read = from_input ? read_whole_fd(STDIN_FILENO, name, bounds) : read_whole_file(file, bounds);
        if (!read.ok) {
            std::fprintf(err, "tarven: %s\n", read.error.c_str());
            return false;
        }
        if (const auto error = book.load(name, read.bytes)) {
            std::fprintf(err, "tarven: %s\n", error->c_str());
            return false;
        }
    }
    for (const std::string& warning : book.warnings()) std::fprintf(err, "tarven: %s\n", warning.c_str());
    return true;
}

void tell_unmatched_answers(const SheetAnswers& book, std::FILE* err) {
    for (const std::string& file : book.padded_files()) {
        std::fprintf(err, "tarven: %s: postal codes that lost their leading zeros were read with them put back\n",
                     file.c_str());
    }
    const std::size_t unmatched = book.unmatched();
    if (unmatched == 0) return;
    std::fprintf(err, "tarven: %zu %s of the answers files matched no contact\n", unmatched,
                 unmatched == 1 ? "row" : "rows");
}

int annotate_command(const Options& options, std::FILE* err) {
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    RunBook remembered(options, true, err);
    OtherContacts others;
    if (!options.no_book) gather_other_contacts(inputs_of(options), others);
    JudgeSettings settings = remembered.with(settings_for(book));
    if (!others.empty()) settings.others = &others;
    const std::vector<std::string> inputs = inputs_of(options);
    const std::string out_name = options.output.empty() ? "standard output" : options.output;
    OutputFile out;
    std::string error;
    if (!open_output(options, out_name, out, err)) return kExitNotPlaced;
    hint_when_typed(inputs, err);

    // The inputs that are OUT itself stay open until OUT is replaced: each
    // is looked at again just before the rename.
    struct Watched {
        std::unique_ptr<InputFile> file;
        std::unique_ptr<InputSource> source;
    };
    std::vector<Watched> watched;
    bool malformed = false;
    bool failed = false;  // something could not be read or written: OUT stays as it was
    for (const std::string& operand : inputs) {
        Notices notices(err, shown_name(operand));
        auto in = std::make_unique<InputFile>();
        if (!in->open(operand, error)) {
            notices.say(error);
            failed = true;
            continue;
        }
        const bool is_out = out.is_same_file(in->fd());
        if (options.output.empty() && is_out) {
            notices.say("the input is also the output (use -o to annotate a file in place)");
            failed = true;
            continue;
        }
        auto source = std::make_unique<InputSource>(in->fd(), &out);
        if (is_out && out.through_temporary()) source->watch(out.target(), [&out] { return out.sync(); });
        // Once the output is gone the input is cut short: what that leaves
        // unfinished is no fault of the log's, and is not told.
        const auto tell = [&notices, &out](const LogNotice& n) {
            if (!out.failed()) notices(n);
        };
        const LogCounts counts = annotate_log(*source, out, tell, AdifReader::kMaxRecord, settings);
        malformed = malformed || counts.malformed > 0;
        failed = failed || counts.unsupported;
        if (source->error() != 0) {
            notices.say(std::string("read error: ") + std::strerror(source->error()));
            failed = true;
        }
        if (out.failed()) break;
        if (is_out && out.through_temporary())
            watched.push_back({std::move(in), std::move(source)});
    }
    if (!out.failed()) tell_unmatched_answers(book, err);
    if (!out.flush()) {
        // A reader that is gone (SIGPIPE ignored) is no error to tell.
        if (out.error() != EPIPE)
            std::fprintf(err, "tarven: %s: write error: %s\n", out_name.c_str(), std::strerror(out.error()));
        failed = true;
    }
    if (failed) {
        if (out.through_temporary()) std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
        out.discard();
        return kExitNotPlaced;
    }
    const auto last_look = [&watched](std::string& why) {
        for (const Watched& w : watched)
            if (!w.source->unchanged(why)) return false;
        return true;
    };
    const bool replacing = out.through_temporary();
    if (!out.commit(error, last_look)) {
        std::fprintf(err, "tarven: %s: %s\n", out_name.c_str(), error.c_str());
        if (replacing) std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
        return kExitNotPlaced;
    }
    // The book keeps the answers of a log written whole.
    remembered.finish(err);
    return malformed ? kExitNotPlaced : 0;
}

bool report_in_colour(ColourChoice choice) { return colour_chosen(choice, ::isatty(STDOUT_FILENO) == 1); }

int report_command(const Options& options, std::FILE* out, std::FILE* err) {
    const std::vector<std::string> inputs = inputs_of(options);
    if (out == stdout && !standard_output_usable()) {
        std::fprintf(err, "tarven: standard output: closed\n");
        return kExitNotPlaced;
    }
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    RunBook remembered(options, true, err);
    OtherContacts others;
    if (!options.no_book) gather_other_contacts(inputs_of(options), others);
    JudgeSettings settings = remembered.with(settings_for(book));
    if (!others.empty()) settings.others = &others;
    hint_when_typed(inputs, err);
    AwardReport report(options.views);
    const LogsRead read = read_logs(inputs, err, [&](ByteSource& source, const NoticeHandler& notice) {
        return tally_log(source, report, notice, AdifReader::kMaxRecord, settings);
    });
    const bool malformed = read.malformed, unread = read.unread;
    std::string error;
    tell_unmatched_answers(book, err);
    remembered.finish(err);
    if (unread) return kExitNotPlaced;
    // The page names the logs it was made from.
    std::string source;
    for (const std::string& operand : inputs) source += (source.empty() ? "" : ", ") + shown_name(operand);
    const bool colour = out == stdout && report_in_colour(options.colour);
    const bool light = colour && light_background(options.background);
    std::string text;
    if (options.views.qsl_wanted && options.format != Format::html) {
        switch (options.format) {
        case Format::json: text = render_qsl_wanted_json(report); break;
        case Format::tsv: text = render_qsl_wanted_tsv(report); break;
        default: text = render_qsl_wanted_text(report, colour, light); break;
        }
    } else {
        switch (options.format) {
        case Format::text: text = render_text(report, colour, light); break;
        case Format::json: text = render_json(report); break;
        case Format::tsv: text = render_tsv(report); break;
        case Format::html: text = render_html(report, source); break;
        case Format::svg: text = render_svg(report, source); break;
        }
    }
    // Whatever `out` holds goes first; then its descriptor is written.
    std::fflush(out);
    OutputFile sink;
    if (!sink.use(::fileno(out), error)) {
        std::fprintf(err, "tarven: standard output: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    sink.write(text);
    if (finish_output(sink, err, 0) != 0) return kExitNotPlaced;
    return malformed ? kExitNotPlaced : 0;
}

namespace {

// The contacts the filters keep, on to the sheet; and those they leave out
// whose call the existing sheet gave an answer, so that what was typed
// there is kept while the call still waits.
class FilteredSheet final : public LogVisitor {
public:
    FilteredSheet(SheetCollector& sheet, const NeededSheet& existing, const ContactFilter& filter)
        : sheet_(sheet), existing_(existing), gate_(filter) {}

    // The contacts the filters left out, for each reason.
    const std::array<std::size_t, kLeftOutReasons>& left_out() const { return gate_.counts(); }

    void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& c) override {
        if (gate_.admit(record, c)) return sheet_.judged(segment, record, c);
        const AdifField* call = record.field("CALL");
        if (call != nullptr && existing_.has_kept_answer(call->value)) sheet_.judged(segment, record, c);
    }

private:
    SheetCollector& sheet_;
    const NeededSheet& existing_;
    FilterGate gate_;
};

// "tarven: N contacts left out by the filters: N without BAND or FREQ, ..."
void tell_left_out(const std::array<std::size_t, kLeftOutReasons>& left_out, std::FILE* err) {
    std::size_t total = 0;
    std::string why;
    for (std::size_t i = 1; i < kLeftOutReasons; ++i) {
        if (left_out[i] == 0) continue;
        total += left_out[i];
        why += (why.empty() ? ": " : ", ") + std::to_string(left_out[i]) + " " +
               std::string(left_out_text(static_cast<LeftOut>(i)));
    }
    if (total > 0)
        std::fprintf(err, "tarven: %zu contact%s left out by the filters%s\n", total, total == 1 ? "" : "s",
                     why.c_str());
}

}  // namespace

int needed_command(const Options& options, std::FILE* err) {
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    RunBook remembered(options, true, err);
    OtherContacts others;
    if (!options.no_book) gather_other_contacts(inputs_of(options), others);
    JudgeSettings settings = remembered.with(settings_for(book));
    if (!others.empty()) settings.others = &others;
    const std::vector<std::string> inputs = inputs_of(options);
    const std::string out_name = options.output.empty() ? "standard output" : options.output;

    // An existing sheet's answers are kept; a file that is not a sheet (a
    // log named by mistake) is refused, not replaced. Only a regular file is
    // read: a FIFO or a device is written to, never read.
    NeededSheet sheet;
    struct stat st {};
    if (!options.output.empty() && ::stat(options.output.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const FileBytes existing = read_whole_file(options.output, {options.max_sheet, kMaxSheetLine});
        if (!existing.ok) {
            std::fprintf(err, "tarven: %s\n", existing.error.c_str());
            if (!existing.past_bound) return kExitNotPlaced;
            std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
            return kExitUsage;
        }
        if (const auto error = sheet.merge_existing(options.output, existing.bytes)) {
            std::fprintf(err, "tarven: %s\n", error->c_str());
            std::fprintf(err, "tarven: %s is not an answers sheet; it is left as it was\n", out_name.c_str());
            return kExitUsage;
        }
    }

    OutputFile out;
    std::string error;
    if (!open_output(options, out_name, out, err)) return kExitNotPlaced;
    hint_when_typed(inputs, err);

    SheetCollector collector(sheet);
    FilteredSheet filtered(collector, sheet, options.views.filter);
    const LogsRead read = read_logs(inputs, err, [&](ByteSource& source, const NoticeHandler& notice) {
        return walk_log(source, filtered, notice, AdifReader::kMaxRecord, {}, settings);
    });
    const bool malformed = read.malformed, unread = read.unread;  // unread: no sheet
    tell_unmatched_answers(book, err);
    tell_left_out(filtered.left_out(), err);
    remembered.finish(err);
    if (unread) {
        if (out.through_temporary()) std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
        out.discard();
        return kExitNotPlaced;
    }
    const auto write = [&](std::string_view piece) { out.write(piece); };
    if (options.format == Format::json) sheet.write_json(write);
    else sheet.write_tsv(write);
    const bool replacing = out.through_temporary();
    if (!out.commit(error)) {
        if (out.error() == EPIPE) return kExitNotPlaced;  // a reader that is gone: no error to tell
        std::fprintf(err, "tarven: %s: %s\n", out_name.c_str(), error.c_str());
        if (replacing) std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
        return kExitNotPlaced;
    }
    return malformed ? kExitNotPlaced : 0;
}

}  // namespace tarven
