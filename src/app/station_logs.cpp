// The logs of --log, and the spots of a DX cluster.
#include "app/station_logs.h"

#include <cstring>
#include <functional>
#include <string>

#include "app/files.h"
#include "text/text.h"

namespace tarven {

namespace {

// After this many messages about one log, the rest are only counted.
constexpr std::size_t kMaxNotices = 100;

// Takes digits with at most one dot, beginning and ending in a digit: "14025" and "14025.0" pass,
// ".5", "14025." and "1.2.3" do not.
bool is_frequency(std::string_view word) {
    if (word.empty() || !is_digit(word.front())) return false;
    std::size_t dots = 0;
    for (char c : word) {
        if (c == '.') ++dots;
        else if (!is_digit(c)) return false;
    }
    return dots <= 1 && word.back() != '.';
}

// The first word of `text` after its blanks; `text` moves past it.
std::string_view next_word(std::string_view& text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !is_blank(text[j])) ++j;
    // At the end of the text i and j both equal its size, so the word comes out empty; callers
    // test for that rather than for an end.
    const std::string_view word = text.substr(i, j - i);
    text.remove_prefix(j);
    return word;
}

}  // namespace

// The result's `line` is a view into the argument, so the caller's text must outlive the Spot.
std::optional<Spot> take_spot(std::string_view line) {
    std::string_view rest = line;
    std::string_view word = next_word(rest);
    bool whole = false;
    if (word == "DX") {
        // "DX de SPOTTER:" and the frequency, as a cluster writes its spots.
        if (next_word(rest) != "de") return std::nullopt;
        // Whatever stands before the first colon is passed over unchecked, and the frequency may
        // follow the colon without a blank.
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
        word = next_word(rest);
        whole = true;
    }
    if (!is_frequency(word)) return std::nullopt;
    // A copy is moved past the call, so `rest` still begins before it: "14025.0 DL1ABC 5" gives
    // back "DL1ABC 5", the call with its answer.
    std::string_view after = rest;
    const std::string_view call = next_word(after);
    if (call.empty()) return std::nullopt;  // a number alone: no spot
    Spot spot;
    spot.band = band_of_frequency_khz(word);
    if (whole) {
        spot.line = call;
    } else {
        std::size_t i = 0;
        while (i < rest.size() && is_blank(rest[i])) ++i;
        spot.line = rest.substr(i);
    }
    return spot;
}

bool load_station_logs(const Options& options, const JudgeSettings& settings, NeededBook& book, std::FILE* err) {
    return read_logs_into(options.logs, settings, book, err);
}

// Files are read in order and the first failure ends the loop, so on false the visitor may already
// hold records of earlier files.
bool read_logs_into(const std::vector<std::string>& files, const JudgeSettings& settings, LogVisitor& visitor,
                    std::FILE* err, bool* malformed) {
    std::string error;
    for (const std::string& operand : files) {
        const std::string name = operand == "-" ? "standard input" : operand;
        InputFile in;
        if (!in.open(operand, error)) {
            std::fprintf(err, "tarven: %s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        // Counted afresh for each file, so one bad log does not silence the messages about the
        // next.
        std::size_t shown = 0, dropped = 0;
        const auto notice = [&](const LogNotice& n) {
            if (shown >= kMaxNotices) {
                ++dropped;
                return;
            }
            ++shown;
            std::string where = name + ": ";
            if (n.record > 0) where += "record " + std::to_string(n.record) + ", ";
            where += "byte " + std::to_string(n.offset) + ": ";
            if (n.warning) where += "warning: ";
            std::fprintf(err, "tarven: %s%s\n", where.c_str(), n.message.c_str());
        };
        InputSource source(in.fd(), nullptr);
        const LogCounts counts = walk_log(source, visitor, notice, AdifReader::kMaxRecord, {}, settings);
        // Set to true but not reset here, so the caller must start it at false and may gather
        // several calls in one flag.
        if (malformed && counts.malformed > 0) *malformed = true;
        if (dropped > 0) std::fprintf(err, "tarven: %s: %zu more messages not shown\n", name.c_str(), dropped);
        if (source.error() != 0) {
            std::fprintf(err, "tarven: %s: read error: %s\n", name.c_str(), std::strerror(source.error()));
            return false;
        }
        if (counts.unsupported) return false;
    }
    return true;
}

}  // namespace tarven
