// The fields the program reads, found by comparing names as ADIF does: equal
// but for the case of their letters.
#include "adif/contact_fields.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <cstdint>
#include <iterator>

#include "text/text.h"

namespace tarven {

namespace {

// Each name the program reads, and the member it goes to: first those
// that judge a contact, then those only the award's views read. A field
// read later is a line here and a member of ContactFields.
struct NamedField {
    std::string_view name;
    std::optional<std::string_view> ContactFields::*slot;
};
constexpr NamedField kNamedFields[] = {
    {"CALL", &ContactFields::call},
    {"QSO_DATE", &ContactFields::qso_date},
    {kAnswerField, &ContactFields::answer},
    {"DARC_DOK", &ContactFields::darc_dok},
    {"STATE", &ContactFields::state},
    {"IOTA", &ContactFields::iota},
    {"QSL_RCVD", &ContactFields::qsl_rcvd},
    {"LOTW_QSL_RCVD", &ContactFields::lotw_qsl_rcvd},
    {"EQSL_QSL_RCVD", &ContactFields::eqsl_qsl_rcvd},
    {"DCL_QSL_RCVD", &ContactFields::dcl_qsl_rcvd},
    {"GRIDSQUARE", &ContactFields::gridsquare},
    {"LAT", &ContactFields::lat},
    {"LON", &ContactFields::lon},
    // The views'.
    {"TIME_ON", &ContactFields::time_on},
    {"BAND", &ContactFields::band},
    {"FREQ", &ContactFields::freq},
    {"MODE", &ContactFields::mode},
    {"SUBMODE", &ContactFields::submode},
    {"QSL_SENT", &ContactFields::qsl_sent},
    {"STATION_CALLSIGN", &ContactFields::station_callsign},
    {"OPERATOR", &ContactFields::operator_call},
};

constexpr std::string_view kAnnotationFields[] = {kRegionField, kRegionNameField, kStatusField};
constexpr std::size_t kNamedCount = std::size(kNamedFields);
constexpr std::size_t kJudgedCount = 13;  // CALL .. LON
static_assert(kNamedFields[kJudgedCount - 1].slot == &ContactFields::lon, "the judged fields come first");

// The names above differ in seven times their length plus their first and
// last letters, so that one look at a table made from them gives the one
// name a field may have; that name is then compared in full. Other fields mostly find an empty slot.
constexpr std::size_t kSlots = 128;
constexpr std::size_t slot_of(std::string_view name) {
    return (7 * name.size() + static_cast<unsigned char>(upper(name.front())) +
            static_cast<unsigned char>(upper(name.back()))) %
           kSlots;
}

// Each slot: 0 when empty, 1 + the index of a named field, or
// 1 + kNamedCount + the index of an annotation field.
struct SlotTable {
    std::array<std::uint8_t, kSlots> slots{};
    bool clash = false;
};
constexpr SlotTable kSlotTable = [] {
    SlotTable t;
    std::size_t entry = 0;
    auto put = [&t, &entry](std::string_view name) {
        std::uint8_t& slot = t.slots[slot_of(name)];
        if (slot != 0) t.clash = true;
        slot = static_cast<std::uint8_t>(++entry);
    };
    for (const NamedField& f : kNamedFields) put(f.name);
    for (std::string_view name : kAnnotationFields) put(name);
    return t;
}();
static_assert(!kSlotTable.clash, "two field names share a slot: change slot_of");

// The entry a field's name may be: 0 when none.
std::size_t entry_of(std::string_view name) { return name.empty() ? 0 : kSlotTable.slots[slot_of(name)]; }

// A name's bytes as three words that together hold every byte: from its
// start, from 8 on and its last 8 (4 and 4 below 8 bytes, byte by byte
// below 4), each as the machine loads it (the table's built alike).
struct NameWords {
    std::uint64_t w[3]{};
};
template <std::size_t Width>
constexpr std::uint64_t word_at(const char* p, std::size_t at) {
    if (!std::is_constant_evaluated()) {
        if constexpr (Width == 8) {
            std::uint64_t w;
            std::memcpy(&w, p + at, 8);
            return w;
        } else if constexpr (Width == 4) {
            std::uint32_t w;
            std::memcpy(&w, p + at, 4);
            return w;
        } else {
            return static_cast<unsigned char>(p[at]);
        }
    }
    // The table's words: little-endian, as the loads above on this machine.
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < Width; ++i) w |= std::uint64_t{static_cast<unsigned char>(p[at + i])} << (8 * i);
    return w;
}
constexpr NameWords name_words(const char* p, std::size_t n) {
    if (n >= 8) return {{word_at<8>(p, 0), word_at<8>(p, n > 16 ? 8 : n - 8), word_at<8>(p, n - 8)}};
    if (n >= 4) return {{word_at<4>(p, 0), word_at<4>(p, n - 4), 0}};
    return {{word_at<1>(p, 0), word_at<1>(p, n / 2), word_at<1>(p, n - 1)}};
}

// A name the program reads, ready to be compared with a field's: a byte
// of the field's name matches a letter of it with its case bit (0x20) set
// or not, and any other byte exactly. Comparing the words costs a few
// instructions where going through the bytes cost some ten a byte.
struct FoldedName {
    std::size_t size = 0;
    NameWords mask;    // 0x20 at each letter
    NameWords folded;  // the name with that bit set
};
constexpr std::size_t kLongestName = 24;
constexpr FoldedName folded_name(std::string_view name) {
    char mask[kLongestName]{}, folded[kLongestName]{};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        mask[i] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? 0x20 : 0;
        folded[i] = static_cast<char>(c | mask[i]);
    }
    return {name.size(), name_words(mask, name.size()), name_words(folded, name.size())};
}

// The named fields' names, then the annotation's, in the slots' order.
constexpr auto kFoldedNames = [] {
    std::array<FoldedName, kNamedCount + std::size(kAnnotationFields)> all{};
    std::size_t i = 0;
    for (const NamedField& f : kNamedFields) all[i++] = folded_name(f.name);
    for (std::string_view name : kAnnotationFields) all[i++] = folded_name(name);
    return all;
}();
static_assert([] {
    for (const NamedField& f : kNamedFields)
        if (f.name.size() > kLongestName || f.name.empty()) return false;
    for (std::string_view name : kAnnotationFields)
        if (name.size() > kLongestName) return false;
    return true;
}());

// Whether `name` is the name of `entry` (1 + its index above), in any case.
bool is_entry(std::string_view name, std::size_t entry) {
    const FoldedName& f = kFoldedNames[entry - 1];
    if (name.size() != f.size) return false;
    const NameWords w = name_words(name.data(), name.size());
    return ((w.w[0] | f.mask.w[0]) == f.folded.w[0]) & ((w.w[1] | f.mask.w[1]) == f.folded.w[1]) &
           ((w.w[2] | f.mask.w[2]) == f.folded.w[2]);
}

}  // namespace

bool is_annotation_field(std::string_view name) {
    const std::size_t entry = entry_of(name);
    return entry > kNamedCount && is_entry(name, entry);
}

std::optional<std::string_view> given_value(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    const std::string_view v = trim_space(*value);
    if (v.empty()) return std::nullopt;
    return v;
}

FieldRole read_contact_field(const AdifField& field, ContactFields& f) {
    const std::size_t entry = entry_of(field.name);
    if (entry == 0) return FieldRole::other;
    if (entry <= kNamedCount) {
        // The views' fields are read by read_view_fields, for the contacts
        // the award keeps.
        if (entry > kJudgedCount) return FieldRole::other;
        const NamedField& named = kNamedFields[entry - 1];
        std::optional<std::string_view>& slot = f.*named.slot;
        if (!is_entry(field.name, entry)) return FieldRole::other;
        if (!slot) slot = field.value;
        return FieldRole::read;
    }
    return is_entry(field.name, entry) ? FieldRole::annotation : FieldRole::other;
}

void clear_contact_fields(ContactFields& f) {
    for (std::size_t i = 0; i < kJudgedCount; ++i) (f.*kNamedFields[i].slot).reset();
}

ContactFields contact_fields(const AdifSegment& record, bool* annotated) {
    ContactFields f;
    read_contact_fields(record, f, annotated);
    read_view_fields(record, f);
    return f;
}

namespace {

// The first field of each name of entries [from, to) into `f`; the others
// left as they are.
void read_fields(const AdifSegment& record, ContactFields& f, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) (f.*kNamedFields[i].slot).reset();
    for (const AdifField& field : record.fields) {
        const std::size_t entry = entry_of(field.name);
        if (entry <= from || entry > to) continue;
        const NamedField& named = kNamedFields[entry - 1];
        std::optional<std::string_view>& slot = f.*named.slot;
        if (!slot && is_entry(field.name, entry)) slot = field.value;
    }
}

}  // namespace

void read_contact_fields(const AdifSegment& record, ContactFields& f, bool* annotated) {
    clear_contact_fields(f);
    bool any = false;
    for (const AdifField& field : record.fields) any |= read_contact_field(field, f) == FieldRole::annotation;
    if (annotated) *annotated = any;
}

void read_view_fields(const AdifSegment& record, ContactFields& f) {
    read_fields(record, f, kJudgedCount, kNamedCount);
}

}  // namespace tarven
