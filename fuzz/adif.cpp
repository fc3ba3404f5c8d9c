// The ADIF reader and the annotation over arbitrary bytes. Every input is
// annotated as a whole: every byte read is written, and the notices are
// about the input. Then it is read once more in one of four ways, chosen by
// its size, so that each way is tried across the corpus while an input
// costs two readings:
//   0: in small pieces: the same output and the same notices;
//   1: with records spilled past a small limit: no byte lost;
//   2: the output annotated again: nothing changes;
//   3: tallied for the report: the same counts as the annotation.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets.h"
#include "log/annotate.h"
#include "log/report.h"

namespace tarven::fuzz {

namespace {

struct Run {
    std::string out;
    std::vector<LogNotice> notices;
    LogCounts counts;
};

// The reader's buffer here: small, so that inputs longer than it make the
// reader move what it holds and grow for a long record.
constexpr std::size_t kBuffer = 256;

Run annotate(std::string_view log, std::size_t chunk, std::size_t max_record) {
    Run run;
    MemorySource in(log, chunk);
    StringSink out;
    run.counts = annotate_log(
        in, out, [&run](const LogNotice& n) { run.notices.push_back(n); }, max_record, {}, kBuffer);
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

bool mentions_annotations(std::string_view text) {
    static constexpr std::string_view kPrefix = "app_tarven_";
    for (std::size_t i = 0; i + kPrefix.size() <= text.size(); ++i) {
        if ((text[i] | 0x20) == 'a' && same_name(text.substr(i, kPrefix.size()), kPrefix)) return true;
    }
    return false;
}

// True when `out` is `log` with fields added, each with the blank or line
// end after it: walked once, side by side. Only for logs that hold no
// such fields of their own, so that every "<APP_TARVEN_" in `out` was added.
bool only_fields_added(std::string_view out, std::string_view log) {
    static constexpr std::string_view kAdded = "<APP_TARVEN_";
    std::size_t i = 0;
    for (std::size_t j = 0; j < out.size();) {
        if (out[j] == '<' && out.substr(j, kAdded.size()) == kAdded) {
            const std::size_t colon = out.find(':', j);
            const std::size_t gt = out.find('>', j);
            check(colon < gt && gt != std::string_view::npos, "an added field without its length");
            const std::size_t end =
                gt + 1 + std::strtoul(std::string(out.substr(colon + 1, gt - colon - 1)).c_str(), nullptr, 10);
            check(end <= out.size(), "an added field longer than the output");
            std::size_t sep = 0;
            if (out.substr(end, 2) == "\r\n") sep = 2;
            else if (end < out.size() && (out[end] == '\n' || out[end] == ' ')) sep = 1;
            check(sep > 0, "an added field without its separator");
            j = end + sep;
            continue;
        }
        if (i == log.size() || out[j] != log[i]) return false;
        ++i;
        ++j;
    }
    return i == log.size();
}

}  // namespace

namespace {

int adif_read(const std::uint8_t* data, std::size_t size, std::size_t way) {
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    const Run whole = annotate(log, static_cast<std::size_t>(-1), AdifReader::kMaxRecord);

    check(static_cast<std::int64_t>(whole.out.size()) ==
              static_cast<std::int64_t>(log.size()) + whole.counts.size_change || whole.counts.unsupported,
          "the output's size is not the input's and the fields added");
    for (const LogNotice& n : whole.notices) {
        check(n.offset <= log.size(), "a notice past the end of the input");
        check(n.record <= whole.counts.records, "a notice about a record never read");
    }
    if (whole.counts.unsupported) {
        check(whole.out.empty(), "an unsupported log was written");
        return 0;
    }
    const bool plain = !mentions_annotations(log);
    if (plain) check(only_fields_added(whole.out, log), "input bytes lost or changed");

    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 13;
    switch (way) {
    case 0: {
        const Run pieces = annotate(log, chunk, AdifReader::kMaxRecord);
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
    return 0;
}

}  // namespace

int adif(const std::uint8_t* data, std::size_t size) { return adif_read(data, size, size % 4); }

int adif_every_way(const std::uint8_t* data, std::size_t size) {
    for (std::size_t way = 0; way < 4; ++way) adif_read(data, size, way);
    return 0;
}

}  // namespace tarven::fuzz
