// Which fields of a record the program reads: by name in any case, the first
// of each name, and whether the record carries earlier annotations.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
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
    // BALM, RSO_DATD, APP_TARVEN_XR, CANC and SIME_OO share the slot of a
    // name the program reads (CALL, QSO_DATE, APP_TARVEN_ER, BAND,
    // TIME_ON), and are none of them.
    const Record r(
        "<BALM:1>z <RSO_DATD:4>1200 <APP_TARVEN_XR:1>q <CANC:1>c <SIME_OO:1>s "
        "<call:5>I1ABC <Call:5>I2ABC <qso_date:8>20200101 <App_Tarven_Answer:2>TO <darc_dok:3>C01 <STATE:2>AO "
        "<iota:6>EU-052 <QSL_rcvd:1>Y <lotw_QSL_RCVD:1>V <CALLS:1>x <STATEX:1>y "
        "<eqsl_qsl_rcvd:1>R <DCL_QSL_RCVD:1>N <time_on:4>0915 <Band:3>20m <FREQ:6>14.074 <mode:4>MFSK "
        "<SUBMODE:3>FT4 <QSL_SENT:1>Y <EOR>");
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
    EXPECT_EQ(f.eqsl_qsl_rcvd, "R");
    EXPECT_EQ(f.dcl_qsl_rcvd, "N");
    EXPECT_EQ(f.time_on, "0915");
    EXPECT_EQ(f.band, "20m");
    EXPECT_EQ(f.freq, "14.074");
    EXPECT_EQ(f.mode, "MFSK");
    EXPECT_EQ(f.submode, "FT4");
    EXPECT_EQ(f.qsl_sent, "Y");
    EXPECT_FALSE(annotated);
}

TEST(ContactFields, AGivenValueHasItsBlanksTakenOff) {
    // Blanks on either side, one side alone, none; every kind of blank.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {" 20m ", "20m"}, {"20m ", "20m"}, {" 20m", "20m"}, {"20m", "20m"}, {"x", "x"},
        {"\r\n20 m\t", "20 m"}, {"\f20m\v", "20m"}, {"2 0", "2 0"},
    };
    for (const auto& [value, given] : cases) EXPECT_EQ(given_value(value), given) << value;
    for (const std::string_view blank : {"", " ", "  ", "\t\r\n"}) EXPECT_FALSE(given_value(blank).has_value());
    EXPECT_FALSE(given_value(std::nullopt).has_value());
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

// The views' fields are read apart, for the contacts the award keeps: each
// reading sets only its own.
TEST(ContactFields, TheViewsFieldsAreReadApartFromThoseThatJudge) {
    ContactFields f;
    const Record first("<CALL:5>I1ABC <BAND:3>20m <MODE:2>CW <QSL_SENT:1>Y <EOR>");
    read_contact_fields(first.segment, f);
    EXPECT_EQ(f.call, "I1ABC");
    EXPECT_FALSE(f.band.has_value());
    read_view_fields(first.segment, f);
    EXPECT_EQ(f.band, "20m");
    EXPECT_EQ(f.mode, "CW");
    EXPECT_EQ(f.qsl_sent, "Y");

    const Record second("<CALL:4>W1AW <FREQ:5>7.074 <EOR>");
    read_view_fields(second.segment, f);
    EXPECT_EQ(f.call, "I1ABC");  // not the views'
    EXPECT_FALSE(f.band.has_value());
    EXPECT_FALSE(f.mode.has_value());
    EXPECT_EQ(f.freq, "7.074");
    read_contact_fields(second.segment, f);
    EXPECT_EQ(f.call, "W1AW");
    EXPECT_EQ(f.freq, "7.074");
}

TEST(ContactFields, AnnotationFieldsAreTheThreeTheProgramWrites) {
    for (const char* name : {"APP_TARVEN_ER", "app_tarven_er_name", "App_Tarven_Status"})
        EXPECT_TRUE(is_annotation_field(name)) << name;
    for (const char* name : {"APP_TARVEN_ANSWER", "APP_TARVEN_E", "APP_TARVEN_ERS", "APP_TARVEN_XR", "CALL", ""})
        EXPECT_FALSE(is_annotation_field(name)) << name;
}

}  // namespace
}  // namespace tarven
