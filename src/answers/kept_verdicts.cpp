/*
 * Packs what a verdict depends on into a six-word key and keeps verdicts under it in a hash table
 * with linear probing. A caller builds the key, tries find, and on a miss judges the answer and
 * hands the result to keep. Calls that differ only in parts the rule does not read get equal keys
 * and so share a verdict. The table belongs to one thread, so it takes no lock.
 */
#include "answers/kept_verdicts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace tarven {

namespace {

// A part of at most two characters as its length and characters.
std::uint64_t piece_bits(const Piece& piece) {
    const std::string_view v = piece.view();
    std::uint64_t bits = v.size();
    if (!v.empty()) bits |= std::uint64_t{static_cast<unsigned char>(v[0])} << 8;
    if (v.size() > 1) bits |= std::uint64_t{static_cast<unsigned char>(v[1])} << 16;
    return bits;
}

std::uint64_t load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
std::uint64_t load4(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// The first 8 bytes of `text` (of at most 16) as a word, zeros past its
// end, and the rest in `rest`: loaded whole from the text, each byte at its
// place (overlapping loads give each byte the same value).
std::uint64_t text_words(std::string_view text, std::uint64_t& rest) {
    // The shifts below count bytes from the low end of a word.
    static_assert(std::endian::native == std::endian::little);
    const char* p = text.data();
    const std::size_t n = text.size();
    rest = 0;
    if (n == 0) return 0;
    if (n >= 8) {
        // For 11 bytes this loads bytes 3 to 10 and shifts out the five already in the first word.
        if (n > 8) rest = load8(p + n - 8) >> (8 * (16 - n));
        return load8(p);
    }
    if (n >= 4) return load4(p) | load4(p + n - 4) << (8 * (n - 4));
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
    // One byte is read three times, two as 0, 1, 1, and three as 0, 1, 2, so none lies past the
    // end.
    return byte(0) | byte(n / 2) | byte(n - 1);
}

}  // namespace

std::optional<VerdictKey> verdict_key(AnswerForm form, const Rule& rule, const CallsignParts& parts,
                                      std::string_view answer) {
    if ((rule.reads & kReadsCall) || answer.size() > kLongestKeptAnswer) return std::nullopt;
    // An empty part packs to 0 just as an unread one does; the mask stored in the first word tells
    // them apart.
    const PartsRead reads = rule.reads_of ? rule.reads_of(parts) & rule.reads : rule.reads;
    const auto part = [reads](PartsRead bit, const Piece& piece) { return reads & bit ? piece_bits(piece) : 0; };
    const bool suffix = parts.tail.size() == 2 && parts.tail[0] == '/';
    VerdictKey key;
    key.words[0] = static_cast<std::uint64_t>(form) | std::uint64_t{static_cast<std::uint8_t>(rule.id)} << 8 |
                   std::uint64_t{reads} << 16 | std::uint64_t{answer.size()} << 24 |
                   part(kReadsFirst, parts.first) << 32;
    key.words[1] = part(kReadsSecond, parts.second) | part(kReadsArea, parts.area) << 24;
    key.words[2] = part(kReadsThird, parts.third) | part(kReadsFourth, parts.fourth) << 24;
    key.words[3] = part(kReadsTail, parts.tail) |
                   ((reads & kReadsSuffix) && suffix ? piece_bits(parts.tail) : 0) << 24;
    key.words[4] = text_words(answer, key.words[5]);
    return key;
}

std::size_t KeptVerdicts::slot_of(const VerdictKey& key) {
    std::uint64_t h = 0;
    for (std::uint64_t w : key.words) h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 54);
}

const KeptVerdict* KeptVerdicts::find(const VerdictKey& key) const {
    if (slots_.empty()) return nullptr;
    // The probe ends because keep leaves at least a quarter of the slots unused.
    for (std::size_t i = slot_of(key);; i = (i + 1) % kSlots) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.key == key) return &slot.verdict;
    }
}

const KeptVerdict& KeptVerdicts::keep(const VerdictKey& key, const KeptVerdict& verdict) {
    if (slots_.empty()) slots_.resize(kSlots);
    // At 768 verdicts all are dropped at once, since freeing single slots would break the probe
    // runs find follows.
    if (used_ == kSlots * 3 / 4) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }
    // Keys are not compared here: one kept twice would take a second slot that find never reaches.
    std::size_t i = slot_of(key);
    while (slots_[i].used) i = (i + 1) % kSlots;
    slots_[i] = {true, key, verdict};
    ++used_;
    // The reference holds until a later keep empties the table.
    return slots_[i].verdict;
}

KeptVerdicts& KeptVerdicts::of_thread() {
    thread_local KeptVerdicts kept;
    return kept;
}

}  // namespace tarven
