// The fields of a record that a contact is judged by: found by their names
// in any case, never by a near miss, and the annotation's own fields told
// apart.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"

namespace tarven {
namespace {

TEST(ContactFields, FoundByTheirNamesInAnyCaseAndNoOthers) {
    // Which field of ContactFields a value lands in; "annotation" for the
    // fields the annotation replaces; "" for none.
    auto landed = [](std::string_view name) -> std::string {
        const std::string log = "<" + std::string(name) + ":2>xy <EOR>";
        const std::vector<AdifSegment> read = read_segments(log);
        if (read.empty() || read[0].fields.size() != 1) return "unread";
        const AdifSegment& record = read[0];
        bool annotated = false;
        const ContactFields f = contact_fields(record, &annotated);
        EXPECT_EQ(annotated, is_annotation_field(name)) << name;
        const std::pair<const char*, const std::optional<std::string_view>*> slots[] = {
            {"call", &f.call},     {"qso_date", &f.qso_date}, {"answer", &f.answer},
            {"darc_dok", &f.darc_dok}, {"state", &f.state},  {"iota", &f.iota},
            {"qsl_rcvd", &f.qsl_rcvd}, {"lotw_qsl_rcvd", &f.lotw_qsl_rcvd},
            {"eqsl_qsl_rcvd", &f.eqsl_qsl_rcvd}, {"dcl_qsl_rcvd", &f.dcl_qsl_rcvd},
            {"gridsquare", &f.gridsquare}, {"lat", &f.lat}, {"lon", &f.lon},
            {"band", &f.band}, {"station_callsign", &f.station_callsign},
        };
        std::string found = annotated ? "annotation" : "";
        for (const auto& [slot, value] : slots) {
            if (*value) found += found.empty() ? slot : std::string("+") + slot;
        }
        return found;
    };
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"CALL", "call"}, {"call", "call"}, {"cAlL", "call"}, {"IOTA", "iota"}, {"State", "state"},
        {"QSO_DATE", "qso_date"}, {"qsl_rcvd", "qsl_rcvd"}, {"DARC_DOK", "darc_dok"},
        {"LOTW_QSL_RCVD", "lotw_qsl_rcvd"}, {"app_tarven_answer", "answer"},
        {"APP_TARVEN_ER", "annotation"}, {"APP_TARVEN_ER_NAME", "annotation"}, {"App_Tarven_Status", "annotation"},
        // Near misses: one byte off, the case bit on a non-letter, a byte
        // that sets to '_' or to a small letter, too short or too long.
        {"CALM", ""}, {"CAL", ""}, {"CALLS", ""}, {"XCALL", ""}, {"C_LL", ""}, {"QSO-DATE", ""},
        {"QSO\x7f" "DATE", ""}, {"QSODATE_", ""}, {"QSL_RCVE", ""}, {"DARC_DOC", ""}, {"STATF", ""},
        {"@PP_TARVEN_ER", ""}, {"APP_TARVEN_E", ""}, {"APP_TARVEN_ERR", ""}, {"APP_TARVEN_ANSWEX", ""},
        {"APP_TARVEN_STATU\xd3", ""}, {"LOTW_QSL\x7fRCVD", ""}, {"APP_TARVEN_ER_NAMES", ""},
        {"BAND", "band"}, {"NAME", ""}, {"RST_SENT", ""},
        // Each length compared in its own way: 3 bytes, 4 to 7, 8 to 16
        // and past 16; a byte off at the start, the middle and the end.
        {"GridSquare", "gridsquare"}, {"lat", "lat"}, {"LoN", "lon"}, {"Eqsl_Qsl_Rcvd", "eqsl_qsl_rcvd"},
        {"DCL_QSL_RCVD", "dcl_qsl_rcvd"}, {"station_CALLSIGN", "station_callsign"},
        {"KAT", ""}, {"LBT", ""}, {"LAU", ""}, {"L\x01T", ""}, {"LO\x0e", ""}, {"GRIDSQUARF", ""},
        {"HRIDSQUARE", ""}, {"GRIDS\x11UARE", ""}, {"GRIDSQUAR\x05", ""}, {"STATION_CALLSIGM", ""},
        {"STATION\x7f" "CALLSIGN", ""}, {"DCL_QSL_RCVE", ""}, {"ECL_QSL_RCVD", ""}, {"DCL_QSL\x7fRCVD", ""},
        {"APP_TARVEN_ER_NAMF", ""}, {"APP_TARVXN_ANSWER", ""}, {"APP_TARVEM_ER_NAME", ""}, {"APP_TARVEN_ER\x7fNAME", ""}, {"APP_TARVEN_AN\x13WER", ""},
    };
    for (const auto& [name, slot] : cases) EXPECT_EQ(landed(name), slot) << name;
}

}  // namespace
}  // namespace tarven
