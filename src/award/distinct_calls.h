// Calls counted once each within their group, for the report's count of
// the calls waiting for an answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/byte_sort.h"

namespace tarven {

// (group, call) pairs, counted once each. A pair is appended as it comes;
// once the pairs not yet merged are as many as those merged (or enough),
// they are sorted and merged, each distinct pair kept once. Memory is so
// read and written in order rather than at a hashed place. What reads the
// counts merges first, so the table is not to be read from two threads at
// once.
class DistinctCalls {
public:
    // Counts `call` in `group`; an empty call is not counted.
    void insert(std::uint32_t group, std::string_view call);
    // How many distinct pairs.
    std::size_t size() const;
    // How many distinct calls each group has, by group (as far as the
    // largest group given).
    std::vector<std::size_t> counts() const;

private:
    struct Pair {
        std::uint64_t prefix;  // the call's first eight bytes, big-endian
        std::uint64_t at;      // where the call begins in calls_, when longer than kShortCall
        std::uint32_t group;
        std::uint32_t size;  // of the call
    };
    // A call of at most this many bytes is all in its prefix, not in calls_.
    static constexpr std::size_t kShortCall = 8;
    // A long call.
    std::string_view call_of(const Pair& p) const { return {calls_.data() + p.at, p.size}; }
    // Pairs in the order of their groups, then calls; and alike.
    bool less(const Pair& a, const Pair& b) const;
    bool same(const Pair& a, const Pair& b) const;
    struct Keyed {
        std::uint64_t prefix;
        std::uint32_t group;
        std::uint32_t at;  // in tail_
    };
    // keys_ the tail in order (by less), its pairs alike in the order given.
    void sort_tail() const;
    void compact() const;
    mutable std::vector<Pair, Uninitialised<Pair>> merged_;  // distinct, by group then call
    mutable std::vector<Pair> tail_;                         // in the order given
    mutable std::string calls_;  // the long calls of both, one after another
    mutable std::vector<Keyed, Uninitialised<Keyed>> keys_, other_;  // kept for the next sort
};

}  // namespace tarven
