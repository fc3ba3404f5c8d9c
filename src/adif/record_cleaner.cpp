// Cutting fields out of a record. What is left reads as the record's
// other fields, but for one thing: a value whose end the reader found by
// looking past its bytes may end elsewhere once the bytes it looked at
// are cut (a length counted in characters). Those values are found again
// by the reader's own rule.
#include "adif/record_cleaner.h"

#include <algorithm>

#include "adif/adif_writer.h"
#include "adif/value_end.h"

namespace tarven {

const AdifSegment* RecordCleaner::clean(const AdifSegment& record) {
    const std::string_view bytes = record.bytes;
    text_.clear();
    // Reserved once: the views made below stay where they point.
    text_.reserve(bytes.size());
    cleaned_.fields.clear();
    std::vector<std::size_t> joins;  // kept fields followed by a cut
    std::size_t from = 0, next_cut = 0;
    bool after_kept = false;
    for (const AdifField& f : record.fields) {
        if (next_cut < cuts_.size() && f.begin == cuts_[next_cut]) {
            ++next_cut;
            if (after_kept) joins.push_back(cleaned_.fields.size() - 1);
            after_kept = false;
            text_.append(bytes.substr(from, f.begin - from));
            from = f.end + separator_length(bytes, f.end);
            continue;
        }
        AdifField kept = f;
        const std::size_t shift = from - text_.size();
        kept.begin -= shift;
        kept.end -= shift;
        cleaned_.fields.push_back(kept);
        after_kept = true;
    }
    text_.append(bytes.substr(from));
    cuts_.clear();
    for (AdifField& f : cleaned_.fields) {
        f.name = {text_.data() + f.begin + 1, f.name.size()};
        f.value = {text_.data() + f.end - f.value.size(), f.value.size()};
    }
    for (std::size_t kept : joins) {
        if (!join(kept)) return nullptr;
    }
    cleaned_.kind = SegmentKind::record;
    cleaned_.bytes = text_;
    cleaned_.offset = record.offset;
    cleaned_.number = record.number;
    cleaned_.first_tag = record.first_tag;
    cleaned_.spilled = false;
    cleaned_.end_tag = record.end_tag - (bytes.size() - text_.size());
    cleaned_.problem.reset();
    cleaned_.warnings.clear();
    return &cleaned_;
}

// A kept field that a cut followed: its end found again, as the reader
// may have looked past its value into what was cut. False when bytes it
// no longer holds cannot stand between fields (control bytes).
bool RecordCleaner::join(std::size_t kept) {
    AdifField& f = cleaned_.fields[kept];
    const std::size_t value = f.end - f.value.size();
    const std::size_t end = value_end(text_, value, f.length, true).end;
    if (end == f.end) return true;
    for (std::size_t i = end; i < f.end; ++i) {
        const auto c = static_cast<unsigned char>(text_[i]);
        const bool blank = c == ' ' || (c >= '\t' && c <= '\r');
        if ((c < 0x20 && !blank && c != 0x1A) || c == 0x7F) return false;
    }
    f.end = end;
    f.value = {text_.data() + value, end - value};
    return true;
}

}  // namespace tarven
