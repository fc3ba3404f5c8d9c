// A resolution as the command-line front ends write it: a line of text, a
// row of tab-separated fields or a JSON object. Everything written is UTF-8:
// the program's own texts are converted from code page 850, and the bytes
// of a call or an answer that are not UTF-8 are written as U+FFFD.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "award/needed.h"
#include "rules/rules.h"

namespace tarven {

constexpr std::string_view kTsvHeader = "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\n";
// With --log: a last column, what the logs say of the region.
constexpr std::string_view kTsvHeaderNeeded =
    "call\tanswer\tstatus\tregion\tname\tcountry\tquestion\tmessage\tneeded\n";

// A batch line's result onto `out`, ending in a line end: "CALL [ANSWER]:
// what was decided" as text, a TSV row, or a JSON object on one line.
// `needed`, with --log: what the logs say, after all the rest ("; new
// region", a last TSV column, a last JSON key "needed").
void append_result_line(std::string& out, Format format, std::string_view call,
                        std::optional<std::string_view> answer, const Resolution& r,
                        const NeededAnswer* needed = nullptr);

// The JSON line of append_result_line written whole by the writer, every
// text escaped, nothing kept from line to line: the plain path the fast one
// is checked against.
void append_json_line_escaping_every_text(std::string& out, std::string_view call,
                                          std::optional<std::string_view> answer, const Resolution& r);

// A batch line that cannot be used: status bad_input and why, with the call
// and the answer as far as they were read.
// `with_needed`: with --log, the TSV row's last column, empty.
void append_bad_line(std::string& out, Format format, std::string_view call, std::optional<std::string_view> answer,
                     std::string_view why, bool with_needed = false);

// All that `tarven CALL [ANSWER]` writes: the screens' wording as text, a
// TSV header and its row, or an indented JSON object.
// `needed` as above: as text a line "Logs: new region" after the region.
std::string resolution_report(Format format, const Resolution& r, std::optional<std::string_view> answer,
                              const NeededAnswer* needed = nullptr);

}  // namespace tarven
