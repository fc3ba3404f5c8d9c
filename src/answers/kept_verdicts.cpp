#include "answers/kept_verdicts.h"

#include <algorithm>
#include <utility>

namespace tarven {

namespace {

// The key's bytes, gathered into whole words as they come: a word built of
// single bytes in memory and then loaded whole waits for those stores.
class KeyWords {
public:
    bool put_byte(unsigned char b) {
        if (n_ == 32) return false;
        word_ |= std::uint64_t{b} << (8 * (n_ & 7));
        if ((++n_ & 7) == 0) {
            key_.words[n_ / 8 - 1] = word_;
            word_ = 0;
        }
        return true;
    }
    // A text, after its length.
    bool put(std::string_view text) {
        if (n_ + 1 + text.size() > 32) return false;
        put_byte(static_cast<unsigned char>(text.size()));
        for (char ch : text) put_byte(static_cast<unsigned char>(ch));
        return true;
    }
    VerdictKey done() {
        if (n_ & 7) key_.words[n_ / 8] = word_;
        return key_;
    }

private:
    VerdictKey key_;
    std::uint64_t word_ = 0;
    std::size_t n_ = 0;
};

}  // namespace

std::optional<VerdictKey> verdict_key(AnswerForm form, const Rule& rule, const CallsignParts& parts,
                                      std::string_view answer) {
    if (rule.reads & kReadsCall) return std::nullopt;
    const PartsRead reads = rule.reads_of ? rule.reads_of(parts) & rule.reads : rule.reads;
    KeyWords key;
    key.put_byte(static_cast<unsigned char>(form));
    key.put_byte(static_cast<unsigned char>(rule.id));
    key.put_byte(reads);
    const std::pair<PartsRead, const Piece*> pieces[] = {
        {kReadsFirst, &parts.first}, {kReadsSecond, &parts.second}, {kReadsArea, &parts.area},
        {kReadsThird, &parts.third}, {kReadsFourth, &parts.fourth}, {kReadsTail, &parts.tail},
    };
    for (const auto& [bit, piece] : pieces)
        if ((reads & bit) && !key.put(piece->view())) return std::nullopt;
    const bool suffix = parts.tail.size() == 2 && parts.tail[0] == '/';
    if ((reads & kReadsSuffix) && !key.put(suffix ? parts.tail.view() : std::string_view{})) return std::nullopt;
    if (!key.put(answer)) return std::nullopt;
    return key.done();
}

std::size_t KeptVerdicts::slot_of(const VerdictKey& key) {
    std::uint64_t h = 0;
    for (std::uint64_t w : key.words) h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 54);
}

const KeptVerdict* KeptVerdicts::find(const VerdictKey& key) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = slot_of(key);; i = (i + 1) % kSlots) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.key == key) return &slot.verdict;
    }
}

const KeptVerdict& KeptVerdicts::keep(const VerdictKey& key, const KeptVerdict& verdict) {
    if (slots_.empty()) slots_.resize(kSlots);
    if (used_ == kSlots * 3 / 4) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
    std::size_t i = slot_of(key);
    while (slots_[i].used) i = (i + 1) % kSlots;
    slots_[i] = {true, key, verdict};
    ++used_;
    return slots_[i].verdict;
}

KeptVerdicts& KeptVerdicts::of_thread() {
    thread_local KeptVerdicts kept;
    return kept;
}

}  // namespace tarven
