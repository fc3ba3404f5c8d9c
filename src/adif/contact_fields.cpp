// The fields the award reads, found by comparing names as ADIF does: equal
// but for the case of their letters.
#include "adif/contact_fields.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "text/text.h"

namespace tarven {

namespace {

// Each name the award reads, and the member it goes to. A field read
// later is a line here and a member of ContactFields.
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
};

constexpr std::string_view kAnnotationFields[] = {kRegionField, kRegionNameField, kStatusField};
constexpr std::size_t kNamedCount = std::size(kNamedFields);

// The names above differ in their length and last letter, so that one look
// at a table made from them gives the one name a field may have; that name
// is then compared in full. Other fields mostly find an empty slot.
constexpr std::size_t kSlots = 64;
constexpr std::size_t slot_of(std::string_view name) {
    return (name.size() + static_cast<unsigned char>(upper(name.back()))) % kSlots;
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

FieldRole read_contact_field(const AdifField& field, ContactFields& f) {
    const std::size_t entry = entry_of(field.name);
    if (entry == 0) return FieldRole::other;
    if (entry <= kNamedCount) {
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
    for (const NamedField& named : kNamedFields) (f.*named.slot).reset();
}

ContactFields contact_fields(const AdifSegment& record, bool* annotated) {
    ContactFields f;
    read_contact_fields(record, f, annotated);
    return f;
}

void read_contact_fields(const AdifSegment& record, ContactFields& f, bool* annotated) {
    clear_contact_fields(f);
    bool any = false;
    for (const AdifField& field : record.fields) any |= read_contact_field(field, f) == FieldRole::annotation;
    if (annotated) *annotated = any;
}

}  // namespace tarven
