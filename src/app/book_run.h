// The answers book in a run of a front end: opened (unless --no-book),
// read by the judging, written at the end with the answers the user gave
// that placed contacts, and the refused answers told.
#pragma once

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "answers/answer_book.h"
#include "answers/contact.h"
#include "app/options.h"

namespace tarven {

class RunBook final : public AnswerLedger {
public:
    // `writes`: a logbook front end (it remembers); otherwise the book is
    // only read. A book that cannot be used is warned about on `err`, and
    // the run goes on without it.
    RunBook(const Options& options, bool writes, std::FILE* err);

    // The book for the judging; nullptr when there is none to read.
    const AnswerBook* book() const { return usable_ ? &file_ : nullptr; }
    // `settings` with the book and this ledger added.
    JudgeSettings with(JudgeSettings settings);

    void judged(const Contact& contact) override;

    // Writes what the run remembered (one transaction) and tells on `err`
    // the answers from files and from the book that were refused.
    void finish(std::FILE* err);

private:
    struct Refusal {
        std::string place;  // "FILE:LINE" or "book"
        std::string call, answer, why;
    };
    BookFile file_;
    bool usable_ = false;
    bool writes_ = false;
    bool callbook_ = false;  // its callbook's entries are used (not --no-callbook)
    std::size_t refused_from_files_ = 0;
    std::size_t refused_from_book_ = 0;
    std::set<std::string> refused_;  // the places (a file's line, or the book's call) refused
    std::vector<Refusal> refusals_;  // the first few
};

// tarven --book [--forget CALL]: the book listed as a sheet, or a station removed.
int book_command(const Options& options, std::FILE* out, std::FILE* err);

}  // namespace tarven
