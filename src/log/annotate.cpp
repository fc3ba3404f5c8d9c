// The annotation of a log, record by record.
#include "log/annotate.h"

#include <array>
#include <utility>

#include "text/cp850.h"

namespace tarven {

namespace {

// The blank or line end written after an added field, as it is found
// after an earlier one.
std::size_t separator_length(std::string_view bytes, std::size_t at) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with("\r\n")) return 2;
    if (rest.starts_with("\n") || rest.starts_with(" ")) return 1;
    return 0;
}

void append_field(std::string& out, std::string_view name, std::string_view value, std::string_view separator) {
    char length[24];
    char* end = length + sizeof length;
    char* digits = end;
    std::size_t n = value.size();
    do {
        *--digits = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    out.reserve(out.size() + name.size() + value.size() + separator.size() + 24);
    out += '<';
    out += name;
    out += ':';
    out.append(digits, end);
    out += '>';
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
    AdifReader reader(source, {}, text_.size() + 1);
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

std::string annotation_for(const Contact& contact, std::string_view separator) {
    std::string out;
    if (contact.status == ContactStatus::placed) {
        append_field(out, kRegionField, std::to_string(contact.region), separator);
        append_field(out, kRegionNameField, cp850_to_utf8(region_name(contact.region)), separator);
    } else {
        append_field(out, kStatusField, status_text(contact), separator);
    }
    return out;
}

namespace {

// The fields of a placed contact, made once for each region and separator.
class PlacedFields {
public:
    const std::string& operator()(const Contact& contact, std::string_view separator) {
        const std::size_t kind = separator == "\r\n" ? 2 : separator == "\n" ? 1 : 0;
        std::string& text = made_[static_cast<std::size_t>(contact.region)][kind];
        if (text.empty()) text = annotation_for(contact, separator);
        return text;
    }

private:
    std::array<std::array<std::string, 3>, kRegionCount + 1> made_;
};

// The status field of a contact not placed. Where its text is made of the
// rules' texts alone (a question, a refusal of the call, not in the EU),
// which are constants, the places of those texts identify it, and the
// field made last for them is used again; a few slots, so memory stays
// constant. Refusals and dates name the record's own answer or date and
// are made each time.
class StatusFields {
public:
    const std::string& operator()(const Contact& contact, std::string_view separator) {
        const Resolution& r = contact.resolution;
        Key key;
        key.add(static_cast<std::uintptr_t>(contact.status), separator.size());
        bool cached = true;
        switch (contact.status) {
        case ContactStatus::needs_answer:
            key.add(r.question->prompt);
            key.add(static_cast<std::uintptr_t>(r.question->topic), 0);
            break;
        case ContactStatus::not_eu:
        case ContactStatus::bad_callsign:
        case ContactStatus::cannot_place:
            for (std::string_view line : r.messages) key.add(line);
            break;
        default: cached = false; break;
        }
        if (!cached) {
            made_.clear();
            append_field(made_, kStatusField, status_text(contact), separator);
            return made_;
        }
        Slot& slot = slots_[key.hash() % slots_.size()];
        if (!slot.used || !(slot.key == key)) {
            slot.used = true;
            slot.key = key;
            slot.text.clear();
            append_field(slot.text, kStatusField, status_text(contact), separator);
        }
        return slot.text;
    }

private:
    using Key = TextPlaces<10>;  // the status and up to four lines
    struct Slot {
        bool used = false;
        Key key;
        std::string text;
    };
    std::array<Slot, 64> slots_{};
    std::string made_;  // a status made for its record alone
};

}  // namespace

LogCounts walk_log(ByteSource& in, LogVisitor& visitor, const NoticeHandler& notice, std::size_t max_record,
                   std::function<void(std::string_view)> spill, const JudgeSettings& settings) {
    LogCounts counts;
    AdifReader reader(in, std::move(spill), max_record);
    if (looks_like_adx(reader.peek(64))) {
        counts.unsupported = true;
        notice({false, 0, 0, std::string(kAdxRefusal)});
        return counts;
    }
    AdifSegment segment;
    RecordCleaner cleaner;
    ContactJudge judge(settings.answers);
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
            const AdifProblem problem = segment.problem.value_or(
                AdifProblem{segment.first_tag, "the record cannot be read once its earlier annotations are removed"});
            notice({false, segment.number, problem.offset, problem.message});
            visitor.malformed(segment);
            continue;
        }
        for (const AdifProblem& w : segment.warnings) notice({true, segment.number, w.offset, w.message});

        const Contact& contact = judge.judge(fields);
        if (contact.status == ContactStatus::placed) ++counts.placed;
        else ++counts.not_placed;
        if (contact.status == ContactStatus::before_validity) ++counts.before_validity;
        visitor.judged(segment, *record, contact);
    }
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
        const std::string_view separator = separator_before_end(record);
        const std::string& added = contact.status == ContactStatus::placed ? placed_(contact, separator)
                                                                           : not_placed_(contact, separator);
        out_.write(record.bytes.substr(0, record.end_tag));
        out_.write(added);
        out_.write(record.bytes.substr(record.end_tag));
        size_change += static_cast<std::int64_t>(added.size() + record.bytes.size()) -
                       static_cast<std::int64_t>(segment.bytes.size());
    }

    std::int64_t size_change = 0;

private:
    ByteSink& out_;
    PlacedFields placed_;
    StatusFields not_placed_;
};

}  // namespace

LogCounts annotate_log(ByteSource& in, ByteSink& out, const NoticeHandler& notice, std::size_t max_record,
                       const JudgeSettings& settings) {
    Annotator annotator(out);
    LogCounts counts = walk_log(
        in, annotator, notice, max_record, [&out](std::string_view bytes) { out.write(bytes); }, settings);
    counts.size_change = annotator.size_change;
    return counts;
}

}  // namespace tarven
