// What the judging of a contact sees of the answers book: answers given
// for a station in earlier runs, and a ledger told of each contact judged.
// Where the book is kept is not its business.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace tarven {

struct Contact;

// An answer the book holds for a station.
struct BookAnswer {
    std::string answer;       // as the user gave it
    std::vector<Date> dates;  // of the contacts it placed, oldest first
};

// Answers remembered by call as logged (upper-cased). Lookups may come from
// several threads at once.
class AnswerBook {
public:
    virtual ~AnswerBook() = default;
    virtual std::optional<BookAnswer> find(std::string_view call) const = 0;
};

// Told of every contact a logbook front end judges, after its judging: it
// remembers what the user's answers placed and counts what was refused.
class AnswerLedger {
public:
    virtual ~AnswerLedger() = default;
    virtual void judged(const Contact& contact) = 0;
};

// Of `dates` (oldest first), the one nearest to `near`; the last when
// `near` is unknown. Nothing when there is none.
std::optional<Date> nearest_date(const std::vector<Date>& dates, const std::optional<Date>& near);

}  // namespace tarven
