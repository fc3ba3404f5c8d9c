/*
 * Merges the answers of one or more sheets into a single table keyed by call and serves lookups
 * from it. Entries sit in entries_, and index_ maps a call's hash to its position there. Loading
 * changes these containers without a lock, so it must be finished before threads start looking up;
 * from then on just the atomic flags change.
 */
#include "answers/sheet_answers.h"

#include <algorithm>

#include "answers/sheet_reader.h"
#include "text/text.h"

namespace tarven {

std::optional<std::string> SheetAnswers::load(std::string_view name, std::string_view bytes) {
    SheetRead read = read_sheet(name, bytes);
    // The sheet is read whole before anything is stored, so an error leaves earlier sheets'
    // answers untouched.
    if (!read.error.empty()) return std::move(read.error);
    const auto file = static_cast<std::uint32_t>(files_.size());
    files_.emplace_back(name);
    padded_.emplace_back(false);
    index_.reserve(entries_.size() + read.answers.size());
    for (SheetAnswer& row : read.answers) {
        const std::uint64_t h = CallIndex::hash(row.call);
        Entry* entry;
        if (const auto at = place_of(row.call, h)) {
            entry = &entries_[*at];
            if (!same_letters(entry->answer, row.answer)) {
                warnings_.push_back(sheet_place(name, row.line) + ": the answer \"" + visible_text(row.answer) +
                                    "\" for " + visible_text(entry->call) + " replaces \"" +
                                    visible_text(entry->answer) + "\" given at " +
                                    sheet_place(files_[entry->file], entry->line));
            }
        } else {
            // Indexed before the entry is appended, while the size is still its position: with 5
            // entries held, the new one is at 5.
            index_.insert(h, static_cast<std::uint32_t>(entries_.size()));
            entry = &entries_.emplace_back();
            entry->call = std::move(row.call);
        }
        // Overwritten after the warning, which needs the old answer, file and line. A repeated
        // answer gives no warning but still moves the entry to this sheet.
        entry->answer = std::move(row.answer);
        entry->from = std::move(row.from);
        entry->file = file;
        entry->line = row.line;
    }
    return std::nullopt;
}

std::optional<SheetAnswers::Found> SheetAnswers::find(std::string_view call) const {
    if (entries_.empty()) return std::nullopt;
    call = trim_space(call);
    // Outlives the if below, as call may view it.
    std::string upper;
    if (std::any_of(call.begin(), call.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        upper = upper_case(call);
        call = upper;
    }
    const auto at = place_of(call, CallIndex::hash(call));
    if (!at) return std::nullopt;
    const Entry& entry = entries_[*at];
    // Read before writing, so that threads finding the same call do not
    // keep taking its cache line from one another.
    if (!entry.used.load(std::memory_order_relaxed)) entry.used.store(true, std::memory_order_relaxed);
    // These views point into entries_ and files_, so a later load can invalidate them.
    return Found{entry.answer, files_[entry.file], entry.line, entry.from};
}

void SheetAnswers::note_padded(std::string_view file) const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i] == file && !padded_[i].load(std::memory_order_relaxed)) padded_[i].store(true);
    }
}

std::vector<std::string> SheetAnswers::padded_files() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (padded_[i].load()) out.push_back(files_[i]);
    }
    return out;
}

// A call repeated across sheets has one entry and counts once.
std::size_t SheetAnswers::unmatched() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return !entry.used.load(std::memory_order_relaxed);
    }));
}

}  // namespace tarven
