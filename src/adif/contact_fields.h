// Which fields of a record the program reads, by name in any case: a table
// of names to the members of ContactFields. Nothing here judges a contact.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "adif/adif_reader.h"

namespace tarven {

// The fields of a record that judging a contact and the award need (the
// first of each name).
struct ContactFields {
    std::optional<std::string_view> call;
    std::optional<std::string_view> qso_date;
    std::optional<std::string_view> answer;    // APP_TARVEN_ANSWER
    std::optional<std::string_view> darc_dok;  // DARC_DOK
    std::optional<std::string_view> state;     // STATE
    std::optional<std::string_view> iota;      // IOTA
    std::optional<std::string_view> qsl_rcvd;
    std::optional<std::string_view> lotw_qsl_rcvd;
    std::optional<std::string_view> eqsl_qsl_rcvd;
    std::optional<std::string_view> dcl_qsl_rcvd;
    // Where the worked station was: its locator and its coordinates.
    std::optional<std::string_view> gridsquare;  // GRIDSQUARE
    std::optional<std::string_view> lat;         // LAT, "N045 04.218"
    std::optional<std::string_view> lon;         // LON, "E007 41.214"
    // The award's views (read_view_fields): when, on which band and in
    // which mode, and whether a card went out.
    std::optional<std::string_view> time_on;
    std::optional<std::string_view> band;
    std::optional<std::string_view> freq;
    std::optional<std::string_view> mode;
    std::optional<std::string_view> submode;
    std::optional<std::string_view> qsl_sent;
    std::optional<std::string_view> station_callsign;  // the logging station
    std::optional<std::string_view> operator_call;     // OPERATOR
};

// The fields the annotation writes, and replaces when they are there already.
inline constexpr std::string_view kRegionField = "APP_TARVEN_ER";
inline constexpr std::string_view kRegionNameField = "APP_TARVEN_ER_NAME";
inline constexpr std::string_view kStatusField = "APP_TARVEN_STATUS";
inline constexpr std::string_view kAnswerField = "APP_TARVEN_ANSWER";

// True for APP_TARVEN_ER, APP_TARVEN_ER_NAME and APP_TARVEN_STATUS (any case).
bool is_annotation_field(std::string_view name);

// A field's value without the blanks around it; none when that leaves nothing.
std::optional<std::string_view> given_value(std::optional<std::string_view> value);

// What a field is to the judging: one it reads, an annotation, or neither
// (the views' fields among these).
enum class FieldRole : std::uint8_t { other, read, annotation };

// One field of a record into `fields`, unless one of its name came before;
// only the fields that judge a contact.
FieldRole read_contact_field(const AdifField& field, ContactFields& fields);
// The fields that judge a contact unset, for the next record.
void clear_contact_fields(ContactFields& fields);

// Every field of a record; `annotated` tells whether it carries annotations.
ContactFields contact_fields(const AdifSegment& record, bool* annotated = nullptr);
// For a loop over records, into `fields`: those that judge a contact (CALL
// .. LON), each set; the views' are left as they are.
void read_contact_fields(const AdifSegment& record, ContactFields& fields, bool* annotated = nullptr);
// The views' fields (TIME_ON .. OPERATOR), each set; the others left as
// they are. Read by the award alone, for the contacts it keeps.
void read_view_fields(const AdifSegment& record, ContactFields& fields);

}  // namespace tarven
