// The distinct calls' table.
#include "award/distinct_calls.h"

#include <algorithm>
#include <array>

namespace tarven {

namespace {

// The tail is merged once it is this long, or as long as what is merged.
constexpr std::size_t kLeastTail = std::size_t{1} << 16;

}  // namespace

void DistinctCalls::insert(std::uint32_t group, std::string_view call) {
    if (call.empty()) return;
    if (tail_.size() >= std::max(merged_.size(), kLeastTail)) compact();
    tail_.push_back({call_prefix(call), calls_.size(), group, static_cast<std::uint32_t>(call.size())});
    if (call.size() > kShortCall) calls_ += call;
}

bool DistinctCalls::less(const Pair& a, const Pair& b) const {
    if (a.group != b.group) return a.group < b.group;
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    // The first eight bytes alike: a short call is the other's beginning.
    if (a.size <= kShortCall || b.size <= kShortCall) return a.size < b.size;
    return call_of(a) < call_of(b);
}

bool DistinctCalls::same(const Pair& a, const Pair& b) const {
    return a.group == b.group && a.prefix == b.prefix && a.size == b.size &&
           (a.size <= kShortCall || call_of(a) == call_of(b));
}

void DistinctCalls::sort_tail() const {
    keys_.resize(tail_.size());
    for (std::uint32_t i = 0; i < tail_.size(); ++i) keys_[i] = {tail_[i].prefix, tail_[i].group, i};
    // By group, then prefix: eight bytes of the prefix, then four of the group.
    radix_sort<12>(keys_, other_, [](const Keyed& k, int b) -> unsigned {
        return b < 8 ? (k.prefix >> (8 * b)) & 0xff : (k.group >> (8 * (b - 8))) & 0xff;
    });
    for (std::size_t i = 0; i < keys_.size();) {
        std::size_t j = i + 1;
        while (j < keys_.size() && keys_[j].prefix == keys_[i].prefix && keys_[j].group == keys_[i].group) ++j;
        if (j - i > 1) {
            std::sort(keys_.begin() + i, keys_.begin() + j,
                      [&](const Keyed& a, const Keyed& b) { return less(tail_[a.at], tail_[b.at]); });
        }
        i = j;
    }
}

void DistinctCalls::compact() const {
    if (tail_.empty()) return;
    sort_tail();
    // Both in order, merged from their ends; then each pair kept once.
    const std::size_t had = merged_.size();
    merged_.resize(had + tail_.size());
    constexpr std::size_t kAhead = 16;  // the tail's pairs are read out of order: asked for early
    for (std::size_t m = had, j = keys_.size(), k = merged_.size(); j > 0;) {
        if (j > kAhead) __builtin_prefetch(&tail_[keys_[j - 1 - kAhead].at]);
        const Pair& t = tail_[keys_[j - 1].at];
        if (m > 0 && less(t, merged_[m - 1])) {
            merged_[--k] = merged_[--m];
        } else {
            merged_[--k] = t;
            --j;
        }
    }
    tail_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < merged_.size(); ++i) {
        if (kept > 0 && same(merged_[kept - 1], merged_[i])) continue;
        merged_[kept++] = merged_[i];
    }
    merged_.resize(kept);
    // The long calls of the pairs kept, once the others' are most of calls_.
    std::size_t bytes = 0;
    for (const Pair& p : merged_) bytes += p.size > kShortCall ? p.size : 0;
    if (bytes * 2 > calls_.size()) return;
    std::string calls;
    calls.reserve(bytes);
    for (Pair& p : merged_) {
        if (p.size <= kShortCall) continue;
        const std::size_t at = calls.size();
        calls += call_of(p);
        p.at = at;
    }
    calls_.swap(calls);
}

std::size_t DistinctCalls::size() const {
    compact();
    return merged_.size();
}

std::vector<std::size_t> DistinctCalls::counts() const {
    std::vector<std::size_t> out;
    const auto count = [&out](const Pair& p) {
        if (p.group >= out.size()) out.resize(p.group + 1, 0);
        ++out[p.group];
    };
    for (const Pair& p : merged_) count(p);
    // The pairs not merged yet, counted where they are neither among the
    // merged nor the same as the one before them: nothing is moved.
    sort_tail();
    std::size_t m = 0;
    const Pair* before = nullptr;
    for (const Keyed& k : keys_) {
        const Pair& t = tail_[k.at];
        if (before != nullptr && same(*before, t)) continue;
        before = &t;
        while (m < merged_.size() && less(merged_[m], t)) ++m;
        if (m < merged_.size() && same(merged_[m], t)) continue;
        count(t);
    }
    return out;
}

}  // namespace tarven
