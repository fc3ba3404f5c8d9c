/*
 * Cuts a byte stream into lines, then a line into a call and an optional answer. The reader keeps
 * unread bytes in one fixed buffer and refills it when no line end is held. A line it hands out
 * points into that buffer, so it must be used before the next one is asked for. An overlong line
 * comes out as an empty view and a flag, which the splitter turns into a bad line.
 */
#include "app/batch_input.h"

#include <cstring>

#include "text/text.h"

namespace tarven {

namespace {
constexpr std::size_t kBlock = 1 << 16;
// This also leaves fill() room to read: a request for zero bytes would pass for the end of the
// input.
static_assert(kBlock > kMaxBatchLine + 1, "a line that is not too long fits in the buffer");
}  // namespace

LineReader::LineReader(ByteSource& source) : source_(source), buffer_(kBlock) {}

bool LineReader::next(std::string_view& line, bool& too_long) {
    for (;;) {
        char* const start = buffer_.data() + begin_;
        const std::size_t held = end_ - begin_;
        // Bytes before scanned_ held no line end, so a line arriving in small pieces is not
        // searched again from its start.
        if (const void* nl = std::memchr(start + scanned_, '\n', held - scanned_)) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            // The tail of a dropped line may be short: after 5000 bytes are discarded, a closing
            // "abc" still belongs to a line that is too long.
            too_long = skipping_ || length > kMaxBatchLine;
            line = too_long ? std::string_view() : std::string_view(start, length);
            begin_ += length + 1;
            scanned_ = 0;
            skipping_ = false;
            return true;
        }
        scanned_ = held;
        if (eof_) {
            // A dropped line that ends with the input leaves nothing held, yet must still be
            // reported once.
            if (held == 0 && !skipping_) return false;
            too_long = skipping_ || held > kMaxBatchLine;
            line = too_long ? std::string_view() : std::string_view(start, held);
            begin_ = end_ = scanned_ = 0;
            skipping_ = false;
            return true;
        }
        // No line end yet. A line already longer than the limit is dropped
        // to its end; what is left of a shorter one moves to the front.
        if (held > kMaxBatchLine) {
            skipping_ = true;
            begin_ = end_ = scanned_ = 0;
        } else if (begin_ > 0) {
            // scanned_ counts from begin_, so it stays right after the move.
            std::memmove(buffer_.data(), start, held);
            begin_ = 0;
            end_ = held;
        }
        fill();
    }
}

void LineReader::fill() {
    const std::size_t n = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (n == 0) eof_ = true;
    end_ += n;
}

}  // namespace tarven

namespace tarven {

BatchLine split_batch_line(std::string_view line, bool too_long) {
    static_assert(kMaxBatchLine == 4096 && kMaxBatchField == 255, "the messages name the limits");
    BatchLine b;
    if (too_long) {
        b.kind = BatchLine::Kind::bad;
        b.why = "the line is longer than 4096 bytes";
        return b;
    }
    // The carriage return of a CRLF line end would otherwise count as a control character.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end && is_blank(*p)) ++p;
    // A '#' starts a comment only as the first non-blank character; later it is part of the call
    // or answer.
    if (p == end || *p == '#') return b;
    const char* const call = p;
    auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    bool any_control = false;
    for (; p < end && !is_blank(*p); ++p) any_control |= control(*p);
    b.call = std::string_view(call, static_cast<std::size_t>(p - call));
    while (p < end && is_blank(*p)) ++p;
    if (p < end) {
        // The answer runs to the end of the line, inner and trailing blanks included.
        b.answer = std::string_view(p, static_cast<std::size_t>(end - p));
        for (; p < end; ++p) any_control |= control(*p) && *p != '\t';
    }
    if (any_control) {
        b.kind = BatchLine::Kind::bad;
        b.call = {};
        b.answer.reset();
        b.why = "the line holds a control character";
        return b;
    }
    b.kind = BatchLine::Kind::call;
    if (b.call.size() > kMaxBatchField || (b.answer && b.answer->size() > kMaxBatchField)) {
        b.kind = BatchLine::Kind::bad;
        b.why = "a call or an answer is longer than 255 characters";
    }
    return b;
}

}  // namespace tarven
