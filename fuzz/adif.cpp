// ADIF logs over arbitrary bytes, as two targets.
//
// adif: the reader and the annotation, one reading of the whole input:
// every byte read is written, the output grows by the fields added, and
// the notices are about the input.
//
// adif_readings: the same input read once more in one of four ways, chosen
// by its size, against the whole reading:
//   0: in small pieces: the same output and the same notices;
//   1: with records spilled past a small limit: no byte lost;
//   2: the output annotated again: nothing changes;
//   3: tallied for the report: the same counts as the annotation.
// The corpus replay reads each input in all four.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets.h"
#include "answers/annotate.h"
#include "award/report.h"

namespace tarven::fuzz {

namespace {

struct Run {
    std::string out;
    std::vector<LogNotice> notices;
    LogCounts counts;
    // Every notice is about the input: the furthest offset and record told.
    std::uint64_t last_offset = 0;
    std::size_t last_record = 0;
};

// The reader's buffer here: small, so that inputs longer than it make the
// reader move what it holds and grow for a long record.
constexpr std::size_t kBuffer = 256;

// The notices are kept only when asked: most runs need only their bounds.
Run annotate(std::string_view log, std::size_t chunk, std::size_t max_record, bool keep_notices = false) {
    Run run;
    MemorySource in(log, chunk);
    StringSink out;
    out.text.reserve(2 * log.size() + 256);
    run.counts = annotate_log(
        in, out,
        [&run, keep_notices](const LogNotice& n) {
            run.last_offset = std::max(run.last_offset, n.offset);
            run.last_record = std::max(run.last_record, n.record);
            if (keep_notices) run.notices.push_back(n);
        },
        max_record, {}, kBuffer);
    run.out = std::move(out.text);
    return run;
}

bool same_notices(const std::vector<LogNotice>& a, const std::vector<LogNotice>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].record != b[i].record || a[i].offset != b[i].offset || a[i].message != b[i].message) return false;
    }
    return true;
}

// True when "APP_TARVEN_" stands anywhere in `text`, in any case: looked
// for at each '_', with memchr, since the fuzzer reads the text each time.
bool mentions_annotations(std::string_view text) {
    static constexpr std::string_view kPrefix = "app_tarven_";
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + 3; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '_', static_cast<std::size_t>(end - p)));
        if (!p) break;
        const std::size_t at = static_cast<std::size_t>(p - begin) - 3;
        if (same_name(text.substr(at, kPrefix.size()), kPrefix)) return true;
    }
    return false;
}

// True when `out` is `log` with fields added, each with the blank or line
// end after it. Only for logs that hold no such fields of their own, so
// that every "<APP_TARVEN_" in `out` was added.
bool only_fields_added(std::string_view out, std::string_view log) {
    static constexpr std::string_view kAdded = "<APP_TARVEN_";
    std::size_t i = 0;  // in log
    for (std::size_t j = 0;;) {
        const std::size_t field = out.find(kAdded, j);
        const std::size_t kept = (field == std::string_view::npos ? out.size() : field) - j;
        if (kept > log.size() - i || out.substr(j, kept) != log.substr(i, kept)) return false;
        i += kept;
        if (field == std::string_view::npos) return i == log.size();
        const std::size_t colon = out.find(':', field);
        const std::size_t gt = out.find('>', field);
        check(colon < gt && gt != std::string_view::npos, "an added field without its length");
        const std::size_t end =
            gt + 1 + std::strtoul(std::string(out.substr(colon + 1, gt - colon - 1)).c_str(), nullptr, 10);
        check(end <= out.size(), "an added field longer than the output");
        std::size_t sep = 0;
        if (out.substr(end, 2) == "\r\n") sep = 2;
        else if (end < out.size() && (out[end] == '\n' || out[end] == ' ')) sep = 1;
        check(sep > 0, "an added field without its separator");
        j = end + sep;
    }
}

}  // namespace

namespace {

// The whole reading and the checks every input gets; false when the log is
// refused (an ADX file), which leaves nothing more to compare.
bool read_whole(std::string_view log, Run& whole, bool& plain, bool keep_notices = false) {
    whole = annotate(log, static_cast<std::size_t>(-1), AdifReader::kMaxRecord, keep_notices);

    check(static_cast<std::int64_t>(whole.out.size()) ==
              static_cast<std::int64_t>(log.size()) + whole.counts.size_change || whole.counts.unsupported,
          "the output's size is not the input's and the fields added");
    check(whole.last_offset <= log.size(), "a notice past the end of the input");
    check(whole.last_record <= whole.counts.records, "a notice about a record never read");
    if (whole.counts.unsupported) {
        check(whole.out.empty(), "an unsupported log was written");
        return false;
    }
    plain = !mentions_annotations(log);
    if (plain) check(only_fields_added(whole.out, log), "input bytes lost or changed");
    return true;
}

void read_again(const std::uint8_t* data, std::size_t size, std::size_t way) {
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    Run whole;
    bool plain = false;
    if (!read_whole(log, whole, plain, way == 0)) return;
    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 13;
    switch (way) {
    case 0: {
        const Run pieces = annotate(log, chunk, AdifReader::kMaxRecord, true);
        check(pieces.out == whole.out, "the output depends on the size of the pieces read");
        check(same_notices(pieces.notices, whole.notices), "the notices depend on the size of the pieces read");
        break;
    }
    case 1: {
        const Run spilled = annotate(log, chunk, 64);
        if (plain) check(only_fields_added(spilled.out, log), "a spilled record lost bytes");
        break;
    }
    case 2: {
        const Run again = annotate(whole.out, static_cast<std::size_t>(-1), AdifReader::kMaxRecord);
        check(again.out == whole.out, "annotating twice differs from once");
        break;
    }
    default: {
        AwardReport report;
        MemorySource in(log);
        const LogCounts tallied = tally_log(in, report, [](const LogNotice&) {});
        check(tallied.records == whole.counts.records && tallied.placed == whole.counts.placed &&
                  tallied.malformed == whole.counts.malformed,
              "the report and the annotation count differently");
        check(report.worked() <= static_cast<std::size_t>(kRegionCount) && report.confirmed() <= report.worked(),
              "more regions than there are");
        break;
    }
    }
}

}  // namespace

int adif(const std::uint8_t* data, std::size_t size) {
    Run whole;
    bool plain = false;
    read_whole(std::string_view(reinterpret_cast<const char*>(data), size), whole, plain);
    return 0;
}

int adif_readings(const std::uint8_t* data, std::size_t size) {
    read_again(data, size, size % 4);
    return 0;
}

int adif_every_reading(const std::uint8_t* data, std::size_t size) {
    for (std::size_t way = 0; way < 4; ++way) read_again(data, size, way);
    return 0;
}

}  // namespace tarven::fuzz
