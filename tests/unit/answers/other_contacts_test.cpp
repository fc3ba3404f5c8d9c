// The answers a call's contacts carry, for its other contacts: the first
// pass judges only the records that carry an answer field of their own,
// and must gather exactly what judging every record gathers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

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
        if (a) {
            EXPECT_EQ(a->answer, b->answer) << call;
        }
    }
    // Every source was gathered at all.
    for (const char* call : {"DL1ABC", "SV8ABC", "IK1ABC", "G4XYZ"}) EXPECT_TRUE(plain.find(call, day)) << call;
}

// Many calls, some carrying several answers, held to a plain list of what
// was added: the nearest in date, the one met first of two as near, the
// same answer on the same day once, across the table's growth.
TEST(OtherContacts, TheNearestAnswerOfEachCallAgreesWithAPlainList) {
    struct Added {
        std::string call;
        std::optional<Date> date;
        std::string answer;
    };
    std::vector<Added> added;
    OtherContacts others;
    auto add = [&](const std::string& call, std::optional<Date> date, const std::string& answer) {
        Contact c;
        c.status = ContactStatus::placed;
        c.call = call;
        c.date = date;
        c.answer = answer;
        c.answer_from = "STATE";
        others.add(c);
        added.push_back({call, date, answer});
    };
    for (int i = 0; i < 5000; ++i) {
        const std::string call = "I" + std::to_string(i % 10) + "A" + std::to_string(i);
        add(call, Date{2024, 1 + i % 12, 10}, "TO");
        if (i % 3 == 0) add(call, Date{2024, 1 + (i + 5) % 12, 10}, "MI");
        if (i % 7 == 0) add(call, Date{2024, 1 + i % 12, 10}, "TO");  // again: kept once
        if (i % 11 == 0) add(call, std::nullopt, "NA");
        if (i % 13 == 0) add(call, Date{2024, 1 + i % 12, 10}, "GE");  // as near as the first
    }
    // Answers that do not count: another source, or not placed.
    Contact typed;
    typed.status = ContactStatus::placed;
    typed.call = "I1ZZZ";
    typed.answer = "TO";
    typed.answer_from = "book";
    others.add(typed);
    typed.answer_from = "STATE";
    typed.status = ContactStatus::refused;
    others.add(typed);
    EXPECT_FALSE(others.find("I1ZZZ", Date{2024, 1, 1}));

    auto distance = [](const std::optional<Date>& a, const std::optional<Date>& b) -> long {
        if (!a || !b) return (!a && !b) ? 0 : 1L << 40;
        return std::labs(day_number(*a) - day_number(*b));
    };
    for (const std::optional<Date> day : {std::optional<Date>(Date{2024, 6, 1}), std::optional<Date>()}) {
        for (int i = 0; i < 5000; i += 7) {
            const std::string call = "I" + std::to_string(i % 10) + "A" + std::to_string(i);
            const Added* best = nullptr;
            for (const Added& a : added)
                if (a.call == call && (!best || distance(a.date, day) < distance(best->date, day))) best = &a;
            const auto found = others.find(call, day);
            ASSERT_TRUE(found) << call;
            EXPECT_EQ(found->answer, best->answer) << call;
            EXPECT_EQ(found->date, best->date) << call;
        }
    }
    EXPECT_FALSE(others.find("I1A5000", Date{2024, 1, 1}));
}

}  // namespace
}  // namespace tarven
