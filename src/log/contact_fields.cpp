// The fields the award reads, found by comparing names as ADIF does: equal
// but for the case of their letters.
#include "log/contact_fields.h"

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

// same_letters, with the length and the first letter looked at here: most
// names of a record are none of the names above, and differ in those.
bool is_named(std::string_view name, std::string_view known) {
    return name.size() == known.size() && upper(name[0]) == known[0] && same_letters(name, known);
}

}  // namespace

bool is_annotation_field(std::string_view name) {
    for (std::string_view known : kAnnotationFields) {
        if (is_named(name, known)) return true;
    }
    return false;
}

ContactFields contact_fields(const AdifSegment& record, bool* annotated) {
    ContactFields f;
    read_contact_fields(record, f, annotated);
    return f;
}

void read_contact_fields(const AdifSegment& record, ContactFields& f, bool* annotated) {
    for (const NamedField& named : kNamedFields) (f.*named.slot).reset();
    if (annotated) *annotated = false;
    for (const AdifField& field : record.fields) {
        bool named_here = false;
        for (const NamedField& named : kNamedFields) {
            if (!is_named(field.name, named.name)) continue;
            std::optional<std::string_view>& slot = f.*named.slot;
            if (!slot) slot = field.value;
            named_here = true;
            break;
        }
        if (!named_here && annotated && is_annotation_field(field.name)) *annotated = true;
    }
}

}  // namespace tarven
