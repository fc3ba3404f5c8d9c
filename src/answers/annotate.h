// Annotating an ADIF log: every byte passes through; each well-formed
// record gets APP_TARVEN_ER and APP_TARVEN_ER_NAME, or APP_TARVEN_STATUS,
// just before its <EOR>, in place of the ones it had.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "adif/adif_reader.h"
#include "adif/adif_writer.h"
#include "answers/contact.h"

namespace tarven {

// Something to tell about a log, for standard error.
struct LogNotice {
    bool warning = false;     // read all the same; otherwise the input is malformed
    std::size_t record = 0;   // 0: not in a record
    std::uint64_t offset = 0;
    std::string message;
};
using NoticeHandler = std::function<void(const LogNotice&)>;

struct LogCounts {
    std::size_t records = 0;          // every record, malformed ones too
    std::size_t placed = 0;
    std::size_t not_placed = 0;
    std::size_t before_validity = 0;  // placed or not, before the country's date
    std::size_t malformed = 0;        // records copied unchanged, and bad text after the last record
    std::int64_t size_change = 0;     // bytes written less bytes read
    bool unsupported = false;         // an ADX (XML) file: nothing of it was read or written
};

// What a walk through a log meets, in the order of the file.
class LogVisitor {
public:
    virtual ~LogVisitor() = default;
    // A header, or the text after the last record: its bytes as they are.
    virtual void passed(const AdifSegment&) {}
    // A record that cannot be read; told on standard error already.
    virtual void malformed(const AdifSegment&) {}
    // A record read whole: `record` is it without its earlier annotations.
    virtual void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& contact) = 0;
    // Whether a record of these fields is to be judged and told; one that
    // is not is counted as read and left.
    virtual bool wants(const ContactFields&) const { return true; }
};

// Reads a whole log from `in`, judges every record as the search would, and
// tells `visitor` what it meets and `notice` what is wrong; `spill` takes
// the bytes of an over-long record, `settings` say where answers come from
// besides the record, and `buffer_size` is the reader's, as for AdifReader.
LogCounts walk_log(ByteSource& in, LogVisitor& visitor, const NoticeHandler& notice, std::size_t max_record,
                   std::function<void(std::string_view)> spill = {}, const JudgeSettings& settings = {},
                   std::size_t buffer_size = AdifReader::kBuffer);

// The fields added to a record, each followed by `separator`: the region
// and its name for a placed contact (and the status when it was placed by
// its home call), else the status.
std::string annotation_for(const Contact& contact, std::string_view separator);

// Reads a whole log from `in`, writes it annotated to `out`.
LogCounts annotate_log(ByteSource& in, ByteSink& out, const NoticeHandler& notice,
                       std::size_t max_record = AdifReader::kMaxRecord, const JudgeSettings& settings = {},
                       std::size_t buffer_size = AdifReader::kBuffer);

}  // namespace tarven
