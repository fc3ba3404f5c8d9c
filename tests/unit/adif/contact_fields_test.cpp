// Which fields of a record the award reads: by name in any case, the first
// of each name, and whether the record carries earlier annotations.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"

namespace tarven {
namespace {

// One record read from its text; its fields point into the text.
struct Record {
    explicit Record(std::string_view text) : segments(read_segments(text)), segment(segments.at(0)) {}
    std::vector<AdifSegment> segments;
    const AdifSegment& segment;
};

TEST(ContactFields, NamesInAnyCaseTheFirstOfEach) {
    // BALL, QSO_TIME and APP_TARVEN_XR have the length and the last letter
    // of a name the award reads, and are none of them.
    const Record r(
        "<BALL:1>z <QSO_TIME:4>1200 <APP_TARVEN_XR:1>q "
        "<call:5>I1ABC <Call:5>I2ABC <qso_date:8>20200101 <App_Tarven_Answer:2>TO <darc_dok:3>C01 <STATE:2>AO "
        "<iota:6>EU-052 <QSL_rcvd:1>Y <lotw_QSL_RCVD:1>V <CALLS:1>x <STATEX:1>y <EOR>");
    bool annotated = true;
    const ContactFields f = contact_fields(r.segment, &annotated);
    EXPECT_EQ(f.call, "I1ABC");
    EXPECT_EQ(f.qso_date, "20200101");
    EXPECT_EQ(f.answer, "TO");
    EXPECT_EQ(f.darc_dok, "C01");
    EXPECT_EQ(f.state, "AO");
    EXPECT_EQ(f.iota, "EU-052");
    EXPECT_EQ(f.qsl_rcvd, "Y");
    EXPECT_EQ(f.lotw_qsl_rcvd, "V");
    EXPECT_FALSE(annotated);
}

TEST(ContactFields, EveryFieldSetAgainForTheNextRecord) {
    ContactFields f;
    const Record first("<CALL:5>I1ABC <STATE:2>TO <EOR>");
    read_contact_fields(first.segment, f);
    const Record second("<CALL:4>W1AW <app_tarven_er_name:1>x <EOR>");
    bool annotated = false;
    read_contact_fields(second.segment, f, &annotated);
    EXPECT_EQ(f.call, "W1AW");
    EXPECT_FALSE(f.state.has_value());
    EXPECT_TRUE(annotated);
}

TEST(ContactFields, AnnotationFieldsAreTheThreeTheProgramWrites) {
    for (const char* name : {"APP_TARVEN_ER", "app_tarven_er_name", "App_Tarven_Status"})
        EXPECT_TRUE(is_annotation_field(name)) << name;
    for (const char* name : {"APP_TARVEN_ANSWER", "APP_TARVEN_E", "APP_TARVEN_ERS", "APP_TARVEN_XR", "CALL", ""})
        EXPECT_FALSE(is_annotation_field(name)) << name;
}

}  // namespace
}  // namespace tarven
