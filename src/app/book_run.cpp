/*
 * Ties a front end's run to the answers book, and lists or edits that book from the command line.
 * In a run the constructor opens the file, with() puts it and the ledger into the judging's
 * settings, judged() sorts the contacts handed to it, and finish() commits and reports; it has to
 * be called after the last contact, as the destructor does neither. Trouble with the book costs a
 * run only a warning, while book_command ends with a failing status. A listing is built whole in
 * memory before the output is opened, so a failed read leaves the output untouched.
 */
#include "app/book_run.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/files.h"
#include "app/front_ends.h"
#include "text/text.h"

namespace tarven {

namespace {

// The refusals shown one by one after a run; the rest are counted.
constexpr std::size_t kRefusalsShown = 5;

// The book's file, or why there is none; warned about on `err`.
std::string book_path(std::FILE* err) {
    std::string why;
    std::string path = default_book_path(why);
    // An empty path is the sign for no book. The constructor then goes on without one;
    // book_command ends with a failing status and adds no message, as this warning has already
    // been printed.
    if (path.empty())
        std::fprintf(err, "tarven: warning: %s: the answers book is not used in this run\n", why.c_str());
    return path;
}

// First and last are taken by position, not by comparing, so the columns are right only while the
// list is in ascending order. A station without dates gets an empty field, as front() and back()
// must not be called on an empty vector.
std::string dates_field(const std::vector<Date>& dates, bool last) {
    if (dates.empty()) return {};
    return date_text(last ? dates.back() : dates.front());
}

// The callbook's fields of an entry, in the order its listing gives them.
std::vector<std::pair<const char*, std::string>> callbook_fields(const CallbookEntry& e) {
    // The TSV heading, its rows and the JSON keys all come from this one list, so a field added
    // here appears in each. The JSON writer picks out "found" and "dxcc" by name to give them
    // their types; under another name they would become strings.
    return {{"service", e.service},     {"fetched", date_text(e.fetched)},
            {"found", e.found ? "yes" : "no"}, {"zip", e.zip},
            {"city", e.city},           {"county", e.county},
            {"state", e.state},         {"dok", e.dok},
            {"grid", e.grid},           {"latitude", e.latitude},
            {"longitude", e.longitude}, {"dxcc", e.dxcc > 0 ? std::to_string(e.dxcc) : std::string()},
            {"country", e.country}};
}

// The callbook's entries after the book's stations, apart: as comment
// lines, so that the listing stays a sheet --answers reads; nothing when
// there are none.
void append_callbook_tsv(std::string& text, const std::vector<CallbookEntry>& entries) {
    // Besides keeping the heading out, this guards the front() below, which needs at least one
    // entry.
    if (entries.empty()) return;
    text += "# the callbook's entries, fetched by --lookup:\n# call";
    // Only the names are used here; they are the same for every entry, so the first one serves for
    // the heading.
    for (const auto& [name, value] : callbook_fields(entries.front())) {
        text += '\t';
        text += name;
    }
    text += '\n';
    for (const CallbookEntry& e : entries) {
        text += "# ";
        append_tsv_quoted(text, visible_text(e.call));
        for (const auto& [name, value] : callbook_fields(e)) {
            text += '\t';
            append_tsv_quoted(text, visible_text(value));
        }
        text += '\n';
    }
}

void append_callbook_json(std::string& text, const std::vector<CallbookEntry>& entries) {
    rapidjson::StringBuffer buffer;
    for (const CallbookEntry& e : entries) {
        // Clearing keeps the buffer's storage for the next entry. The writer is made anew because
        // a rapidjson writer takes one root value, and each line here is an object of its own.
        buffer.Clear();
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("callbook");
        w.String(e.call.data(), static_cast<rapidjson::SizeType>(e.call.size()));
        for (const auto& [name, value] : callbook_fields(e)) {
            w.Key(name);
            // These two are written from the entry, not from the text in `value`: a dxcc of 0 is
            // the number 0 here but an empty field in the TSV listing.
            if (std::string_view(name) == "found") w.Bool(e.found);
            else if (std::string_view(name) == "dxcc") w.Int(e.dxcc);
            else w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
        }
        w.EndObject();
        text.append(buffer.GetString(), buffer.GetSize());
        text += '\n';
    }
}

}  // namespace

RunBook::RunBook(const Options& options, bool writes, std::FILE* err)
    : writes_(writes), callbook_(!options.no_callbook) {
    // Asked for by the user, so nothing is warned about. The object still works as a ledger:
    // usable_ stays false, and the other methods test it before they touch file_.
    if (options.no_book) return;
    const std::string path = book_path(err);
    if (path.empty()) return;
    std::string warning;
    usable_ = file_.open(path, writes, warning);
    if (!usable_)
        std::fprintf(err, "tarven: warning: %s; the answers book is not used in this run\n", warning.c_str());
}

// The result holds pointers to this object and to its file_, so the RunBook must stay where it is
// and outlive the judging that uses these settings.
JudgeSettings RunBook::with(JudgeSettings settings) {
    // The refusals are told with the book or without.
    settings.ledger = this;
    if (usable_) settings.book = &file_;
    if (usable_ && callbook_) settings.callbook = &file_;
    return settings;
}

// Two outcomes count: an answer of the user's that placed its contact is remembered, and a refused
// answer from a sheet or from the book is noted for finish(). Everything else passes without a
// trace.
void RunBook::judged(const Contact& c) {
    // The user's answers: the record's own and a typed row of a sheet.
    const bool from_file = c.answer_line > 0;
    const bool users = from_file || c.answer_from == kAnswerField;
    // An answer that came from the book is not the user's and is not remembered again here.
    if (c.status == ContactStatus::placed && users && writes_ && usable_) {
        file_.remember(c.call, c.answer, c.date);
        return;
    }
    const bool refused = c.status == ContactStatus::refused;
    const bool from_book = c.answer_from == kBookSource;
    // A refused answer from the record's own field is left out: only sheets and the book are
    // reported.
    if (!refused || (!from_file && !from_book)) return;
    // An answer counts once, however many contacts it was refused for.
    std::string place =
        from_file ? std::string(c.answer_from) + ":" + std::to_string(c.answer_line) : "book " + c.answer_call;
    // The key names the answer, not the contact: if row 12 of a.tsv is refused for thirty
    // contacts, "a.tsv:12" goes in once and adds one to the count.
    if (!refused_.insert(place).second) return;
    ++(from_file ? refused_from_files_ : refused_from_book_);
    // The count is raised before this limit, so finish() can still tell how many refusals were not
    // kept.
    if (refusals_.size() >= kRefusalsShown) return;
    Refusal& r = refusals_.emplace_back();
    // Moving is fine here, as the set above took its own copy of the key.
    r.place = from_file ? std::move(place) : std::string("book");
    r.call = printable(c.call);
    r.answer = printable(c.answer);
    append_cp850_as_utf8(r.why, message_text(c.resolution.messages));
    if (r.why.empty()) r.why = "the answer is not accepted";
}

void RunBook::finish(std::FILE* err) {
    if (usable_ && writes_) {
        std::string error;
        // A failed commit is only warned about; the contacts are already judged, and this method
        // returns no status.
        if (!file_.commit(error))
            std::fprintf(err, "tarven: warning: %s: the answers of this run are not kept in the book\n",
                         error.c_str());
    }
    const std::size_t refused = refused_from_files_ + refused_from_book_;
    if (refused == 0) return;
    std::fprintf(err, "tarven: %zu refused %s: %zu from the answers files, %zu from the book\n", refused,
                 refused == 1 ? "answer" : "answers", refused_from_files_, refused_from_book_);
    for (const Refusal& r : refusals_)
        std::fprintf(err, "tarven: %s: %s '%s': %s\n", r.place.c_str(), r.call.c_str(), r.answer.c_str(),
                     r.why.c_str());
    // With 8 refused answers, 5 are listed above and this line says 3 more.
    if (refused > refusals_.size()) std::fprintf(err, "tarven: %zu more not shown\n", refused - refusals_.size());
}

int book_command(const Options& options, std::FILE* out, std::FILE* err) {
    const std::string path = book_path(err);
    if (path.empty()) return kExitNotPlaced;
    BookFile file;
    std::string error;
    const bool forgetting = !options.forget.empty();
    // The book is opened for writing only to forget a station; a listing just reads it.
    if (!file.open(path, forgetting, error)) {
        std::fprintf(err, "tarven: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    if (forgetting) {
        bool removed = false;
        if (!file.forget(options.forget, removed, error)) {
            std::fprintf(err, "tarven: %s: %s\n", path.c_str(), error.c_str());
            return kExitNotPlaced;
        }
        // No error, but nothing was removed either: the status tells a script that the call was
        // not there.
        if (!removed) {
            std::fprintf(err, "tarven: %s is not in the answers book\n", printable(upper_case(options.forget)).c_str());
            return kExitNotPlaced;
        }
        return 0;
    }
    std::vector<BookStation> stations;
    if (!file.list(stations, error)) {
        std::fprintf(err, "tarven: %s: %s\n", path.c_str(), error.c_str());
        return kExitNotPlaced;
    }
    std::vector<CallbookEntry> entries;
    if (!file.list_callbook(entries, error)) {
        std::fprintf(err, "tarven: %s: %s\n", path.c_str(), error.c_str());
        return kExitNotPlaced;
    }
    std::string text;
    // One object a line. A station's begins with the key "call", a callbook entry's with
    // "callbook", which tells the two kinds apart.
    if (options.format == Format::json) {
        rapidjson::StringBuffer buffer;
        for (const BookStation& s : stations) {
            buffer.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
            w.StartObject();
            w.Key("call");
            w.String(s.call.data(), static_cast<rapidjson::SizeType>(s.call.size()));
            w.Key("answer");
            w.String(s.answer.answer.data(), static_cast<rapidjson::SizeType>(s.answer.answer.size()));
            w.Key("dates");
            w.StartArray();
            for (const Date& d : s.answer.dates) {
                const std::string day = date_text(d);
                w.String(day.data(), static_cast<rapidjson::SizeType>(day.size()));
            }
            w.EndArray();
            w.EndObject();
            text.append(buffer.GetString(), buffer.GetSize());
            text += '\n';
        }
        append_callbook_json(text, entries);
    } else {
        text = "call\tanswer\tqsos\tfirst\tlast\tdates\n";
        for (const BookStation& s : stations) {
            const std::string qsos = std::to_string(s.answer.dates.size()), first = dates_field(s.answer.dates, false),
                              last = dates_field(s.answer.dates, true), dates = book_dates_text(s.answer.dates);
            // These views point into the strings made just above and into the station, which all
            // live until the row is written.
            const std::string_view fields[] = {s.call, s.answer.answer, qsos, first, last, dates};
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                if (i > 0) text += '\t';
                append_tsv_quoted(text, fields[i]);
            }
            text += '\n';
        }
        append_callbook_tsv(text, entries);
    }
    const std::string out_name = options.output.empty() ? "standard output" : options.output;
    OutputFile sink;
    // The sink writes to the descriptor itself, so what `out` still buffers must go first or it
    // would come out after the listing.
    std::fflush(out);
    const bool opened =
        options.output.empty() ? sink.use(::fileno(out), error) : sink.open(options.output, options.force, error);
    if (!opened) {
        std::fprintf(err, "tarven: %s: %s\n", out_name.c_str(), error.c_str());
        return kExitNotPlaced;
    }
    sink.write(text);
    if (!options.output.empty()) {
        // When the text goes through a temporary, the named file is replaced only by a commit that
        // succeeds, so after a failure the user can be told that the old one stands.
        const bool replacing = sink.through_temporary();
        if (!sink.commit(error)) {
            std::fprintf(err, "tarven: %s: %s\n", out_name.c_str(), error.c_str());
            if (replacing) std::fprintf(err, "tarven: %s is left as it was\n", out_name.c_str());
            return kExitNotPlaced;
        }
        return 0;
    }
    return finish_output(sink, err, 0);
}

}  // namespace tarven
