// `tarven CALL [ANSWER]`: one call resolved from the shell, in the format
// asked for.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/book_run.h"
#include "app/files.h"
#include "app/front_ends.h"
#include "app/result_format.h"
#include "app/station_logs.h"
#include "answers/answer_sheet.h"
#include "answers/contact.h"
#include "answers/hand_region.h"
#include "text/text.h"

namespace tarven {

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
        std::string shown;
        append_utf8_or_replacement(shown, typed);
        shown = visible_text(shown);
        std::fprintf(err, "tarven: cannot read the call '%s' (Redo from start)\n", shown.c_str());
        return kExitUsage;
    }
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    // --log: the logs read once, judged with the answers files too.
    NeededBook logs(options.views.confirmed_by);
    if (!options.logs.empty() &&
        !load_station_logs(options, JudgeSettings{book.size() > 0 ? &book : nullptr}, logs, err))
        return kExitNotPlaced;
    std::optional<std::string_view> answer;
    if (options.operands.size() > 1) {
        answer = options.operands[1];
    } else if (const auto found = book.find(*call)) {
        answer = found->answer;  // the answers files', when none is given here
    }
    // An answer as people write it (a whole postal code) is put into the
    // question's form first; the call is read as the screens read it.
    CallsignParts parts = decompose(upper_case(*call));
    Resolution r;
    std::optional<BookAnswer> remembered;
    if (const auto hand = answer ? region_by_hand(*answer) : std::nullopt) {
        // "ER 136": the region given by hand, whatever the rules say.
        r = resolve_parts(parts, std::nullopt);
        place_by_hand(r, *hand);
    } else {
        r = resolve_as_written(parts, answer);
        // The answers book, read only, where nothing else answers the question.
        if (!answer && r.status == Status::needs_answer) {
            const RunBook answers_book(options, false, err);
            if (answers_book.book() && (remembered = answers_book.book()->find(parts.call))) {
                answer = remembered->answer;
                r = resolve_as_written(parts, answer);
            }
        }
    }
    r.call = std::move(parts.call);
    std::fflush(out);
    OutputFile sink;
    std::string error;
    if (!sink.use(::fileno(out), error)) {
        std::fprintf(err, "tarven: standard output: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    std::optional<NeededAnswer> needed;
    if (!options.logs.empty()) {
        const std::optional<BandIndex> band =
            options.views.filter.bands.empty() ? std::nullopt : std::optional(options.views.filter.bands.front());
        needed = r.status == Status::placed ? logs.ask(r.region, band) : NeededAnswer{};
    }
    sink.write(resolution_report(options.format, r, answer, needed ? &*needed : nullptr));
    return finish_output(sink, err, exit_status_of(r.status));
}

}  // namespace tarven
