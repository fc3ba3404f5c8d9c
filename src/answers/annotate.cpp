// The annotation of a log, record by record, as the reader tells them.
#include "answers/annotate.h"

#include <charconv>
#include <utility>
#include <vector>

#include "adif/contact_fields.h"
#include "adif/record_cleaner.h"
#include "text/text.h"

namespace tarven {

namespace {

constexpr std::string_view kUncleanable = "the record cannot be read once its earlier annotations are removed";

// The fields added for `contact` onto `out`; `value` is room for a value.
void append_annotation(std::string& out, std::string& value, const Contact& contact, std::string_view separator) {
    value.clear();
    if (contact.status == ContactStatus::placed) {
        char number[8];
        const auto made = std::to_chars(number, number + sizeof number, contact.region);
        append_field(out, kRegionField, std::string_view(number, static_cast<std::size_t>(made.ptr - number)),
                     separator);
        append_cp850_as_ascii(value, region_name(contact.region));
        append_field(out, kRegionNameField, value, separator);
        if (!placed_with_status(contact)) return;
    }
    value.clear();
    append_status_text(value, contact);
    append_field(out, kStatusField, value, separator);
}

// The walk: each field the reader tells goes to the contact's fields, and
// an earlier annotation to the cleaner; each segment to the visitor.
class Walk final : public AdifHandler {
public:
    Walk(LogVisitor& visitor, const NoticeHandler& notice, const JudgeSettings& settings)
        : visitor_(visitor), notice_(notice), judge_(settings) {}

    void field(const AdifField& field) override {
        if (read_contact_field(field, fields_) == FieldRole::annotation) cleaner_.cut(field);
    }
    void segment(const AdifSegment& segment) override {
        if (segment.kind == SegmentKind::record) record(segment);
        else passed(segment);
        clear_contact_fields(fields_);
        cleaner_.forget();
    }
    // Lengths counted in characters: told once for the log, at its first.
    void tell_warnings() const;

    LogCounts counts;

private:
    void passed(const AdifSegment& segment);
    void record(const AdifSegment& segment);

    LogVisitor& visitor_;
    const NoticeHandler& notice_;
    ContactJudge judge_;
    ContactFields fields_;  // the record's, read as its fields come (made once: copies cost)
    RecordCleaner cleaner_;
    std::size_t counted_in_characters_ = 0;
    LogNotice first_warning_;
};

void Walk::passed(const AdifSegment& segment) {
    visitor_.passed(segment);
    if (segment.problem) {
        ++counts.malformed;
        notice_({false, 0, segment.problem->offset, segment.problem->message});
    }
}

void Walk::record(const AdifSegment& segment) {
    ++counts.records;
    const AdifSegment* record = segment.problem ? nullptr : &segment;
    if (record && cleaner_.any()) {
        record = cleaner_.clean(segment);
        if (record) read_contact_fields(*record, fields_);
    }
    if (record == nullptr) {
        ++counts.malformed;
        if (segment.problem) notice_({false, segment.number, segment.problem->offset, segment.problem->message});
        else notice_({false, segment.number, segment.first_tag, std::string(kUncleanable)});
        visitor_.malformed(segment);
        return;
    }
    for (const AdifProblem& w : segment.warnings) {
        if (counted_in_characters_++ == 0) first_warning_ = {true, segment.number, w.offset, w.message};
    }
    if (!visitor_.wants(fields_)) return;
    const Contact& contact = judge_.judge(fields_);
    if (contact.status == ContactStatus::placed) ++counts.placed;
    else ++counts.not_placed;
    if (contact.status == ContactStatus::before_validity) ++counts.before_validity;
    visitor_.judged(segment, *record, contact);
}

void Walk::tell_warnings() const {
    if (counted_in_characters_ == 0) return;
    LogNotice first = first_warning_;
    if (counted_in_characters_ > 1) {
        first.message += "; " + std::to_string(counted_in_characters_) +
                         " fields of the log count characters, this one first";
    }
    notice_(first);
}

}  // namespace

std::string annotation_for(const Contact& contact, std::string_view separator) {
    std::string out, value;
    append_annotation(out, value, contact, separator);
    return out;
}

LogCounts walk_log(ByteSource& in, LogVisitor& visitor, const NoticeHandler& notice, std::size_t max_record,
                   std::function<void(std::string_view)> spill, const JudgeSettings& settings,
                   std::size_t buffer_size) {
    Walk walk(visitor, notice, settings);
    AdifReader reader(&walk, std::move(spill), max_record, buffer_size);
    if (looks_like_adx(reader.peek(in, 64))) {
        walk.counts.unsupported = true;
        notice({false, 0, 0, std::string(kAdxRefusal)});
        return walk.counts;
    }
    reader.read(in);
    walk.tell_warnings();
    return walk.counts;
}

namespace {

// Every segment written as it came; each record read whole with its
// annotation added just before its end-of-record tag.
class Annotator final : public LogVisitor {
public:
    explicit Annotator(ByteSink& out) : out_(out) {}

    void passed(const AdifSegment& segment) override { out_.write(segment.bytes); }
    void malformed(const AdifSegment& segment) override { out_.write(segment.bytes); }

    void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& contact) override {
        added_.clear();
        const std::string_view separator = separator_before_end(record);
        if (contact.status == ContactStatus::placed && contact.region > 0 && contact.region <= kRegionCount)
            added_ += placed_fields(contact, separator);
        else
            append_annotation(added_, value_, contact, separator);
        size_change += static_cast<std::int64_t>(added_.size() + record.bytes.size()) -
                       static_cast<std::int64_t>(segment.bytes.size());
        // The end-of-record tag and what follows it go out with the fields.
        added_ += record.bytes.substr(record.end_tag);
        out_.write(record.bytes.substr(0, record.end_tag));
        out_.write(added_);
    }

    std::int64_t size_change = 0;

private:
    // The fields added for a placed contact: its region's number and name,
    // and its status when it has one, made again only when the region's
    // last were made for another separator or status. A log's contacts are
    // placed in a few hundred regions, each written alike every time.
    struct RegionFields {
        bool made = false;
        std::string_view separator;
        std::string status;
        std::string fields;
    };
    const std::string& placed_fields(const Contact& contact, std::string_view separator) {
        status_.clear();
        if (placed_with_status(contact)) append_status_text(status_, contact);
        RegionFields& kept = by_region_[static_cast<std::size_t>(contact.region)];
        if (!kept.made || kept.separator != separator || kept.status != status_) {
            kept.fields.clear();
            append_annotation(kept.fields, value_, contact, separator);
            kept.made = true;
            kept.separator = separator;
            kept.status = status_;
        }
        return kept.fields;
    }

    ByteSink& out_;
    // The fields added to a record, and room for a value and a status: kept
    // from one record to the next, so that their room is made once.
    std::string added_;
    std::string value_;
    std::string status_;
    std::vector<RegionFields> by_region_ = std::vector<RegionFields>(static_cast<std::size_t>(kRegionCount) + 1);
};

}  // namespace

LogCounts annotate_log(ByteSource& in, ByteSink& out, const NoticeHandler& notice, std::size_t max_record,
                       const JudgeSettings& settings, std::size_t buffer_size) {
    Annotator annotator(out);
    LogCounts counts = walk_log(
        in, annotator, notice, max_record, [&out](std::string_view bytes) { out.write(bytes); }, settings,
        buffer_size);
    counts.size_change = annotator.size_change;
    return counts;
}

}  // namespace tarven
