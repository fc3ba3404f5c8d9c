// What an online callbook said of a station, as the program's database
// keeps it beside the answers book: the fields of its address that may
// answer a question, and "not found" too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace tarven {


struct CallbookEntry {
    std::string call;     // as looked up (upper-cased)
    std::string service;  // "hamqth" or "qrz"
    Date fetched{};       // the day it was fetched (UTC)
    bool found = false;   // false: the service knows no such station
    std::string zip, city, county, state, dok, grid, latitude, longitude, country;
    int dxcc = 0;         // the service's DXCC entity number; 0 when it gave none
};

// Callbook entries by call (upper-cased). Lookups may come from several
// threads at once.
class CallbookEntries {
public:
    virtual ~CallbookEntries() = default;
    virtual std::optional<CallbookEntry> find_callbook(std::string_view call) const = 0;
};

// The answer_from of an answer the callbook gave.
inline constexpr std::string_view kCallbookSource = "callbook";

// What a callbook entry answers to the question `asking` (what the call
// alone gave: needs_answer) for the call of `parts`: the first of its DOK
// (for a DOK question), postal code, county and state that, put into the
// question's form, places the contact. Nothing for a station not found, or
// one whose DXCC entity is not among those of the rule's country.
struct CallbookAnswer {
    std::string answer;  // as the service wrote it
    bool by_dok = false;
};
std::optional<CallbookAnswer> callbook_answer(const CallbookEntry& entry, const CallsignParts& parts,
                                              const Resolution& asking);

}  // namespace tarven
