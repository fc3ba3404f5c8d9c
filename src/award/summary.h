// The award's summary of a log, which every view of the report reads:
// regions worked and confirmed, by member state, the contacts that do not
// count yet, grouped by what the rules decided, and what the views keep
// per region (award_views.h). The renderers are in report.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "award/award_views.h"
#include "award/distinct_calls.h"
#include "award/region_contacts.h"
#include "award/region_state.h"

namespace tarven {

// The calls shown for a group of contacts.
inline constexpr std::size_t kExampleCalls = 5;
// No line of the text report is wider.
inline constexpr std::size_t kReportWidth = 80;
// The special-event contacts the report lists to be checked; the others are counted.
inline constexpr std::size_t kSpecialEventsListed = 20;
// The logging stations the summary names; more are only told of.
inline constexpr std::size_t kStationsKept = 50;
// The command that lists every contact still waiting for an answer.
inline constexpr std::string_view kNeededCommand = "tarven --needed";

struct RegionProgress {
    std::size_t qsos = 0;
    bool confirmed = false;
    RegionState state() const {
        return confirmed ? RegionState::confirmed : qsos > 0 ? RegionState::worked : RegionState::missing;
    }
};

// What the rules decided for a contact that is not placed, made only of
// the rules' own constant texts (never of a text that holds the log's
// values, such as a refused answer). Keys are equal when their texts read
// the same, wherever those are kept.
struct UnplacedKey {
    ContactStatus status = ContactStatus::no_call;
    std::optional<RuleId> rule;  // the rule that decided, if any
    std::string_view country;    // the rules' name of the member state
    std::string_view prompt;     // needs_answer: the question asked
    Lines lines;                 // refused, cannot_place, bad_callsign: why
    bool operator==(const UnplacedKey&) const = default;
};
// The key of a contact that is neither placed nor before its validity date.
UnplacedKey unplaced_key(const Contact& contact);

struct UnplacedKeyHash {
    std::size_t operator()(const UnplacedKey& key) const;
};

// Contacts not placed for the same reason, as the report shows them.
struct UnplacedGroup {
    ContactStatus status = ContactStatus::no_call;
    std::string country;  // the rule's own name (England, Scotland, ...); empty when none decided
    std::string topic;    // needs_answer: the question's topic
    std::string reason;   // the question, or why not (UTF-8)
    std::string field;    // needs_answer: the standard field that answers it, if any
    std::size_t count = 0;
    std::size_t distinct_calls = 0;  // needs_answer: how many calls, each counted once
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

// A contact placed from a special-event call (DP75HSC), whose figures are
// no call area: its region is the rules', to be checked by hand.
struct SpecialEventContact {
    std::string call;
    std::optional<Date> date;
    RegionNumber region = kNoRegion;
};

// One member state's line of the table.
struct StateProgress {
    const CountryBlock* block = nullptr;
    std::size_t worked = 0;
    std::size_t confirmed = 0;
    std::vector<RegionNumber> missing;  // not worked, in number order
    std::size_t regions() const { return static_cast<std::size_t>(block->last - block->first + 1); }
};

// A region worked but not confirmed, and the contacts to ask a QSL for.
struct WaitingRegion {
    RegionNumber region = kNoRegion;
    std::vector<ContactSeen> contacts;
};

class AwardReport {
public:
    AwardReport() = default;
    // The views' filters, confirmations and matrix.
    explicit AwardReport(ViewOptions options) : views_(std::move(options)) {}

    void add(const Contact& contact) {
        if (contact.date) note_date(*contact.date);
        count(contact, contact.confirmed);
    }
    // A contact and the fields of the record it was judged from: left out
    // when the filters say so, confirmed as the chosen kinds say.
    void add(const Contact& contact, const ContactFields& fields);
    // The same, the record's fields read only when the views need them.
    void add(const Contact& contact, const AdifSegment& record);
    void add_malformed() { ++malformed_; }
    const AwardViews& views() const { return views_; }

    std::size_t worked() const;
    std::size_t confirmed() const;
    const RegionProgress& region(RegionNumber number) const { return regions_[static_cast<std::size_t>(number)]; }
    // Contacts left out by the filters too.
    std::size_t records() const { return contacts_ + malformed_ + views_.left_out(); }
    std::size_t counted() const { return counted_; }
    std::size_t malformed() const { return malformed_; }
    std::size_t not_placed() const;
    std::size_t outside_eu() const;
    std::size_t early() const;
    // Placed by the home call of a portable call (DL1ABC/P).
    std::size_t placed_by_home_call() const { return placed_by_home_call_; }
    // Placed by an answer the book remembered, or another contact of the call carried.
    std::size_t placed_by_book() const { return placed_by_book_; }
    std::size_t placed_by_other_contact() const { return placed_by_other_contact_; }
    // By the worked station's position (GRIDSQUARE, LAT/LON).
    std::size_t placed_by_position() const { return placed_by_position_; }
    // Placed by an answer "ER 136" given by hand.
    std::size_t placed_by_hand() const { return placed_by_hand_; }
    std::size_t placed_by_callbook() const { return placed_by_callbook_; }
    // Signed /MM or /AM: in no region.
    std::size_t at_sea_or_air() const;
    // Placed from special-event calls: how many, and the first few.
    std::size_t special_events() const { return special_events_; }
    const std::vector<SpecialEventContact>& special_events_listed() const { return special_listed_; }
    // Every member state, in the order of the region list.
    std::vector<StateProgress> states() const;
    // Largest groups first.
    std::vector<UnplacedGroup> unplaced_groups() const;
    std::vector<EarlyGroup> early_groups() const;
    // The regions worked but not confirmed, in number order: each with its
    // contacts oldest first when the views keep them (qsl_wanted), else
    // with its first contact.
    std::vector<WaitingRegion> qsl_wanted() const;
    // with_contacts: every contact behind each region.
    const RegionContacts& region_contacts() const { return behind_; }

    // The logging stations (station_of) of the contacts counted, in
    // capitals in the order met, the first kStationsKept; how many of them
    // name none. The first and last QSO_DATE of the contacts the filters keep.
    const std::vector<std::string>& stations() const { return stations_; }
    bool more_stations() const { return more_stations_; }
    std::size_t without_station() const { return without_station_; }
    const std::optional<Date>& first_date() const { return first_date_; }
    const std::optional<Date>& last_date() const { return last_date_; }

private:
    void count(const Contact& contact, bool confirmed);
    void note_station(const ContactFields& fields);
    void note_date(const Date& date);

    struct CallSample {
        std::vector<std::string> calls;
        bool more = false;
        void add(const std::string& call);
    };
    struct UnplacedTally {
        Topic topic = Topic::postal_code;
        std::string_view field;
        std::size_t count = 0;
        CallSample sample;
    };
    struct EarlyTally {
        std::string_view country;
        Date valid_from;
        std::size_t count = 0;
        CallSample sample = {};
    };

    std::array<RegionProgress, kRegionCount + 1> regions_{};
    std::size_t contacts_ = 0;
    std::size_t counted_ = 0;
    std::size_t malformed_ = 0;
    // Each group's tally, found by its key.
    std::unordered_map<UnplacedKey, std::uint32_t, UnplacedKeyHash> unplaced_;
    std::vector<std::pair<UnplacedKey, UnplacedTally>> tallies_;
    // needs_answer: every call waiting, once in its group.
    DistinctCalls waiting_;
    std::vector<EarlyTally> early_;  // a few: one a member state and date
    std::size_t placed_by_home_call_ = 0;
    std::size_t placed_by_book_ = 0;
    std::size_t placed_by_other_contact_ = 0;
    std::size_t placed_by_position_ = 0;
    std::size_t placed_by_hand_ = 0;
    std::size_t placed_by_callbook_ = 0;
    std::size_t special_events_ = 0;
    std::vector<SpecialEventContact> special_listed_;  // the first kSpecialEventsListed
    std::vector<std::string> stations_;
    std::size_t last_station_ = 0;  // the index met last: logs mostly name one
    bool more_stations_ = false;
    std::size_t without_station_ = 0;
    std::optional<Date> first_date_, last_date_;
    AwardViews views_;
    RegionContacts behind_;  // with_contacts
    ContactFields fields_;  // add(contact, record): the record's, room made once
};

// Reads a whole log into `report`; the counts of what was read.
LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice,
                    std::size_t max_record = AdifReader::kMaxRecord, const JudgeSettings& settings = {});

}  // namespace tarven
