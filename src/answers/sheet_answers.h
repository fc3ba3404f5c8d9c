// The answers of the --answers files: the filled-in sheets' rows, by call.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/call_index.h"

namespace tarven {

// The answers of the --answers files, by call. Lookups may come from
// several threads at once.
class SheetAnswers {
public:
    struct Found {
        std::string_view answer;
        std::string_view file;
        std::size_t line = 0;
        std::string_view from;  // the row's `from`: empty or "typed" when the user gave it
    };

    // Adds the answers of one sheet. Where an earlier sheet gave a call
    // another answer, this one wins and a warning names both places. When
    // the sheet cannot be used nothing of it is kept, and the error is
    // returned ("NAME:LINE: why").
    [[nodiscard]] std::optional<std::string> load(std::string_view name, std::string_view bytes);

    // The answer for `call` (compared upper-cased, without outer white
    // space); the row counts as matched from then on.
    std::optional<Found> find(std::string_view call) const;

    const std::vector<std::string>& warnings() const { return warnings_; }
    // That an answer of `file` was a postal code whose lost leading zeros
    // were put back; the files it happened in, in the order loaded.
    void note_padded(std::string_view file) const;
    std::vector<std::string> padded_files() const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // How many of the answers no lookup has found.
    std::size_t unmatched() const;

private:
    struct Entry {
        std::string call;
        std::string answer;
        std::string from;
        std::uint32_t file = 0;
        std::size_t line = 0;
        mutable std::atomic<bool> used{false};
    };
    std::optional<std::uint32_t> place_of(std::string_view call, std::uint64_t h) const {
        return index_.find(call, h, [this](std::uint32_t at) -> std::string_view { return entries_[at].call; });
    }
    std::deque<Entry> entries_;  // a deque: an entry never moves, its flag is atomic
    CallIndex index_;
    std::vector<std::string> files_;
    mutable std::deque<std::atomic<bool>> padded_;  // by file
    std::vector<std::string> warnings_;
};

}  // namespace tarven
