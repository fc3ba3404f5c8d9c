// The ADIF reader: one scan, byte by byte, over the bytes held, which hold
// at most one segment (and the block being read), whatever the size of the
// log. When the bytes held end inside a segment, the reading stops where
// it is (between fields, in a tag, before a value) and goes on from there
// when more are fed.
#include "adif/adif_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "adif/value_end.h"
#include "text/text.h"

namespace tarven {

namespace {

// A tag longer than this is no tag: its '<' is stray text.
constexpr std::uint64_t kMaxTag = 1024;

// The bytes that end a run of a tag's name or length: ':', '>' and '<'.
constexpr auto kTagStops = [] {
    std::array<bool, 256> stops{};
    stops[':'] = stops['>'] = stops['<'] = true;
    return stops;
}();

// Lengths above this are read as "past the end of any file".
constexpr std::uint64_t kHugeLength = std::uint64_t{1} << 60;

// What a byte between fields is, in one look: a blank, a byte with no
// place there (control bytes; 0x1A ends old DOS files), or other text.
enum : std::uint8_t { kOtherText = 0, kBlankByte = 1, kBinaryByte = 2 };
constexpr auto kTextClass = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 0x20; ++c) classes[c] = kBinaryByte;
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'}) classes[static_cast<unsigned char>(c)] = kBlankByte;
    classes[0x1A] = kOtherText;
    classes[0x7F] = kBinaryByte;
    return classes;
}();

}  // namespace

std::size_t FdSource::read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        error_ = errno;
        return 0;
    }
}

std::size_t MemorySource::read(char* into, std::size_t size) {
    const std::size_t n = std::min({size, chunk_, data_.size()});
    if (n == 0) return 0;  // an empty view may hold no pointer, which memcpy may not be given
    std::memcpy(into, data_.data(), n);
    data_.remove_prefix(n);
    return n;
}

bool same_name(std::string_view a, std::string_view b) { return same_letters(a, b); }

const AdifField* AdifSegment::field(std::string_view name) const {
    for (const AdifField& f : fields) {
        if (same_name(f.name, name)) return &f;
    }
    return nullptr;
}

std::string printable(std::string_view text) {
    std::string out = visible_text(text.substr(0, 40));
    if (text.size() > 40) out += "...";
    return out;
}

bool looks_like_adx(std::string_view start) {
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    while (!start.empty() && is_space(start.front())) start.remove_prefix(1);
    auto begins = [&start](std::string_view word) {
        return start.size() >= word.size() && same_name(start.substr(0, word.size()), word);
    };
    return begins("<?xml") || begins("<adx");
}

AdifReader::AdifReader(AdifHandler* handler, std::function<void(std::string_view)> spill, std::size_t max_record,
                       std::size_t buffer_size)
    : handler_(handler), spill_(std::move(spill)), max_record_(std::max<std::size_t>(max_record, 1)),
      buffer_size_(std::max<std::size_t>(1, std::min(buffer_size, std::max<std::size_t>(max_record_, 4096)))) {
    segment_.fields.reserve(16);
}

void AdifReader::fed(std::size_t size) {
    held_ += size;
    read_on();
}

void AdifReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::span<char> into = room();
        const std::size_t n = std::min(into.size(), bytes.size());
        std::memcpy(into.data(), bytes.data(), n);
        bytes.remove_prefix(n);
        fed(n);
    }
}

void AdifReader::finish() {
    eof_ = true;
    read_on();
}

void AdifReader::read(ByteSource& source) {
    source.read_by(*this);
    read_on();  // what a peek left held, so the source's next read may ask
    for (;;) {
        const std::span<char> into = room();
        const std::size_t n = source.read(into.data(), into.size());
        if (n == 0) break;
        fed(n);
    }
    finish();
}

std::string_view AdifReader::peek(ByteSource& source, std::size_t size) {
    keep_ = 0;
    while (held_ < size && !eof_) {
        const std::span<char> into = room();
        const std::size_t n = source.read(into.data(), into.size());
        if (n == 0) eof_ = true;
        held_ += n;
    }
    return {buffer_.data(), std::min(size, held_)};
}

void AdifReader::read_on() {
    for (;;) {
        std::uint64_t next = at_;
        bool on = true;
        switch (step_) {
        case Step::segment: on = begin_segment(); next = start_; break;
        case Step::gap: break;
        case Step::tag: on = read_tag(at_, next); break;
        case Step::value: on = take_value(next); break;
        case Step::repair:
            next = value_ + length_;
            on = (spilled_ || repair_length(next)) && (add_field(next), true);
            break;
        case Step::done: return;
        }
        if (!on) return;
        if (step_ == Step::segment) continue;
        step_ = Step::gap;
        if (!read_fields(next)) return;
    }
}

// Starts the next segment: false when no byte of it is held yet.
bool AdifReader::begin_segment() {
    start_segment();
    if (held(start_ + 1, start_)) {
        step_ = Step::gap;
        return true;
    }
    return wait(eof_ ? Step::done : Step::segment);
}

void AdifReader::start_segment() {
    start_ = next_;
    begin_ = next_;
    spilled_ = false;
    too_long_ = false;
    problem_.reset();
    lengthless_.reset();
    first_text_.reset();
    first_tag_.reset();
    segment_.fields.clear();
    segment_.warnings.clear();
}

void AdifReader::note(std::uint64_t offset, std::string message) {
    if (!problem_) problem_ = AdifProblem{offset, std::move(message)};
}

void AdifReader::check_text(std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t i = from; i < to; ++i) check_byte(i);
}

inline void AdifReader::check_byte(std::uint64_t at_offset) {
    const char c = at(at_offset);
    const std::uint8_t what = kTextClass[static_cast<unsigned char>(c)];
    if (what == kBlankByte) return;
    if (!first_text_) first_text_ = at_offset;
    if (what == kBinaryByte && !problem_) note_binary(at_offset, c);
}

void AdifReader::note_binary(std::uint64_t at_offset, char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto u = static_cast<unsigned char>(c);
    std::string message = "binary data (byte 0x__) between fields";
    message[20] = kDigits[u >> 4];
    message[21] = kDigits[u & 15];
    note(at_offset, std::move(message));
}

std::string_view AdifReader::held_name(std::uint64_t tag, std::size_t size) const {
    if (name_length_ > 0) return {name_, name_length_};
    return {buffer_.data() + (tag + 1 - base_), std::min(size, sizeof name_)};
}

[[gnu::always_inline]] inline std::uint64_t AdifReader::find_lt(std::uint64_t from) {
    const char* d = buffer_.data();
    for (std::size_t i = static_cast<std::size_t>(from - base_); i < held_; ++i) {
        if (d[i] == '<') return base_ + i;
        check_byte(base_ + i);
    }
    return kNone;
}

// Reads the segment's fields from `from` on, to its end or to the end of
// the bytes held; false when the reading waits for more.
bool AdifReader::read_fields(std::uint64_t from) {
    std::uint64_t p = from;
    for (;;) {
        const std::uint64_t lt = find_lt(p);
        if (lt == kNone) {
            if (eof_) {
                finish_segment(held_end(), SegmentEnd::eof);
                return true;
            }
            keep_ = held_end();
            at_ = held_end();
            return wait(Step::gap);
        }
        open_ = true;
        if (!read_tag(lt, p)) return false;
        if (step_ == Step::segment) return true;
    }
}

// The tag at `lt`, to the next '>'; a '<' before it, the end of the file
// or a very long run means its '<' begins no tag. `next`: where the
// fields read on; false when the reading waits for more bytes.
[[gnu::always_inline]] inline bool AdifReader::read_tag(std::uint64_t lt, std::uint64_t& next) {
    std::uint64_t colon = kNone, colon2 = kNone;  // the first two ':' in the tag
    const char* d = buffer_.data();
    const std::size_t stop = static_cast<std::size_t>(std::min(held_end(), lt + kMaxTag + 1) - base_);
    std::size_t i = static_cast<std::size_t>(lt + 1 - base_);
    for (; i < stop; ++i) {
        const char c = d[i];
        if (!kTagStops[static_cast<unsigned char>(c)]) continue;
        if (c != ':') break;
        if (colon == kNone) colon = base_ + i;
        else if (colon2 == kNone) colon2 = base_ + i;
    }
    const std::uint64_t q = base_ + i;
    if (i < stop && d[i] == '>') return take_tag({lt, q, colon, colon2}, next);
    if (i == stop && q - lt <= kMaxTag && !eof_) {
        // The tag goes on past the bytes held: read again from its '<'.
        keep_ = lt;
        at_ = lt;
        return wait(Step::tag);
    }
    if (!problem_) note(lt, "a '<' that begins no field tag");
    // A '<' inside starts the next look; otherwise the text after this
    // one is read as text.
    const bool another = i < stop && q - lt <= kMaxTag;
    if (another) check_text(lt + 1, q);
    next = another ? q : lt + 1;
    return true;
}

// A whole tag: an end tag ends the segment, a field's tag goes on to its
// value, anything else is noted and read past.
[[gnu::always_inline]] inline bool AdifReader::take_tag(const Tag& t, std::uint64_t& next) {
    const std::string_view tag(buffer_.data() + (t.lt + 1 - base_), static_cast<std::size_t>(t.gt - t.lt - 1));
    next = t.gt + 1;
    if (t.colon == kNone) {
        const bool eor = same_name(tag, "EOR");
        if (eor || same_name(tag, "EOH")) {
            if (!first_tag_) first_tag_ = t.lt;
            end_tag_ = t.lt;
            finish_segment(t.gt + 1, eor ? SegmentEnd::eor : SegmentEnd::eoh);
            return true;
        }
        // Wrong in a record; after the last record, a trailer as LoTW
        // writes (<APP_LoTW_EOF>). Which one is known at the segment's end.
        if (!lengthless_) lengthless_ = AdifProblem{t.lt, "the tag <" + printable(tag) + "> has no length"};
        return true;
    }
    const std::string_view name = tag.substr(0, static_cast<std::size_t>(t.colon - t.lt - 1));
    const std::uint64_t length_end = t.colon2 == kNone ? t.gt : t.colon2;
    const std::string_view length_text =
        tag.substr(static_cast<std::size_t>(t.colon - t.lt), static_cast<std::size_t>(length_end - t.colon - 1));
    if (name.empty()) {
        if (!problem_) note(t.lt, "a field tag without a name");
        return true;
    }
    std::uint64_t length = 0;
    bool numeric = !length_text.empty();
    for (char c : length_text) {
        if (!is_digit(c)) {
            numeric = false;
            break;
        }
        length = std::min(kHugeLength, length * 10 + static_cast<std::uint64_t>(c - '0'));
    }
    if (!numeric) {
        if (!problem_)
            note(t.lt, "the length '" + printable(length_text) + "' of " + printable(name) + " is not a number");
        return true;
    }
    return take_field(t.lt, name, length, next);
}

[[gnu::always_inline]] inline bool AdifReader::take_field(std::uint64_t tag, std::string_view name, std::uint64_t length, std::uint64_t& next) {
    if (!first_tag_) first_tag_ = tag;
    tag_ = tag;
    name_size_ = name.size();
    value_ = next;
    length_ = length;
    // The name is kept for a message: reading on may let its bytes go.
    name_length_ = std::min(name.size(), sizeof name_);
    if (value_ + length + 1 > held_end()) std::memcpy(name_, name.data(), name_length_);
    else name_length_ = 0;
    return take_value(next);
}

// The value of the field whose tag was read: held whole, its end found.
[[gnu::always_inline]] inline bool AdifReader::take_value(std::uint64_t& next) {
    std::uint64_t end = value_ + length_;
    // The value's bytes are not needed once the segment is spilled.
    if (!held(end, kNone)) {
        if (!eof_) return wait(Step::value);
        note(tag_, "the value of " + printable(held_name(tag_, name_size_)) + " (" + std::to_string(length_) +
                       " bytes) runs past the end of the file");
        finish_segment(held_end(), SegmentEnd::eof);
        return true;
    }
    // A value that does not end where a field may end may have its
    // length counted in characters.
    if (!spilled_ && length_ > 0 && length_ <= kMaxRepair && (end >= held_end() || !is_value_boundary(at(end))) &&
        !repair_length(end))
        return false;
    add_field(end);
    next = end;
    return true;
}

// `value_end`: the value's end, counted in characters when its bytes do
// not end where a field may end; false when more bytes must be held first.
bool AdifReader::repair_length(std::uint64_t& value_end) {
    const ValueEnd found =
        tarven::value_end({buffer_.data(), held_}, static_cast<std::size_t>(value_ - base_), length_, eof_);
    if (found.wanted != 0) {
        keep_ = start_;
        return wait(Step::repair);
    }
    const std::uint64_t end = base_ + found.end;
    if (end == value_end) return true;
    const std::string_view name = held_name(tag_, static_cast<std::size_t>(value_ - tag_ - 1));
    std::string message = "the length of ";
    message.reserve(96);
    message += printable(name.substr(0, name.find(':')));
    message += " counts characters, not bytes: read as ";
    message += std::to_string(length_);
    message += " characters (";
    message += std::to_string(end - value_);
    message += " bytes)";
    segment_.warnings.push_back({tag_, std::move(message)});
    value_end = end;
    return true;
}

[[gnu::always_inline]] inline void AdifReader::add_field(std::uint64_t value_end) {
    any_field_ = true;
    if (spilled_) return;
    const char* d = buffer_.data();
    segment_.fields.push_back({{d + (tag_ + 1 - base_), name_size_},
                               {d + (value_ - base_), static_cast<std::size_t>(value_end - value_)},
                               static_cast<std::size_t>(tag_ - start_),
                               static_cast<std::size_t>(value_end - start_),
                               length_});
    if (handler_) handler_->field(segment_.fields.back());
}

void AdifReader::finish_segment(std::uint64_t end, SegmentEnd how) {
    AdifSegment& s = segment_;
    next_ = end;
    s.offset = start_;
    s.bytes = {buffer_.data() + (start_ - base_), static_cast<std::size_t>(end - start_)};
    s.spilled = spilled_;
    s.first_tag = first_tag_.value_or(first_text_.value_or(start_));
    s.problem.reset();
    s.number = 0;
    s.end_tag = how == SegmentEnd::eof ? s.bytes.size() : static_cast<std::size_t>(end_tag_ - start_);
    finish_problems(how, end);
    if (how != SegmentEnd::eof) open_ = false;
    any_field_ = false;
    step_ = Step::segment;
    if (handler_) handler_->segment(s);
    segment_told();
}

// The segment's kind, number and problem, once its end is known.
void AdifReader::finish_problems(SegmentEnd how, std::uint64_t end) {
    AdifSegment& s = segment_;
    // A tag without a length is wrong anywhere but in the text after the last record.
    const bool trailer = how == SegmentEnd::eof && !any_field_ && !first_tag_;
    if (lengthless_ && !(trailer && seen_segment_) && (!problem_ || problem_->offset > lengthless_->offset))
        problem_ = std::move(lengthless_);
    if (how == SegmentEnd::eof && (any_field_ || first_tag_)) {
        // A field begun, even one whose value runs past the end, makes a
        // (malformed) last record, so its message names the record.
        s.kind = SegmentKind::record;
        s.number = ++records_;
        s.problem = std::move(problem_);
        if (!s.problem) s.problem = AdifProblem{s.first_tag, "the last record has no <EOR>"};
    } else if (how == SegmentEnd::eof) {
        s.kind = SegmentKind::trailer;
        s.warnings.clear();
        if (!seen_segment_ && (problem_ || first_text_)) {
            s.problem = AdifProblem{first_text_.value_or(problem_ ? problem_->offset : start_),
                                    "no ADIF field, <EOH> or <EOR> found: this is not an ADIF file"};
        } else if (problem_) {
            s.problem = AdifProblem{problem_->offset, problem_->message + " after the last record"};
        }
    } else if (how == SegmentEnd::eoh) {
        s.kind = SegmentKind::header;
        s.warnings.clear();
        seen_segment_ = true;
    } else {
        s.kind = SegmentKind::record;
        s.number = ++records_;
        s.problem = std::move(problem_);
        if (!s.problem && (too_long_ || end - begin_ > max_record_))
            s.problem = AdifProblem{s.first_tag, "the record is longer than " + std::to_string(max_record_) + " bytes"};
        seen_segment_ = true;
    }
}

namespace {

// Each segment copied, its views moved from the reader's bytes into the log's.
class SegmentCopies final : public AdifHandler {
public:
    explicit SegmentCopies(std::string_view log) : log_(log) {}
    void segment(const AdifSegment& s) override {
        AdifSegment& copy = copies.emplace_back(s);
        const char* at = log_.data() + s.offset;
        copy.bytes = {at, s.bytes.size()};
        for (AdifField& f : copy.fields) {
            f.name = {at + f.begin + 1, f.name.size()};
            f.value = {at + f.end - f.value.size(), f.value.size()};
        }
    }
    std::vector<AdifSegment> copies;

private:
    std::string_view log_;
};

}  // namespace

std::vector<AdifSegment> read_segments(std::string_view log) {
    SegmentCopies copies(log);
    AdifReader reader(&copies);
    reader.feed(log);
    reader.finish();
    return std::move(copies.copies);
}

}  // namespace tarven
