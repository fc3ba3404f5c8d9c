// The services' XML answers read as their developer pages describe them,
// and every answer that is not one (cut short, declaring a DTD, another
// document) refused rather than searched for text.
#include <gtest/gtest.h>

#include <string>

#include "callbook/callbook_client.h"

namespace tarven {
namespace {

using Kind = ServiceReply::Kind;

std::string hamqth(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.8\" xmlns=\"https://www.hamqth.com\">" + body + "</HamQTH>";
}
std::string qrz(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<QRZDatabase version=\"1.34\" "
           "xmlns=\"http://xmldata.qrz.com\">" +
           body + "</QRZDatabase>";
}

struct ReplyCase {
    const char* name;
    CallbookService service;
    std::string xml;
    Kind kind;
    const char* message_or_session;
};

class ServiceReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(ServiceReplies, ReadsTheKindAndTheServicesWords) {
    const ReplyCase& t = GetParam();
    const ServiceReply r = read_service_reply(t.service, t.xml);
    EXPECT_EQ(r.kind, t.kind) << r.message;
    if (t.kind == Kind::session) {
        EXPECT_EQ(r.session, t.message_or_session);
    } else if (t.kind != Kind::malformed) {
        EXPECT_EQ(r.message, t.message_or_session);
    }
}

const std::string kBillionLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE HamQTH [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
    "<HamQTH><search><callsign>x</callsign><qth>&b;</qth></search></HamQTH>";
const std::string kExternalEntity =
    "<?xml version=\"1.0\"?><!DOCTYPE QRZDatabase [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
    "<QRZDatabase><Callsign><call>X</call><addr2>&x;</addr2></Callsign></QRZDatabase>";

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceReplies,
    testing::Values(
        ReplyCase{"HamqthSession", CallbookService::hamqth,
                  hamqth("<session><session_id>09b0ae90050be03c452ad235a1f2915ad684393c</session_id></session>"),
                  Kind::session, "09b0ae90050be03c452ad235a1f2915ad684393c"},
        ReplyCase{"HamqthWrongPassword", CallbookService::hamqth,
                  hamqth("<session><error>Wrong user name or password</error></session>"), Kind::wrong_login,
                  "Wrong user name or password"},
        ReplyCase{"HamqthExpired", CallbookService::hamqth,
                  hamqth("<session><error>Session does not exist or expired</error></session>"), Kind::expired,
                  "Session does not exist or expired"},
        ReplyCase{"HamqthNotFound", CallbookService::hamqth, hamqth("<session><error>Callsign not found</error></session>"),
                  Kind::not_found, "Callsign not found"},
        ReplyCase{"QrzSession", CallbookService::qrz,
                  qrz("<Session><Key>2331uf894c4bd29f3923f3bacf02c532d7bd9</Key><Count>123</Count></Session>"),
                  Kind::session, "2331uf894c4bd29f3923f3bacf02c532d7bd9"},
        ReplyCase{"QrzWrongPassword", CallbookService::qrz, qrz("<Session><Error>Username/password incorrect</Error></Session>"),
                  Kind::wrong_login, "Username/password incorrect"},
        ReplyCase{"QrzTimeout", CallbookService::qrz, qrz("<Session><Error>Session Timeout</Error></Session>"),
                  Kind::expired, "Session Timeout"},
        ReplyCase{"QrzNotFound", CallbookService::qrz, qrz("<Session><Error>Not found: F9ZZZ</Error><Key>k</Key></Session>"),
                  Kind::not_found, "Not found: F9ZZZ"},
        ReplyCase{"QrzUsedUp", CallbookService::qrz,
                  qrz("<Session><Error>You have exceeded your daily lookup limit</Error></Session>"), Kind::used_up,
                  "You have exceeded your daily lookup limit"},
        ReplyCase{"OtherError", CallbookService::hamqth, hamqth("<session><error>Server busy</error></session>"),
                  Kind::refused, "Server busy"},
        // What is not the service's XML.
        ReplyCase{"CutShort", CallbookService::hamqth, hamqth("<search><callsign>dl1abc").substr(0, 60), Kind::malformed, ""},
        ReplyCase{"NotXml", CallbookService::qrz, "<html><body>502 Bad Gateway</body></html>", Kind::malformed, ""},
        ReplyCase{"OtherServicesXml", CallbookService::qrz, hamqth("<session><session_id>k</session_id></session>"),
                  Kind::malformed, ""},
        ReplyCase{"EntityExpansion", CallbookService::hamqth, kBillionLaughs, Kind::malformed, ""},
        ReplyCase{"ExternalEntity", CallbookService::qrz, kExternalEntity, Kind::malformed, ""},
        ReplyCase{"NeitherSessionNorStation", CallbookService::hamqth, hamqth("<session></session>"), Kind::malformed,
                  ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(ServiceReplies, ReadTheFieldsOfAStation) {
    const ServiceReply h = read_service_reply(
        CallbookService::hamqth,
        hamqth("<search><callsign>dl1abc</callsign><qth>Muenchen</qth><country>Germany</country><adif>230</adif>"
               "<grid>JN58td</grid><adr_city>M&#252;nchen</adr_city><adr_zip> 80331 </adr_zip><dok>C01</dok>"
               "<latitude>48.14</latitude><longitude>11.58</longitude></search>"));
    ASSERT_EQ(h.kind, Kind::station);
    EXPECT_EQ(h.zip, "80331");
    EXPECT_EQ(h.city, "M\xC3\xBCnchen");
    EXPECT_EQ(h.dok, "C01");
    EXPECT_EQ(h.dxcc, 230);
    EXPECT_EQ(h.grid, "JN58td");
    EXPECT_EQ(h.latitude, "48.14");
    EXPECT_EQ(h.country, "Germany");

    const ServiceReply q = read_service_reply(
        CallbookService::qrz,
        qrz("<Callsign><call>G4ABC</call><addr2>Ryde</addr2><zip>PO33 1AA</zip><county>Isle of Wight</county>"
            "<country>England</country><dxcc>223</dxcc><lat>50.7</lat><lon>-1.16</lon></Callsign>"
            "<Session><Key>k</Key><Error>A subscription is required to access the complete record.</Error></Session>"));
    ASSERT_EQ(q.kind, Kind::station);  // a record with a note is a record
    EXPECT_EQ(q.city, "Ryde");
    EXPECT_EQ(q.county, "Isle of Wight");
    EXPECT_EQ(q.dxcc, 223);
    EXPECT_EQ(q.longitude, "-1.16");
}

}  // namespace
}  // namespace tarven
