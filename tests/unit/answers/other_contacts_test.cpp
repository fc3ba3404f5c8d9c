// The answers a call's contacts carry, for its other contacts: the first
// pass judges only the records that carry an answer field of their own,
// and must gather exactly what judging every record gathers.
#include <gtest/gtest.h>

#include <string>

#include "answers/other_contacts.h"

namespace tarven {
namespace {

// Judges every record, as the first pass did before it told records apart.
class JudgeEvery final : public LogVisitor {
public:
    explicit JudgeEvery(OtherContacts& others) : others_(others) {}
    void judged(const AdifSegment&, const AdifSegment&, const Contact& contact) override { others_.add(contact); }

private:
    OtherContacts& others_;
};

void gather(LogVisitor& visitor, const std::string& log) {
    MemorySource in(log);
    walk_log(in, visitor, [](const LogNotice&) {}, AdifReader::kMaxRecord);
}

TEST(OtherContacts, TheFirstPassGathersWhatJudgingEveryRecordGathers) {
    // Each source that answers a question, a contact of each call without
    // one, and calls whose rules ask nothing.
    const std::string log =
        "<CALL:6>DL1ABC <QSO_DATE:8>20240101 <DARC_DOK:3>C01 <EOR>\n"
        "<CALL:6>DL1ABC <QSO_DATE:8>20240301 <EOR>\n"
        "<CALL:6>SV8ABC <QSO_DATE:8>20240102 <IOTA:6>EU-052 <EOR>\n"
        "<CALL:6>SV8ABC <QSO_DATE:8>20240302 <EOR>\n"
        "<CALL:6>IK1ABC <QSO_DATE:8>20240103 <STATE:2>TO <EOR>\n"
        "<CALL:6>IK1ABC <QSO_DATE:8>20240303 <EOR>\n"
        "<CALL:5>G4XYZ <QSO_DATE:8>20240104 <APP_TARVEN_ANSWER:2>41 <EOR>\n"
        "<CALL:5>G4XYZ <QSO_DATE:8>20240304 <EOR>\n"
        "<CALL:6>OE1XYZ <QSO_DATE:8>20240105 <EOR>\n"
        "<CALL:4>W1AW <QSO_DATE:8>20240106 <EOR>\n";
    OtherContacts fast, plain;
    OtherContactsCollector collector(fast);
    JudgeEvery every(plain);
    gather(collector, log);
    gather(every, log);
    const Date day{2024, 6, 1};
    for (const char* call : {"DL1ABC", "SV8ABC", "IK1ABC", "G4XYZ", "OE1XYZ", "W1AW"}) {
        const auto a = fast.find(call, day);
        const auto b = plain.find(call, day);
        ASSERT_EQ(a.has_value(), b.has_value()) << call;
        if (a) EXPECT_EQ(a->answer, b->answer) << call;
    }
    // Every source was gathered at all.
    for (const char* call : {"DL1ABC", "SV8ABC", "IK1ABC", "G4XYZ"}) EXPECT_TRUE(plain.find(call, day)) << call;
}

}  // namespace
}  // namespace tarven
