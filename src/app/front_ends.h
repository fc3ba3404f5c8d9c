// The front ends that need no terminal: one call from the shell, a batch of
// calls, and the logbook's annotation and report. Each returns the exit
// status.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "app/options.h"
#include "rules/rules.h"

namespace tarven {

class SheetAnswers;

// tarven CALL [ANSWER]
int resolve_command(const Options& options, std::FILE* out, std::FILE* err);

// How --batch shares its work: `workers` threads judge runs of
// `lines_per_job` lines while the calling thread reads and writes; none
// judges everything where it is read.
struct BatchSettings {
    unsigned workers = 0;
    std::size_t lines_per_job = 512;
};
// A worker for each processor the program may run on but one, up to
// sixteen; none when it has one.
BatchSettings default_batch_settings();

// tarven --batch: lines "CALL [ANSWER]" from `in_fd`, one result a line, in
// the order of the lines.
int batch_command(const Options& options, int in_fd, std::FILE* out, std::FILE* err,
                  const BatchSettings& settings = default_batch_settings());

// tarven --annotate [FILE...]
int annotate_command(const Options& options, std::FILE* err);

// tarven --report [FILE...]
int report_command(const Options& options, std::FILE* out, std::FILE* err);

// tarven --claim [FILE...]: the award claim, or with --claimed an endorsement.
int claim_command(const Options& options, std::FILE* out, std::FILE* err);

// tarven --needed [FILE...]: the answers sheet, on standard output or -o SHEET.
int needed_command(const Options& options, std::FILE* err);

// Reads every --answers file into `book`, before any input is read. False
// when one cannot be used: "tarven: FILE:LINE: why" on `err` (the caller
// ends with kExitUsage, having written nothing). A later file's answer that
// replaces an earlier one is warned about on `err`.
bool load_answer_files(const Options& options, SheetAnswers& book, std::FILE* err);

// After a run with answers files: how many of their rows matched no
// contact, on `err`, when some did not (a mistyped call shows so).
void tell_unmatched_answers(const SheetAnswers& book, std::FILE* err);

// tarven --book [--forget CALL]
int book_command(const Options& options, std::FILE* out, std::FILE* err);

// The exit status a resolution gives.
int exit_status_of(Status status);

}  // namespace tarven
