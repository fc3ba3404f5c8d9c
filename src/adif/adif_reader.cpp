// The ADIF reader: one scan, byte by byte, over a sliding buffer that holds
// at most one segment (and the block being read), whatever the size of the
// log. Fields are kept as offsets while the buffer may still move, and made
// into views when the segment is whole.
#include "adif/adif_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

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
// A value is checked for a length counted in characters up to this size.
constexpr std::uint64_t kMaxRepair = 1 << 16;

// What may follow a value: the next tag, a blank, or the end of the file.
bool is_boundary(char c) { return c == '<' || is_space(c); }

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

// The byte count of a UTF-8 sequence from its first byte; 0 when it cannot start one.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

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

AdifReader::AdifReader(ByteSource& source, std::function<void(std::string_view)> spill, std::size_t max_record,
                       std::size_t buffer_size)
    : source_(source), spill_(std::move(spill)), max_record_(std::max<std::size_t>(max_record, 1)),
      buffer_size_(std::max<std::size_t>(1, std::min(buffer_size, std::max<std::size_t>(max_record_, 4096)))),
      buffer_(std::min<std::size_t>(buffer_size_, kFirstBuffer)) {
    places_.reserve(16);
}

std::string_view AdifReader::peek(std::size_t size) {
    while (held_ < size && fill(0)) {
    }
    return {buffer_.data(), std::min(size, held_)};
}

void AdifReader::let_go(std::uint64_t upto) {
    if (upto <= start_) return;
    if (spill_) spill_({buffer_.data() + (start_ - base_), static_cast<std::size_t>(upto - start_)});
    start_ = upto;
}

bool AdifReader::fill(std::uint64_t keep_from) {
    if (eof_) return false;
    if (!spilled_ && held_end() - start_ > max_record_) {
        spilled_ = true;
        too_long_ = true;
        places_.clear();
    }
    if (spilled_) let_go(std::max(start_, std::min(keep_from, held_end())));
    if (held_ == buffer_.size() && buffer_.size() < buffer_size_) {
        // A short log needs no more than its own size.
        buffer_.resize(std::min(buffer_size_, buffer_.size() * 2));
    } else if (held_ == buffer_.size()) {
        // Fields are kept as offsets, so the bytes may move.
        const std::size_t drop = static_cast<std::size_t>(start_ - base_);
        if (drop > 0) {
            std::memmove(buffer_.data(), buffer_.data() + drop, held_ - drop);
            held_ -= drop;
            base_ = start_;
        }
        if (held_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    }
    const std::size_t n = source_.read(buffer_.data() + held_, buffer_.size() - held_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    held_ += n;
    return true;
}

bool AdifReader::have_more(std::uint64_t end, std::uint64_t keep_from) {
    while (held_end() < end) {
        if (!fill(keep_from == kKeepNothing ? held_end() : keep_from)) return false;
    }
    return true;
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
    for (;;) {
        // Over the bytes held, then over the next block read.
        const char* d = buffer_.data();
        for (std::size_t i = static_cast<std::size_t>(from - base_); i < held_; ++i) {
            if (d[i] == '<') return base_ + i;
            check_byte(base_ + i);
        }
        from = held_end();
        if (!fill(from)) return kNone;
    }
}

void AdifReader::add_field(std::uint64_t tag, std::size_t name_size, std::uint64_t value, std::uint64_t value_end) {
    if (!first_tag_) first_tag_ = tag;
    any_field_ = true;
    if (spilled_) return;
    places_.push_back({static_cast<std::size_t>(tag - start_), name_size, static_cast<std::size_t>(value - start_),
                       static_cast<std::size_t>(value_end - start_)});
}

bool AdifReader::next(AdifSegment& s) {
    start_ = next_;
    begin_ = next_;
    spilled_ = false;
    too_long_ = false;
    problem_.reset();
    lengthless_.reset();
    first_text_.reset();
    first_tag_.reset();
    places_.clear();
    warnings_.clear();
    if (!have(start_ + 1, start_)) return false;

    std::uint64_t p = start_;
    for (;;) {
        const std::uint64_t lt = find_lt(p);
        if (lt == kNone) return finish(s, held_end(), SegmentEnd::eof);

        // The tag runs to the next '>'; a '<' before it, the end of the
        // file or a very long run means the first '<' begins no tag.
        std::uint64_t q = lt + 1;
        std::uint64_t gt = kNone;
        std::uint64_t colon = kNone, colon2 = kNone;  // the first two ':' in the tag
        for (;;) {
            // Over the bytes held, then over the next block read.
            const char* d = buffer_.data();
            const std::size_t stop = static_cast<std::size_t>(std::min(held_end(), lt + kMaxTag + 1) - base_);
            std::size_t i = static_cast<std::size_t>(q - base_);
            for (; i < stop; ++i) {
                const char c = d[i];
                if (!kTagStops[static_cast<unsigned char>(c)]) continue;
                if (c != ':') break;
                if (colon == kNone) colon = base_ + i;
                else if (colon2 == kNone) colon2 = base_ + i;
            }
            q = base_ + i;
            if (i < stop) {
                if (d[i] == '>') gt = q;
                break;
            }
            if (q - lt > kMaxTag || !fill(lt)) break;
        }
        if (gt == kNone) {
            if (!problem_) note(lt, "a '<' that begins no field tag");
            // A '<' inside starts the next look; otherwise the text after
            // this one is read as text.
            const bool another = q < held_end() && q - lt <= kMaxTag && at(q) == '<';
            if (another) check_text(lt + 1, q);
            p = another ? q : lt + 1;
            continue;
        }

        const std::string_view tag(buffer_.data() + (lt + 1 - base_), static_cast<std::size_t>(gt - lt - 1));
        if (colon == kNone) {
            const bool eor = same_name(tag, "EOR");
            if (eor || same_name(tag, "EOH")) {
                if (!first_tag_) first_tag_ = lt;
                end_tag_ = lt;
                return finish(s, gt + 1, eor ? SegmentEnd::eor : SegmentEnd::eoh);
            }
            // Wrong in a record; after the last record, a trailer as LoTW
            // writes (<APP_LoTW_EOF>). Which one is known at the segment's end.
            if (!lengthless_)
                lengthless_ = AdifProblem{lt, "the tag <" + printable(tag) + "> has no length"};
            p = gt + 1;
            continue;
        }
        const std::string_view name = tag.substr(0, static_cast<std::size_t>(colon - lt - 1));
        const std::uint64_t length_end = colon2 == kNone ? gt : colon2;
        const std::string_view length_text = tag.substr(static_cast<std::size_t>(colon - lt),
                                                        static_cast<std::size_t>(length_end - colon - 1));
        if (name.empty()) {
            if (!problem_) note(lt, "a field tag without a name");
            p = gt + 1;
            continue;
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
                note(lt, "the length '" + printable(length_text) + "' of " + printable(name) + " is not a number");
            p = gt + 1;
            continue;
        }
        if (!first_tag_) first_tag_ = lt;
        const std::uint64_t value = gt + 1;
        std::uint64_t value_end = value + length;
        // The name is kept for a message: reading on may let its bytes go.
        name_length_ = std::min(name.size(), sizeof name_);
        if (value_end + 1 > held_end()) std::memcpy(name_, name.data(), name_length_);
        else name_length_ = 0;
        // The value's bytes are not needed once the segment is spilled.
        if (!have(value_end, kKeepNothing)) {
            note(lt, "the value of " + printable(held_name(lt, name.size())) + " (" + std::to_string(length) +
                         " bytes) runs past the end of the file");
            return finish(s, held_end(), SegmentEnd::eof);
        }
        // A value that does not end where a field may end may have its
        // length counted in characters.
        if (!spilled_ && length > 0 && length <= kMaxRepair &&
            (value_end >= held_end() || !is_boundary(at(value_end))))
            value_end = repair_length(lt, value, length);
        add_field(lt, name.size(), value, value_end);
        p = value_end;
    }
}

std::uint64_t AdifReader::repair_length(std::uint64_t tag, std::uint64_t value, std::uint64_t length) {
    const std::uint64_t end = value + length;
    if (!have(end + 1, start_) || spilled_ || is_boundary(at(end))) return end;
    // The length may count characters: the same number of UTF-8
    // characters, ending where a field may end, holding no '<' past the
    // bytes counted.
    std::uint64_t i = value;
    for (std::uint64_t count = 0; count < length; ++count) {
        if (!have(i + 1, start_) || spilled_) return end;
        const unsigned char lead = static_cast<unsigned char>(at(i));
        const int n = utf8_length(lead);
        if (n == 0 || (i >= end && lead == '<')) return end;
        if (!have(i + static_cast<std::uint64_t>(n), start_) || spilled_) return end;
        for (int k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(at(i + static_cast<std::uint64_t>(k))) & 0xC0) != 0x80) return end;
        }
        i += static_cast<std::uint64_t>(n);
    }
    if (i <= end) return end;
    const bool at_file_end = !have(i + 1, start_);
    if (spilled_ || (!at_file_end && !is_boundary(at(i)))) return end;
    const std::string_view name = held_name(tag, static_cast<std::size_t>(value - tag - 1));
    std::string message = "the length of ";
    message.reserve(96);
    message += printable(name.substr(0, name.find(':')));
    message += " counts characters, not bytes: read as ";
    message += std::to_string(length);
    message += " characters (";
    message += std::to_string(i - value);
    message += " bytes)";
    warnings_.push_back({tag, std::move(message)});
    return i;
}

bool AdifReader::finish(AdifSegment& s, std::uint64_t end, SegmentEnd how) {
    next_ = end;
    s.offset = start_;
    s.bytes = {buffer_.data() + (start_ - base_), static_cast<std::size_t>(end - start_)};
    s.spilled = spilled_;
    s.first_tag = first_tag_.value_or(first_text_.value_or(start_));
    s.problem.reset();
    s.number = 0;
    s.end_tag = how == SegmentEnd::eof ? s.bytes.size() : static_cast<std::size_t>(end_tag_ - start_);
    // Every field is made here, once the segment's bytes stay where they are.
    s.fields.resize(places_.size());
    const char* bytes = s.bytes.data();
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const FieldPlace& f = places_[i];
        AdifField& field = s.fields[i];
        field.begin = f.begin;
        field.end = f.end;
        field.name = {bytes + f.begin + 1, f.name_size};
        field.value = {bytes + f.value, f.end - f.value};
    }
    s.warnings = std::move(warnings_);
    warnings_.clear();
    // A tag without a length is wrong anywhere but in the text after the last record.
    const bool trailer = how == SegmentEnd::eof && !any_field_ && !first_tag_;
    if (lengthless_ && !(trailer && seen_segment_) && (!problem_ || problem_->offset > lengthless_->offset))
        problem_ = std::move(lengthless_);

    switch (how) {
    case SegmentEnd::eoh:
        s.kind = SegmentKind::header;
        s.warnings.clear();
        seen_segment_ = true;
        break;
    case SegmentEnd::eor:
        s.kind = SegmentKind::record;
        s.number = ++records_;
        s.problem = std::move(problem_);
        if (!s.problem && (too_long_ || end - begin_ > max_record_)) {
            s.problem = AdifProblem{s.first_tag, "the record is longer than " + std::to_string(max_record_) +
                                                     " bytes"};
        }
        seen_segment_ = true;
        break;
    case SegmentEnd::eof:
        // A field begun, even one whose value runs past the end, makes a
        // (malformed) last record, so its message names the record.
        if (any_field_ || first_tag_) {
            s.kind = SegmentKind::record;
            s.number = ++records_;
            s.problem = std::move(problem_);
            if (!s.problem) s.problem = AdifProblem{s.first_tag, "the last record has no <EOR>"};
        } else {
            s.kind = SegmentKind::trailer;
            s.warnings.clear();
            if (!seen_segment_ && (problem_ || first_text_)) {
                s.problem = AdifProblem{first_text_.value_or(problem_ ? problem_->offset : start_),
                                        "no ADIF field, <EOH> or <EOR> found: this is not an ADIF file"};
            } else if (problem_) {
                s.problem = AdifProblem{problem_->offset, problem_->message + " after the last record"};
            }
        }
        break;
    }
    any_field_ = false;
    return true;
}

}  // namespace tarven
