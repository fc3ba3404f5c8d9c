// A region given by hand: the answer "ER 136" places a contact whatever the
// rules say of its call.
#include <string>

#include <gtest/gtest.h>

#include "answers/answer_sheet.h"
#include "answers/contact.h"
#include "answers/hand_region.h"

namespace tarven {
namespace {

TEST(HandRegion, OnlyErAndARegionNumberIsARegionGivenByHand) {
    struct Case {
        const char* answer;
        std::optional<RegionNumber> region;
    } cases[] = {
        {"ER 136", 136}, {"er136", 136}, {" ER  7 ", 7}, {"ER 242", 242}, {"ER 1", 1},
        {"ER 0", std::nullopt}, {"ER 243", std::nullopt}, {"ER", std::nullopt}, {"ER 1a", std::nullopt},
        {"136", std::nullopt}, {"E 136", std::nullopt}, {"ER 0136", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(region_by_hand(c.answer), c.region);
    }
}

ContactFields fields_of(const char* call, const char* answer = nullptr) {
    ContactFields f;
    f.call = call;
    f.qso_date = "20240101";
    if (answer) f.answer = answer;
    return f;
}

TEST(HandRegion, TheAnswerPlacesAContactWhateverTheRulesSay) {
    SheetAnswers book;
    ASSERT_FALSE(book.load("sheet.tsv", "call\tanswer\nTO5X\tER 200\n").has_value());
    JudgeSettings settings;
    settings.answers = &book;
    struct Case {
        ContactFields fields;
        RegionNumber region;
        const char* from;
    } cases[] = {
        {fields_of("GB2XYZ", "ER 136"), 136, "APP_TARVEN_ANSWER"},  // the rules ask a county
        {fields_of("W1AW", "er 12"), 12, "APP_TARVEN_ANSWER"},      // not in the EU for the rules
        {fields_of("DL1ABC", "ER 60"), 60, "APP_TARVEN_ANSWER"},    // against the rules' own region
        {fields_of("TO5X"), 200, "sheet.tsv"},                       // the rules cannot place it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.fields.call);
        const Contact contact = judge_contact(c.fields, settings);
        EXPECT_EQ(contact.status, ContactStatus::placed);
        EXPECT_EQ(contact.region, c.region);
        EXPECT_TRUE(contact.by_hand);
        EXPECT_EQ(contact.answer_from, c.from);
        EXPECT_EQ(status_text(contact), "placed: by hand");
    }
    // One judge reused forgets it for the next record.
    ContactJudge judge(settings);
    EXPECT_TRUE(judge.judge(fields_of("GB2XYZ", "ER 136")).by_hand);
    const Contact& next = judge.judge(fields_of("DL1ABC", "C"));
    EXPECT_FALSE(next.by_hand);
    EXPECT_EQ(status_text(next), "");
    // A validity that the rules know still applies.
    ContactFields early = fields_of("OE1ABC", "ER 160");
    early.qso_date = "19900101";
    EXPECT_EQ(judge_contact(early).status, ContactStatus::before_validity);
}

}  // namespace
}  // namespace tarven
