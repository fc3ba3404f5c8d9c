// The annotation of a log, record by record.
#include "answers/annotate.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "text/text.h"

namespace tarven {

namespace {

constexpr std::string_view kUncleanable = "the record cannot be read once its earlier annotations are removed";

// The blank or line end written after an added field, as it is found
// after an earlier one.
std::size_t separator_length(std::string_view bytes, std::size_t at) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with("\r\n")) return 2;
    if (rest.starts_with("\n") || rest.starts_with(" ")) return 1;
    return 0;
}

void append_field(std::string& out, std::string_view name, std::string_view value, std::string_view separator) {
    // "<NAME:LENGTH>" made in place, then appended with the value at once.
    char tag[96];
    if (name.size() + 24 > sizeof tag) {
        out += '<';
        out += name;
        out += ':';
        out += std::to_string(value.size());
        out += '>';
    } else {
        char* p = tag;
        *p++ = '<';
        p = std::copy(name.begin(), name.end(), p);
        *p++ = ':';
        p = std::to_chars(p, tag + sizeof tag, value.size()).ptr;
        *p++ = '>';
        out.append(tag, static_cast<std::size_t>(p - tag));
    }
    out += value;
    out += separator;
}

}  // namespace

const AdifSegment* RecordCleaner::clean(const AdifSegment& record) {
    text_.clear();
    std::size_t from = 0;
    for (const AdifField& f : record.fields) {
        if (!is_annotation_field(f.name)) continue;
        text_.append(record.bytes.substr(from, f.begin - from));
        from = f.end + separator_length(record.bytes, f.end);
    }
    text_.append(record.bytes.substr(from));

    // Read again: the remaining bytes must make exactly one record, ended
    // by its <EOR>, with no annotation left in it.
    MemorySource source(text_);
    AdifReader reader(source, {}, text_.size() + 1, text_.size() + 1);
    if (!reader.next(cleaned_) || cleaned_.kind != SegmentKind::record || cleaned_.problem ||
        cleaned_.end_tag >= cleaned_.bytes.size() || cleaned_.bytes.size() != text_.size())
        return nullptr;
    for (const AdifField& f : cleaned_.fields) {
        if (is_annotation_field(f.name)) return nullptr;
    }
    // The views point into the reader's buffer, which goes with it: point
    // them into text_, which holds the same bytes.
    const char* old_base = cleaned_.bytes.data();
    auto moved = [&](std::string_view v) {
        return std::string_view(text_.data() + (v.data() - old_base), v.size());
    };
    for (AdifField& f : cleaned_.fields) {
        f.name = moved(f.name);
        f.value = moved(f.value);
    }
    cleaned_.bytes = text_;
    cleaned_.offset = record.offset;
    cleaned_.number = record.number;
    cleaned_.warnings.clear();
    return &cleaned_;
}

std::string_view separator_before_end(const AdifSegment& record) {
    const std::string_view before = record.bytes.substr(0, record.end_tag);
    if (before.ends_with("\r\n")) return "\r\n";
    if (before.ends_with("\n")) return "\n";
    return " ";
}

namespace {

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

}  // namespace

std::string annotation_for(const Contact& contact, std::string_view separator) {
    std::string out, value;
    append_annotation(out, value, contact, separator);
    return out;
}

LogCounts walk_log(ByteSource& in, LogVisitor& visitor, const NoticeHandler& notice, std::size_t max_record,
                   std::function<void(std::string_view)> spill, const JudgeSettings& settings,
                   std::size_t buffer_size) {
    LogCounts counts;
    AdifReader reader(in, std::move(spill), max_record, buffer_size);
    if (looks_like_adx(reader.peek(64))) {
        counts.unsupported = true;
        notice({false, 0, 0, std::string(kAdxRefusal)});
        return counts;
    }
    AdifSegment segment;
    std::size_t counted_in_characters = 0;
    LogNotice first_warning;
    RecordCleaner cleaner;
    ContactJudge judge(settings);
    ContactFields fields;  // the record's, read again for each (made once: copies cost)
    while (reader.next(segment)) {
        if (segment.kind != SegmentKind::record) {
            visitor.passed(segment);
            if (segment.problem) {
                ++counts.malformed;
                notice({false, 0, segment.problem->offset, segment.problem->message});
            }
            continue;
        }
        ++counts.records;
        bool annotated = false;
        const AdifSegment* record = segment.problem ? nullptr : &segment;
        if (record) read_contact_fields(segment, fields, &annotated);
        if (annotated) {
            record = cleaner.clean(segment);
            if (record) read_contact_fields(*record, fields);
        }
        if (record == nullptr) {
            ++counts.malformed;
            if (segment.problem) notice({false, segment.number, segment.problem->offset, segment.problem->message});
            else notice({false, segment.number, segment.first_tag, std::string(kUncleanable)});
            visitor.malformed(segment);
            continue;
        }
        // Lengths counted in characters: told once for the log, at its first.
        for (const AdifProblem& w : segment.warnings) {
            if (counted_in_characters++ == 0) first_warning = {true, segment.number, w.offset, w.message};
        }

        const Contact& contact = judge.judge(fields);
        if (contact.status == ContactStatus::placed) ++counts.placed;
        else ++counts.not_placed;
        if (contact.status == ContactStatus::before_validity) ++counts.before_validity;
        visitor.judged(segment, *record, contact);
    }
    if (counted_in_characters > 1) {
        first_warning.message += "; " + std::to_string(counted_in_characters) +
                                 " fields of the log count characters, this one first";
    }
    if (counted_in_characters > 0) notice(first_warning);
    return counts;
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
        append_annotation(added_, value_, contact, separator_before_end(record));
        size_change += static_cast<std::int64_t>(added_.size() + record.bytes.size()) -
                       static_cast<std::int64_t>(segment.bytes.size());
        // The end-of-record tag and what follows it go out with the fields.
        added_ += record.bytes.substr(record.end_tag);
        out_.write(record.bytes.substr(0, record.end_tag));
        out_.write(added_);
    }

    std::int64_t size_change = 0;

private:
    ByteSink& out_;
    // The fields added to a record, and room for a value: kept from one
    // record to the next, so that their room is made once.
    std::string added_;
    std::string value_;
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
