/*
 * Collects, over a first pass of the logs, the answers that contacts carry and the calls each
 * locator square is logged for, then serves lookups on both. Answers go into one vector whose
 * entries are chained by hash bucket, with their calls and texts packed in a single string.
 * Squares go through an open-addressed table of 64-bit slots that point into a second vector. Both
 * tables are created on first use and doubled before they run out of room. The answer a lookup
 * returns is a view into the shared string, so it holds only until another contact is added.
 */
#include "answers/other_contacts.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tarven {


namespace {

// Cut to 32 bits to keep an entry small, so different calls can share a hash and the text must
// still be compared after it.
std::uint32_t call_hash(std::string_view call) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(call));
}

}  // namespace

void OtherContacts::grow() {
    // The size stays a power of two, since a bucket is picked by masking the hash with the size
    // minus one.
    buckets_.assign(buckets_.empty() ? 1024 : buckets_.size() * 2, kEnd);
    // Linked again in the order met, so that each bucket runs from the last met.
    const std::size_t mask = buckets_.size() - 1;
    for (std::uint32_t i = 0; i < carried_.size(); ++i) {
        std::uint32_t& head = buckets_[carried_[i].hash & mask];
        carried_[i].next = head;
        head = i;
    }
}

void OtherContacts::add(const Contact& c) {
    if (c.status != ContactStatus::placed || c.answer.empty() || c.answer_line > 0) return;
    const std::string_view from = c.answer_from;
    if (from != kAnswerField && from != "DARC_DOK" && from != "STATE" && from != "IOTA") return;
    // Sizes are stored in 16 bits, offsets and indexes in 32, with kEnd reserved as the end of a
    // chain; a contact that would not fit is left out.
    if (c.call.size() > 0xFFFF || c.answer.size() > 0xFFFF || text_.size() + c.call.size() + c.answer.size() >= kEnd ||
        carried_.size() + 1 >= kEnd)
        return;
    // The mask below needs at least one bucket.
    if (buckets_.empty()) grow();
    const std::uint32_t hash = call_hash(c.call);
    // The same answer on the same day is kept once.
    for (std::uint32_t i = buckets_[hash & (buckets_.size() - 1)]; i != kEnd; i = carried_[i].next) {
        const Carried& k = carried_[i];
        if (k.hash == hash && k.date == c.date && call_of(k) == c.call && answer_of(k) == c.answer) return;
    }
    // Growing rebuilds every chain, so it comes before the reference to the bucket's head is
    // taken.
    if (carried_.size() >= buckets_.size()) grow();
    std::uint32_t& head = buckets_[hash & (buckets_.size() - 1)];
    Carried k;
    k.text = static_cast<std::uint32_t>(text_.size());
    k.call_size = static_cast<std::uint16_t>(c.call.size());
    k.answer_size = static_cast<std::uint16_t>(c.answer.size());
    k.hash = hash;
    k.next = head;
    k.date = c.date;
    text_ += c.call;
    text_ += c.answer;
    carried_.push_back(k);
    head = static_cast<std::uint32_t>(carried_.size() - 1);
}

std::optional<OtherContacts::Found> OtherContacts::find(std::string_view call, const std::optional<Date>& date) const {
    // Also keeps the mask below from being computed on a table that has no buckets yet.
    if (carried_.empty()) return std::nullopt;
    // The nearest in date; a contact without a date is the farthest. Of
    // two as near, the one met first.
    const auto distance = [&date](const Carried& k) -> long {
        if (!date || !k.date) return (!date && !k.date) ? 0 : 1L << 40;
        return std::labs(day_number(*k.date) - day_number(*date));
    };
    const Carried* best = nullptr;
    long best_distance = 0;
    const std::uint32_t hash = call_hash(call);
    for (std::uint32_t i = buckets_[hash & (buckets_.size() - 1)]; i != kEnd; i = carried_[i].next) {
        const Carried& k = carried_[i];
        if (k.hash != hash || call_of(k) != call) continue;
        const long d = distance(k);
        // A bucket runs from the last met to the first, so a tie replaces the best so far: with
        // contacts two days before and two days after, the one added earlier wins.
        if (!best || d <= best_distance) {
            best = &k;
            best_distance = d;
        }
    }
    if (!best) return std::nullopt;
    return Found{answer_of(*best), best->date};
}

}  // namespace tarven

namespace tarven {

namespace {

// A locator's square or subsquare (its first four or six characters) as
// a number, the squares' apart from the subsquares'; none for a locator
// not of 4, 6 or 8 characters read so.
std::optional<std::uint32_t> square_number(std::string_view locator) {
    while (!locator.empty() && locator.front() == ' ') locator.remove_prefix(1);
    while (!locator.empty() && locator.back() == ' ') locator.remove_suffix(1);
    // Of eight characters the last two are neither read nor checked, so such a locator counts
    // under its subsquare.
    if (locator.size() != 4 && locator.size() != 6 && locator.size() != 8) return std::nullopt;
    auto letter = [](char c, char last) -> int {
        const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return u >= 'A' && u <= last ? u - 'A' : -1;
    };
    const int f0 = letter(locator[0], 'R'), f1 = letter(locator[1], 'R');
    const int d0 = locator[2] - '0', d1 = locator[3] - '0';
    if (f0 < 0 || f1 < 0 || d0 < 0 || d0 > 9 || d1 < 0 || d1 > 9) return std::nullopt;
    // JO65 gives 9 * 18 + 14 = 176, then 1766, then 17665.
    std::uint32_t n = static_cast<std::uint32_t>(((f0 * 18 + f1) * 10 + d0) * 10 + d1);
    if (locator.size() == 4) return n;
    const int s0 = letter(locator[4], 'X'), s1 = letter(locator[5], 'X');
    if (s0 < 0 || s1 < 0) return std::nullopt;
    // The top bit keeps the two kinds apart: without it AA00BA and AA24 would both be 24.
    return (1u << 31) | ((n * 24 + static_cast<std::uint32_t>(s0)) * 24 + static_cast<std::uint32_t>(s1));
}

// A call upper-cased, without the blanks around it.
std::string upper_call(std::string_view call) {
    while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
    while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    std::string up(call);
    for (char& ch : up) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    return up;
}

// The member state a call's routing names (England, Scotland and Wales as
// one); empty for a call of none.
std::string_view country_of(std::string_view call) {
    CallsignParts parts;
    decompose_pieces(call, parts);
    const Route r = route(parts);
    if (r.kind == Route::Kind::rule) return rule_for(r.rule).country;
    if (r.kind == Route::Kind::direct && r.validity) return r.validity->country;
    return {};
}

}  // namespace

std::uint64_t* OtherContacts::slot_of_square(std::uint32_t square) {
    return const_cast<std::uint64_t*>(std::as_const(*this).slot_of_square(square));
}

// The slot of `square`, or the empty slot where it would go; null while
// the table is empty.
const std::uint64_t* OtherContacts::slot_of_square(std::uint32_t square) const {
    if (square_slots_.empty()) return nullptr;
    const std::size_t mask = square_slots_.size() - 1;
    const std::uint64_t key = std::uint64_t{square} + 1;
    // Probes onward from the hashed place, wrapping at the end. The loop has no other limit, so it
    // relies on the table keeping empty slots.
    for (std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = square_slots_[i];
        if (slot == 0 || slot >> 32 == key) return &square_slots_[i];
    }
}

void OtherContacts::grow_squares() {
    std::vector<std::uint64_t> old = std::move(square_slots_);
    square_slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    // Slots move whole, so the filler bit and the place in logged_ survive; the upper half less
    // one gives the square back.
    for (std::uint64_t slot : old)
        if (slot != 0) *slot_of_square(static_cast<std::uint32_t>((slot >> 32) - 1)) = slot;
}

void OtherContacts::note_locator(std::string_view call, std::string_view locator) {
    const auto key = square_number(locator);
    if (!key) return;
    // Checked before the lookup, because growing would leave the slot reference dangling. With
    // 1024 slots, the table doubles once 512 squares are held.
    if ((logged_.size() + 1) * 2 > square_slots_.size()) grow_squares();
    std::uint64_t& slot = *slot_of_square(*key);
    if (slot == 0) {
        // The upper 32 bits hold the number plus one, so a used slot is never 0; the low 31 bits
        // hold the place in logged_, and bit 31 starts clear.
        slot = (std::uint64_t{*key} + 1) << 32 | logged_.size();
        logged_.push_back({upper_call(call), {}, {}, false});
        return;
    }
    // The bit is never cleared, so later calls for this square need no counting.
    if (slot & kFillerBit) return;
    Logged& logged = logged_[slot & (kFillerBit - 1)];
    const std::string up = upper_call(call);
    if (up == logged.first) return;
    const std::uint64_t hash = std::hash<std::string>{}(up);
    if (std::find(logged.others.begin(), logged.others.end(), hash) != logged.others.end()) return;
    // Must be set before the comparison below, which would otherwise be made against an empty
    // country.
    if (logged.others.empty()) logged.first_country = country_of(logged.first);
    if (country_of(up) != logged.first_country) logged.mixed = true;
    logged.others.push_back(hash);
    // The first call is not among the others, hence the plus one: the 49th other call makes 50.
    if (logged.mixed || logged.others.size() + 1 >= kFillerCalls) slot |= kFillerBit;
}

bool OtherContacts::trusted_locator(std::string_view locator) const {
    const auto key = square_number(locator);
    // A locator that cannot be read was never counted, so nothing speaks against it; a square not
    // met gets the same answer.
    if (!key) return true;
    const std::uint64_t* slot = slot_of_square(*key);
    return slot == nullptr || !(*slot & kFillerBit);
}

}  // namespace tarven
