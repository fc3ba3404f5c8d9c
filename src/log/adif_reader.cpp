// The ADIF reader: a scan over a sliding buffer that holds at most one
// segment (and the block being read), whatever the size of the log.
#include "log/adif_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarven {

namespace {

constexpr std::size_t kBlock = 1 << 18;
// A tag longer than this is no tag: its '<' is stray text.
constexpr std::uint64_t kMaxTag = 1024;
// The first ':', '>' or '<' in d[i, stop), or stop: sixteen bytes at a
// time where SSE2 is there (every x86-64), else eight.
[[gnu::always_inline]] inline std::size_t find_tag_stop(const char* d, std::size_t i, std::size_t stop) {
#if defined(__SSE2__)
    const __m128i colon = _mm_set1_epi8(':'), gt = _mm_set1_epi8('>'), lt = _mm_set1_epi8('<');
    for (; i + 16 <= stop; i += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, colon), _mm_cmpeq_epi8(w, gt)), _mm_cmpeq_epi8(w, lt));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)))
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
    for (; i + 8 <= stop; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, d + i, 8);
        const std::uint64_t hits =
            zero_bytes(w ^ (kOnes * ':')) | zero_bytes(w ^ (kOnes * '>')) | zero_bytes(w ^ (kOnes * '<'));
        // The lowest byte flagged is a true match: false ones only follow a true one.
        if constexpr (std::endian::native == std::endian::little) {
            if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits) / 8);
        } else {
            if (hits != 0) break;
        }
    }
    for (; i < stop; ++i) {
        const char c = d[i];
        if (c == ':' || c == '>' || c == '<') return i;
    }
    return stop;
}

// A length of one to three digits at d[j], as nearly every field has,
// read without a branch on its number of digits (which varies from field
// to field, and so is guessed wrong): `j` moves past it. False when there
// is no such length, or not four bytes to look at.
[[gnu::always_inline]] inline bool short_length(const char* d, std::size_t held, std::size_t& j,
                                                std::uint64_t& length) {
    if constexpr (std::endian::native != std::endian::little) return false;
    if (j + 4 > held) return false;
    std::uint32_t w;
    std::memcpy(&w, d + j, 4);
    // A byte is a digit when its high nibble is 3 and its low nibble takes
    // 6 without carrying; a carry out of a byte only reaches later bytes.
    const std::uint32_t not_digit =
        ((w & 0xF0F0F0F0u) ^ 0x30303030u) | (((w + 0x06060606u) & 0xF0F0F0F0u) ^ 0x30303030u);
    if (not_digit == 0) return false;
    const int digits = std::countr_zero(not_digit) / 8;
    if (digits == 0) return false;
    const std::uint64_t d0 = w & 0x0F, d1 = (w >> 8) & 0x0F, d2 = (w >> 16) & 0x0F;
    const std::uint64_t two = d0 * 10 + d1;
    length = digits == 1 ? d0 : digits == 2 ? two : two * 10 + d2;
    j += static_cast<std::size_t>(digits);
    return true;
}

// Lengths above this are read as "past the end of any file".
constexpr std::uint64_t kHugeLength = std::uint64_t{1} << 60;
// A value is checked for a length counted in characters up to this size.
constexpr std::uint64_t kMaxRepair = 1 << 16;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// What may follow a value: the next tag, a blank, or the end of the file.
bool is_boundary(char c) { return c == '<' || is_space(c); }

// Control bytes have no place between fields; 0x1A ends old DOS files.
bool is_binary(unsigned char c) {
    return (c < 0x20 && !is_space(static_cast<char>(c)) && c != 0x1A) || c == 0x7F;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The byte count of a UTF-8 sequence from its first byte; 0 when it cannot start one.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::string hex_byte(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[c >> 4] + kDigits[c & 15];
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
    std::memcpy(into, data_.data(), n);
    data_.remove_prefix(n);
    return n;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const AdifField* AdifSegment::field(std::string_view name) const {
    for (const AdifField& f : fields) {
        if (same_name(f.name, name)) return &f;
    }
    return nullptr;
}

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 40)) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7F ? '?' : c;
    }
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

AdifReader::AdifReader(ByteSource& source, std::function<void(std::string_view)> spill, std::size_t max_record)
    : source_(source), spill_(std::move(spill)), max_record_(std::max<std::size_t>(max_record, 1)),
      buffer_(std::min(kBlock, std::max<std::size_t>(max_record_, 4096))) {}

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
        if (segment_) segment_->fields.clear();
    }
    if (spilled_) let_go(std::max(start_, std::min(keep_from, held_end())));
    if (held_ == buffer_.size()) {
        const char* old_data = buffer_.data();
        const std::uint64_t old_base = base_;
        const std::size_t drop = static_cast<std::size_t>(start_ - base_);
        if (drop > 0) {
            std::memmove(buffer_.data(), buffer_.data() + drop, held_ - drop);
            held_ -= drop;
            base_ = start_;
        }
        if (held_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        // The fields read so far point into the buffer: follow it.
        if (segment_ && (buffer_.data() != old_data || base_ != old_base)) {
            auto moved = [&](std::string_view v) {
                const std::uint64_t offset = old_base + static_cast<std::uint64_t>(v.data() - old_data);
                return std::string_view(buffer_.data() + (offset - base_), v.size());
            };
            for (AdifField& f : segment_->fields) {
                f.name = moved(f.name);
                f.value = moved(f.value);
            }
        }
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
    if (problem_ && first_text_) return;
    for (std::uint64_t i = from; i < to; ++i) {
        const char c = at(i);
        if (!first_text_ && !is_space(c)) first_text_ = i;
        if (is_binary(static_cast<unsigned char>(c))) {
            note(i, "binary data (byte " + hex_byte(static_cast<unsigned char>(c)) + ") between fields");
            if (first_text_) return;
        }
    }
}

std::uint64_t AdifReader::scan_for_lt_slow(std::uint64_t from) {
    for (;;) {
        const std::size_t i = static_cast<std::size_t>(from - base_);
        if (const void* lt = std::memchr(buffer_.data() + i, '<', held_ - i)) {
            const std::uint64_t found = base_ + static_cast<std::size_t>(static_cast<const char*>(lt) - buffer_.data());
            check_text(from, found);
            return found;
        }
        check_text(from, held_end());
        from = held_end();
        if (!fill(from)) return kNone;
    }
}

[[gnu::flatten]] std::uint64_t AdifReader::plain_fields(AdifSegment& s, std::uint64_t p) {
    // Fields as nearly every log writes them, <NAME:LENGTH>VALUE or
    // <NAME:LENGTH:T>VALUE with at most two blanks before, wholly held and
    // followed by a blank or a tag. Anything else is left to next().
    const char* d = buffer_.data();
    const std::size_t held = held_;
    std::size_t i = static_cast<std::size_t>(p - base_);
    for (;;) {
        std::size_t lt = i;
        if (lt < held && d[lt] != '<' && is_space(d[lt])) ++lt;
        if (lt < held && d[lt] != '<' && is_space(d[lt])) ++lt;
        if (lt >= held || d[lt] != '<') break;
        const std::size_t colon = find_tag_stop(d, lt + 1, std::min(held, lt + 66));
        if (colon == lt + 1 || colon >= held || d[colon] != ':') break;
        std::size_t j = colon + 1;
        std::uint64_t length = 0;
        if (!short_length(d, held, j, length)) {
            while (j < held && j < colon + 10 && d[j] >= '0' && d[j] <= '9')
                length = length * 10 + static_cast<std::uint64_t>(d[j++] - '0');
        }
        if (j == colon + 1 || j >= held) break;
        if (d[j] == ':') {
            if (j + 2 >= held || d[j + 1] == '>' || d[j + 1] == '<' || d[j + 1] == ':' || d[j + 2] != '>') break;
            j += 2;
        }
        if (d[j] != '>') break;
        const std::size_t value = j + 1;
        const std::size_t value_end = value + static_cast<std::size_t>(length);
        if (value_end >= held || !is_boundary(d[value_end])) break;
        const std::uint64_t tag = base_ + lt;
        if (!first_tag_) first_tag_ = tag;
        any_field_ = true;
        AdifField field;
        field.begin = static_cast<std::size_t>(tag - start_);
        field.end = static_cast<std::size_t>(base_ + value_end - start_);
        field.name = {d + lt + 1, colon - lt - 1};
        field.value = {d + value, value_end - value};
        s.fields.push_back(field);
        i = value_end;
    }
    return base_ + i;
}

bool AdifReader::next(AdifSegment& s) {
    start_ = next_;
    begin_ = next_;
    spilled_ = false;
    too_long_ = false;
    problem_.reset();
    first_text_.reset();
    first_tag_.reset();
    s.fields.clear();
    s.warnings.clear();
    segment_ = &s;
    if (!have(start_ + 1, start_)) {
        segment_ = nullptr;
        return false;
    }

    std::uint64_t p = start_;
    for (;;) {
        if (!spilled_) p = plain_fields(s, p);
        const std::uint64_t lt = scan_for_lt(p);
        if (lt == kNone) return finish(s, held_end(), SegmentEnd::eof);

        // The tag runs to the next '>'; a '<' before it, the end of the
        // file or a very long run means the first '<' begins no tag.
        std::uint64_t q = lt + 1;
        std::uint64_t gt = kNone;
        std::uint64_t colon = kNone, colon2 = kNone;  // the first two ':' in the tag
        bool restart_at_q = false;
        for (;;) {
            if (q == held_end() && !fill(lt)) break;
            const char* d = buffer_.data();
            std::size_t i = static_cast<std::size_t>(q - base_);
            const std::size_t stop = static_cast<std::size_t>(std::min(held_end(), lt + kMaxTag + 1) - base_);
            // The name (a word or two), then a few digits: the rest byte by byte.
            if (colon == kNone) i = find_tag_stop(d, i, stop);
            for (; i < stop; ++i) {
                const char c = d[i];
                if (c == '>' || c == '<') break;
                if (c == ':') {
                    if (colon == kNone) colon = base_ + i;
                    else if (colon2 == kNone) colon2 = base_ + i;
                }
            }
            q = base_ + i;
            if (i < stop) {
                if (d[i] == '>') gt = q;
                else restart_at_q = true;
                break;
            }
            if (q - lt > kMaxTag) break;
        }
        if (gt == kNone) {
            note(lt, "a '<' that begins no field tag");
            if (restart_at_q) {
                check_text(lt + 1, q);
                p = q;
            } else {
                p = lt + 1;
            }
            continue;
        }

        const char* d = buffer_.data();
        const std::string_view tag(d + (lt + 1 - base_), static_cast<std::size_t>(gt - lt - 1));
        if (colon == kNone) {
            const bool eor = same_name(tag, "EOR");
            if (eor || same_name(tag, "EOH")) {
                if (!first_tag_) first_tag_ = lt;
                end_tag_ = lt;
                return finish(s, gt + 1, eor ? SegmentEnd::eor : SegmentEnd::eoh);
            }
            note(lt, "the tag <" + printable(tag) + "> has no length");
            p = gt + 1;
            continue;
        }
        const std::string_view name = tag.substr(0, static_cast<std::size_t>(colon - lt - 1));
        const std::uint64_t length_end = colon2 == kNone ? gt : colon2;
        const std::string_view length_text(d + (colon + 1 - base_), static_cast<std::size_t>(length_end - colon - 1));
        if (name.empty()) {
            note(lt, "a field tag without a name");
            p = gt + 1;
            continue;
        }
        std::uint64_t length = 0;
        bool numeric = !length_text.empty();
        for (char c : length_text) {
            if (c < '0' || c > '9') {
                numeric = false;
                break;
            }
            length = std::min(kHugeLength, length * 10 + static_cast<std::uint64_t>(c - '0'));
        }
        if (!numeric) {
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
            note(lt, "the value of " + printable({name_, name_length_}) + " (" + std::to_string(length) +
                         " bytes) runs past the end of the file");
            return finish(s, held_end(), SegmentEnd::eof);
        }
        any_field_ = true;
        // A value that does not end where a field may end may have its
        // length counted in characters.
        if (!spilled_ && length > 0 && length <= kMaxRepair &&
            (value_end >= held_end() || !is_boundary(at(value_end))))
            value_end = repair_length(lt, value, length);
        if (!spilled_) {
            const char* base = buffer_.data();
            AdifField field;
            field.begin = static_cast<std::size_t>(lt - start_);
            field.end = static_cast<std::size_t>(value_end - start_);
            field.name = {base + (lt + 1 - base_), name.size()};
            field.value = {base + (value - base_), static_cast<std::size_t>(value_end - value)};
            s.fields.push_back(field);
        }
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
    const std::string_view name = name_length_ > 0 ? std::string_view(name_, name_length_)
                                                   : std::string_view(buffer_.data() + (tag + 1 - base_),
                                                                      std::min<std::size_t>(64, static_cast<std::size_t>(value - tag - 1)));
    warnings_.push_back({tag, "the length of " + printable(name.substr(0, name.find(':'))) + " counts characters, not bytes: read as " +
                                  std::to_string(length) + " characters (" + std::to_string(i - value) +
                                  " bytes)"});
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
    segment_ = nullptr;
    s.warnings = std::move(warnings_);
    warnings_.clear();

    switch (how) {
    case SegmentEnd::eoh:
        s.kind = SegmentKind::header;
        s.warnings.clear();
        seen_segment_ = true;
        break;
    case SegmentEnd::eor:
        s.kind = SegmentKind::record;
        s.number = ++records_;
        s.problem = problem_;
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
            s.problem = problem_;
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
