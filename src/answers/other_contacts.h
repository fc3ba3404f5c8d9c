// The answers a call's contacts carry in the logs of a run: a contact that
// carries none takes the one another contact of the same call (as logged)
// carries, the nearest in date. Gathered in a first pass over the logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "answers/annotate.h"

namespace tarven {

// The answer_from of an answer another contact of the call carried.
inline constexpr std::string_view kOtherContactSource = "another contact";

class OtherContacts {
public:
    struct Found {
        std::string_view answer;
        std::optional<Date> date;  // of the contact that carried it
    };

    // A contact placed by an answer its own record carried
    // (APP_TARVEN_ANSWER, DARC_DOK, STATE, IOTA); others are not kept.
    void add(const Contact& contact);

    // For a contact of `call` (as logged, upper-cased) on `date`: the answer
    // of the call's other contact nearest in date; none when no contact of
    // the call carried one.
    std::optional<Found> find(std::string_view call, const std::optional<Date>& date) const;

    // A locator logged in the same logs for `call`. A square or subsquare
    // logged for calls of two countries (the logging station's own locator,
    // copied into every record), or for kFillerCalls different calls of one
    // (a country's centre, filled in for every call of it), is a filler
    // and not trusted.
    void note_locator(std::string_view call, std::string_view locator);
    bool trusted_locator(std::string_view locator) const;
    static constexpr std::size_t kFillerCalls = 50;

    bool empty() const { return carried_.empty() && logged_.empty(); }

private:
    // Each answer carried, in the order met, chained to the one met before
    // it whose call fell in the same bucket; the calls and answers held in
    // one text. A log's calls are mostly met once: a node, a vector and
    // their strings for each cost more than judging its record.
    struct Carried {
        std::uint32_t text = 0;  // the call, then the answer, in text_
        std::uint16_t call_size = 0;
        std::uint16_t answer_size = 0;
        std::uint32_t hash = 0;     // of the call
        std::uint32_t next = kEnd;  // the one before it in its bucket
        std::optional<Date> date;
    };
    static constexpr std::uint32_t kEnd = static_cast<std::uint32_t>(-1);
    std::string_view call_of(const Carried& k) const { return {text_.data() + k.text, k.call_size}; }
    std::string_view answer_of(const Carried& k) const {
        return {text_.data() + k.text + k.call_size, k.answer_size};
    }
    void grow();
    std::vector<Carried> carried_;
    std::string text_;
    std::vector<std::uint32_t> buckets_;  // the last carried in each; a power of two of them
    // What each square or subsquare (by its number) was logged for: its
    // first call, the others' hashes up to kFillerCalls, and whether calls
    // of two countries came. Most are logged for one call, whose country
    // is looked up only when a second comes.
    struct Logged {
        std::string first;
        std::vector<std::uint64_t> others;
        std::string_view first_country;  // once a second call came
        bool mixed = false;
    };
    // The squares met, in the order met, found through an open table of
    // slots: the square's number plus one (0 for an empty slot), whether it
    // is a filler, and its place in logged_. Asking whether a locator is
    // trusted, once for each record, then reads one slot.
    static constexpr std::uint64_t kFillerBit = std::uint64_t{1} << 31;
    std::uint64_t* slot_of_square(std::uint32_t square);
    const std::uint64_t* slot_of_square(std::uint32_t square) const;
    void grow_squares();
    std::vector<Logged> logged_;
    std::vector<std::uint64_t> square_slots_;  // a power of two of them, at most half used
};

// The first pass: every contact judged goes to `others`.
class OtherContactsCollector final : public LogVisitor {
public:
    explicit OtherContactsCollector(OtherContacts& others) : others_(others) {}
    void judged(const AdifSegment&, const AdifSegment&, const Contact& contact) override { others_.add(contact); }
    // Only a record that carries an answer of its own may give one: the
    // others need no judging in this pass.
    // A locator is counted for its call here, without judging the record;
    // only where the record carries no coordinates, which place it alone.
    bool wants(const ContactFields& f) const override {
        if (f.gridsquare && f.call && !(given_value(f.lat) && given_value(f.lon)))
            others_.note_locator(*f.call, *f.gridsquare);
        return f.answer || f.darc_dok || f.state || f.iota;
    }

private:
    OtherContacts& others_;
};

}  // namespace tarven
