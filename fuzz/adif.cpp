// The ADIF reader and the annotation over arbitrary bytes: every byte read
// is written, in whatever pieces the input comes, and a second run over the
// output changes nothing.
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
        if (same_name(text.substr(i, kPrefix.size()), kPrefix)) return true;
    }
    return false;
}

// The output less the fields the annotation adds, each with the blank or
// line end after it. Only for inputs that hold no such fields of their own.
std::string without_added_fields(std::string text) {
    for (const char* name : {"<APP_TARVEN_ER_NAME:", "<APP_TARVEN_ER:", "<APP_TARVEN_STATUS:"}) {
        const std::size_t name_size = std::string_view(name).size();
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            const std::size_t gt = text.find('>', at);
            check(gt != std::string::npos, "an added field without its '>'");
            const std::size_t end = gt + 1 + std::strtoul(text.substr(at + name_size, gt - at - name_size).c_str(),
                                                          nullptr, 10);
            check(end <= text.size(), "an added field longer than the output");
            std::size_t sep = 0;
            if (text.compare(end, 2, "\r\n") == 0) sep = 2;
            else if (end < text.size() && (text[end] == '\n' || text[end] == ' ')) sep = 1;
            check(sep > 0, "an added field without its separator");
            text.erase(at, end + sep - at);
        }
    }
    return text;
}

}  // namespace

int adif(const std::uint8_t* data, std::size_t size) {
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
    if (!mentions_annotations(log)) check(without_added_fields(whole.out) == log, "input bytes lost or changed");

    // The same in small pieces, and with records spilled past a small limit.
    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 13;
    const Run pieces = annotate(log, chunk, AdifReader::kMaxRecord);
    check(pieces.out == whole.out, "the output depends on the size of the pieces read");
    check(same_notices(pieces.notices, whole.notices), "the notices depend on the size of the pieces read");
    const Run spilled = annotate(log, chunk, 64);
    if (!mentions_annotations(log)) check(without_added_fields(spilled.out) == log, "a spilled record lost bytes");

    // Annotating the output again changes nothing.
    const Run again = annotate(whole.out, static_cast<std::size_t>(-1), AdifReader::kMaxRecord);
    check(again.out == whole.out, "annotating twice differs from once");

    // The report reads the log as the annotation does.
    AwardReport report;
    MemorySource in(log);
    const LogCounts tallied = tally_log(in, report, [](const LogNotice&) {});
    check(tallied.records == whole.counts.records && tallied.placed == whole.counts.placed &&
              tallied.malformed == whole.counts.malformed,
          "the report and the annotation count differently");
    check(report.worked() <= static_cast<std::size_t>(kRegionCount) && report.confirmed() <= report.worked(),
          "more regions than there are");
    return 0;
}

}  // namespace tarven::fuzz
