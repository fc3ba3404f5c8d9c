// `tarven --claim [FILE...]`: the award claim of ADIF logs, or with
// --claimed an endorsement: the regions an earlier claim lacks.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "answers/answer_sheet.h"
#include "app/files.h"
#include "app/front_ends.h"
#include "app/station_logs.h"
#include "app/whole_file.h"
#include "award/claim.h"

namespace tarven {

// The answers files come first, then the earlier claim, then the logs, so the regions to leave out
// are set before any contact reaches the claim. Trouble with the first two ends with kExitUsage,
// with the logs or the output with kExitNotPlaced.
int claim_command(const Options& options, std::FILE* out, std::FILE* err) {
    // Without operands the log is read from standard input, which "-" stands for.
    const std::vector<std::string> inputs = options.operands.empty() ? std::vector<std::string>{"-"} : options.operands;
    SheetAnswers book;
    if (!load_answer_files(options, book, err)) return kExitUsage;
    ClaimOptions claim_options;
    claim_options.filter = options.views.filter;
    claim_options.confirmed_by = options.views.confirmed_by;
    claim_options.with_callbook = options.with_callbook;
    AwardClaim claim(claim_options);
    const std::string claimed_name = options.claimed == "-" ? "standard input" : options.claimed;
    if (!options.claimed.empty()) {
        const FileBytes read = options.claimed == "-" ? read_whole_fd(STDIN_FILENO, claimed_name)
                                                      : read_whole_file(options.claimed);
        if (!read.ok) {
            std::fprintf(err, "tarven: %s\n", read.error.c_str());
            return kExitUsage;
        }
        std::string error;
        const auto regions = read_claim_tsv(read.bytes, error);
        if (!regions) {
            std::fprintf(err, "tarven: %s: %s\n", claimed_name.c_str(), error.c_str());
            return kExitUsage;
        }
        for (RegionNumber n : *regions) claim.leave_out(n);
    }
    // Kept apart from the return value: with malformed input the claim is still written, and only
    // the exit status at the end tells of it.
    bool malformed = false;
    if (!read_logs_into(inputs, JudgeSettings{book.size() > 0 ? &book : nullptr}, claim, err, &malformed))
        return kExitNotPlaced;
    tell_unmatched_answers(book, err);
    std::string source;
    // The operands a.adi and - give "a.adi, standard input"; only the HTML form shows this.
    for (const std::string& operand : inputs) source += (source.empty() ? "" : ", ") + (operand == "-" ? "standard input" : operand);
    std::string text;
    switch (options.format) {
    case Format::json: text = render_claim_json(claim, claimed_name); break;
    case Format::tsv: text = render_claim_tsv(claim); break;
    case Format::html: text = render_claim_html(claim, source, claimed_name); break;
    default: text = render_claim_text(claim, claimed_name); break;
    }
    // The sink writes past the buffer of `out`, so that is emptied first to keep the order.
    std::fflush(out);
    OutputFile sink;
    std::string error;
    if (!sink.use(::fileno(out), error)) {
        std::fprintf(err, "tarven: standard output: %s\n", error.c_str());
        return kExitNotPlaced;
    }
    sink.write(text);
    // A failed output is told by finish_output and decides the status before malformed input is
    // looked at.
    if (finish_output(sink, err, 0) != 0) return kExitNotPlaced;
    return malformed ? kExitNotPlaced : 0;
}

}  // namespace tarven
