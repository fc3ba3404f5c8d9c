// The verdicts on answers kept for a run: a log's answers are a few
// hundred codes, each judged alike for every call its rule reads alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/rules.h"

namespace tarven {

// What judging an answer sets beyond what the call alone set (its rule,
// question, country and validity stay the call's).
struct KeptVerdict {
    Status status = Status::needs_answer;
    RegionNumber region = kNoRegion;
    Lines messages;
    bool padded = false;  // a written answer: lost leading zeros were put back
};

// How the answer was judged: as typed, or as a person writes it.
enum class AnswerForm : std::uint8_t { typed, written };

// A verdict's key, packed: the form, the rule, what its decision reads of
// the call and the answer's length; those parts, each its length and
// characters in 24 bits (0 for a part not read); the answer's bytes.
struct VerdictKey {
    std::array<std::uint64_t, 6> words{};
    bool operator==(const VerdictKey&) const = default;
};
inline constexpr std::size_t kLongestKeptAnswer = 16;

// The key of `answer` for the call's `parts` under `rule`; none where the
// rule reads the whole call or the answer is longer than kLongestKeptAnswer.
std::optional<VerdictKey> verdict_key(AnswerForm form, const Rule& rule, const CallsignParts& parts,
                                      std::string_view answer);

// The verdicts met in the run: an open table, emptied when it fills.
class KeptVerdicts {
public:
    // The verdict kept under `key`, or null.
    const KeptVerdict* find(const VerdictKey& key) const;
    // `verdict` kept under `key` (not kept yet).
    const KeptVerdict& keep(const VerdictKey& key, const KeptVerdict& verdict);

    // The table of the thread's run.
    static KeptVerdicts& of_thread();

private:
    static constexpr std::size_t kSlots = 1024;  // the hash's top 10 bits pick a slot
    struct Slot {
        bool used = false;
        VerdictKey key;
        KeptVerdict verdict;
    };
    static std::size_t slot_of(const VerdictKey& key);
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace tarven
