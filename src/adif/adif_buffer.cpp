// The bytes an ADIF reader holds: from the first byte of the segment being
// read (or the first not spilled yet) to the last byte fed. A segment's
// bytes never move while views of its fields are out: when the room must
// be made then, they are copied to another buffer and the one they were in
// is kept until the segment's end has been told. Two buffers take turns.
#include <algorithm>
#include <cstring>

#include "adif/adif_reader.h"

namespace tarven {

std::span<char> AdifReader::room() {
    if (!spilled_ && held_end() - start_ > max_record_) {
        spilled_ = true;
        too_long_ = true;
        segment_.fields.clear();
    }
    if (spilled_) let_go(std::max(start_, std::min(keep_, held_end())));
    if (held_ == buffer_.size()) make_room();
    return {buffer_.data() + held_, buffer_.size() - held_};
}

void AdifReader::let_go(std::uint64_t upto) {
    if (upto <= start_) return;
    if (spill_) spill_({buffer_.data() + (start_ - base_), static_cast<std::size_t>(upto - start_)});
    start_ = upto;
}

void AdifReader::make_room() {
    if (buffer_.size() < buffer_size_) {
        // A short log needs no more than its own size.
        grow(std::min(buffer_size_, buffer_.empty() ? kFirstBuffer : buffer_.size() * 2));
        return;
    }
    if (start_ > base_) slide();
    if (held_ == buffer_.size()) grow(buffer_.size() * 2);
}

// Every byte held into a larger buffer.
void AdifReader::grow(std::size_t size) {
    std::vector<char> larger(size);
    if (held_ > 0) std::memcpy(larger.data(), buffer_.data(), held_);
    if (!segment_.fields.empty()) kept_.push_back(std::move(buffer_));
    buffer_ = std::move(larger);
}

// The bytes from start_ on to the front.
void AdifReader::slide() {
    const std::size_t drop = static_cast<std::size_t>(start_ - base_);
    if (segment_.fields.empty()) {
        std::memmove(buffer_.data(), buffer_.data() + drop, held_ - drop);
    } else {
        std::vector<char> other = spare_.size() == buffer_.size() ? std::move(spare_) : std::vector<char>(buffer_.size());
        spare_ = std::vector<char>();
        std::memcpy(other.data(), buffer_.data() + drop, held_ - drop);
        kept_.push_back(std::move(buffer_));
        buffer_ = std::move(other);
    }
    held_ -= drop;
    base_ = start_;
}

void AdifReader::segment_told() {
    if (kept_.empty()) return;
    if (kept_.back().size() == buffer_.size()) spare_ = std::move(kept_.back());
    kept_.clear();
}

}  // namespace tarven
