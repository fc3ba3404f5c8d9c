// The award's summary: the tally of a log.
#include "award/summary.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>

#include "answers/other_contacts.h"
#include "text/cp850.h"
#include "text/text.h"

namespace tarven {

namespace {

std::string_view rule_label(RuleId id) { return rule_for(id).label; }

// Why the contacts of a group are not placed, once the group is shown.
std::string reason_of(const UnplacedKey& key) {
    // The statuses that no rule explains get a fixed sentence, an open question gives its prompt,
    // and the rest fall through to the rule's own messages.
    switch (key.status) {
    case ContactStatus::needs_answer: return cp850_to_utf8(trim_blanks(key.prompt));
    case ContactStatus::no_call: return "the record has no CALL";
    case ContactStatus::bad_date: return "QSO_DATE is not a date (YYYYMMDD)";
    case ContactStatus::at_sea_or_air: return "at sea or in the air (/MM, /AM): in no region";
    default: break;
    }
    const std::string text = cp850_to_utf8(message_text(key.lines));
    // Only a refusal has a sentence to fall back on; for the other statuses the reason may stay
    // empty.
    if (text.empty() && key.status == ContactStatus::refused) return "the answer is not accepted";
    return text;
}

// Passes what the walk over the log finds on to the report and keeps nothing itself. It holds a
// reference, so the report must outlive it.
class Tally final : public LogVisitor {
public:
    explicit Tally(AwardReport& report) : report_(report) {}
    void malformed(const AdifSegment&) override { report_.add_malformed(); }
    void judged(const AdifSegment&, const AdifSegment& record, const Contact& contact) override {
        report_.add(contact, record);
    }

private:
    AwardReport& report_;
};

}  // namespace

// Decides which contacts share a group: those whose keys are equal. What a status does not use
// stays at its default, so two contacts without a call always meet in one group, whatever else
// they hold.
UnplacedKey unplaced_key(const Contact& c) {
    UnplacedKey key;
    key.status = c.status;
    const Resolution& r = c.resolution;
    switch (c.status) {
    case ContactStatus::needs_answer:
        key.rule = r.rule;
        key.country = r.country;
        // The prompt is part of the key, so two questions about the same country make two groups.
        if (r.question) key.prompt = r.question->prompt;
        break;
    case ContactStatus::refused:
    case ContactStatus::cannot_place:
    case ContactStatus::bad_callsign:
    case ContactStatus::not_eu:
        key.rule = r.rule;
        key.country = r.country;
        key.lines = r.messages;
        break;
    default: break;  // no CALL, a bad date: one group each
    }
    return key;
}

std::size_t UnplacedKeyHash::operator()(const UnplacedKey& key) const {
    const std::hash<std::string_view> text;
    // The 1 added keeps a key with the rule of value 0 apart from a key with no rule.
    std::size_t h = static_cast<std::size_t>(key.status) * 131 + (key.rule ? static_cast<std::size_t>(*key.rule) + 1 : 0);
    // Each step depends on the value so far, so the order of the texts matters: the same two texts
    // swapped between country and prompt normally give another hash. Keys that compare equal must
    // still hash alike, so only fields that the comparison also reads may be mixed in.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(text(key.country));
    mix(text(key.prompt));
    for (std::string_view line : key.lines) mix(text(line));
    return h;
}

void AwardReport::CallSample::add(const std::string& call) {
    // A call already in the sample is no news, so repeats of it never set the mark for more.
    if (call.empty() || std::find(calls.begin(), calls.end(), call) != calls.end()) return;
    // The mark means that at least one other call was met once the sample was full; it says
    // nothing of how many.
    if (calls.size() < kExampleCalls) calls.push_back(call);
    else more = true;
}

void AwardReport::add(const Contact& c, const ContactFields& fields) {
    // A contact the filters leave out goes no further: it adds nothing to the stations, dates,
    // groups or totals below.
    if (!views_.admit(fields, c)) return;
    // The stations of the contacts counted; most name none or the one met last.
    if (c.status == ContactStatus::placed) {
        if (fields.station_callsign || fields.operator_call) note_station(fields);
        else ++without_station_;
    }
    // Dates are noted for every contact admitted, placed or not, while stations are noted for
    // placed ones only.
    if (c.date) note_date(*c.date);
    // The order of the two conditions matters: add_placed changes the views and must run for
    // placed contacts only. Its result is needed by count, which therefore comes last.
    const bool confirmed = c.status == ContactStatus::placed && views_.add_placed(c, fields);
    if (views_.options().with_contacts) behind_.add(c, fields, views_.options().confirmed_by);
    count(c, confirmed);
}

void AwardReport::add(const Contact& c, const AdifSegment& record) {
    // The views read the fields of placed contacts (their station too), the
    // filters those of all; the judged ones the contact holds already (its
    // date, its confirmations).
    if (c.status == ContactStatus::placed || views_.options().filter.active()) read_view_fields(record, fields_);
    add(c, fields_);
}

void AwardReport::note_station(const ContactFields& fields) {
    const std::optional<std::string_view> station = station_of(fields);
    if (!station) {
        ++without_station_;
        return;
    }
    // Logs mostly repeat one station, and this spares the conversion and the search for it. The
    // test of the index also covers a list that is still empty.
    if (last_station_ < stations_.size() && same_letters(stations_[last_station_], *station)) return;
    // Kept as shown: printable, valid UTF-8, in capitals.
    std::string call;
    append_utf8_or_replacement(call, printable(*station));
    for (char& ch : call) ch = upper(ch);
    const auto known = std::find(stations_.begin(), stations_.end(), call);
    if (known != stations_.end()) {
        last_station_ = static_cast<std::size_t>(known - stations_.begin());
        return;
    }
    // When the list is full a new call only sets the mark, and last_station_ stays on the station
    // it had.
    if (stations_.size() == kStationsKept) {
        more_stations_ = true;
        return;
    }
    // Taken before the push, the size is the index the new call is about to get.
    last_station_ = stations_.size();
    stations_.push_back(std::move(call));
}

void AwardReport::note_date(const Date& date) {
    // Both dates are set together, so last_date_ holds a value whenever first_date_ does and may
    // be read below.
    if (!first_date_) {
        first_date_ = last_date_ = date;
        return;
    }
    // One test or the other is enough, as a date before the first cannot also be after the last.
    if (date < *first_date_) first_date_ = date;
    else if (*last_date_ < date) last_date_ = date;
}

// Puts each contact in exactly one of three places: its region, an early group or an unplaced
// group. So contacts_ equals the sum of counted, early and not placed.
void AwardReport::count(const Contact& c, bool confirmed) {
    ++contacts_;
    if (c.status == ContactStatus::placed) {
        ++counted_;
        if (!c.home_call.empty()) ++placed_by_home_call_;
        if (c.answer_from == kBookSource) ++placed_by_book_;
        if (c.answer_from == kOtherContactSource) ++placed_by_other_contact_;
        // The namespace is needed, because the report's member of the same name would otherwise
        // hide the function.
        if (tarven::placed_by_position(c)) ++placed_by_position_;
        if (c.by_hand) ++placed_by_hand_;
        if (c.answer_from == kCallbookSource) ++placed_by_callbook_;
        if (c.special_event) {
            ++special_events_;
            // The list stops at its limit while the counter goes on, and the text report shows the
            // difference.
            if (special_listed_.size() < kSpecialEventsListed) special_listed_.push_back({c.call, c.date, c.region});
        }
        // The region number is the index itself, so entry 0 belongs to no region.
        RegionProgress& p = regions_[static_cast<std::size_t>(c.region)];
        ++p.qsos;
        // Once confirmed, a region stays so, whatever later contacts bring.
        p.confirmed = p.confirmed || confirmed;
        return;
    }
    const Resolution& r = c.resolution;
    if (c.status == ContactStatus::before_validity) {
        // By member state and date: Wales counts from a later date than England.
        auto g = std::find_if(early_.begin(), early_.end(), [&r](const EarlyTally& t) {
            return t.valid_from == r.valid_from && t.country == r.country;
        });
        // insert returns the place of the new entry, which stays right even if the vector had to
        // move its entries to grow.
        if (g == early_.end()) g = early_.insert(early_.end(), EarlyTally{r.country, r.valid_from});
        ++g->count;
        g->sample.add(c.call);
        return;
    }
    // A new key gets the index its tally is about to take: with two groups known, the third gets
    // 2. A known key keeps its index and the offered one is ignored.
    const auto [at, fresh] = unplaced_.try_emplace(unplaced_key(c), static_cast<std::uint32_t>(tallies_.size()));
    const bool waiting = c.status == ContactStatus::needs_answer;
    if (fresh) {
        UnplacedTally t;
        if (waiting && r.question) {
            // The topic and the field come from the contact that opens the group; later ones only
            // add to the count and the calls.
            t.topic = r.question->topic;
            t.field = answer_field_for(r);
        }
        tallies_.emplace_back(at->first, std::move(t));
    }
    // Taken after the emplace_back above, which can move all tallies and would leave an earlier
    // reference dangling.
    UnplacedTally& t = tallies_[at->second].second;
    ++t.count;
    t.sample.add(c.call);
    // The sample of calls is limited, so the number of distinct calls needs this separate record,
    // kept by the tally's index.
    if (waiting) waiting_.insert(at->second, c.call);
}

// Counting starts one past the beginning, to leave out the unused entry 0.
std::size_t AwardReport::worked() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.qsos > 0; }));
}

std::size_t AwardReport::confirmed() const {
    return static_cast<std::size_t>(
        std::count_if(regions_.begin() + 1, regions_.end(), [](const RegionProgress& p) { return p.confirmed; }));
}

// Contacts before the validity date are not in these tallies and have their own sum in early.
std::size_t AwardReport::not_placed() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += t.count;
    return n;
}

std::size_t AwardReport::outside_eu() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += key.status == ContactStatus::not_eu ? t.count : 0;
    return n;
}

std::size_t AwardReport::at_sea_or_air() const {
    std::size_t n = 0;
    for (const auto& [key, t] : tallies_) n += key.status == ContactStatus::at_sea_or_air ? t.count : 0;
    return n;
}

std::size_t AwardReport::early() const {
    std::size_t n = 0;
    for (const EarlyTally& t : early_) n += t.count;
    return n;
}

std::vector<StateProgress> AwardReport::states() const {
    std::vector<StateProgress> states;
    for (const CountryBlock& block : country_blocks()) {
        StateProgress s;
        s.block = &block;
        for (RegionNumber n = block.first; n <= block.last; ++n) {
            const RegionState state = region(n).state();
            // The comparisons add 0 or 1, and a confirmed region counts as worked too. A block
            // with one region missing, one worked and one confirmed gives worked 2, confirmed 1
            // and one number in missing.
            s.worked += state != RegionState::missing;
            s.confirmed += state == RegionState::confirmed;
            if (state == RegionState::missing) s.missing.push_back(n);
        }
        states.push_back(std::move(s));
    }
    return states;
}

std::vector<UnplacedGroup> AwardReport::unplaced_groups() const {
    std::vector<UnplacedGroup> groups;
    groups.reserve(tallies_.size());
    const std::vector<std::size_t> distinct = waiting_.counts();  // by tally
    for (std::size_t i = 0; i < tallies_.size(); ++i) {
        const auto& [key, t] = tallies_[i];
        // The texts become UTF-8 here, once a group.
        UnplacedGroup g;
        g.status = key.status;
        // A rule's label takes the place of the country when there is one.
        g.country = key.rule ? std::string(rule_label(*key.rule)) : cp850_to_utf8(key.country);
        if (key.status == ContactStatus::needs_answer) g.topic = std::string(topic_name(t.topic));
        g.reason = reason_of(key);
        g.field = std::string(t.field);
        g.count = t.count;
        // The counts may end before the last tally, when later groups wait for no answer; those
        // get 0.
        g.distinct_calls = i < distinct.size() ? distinct[i] : 0;
        g.calls = t.sample.calls;
        g.more_calls = t.sample.more;
        groups.push_back(std::move(g));
    }
    std::sort(groups.begin(), groups.end(), [](const UnplacedGroup& a, const UnplacedGroup& b) {
        // Largest groups first. Equal counts are ordered by status and texts, so the result does
        // not hang on the order in which the log brought them.
        if (a.count != b.count) return a.count > b.count;
        return std::tie(a.status, a.country, a.topic, a.reason) < std::tie(b.status, b.country, b.topic, b.reason);
    });
    return groups;
}

std::vector<EarlyGroup> AwardReport::early_groups() const {
    std::vector<EarlyGroup> groups;
    for (const EarlyTally& t : early_)
        groups.push_back({cp850_to_utf8(t.country), t.valid_from, t.count, t.sample.calls, t.sample.more});
    // By falling count here too, with country and then date to settle ties.
    std::sort(groups.begin(), groups.end(), [](const EarlyGroup& a, const EarlyGroup& b) {
        if (a.count != b.count) return a.count > b.count;
        return std::tie(a.country, a.valid_from) < std::tie(b.country, b.valid_from);
    });
    return groups;
}

std::vector<WaitingRegion> AwardReport::qsl_wanted() const {
    std::vector<WaitingRegion> out;
    for (RegionNumber n = 1; n <= kRegionCount; ++n) {
        // A region with one confirmed contact needs no more cards, so its other contacts are not
        // listed.
        if (region(n).state() != RegionState::worked) continue;
        // Without the option only the first contact is at hand, so the region's list has that one,
        // and a region with none is left out.
        if (views_.options().qsl_wanted) out.push_back({n, views_.waiting(n)});
        else if (const auto& first = views_.detail(n).first) out.push_back({n, {*first}});
    }
    return out;
}

// Nothing is reset here, so tallying a second log into the same report adds to the first. The
// counts returned come from the walk, not from the report.
LogCounts tally_log(ByteSource& in, AwardReport& report, const NoticeHandler& notice, std::size_t max_record,
                    const JudgeSettings& settings) {
    Tally tally(report);
    return walk_log(in, tally, notice, max_record, {}, settings);
}

}  // namespace tarven
