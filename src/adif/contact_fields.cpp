// The fields the program reads, found by comparing names as ADIF does: equal
// but for the case of their letters.
#include "adif/contact_fields.h"

#include <array>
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

}  // namespace

bool is_annotation_field(std::string_view name) {
    const std::size_t entry = entry_of(name);
    return entry > kNamedCount && same_letters(name, kAnnotationFields[entry - 1 - kNamedCount]);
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
        if (!same_letters(field.name, named.name)) return FieldRole::other;
        if (!slot) slot = field.value;
        return FieldRole::read;
    }
    return same_letters(field.name, kAnnotationFields[entry - 1 - kNamedCount]) ? FieldRole::annotation
                                                                                 : FieldRole::other;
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
        if (!slot && same_letters(field.name, named.name)) slot = field.value;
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
