// The front ends that need no terminal: one call from the shell, a batch of
// calls, and the logbook's annotation and report. Each returns the exit
// status.
#pragma once

#include <cstdio>
#include <string>

#include "app/options.h"
#include "rules/rules.h"

namespace tarven {

// tarven CALL [ANSWER]
int resolve_command(const Options& options, std::FILE* out, std::FILE* err);

// tarven --batch: lines "CALL [ANSWER]" from `in_fd`, one result a line.
int batch_command(const Options& options, int in_fd, std::FILE* out, std::FILE* err);

// tarven --annotate [FILE...]
int annotate_command(const Options& options, std::FILE* err);

// tarven --report [FILE...]
int report_command(const Options& options, std::FILE* out, std::FILE* err);

// The exit status a resolution gives.
int exit_status_of(Status status);

}  // namespace tarven
