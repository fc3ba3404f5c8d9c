// --log FILE for a CALL and --batch: the logs that say whether a station is
// needed, read once before the first call is answered, and the band a DX
// cluster's spot names.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/contact.h"
#include "app/options.h"
#include "award/needed.h"

namespace tarven {

// What a CALL or a batch line is checked against: the logs' tally and the
// band of --band.
struct StationCheck {
    const NeededBook* book = nullptr;
    std::optional<BandIndex> band;
};

// Reads every --log into `book`, judged with `settings` (the answers
// files). False when one cannot be opened or read, told on `err` as
// "tarven: FILE: why"; a record that cannot be read is told and skipped.
bool load_station_logs(const Options& options, const JudgeSettings& settings, NeededBook& book, std::FILE* err);
// The same for any `visitor` and `files` ("-": standard input);
// `malformed` is set when a record could not be read.
bool read_logs_into(const std::vector<std::string>& files, const JudgeSettings& settings, LogVisitor& visitor,
                    std::FILE* err, bool* malformed = nullptr);

// A line that begins with a frequency in kHz as a DX cluster's spot gives
// it ("14025.0 DL1ABC"), or a cluster's whole spot line ("DX de SP5XYZ:
// 14025.0 DL1ABC CW 599 1234Z"). `line`: what follows the frequency, the
// call first; of a whole spot line, the call alone (the rest is the
// spotter's comment, no answer). None when the line is neither.
struct Spot {
    std::optional<BandIndex> band;  // none for a frequency in no band
    std::string_view line;
};
std::optional<Spot> take_spot(std::string_view line);

}  // namespace tarven
