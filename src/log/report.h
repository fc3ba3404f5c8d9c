// The award's progress over a log: regions worked and confirmed, by member
// state, and the contacts that do not count yet, with why. Rendered as
// text (coloured by country on a terminal), JSON or tab-separated rows.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "log/adif_reader.h"
#include "log/annotate.h"
#include "log/contact.h"

namespace tarven {

// The calls shown for a group of contacts.
inline constexpr std::size_t kExampleCalls = 5;

struct RegionProgress {
    std::size_t qsos = 0;
    bool confirmed = false;
};

// Contacts not placed for the same reason.
struct UnplacedGroup {
    ContactStatus status = ContactStatus::no_call;
    std::string topic;   // needs_answer: the question's topic
    std::string reason;  // the question, or why not
    std::string field;   // needs_answer: the standard field that answers it, if any
    std::size_t count = 0;
    std::vector<std::string> calls;  // the first few, each once
    bool more_calls = false;         // other calls than these
};

// Contacts before the first date their country counts from.
struct EarlyGroup {
    std::string country;
    Date valid_from;
    std::size_t count = 0;
    std::vector<std::string> calls;
    bool more_calls = false;
};

class AwardReport {
public:
    void add(const Contact& contact);
    void add_malformed() { ++malformed_; }

    std::size_t worked() const;
    std::size_t confirmed() const;
    const RegionProgress& region(RegionNumber number) const { return regions_[static_cast<std::size_t>(number)]; }
    std::size_t records() const { return contacts_ + malformed_; }
    std::size_t counted() const { return counted_; }
    std::size_t malformed() const { return malformed_; }
    std::size_t not_placed() const;
    std::size_t early() const;
    // Largest groups first.
    std::vector<UnplacedGroup> unplaced_groups() const;
    std::vector<EarlyGroup> early_groups() const;

private:
    std::array<RegionProgress, kRegionCount + 1> regions_{};
    std::size_t contacts_ = 0;
    std::size_t counted_ = 0;
    std::size_t malformed_ = 0;
    std::map<std::string, UnplacedGroup> unplaced_;
    std::map<std::string, EarlyGroup> early_;
};

// Reads a whole log into `report`; the counts of what was read.
LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice,
                    std::size_t max_record = AdifReader::kMaxRecord);

// `colour`: the country colours of the region list, as terminal escape
// sequences; otherwise plain text. Both say the same.
std::string render_text(const AwardReport& report, bool colour);
std::string render_json(const AwardReport& report);
std::string render_tsv(const AwardReport& report);

}  // namespace tarven
