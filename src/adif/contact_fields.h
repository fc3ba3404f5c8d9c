// Which fields of a record the award reads, by name in any case: a table of
// names to the members of ContactFields. Nothing here judges a contact.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "adif/adif_reader.h"

namespace tarven {

// The fields of a record that the award needs (the first of each name).
struct ContactFields {
    std::optional<std::string_view> call;
    std::optional<std::string_view> qso_date;
    std::optional<std::string_view> answer;    // APP_TARVEN_ANSWER
    std::optional<std::string_view> darc_dok;  // DARC_DOK
    std::optional<std::string_view> state;     // STATE
    std::optional<std::string_view> iota;      // IOTA
    std::optional<std::string_view> qsl_rcvd;
    std::optional<std::string_view> lotw_qsl_rcvd;
};

// The fields the annotation writes, and replaces when they are there already.
inline constexpr std::string_view kRegionField = "APP_TARVEN_ER";
inline constexpr std::string_view kRegionNameField = "APP_TARVEN_ER_NAME";
inline constexpr std::string_view kStatusField = "APP_TARVEN_STATUS";
inline constexpr std::string_view kAnswerField = "APP_TARVEN_ANSWER";

// True for APP_TARVEN_ER, APP_TARVEN_ER_NAME and APP_TARVEN_STATUS (any case).
bool is_annotation_field(std::string_view name);

// What a field is to the award: one it reads, an annotation, or neither.
enum class FieldRole : std::uint8_t { other, read, annotation };

// One field of a record into `fields`, unless one of its name came before.
FieldRole read_contact_field(const AdifField& field, ContactFields& fields);
// Every field of `fields` unset, for the next record.
void clear_contact_fields(ContactFields& fields);

// The fields of a record; `annotated` tells whether it carries annotations.
ContactFields contact_fields(const AdifSegment& record, bool* annotated = nullptr);
// The same into `fields`, for a loop over records: every field is set.
void read_contact_fields(const AdifSegment& record, ContactFields& fields, bool* annotated = nullptr);

}  // namespace tarven
