// Contacts judged with the answers files: where their answer stands among
// the record's own fields, what a refusal names, and one judge reused with
// the answers files against judging afresh.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "answers/annotate.h"
#include "answers/answer_sheet.h"
#include "answers/contact.h"

namespace tarven {
namespace {

SheetAnswers book_of(std::string_view name, std::string_view text) {
    SheetAnswers book;
    EXPECT_FALSE(book.load(name, text).has_value());
    return book;
}

ContactFields fields_of(const char* call, const char* answer = nullptr, const char* dok = nullptr,
                        const char* state = nullptr) {
    ContactFields f;
    f.call = call;
    f.qso_date = "20240101";
    if (answer) f.answer = answer;
    if (dok) f.darc_dok = dok;
    if (state) f.state = state;
    return f;
}

TEST(AnswersJudging, TheBookComesAfterTheRecordsOwnAnswerAndBeforeItsOtherFields) {
    const SheetAnswers book = book_of("sheet.tsv", "call\tanswer\nDL1ABC\tC\nI1ABC\tTO\nF5ABC\t999\n");
    struct Case {
        ContactFields fields;
        ContactStatus status;
        RegionNumber region;  // placed: which, by which answer
        std::string from;
    };
    const Case cases[] = {
        // The book answers where the record gives nothing.
        {fields_of("DL1ABC"), ContactStatus::placed, judge_contact(fields_of("DL1ABC", "C")).region, "sheet.tsv"},
        // Lower case and blanks in the log still find the call.
        {fields_of(" dl1abc "), ContactStatus::placed, judge_contact(fields_of("DL1ABC", "C")).region, "sheet.tsv"},
        // APP_TARVEN_ANSWER wins over the book.
        {fields_of("DL1ABC", "K"), ContactStatus::placed, judge_contact(fields_of("DL1ABC", "K")).region,
         "APP_TARVEN_ANSWER"},
        // The book wins over DARC_DOK and STATE.
        {fields_of("DL1ABC", nullptr, "K01"), ContactStatus::placed, judge_contact(fields_of("DL1ABC", "C")).region,
         "sheet.tsv"},
        {fields_of("I1ABC", nullptr, nullptr, "MI"), ContactStatus::placed,
         judge_contact(fields_of("I1ABC", nullptr, nullptr, "TO")).region, "sheet.tsv"},
        // A call the book does not hold keeps its own fields.
        {fields_of("DL2ABC", nullptr, "K01"), ContactStatus::placed, judge_contact(fields_of("DL2ABC", "K")).region,
         "DARC_DOK"},
        // The book's answer refused.
        {fields_of("F5ABC"), ContactStatus::refused, kNoRegion, "sheet.tsv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.fields.call));
        const Contact contact = judge_contact(c.fields, &book);
        EXPECT_EQ(contact_status_name(contact.status), contact_status_name(c.status));
        EXPECT_EQ(contact.region, c.region);
        EXPECT_EQ(contact.answer_from, c.from);
        EXPECT_EQ(contact.answer_line > 0, c.from == "sheet.tsv");
    }
    // Without the book nothing changes.
    EXPECT_EQ(judge_contact(fields_of("DL1ABC")).status, ContactStatus::needs_answer);
}

TEST(AnswersJudging, ARefusedAnswerFromAFileNamesItsFileAndLine) {
    const SheetAnswers book = book_of("my sheet.tsv", "# answers\ncall\tanswer\n\nF5ABC\t999\n");
    const Contact c = judge_contact(fields_of("F5ABC"), &book);
    ASSERT_EQ(c.status, ContactStatus::refused);
    EXPECT_EQ(status_text(c).rfind("refused: '999' from my sheet.tsv:4: ", 0), 0u) << status_text(c);
    const Contact own = judge_contact(fields_of("F5ABC", "999"), &book);
    EXPECT_EQ(status_text(own).rfind("refused: '999' from APP_TARVEN_ANSWER: ", 0), 0u) << status_text(own);
}

// One judge reused against judging afresh, with a book: the same call comes
// with and without its own answer and fields, and calls the book holds come
// between calls it does not.
TEST(AnswersJudging, AJudgeReusedWithABookAgreesWithJudgingAfresh) {
    std::string sheet = "call\tanswer\n";
    const char* calls[] = {"DL1ABC", "G3ABC", "F5ABC", "I1ABC", "EI2ABC", "SM7ABC"};
    const char* book_answers[] = {"C", "41", "999", "TO", "6", "x"};
    std::vector<std::string> texts;
    for (int i = 0; i < 12000; ++i) {
        texts.push_back(std::string(calls[i % 6]) + std::to_string(i % 3000));
        if (i < 3000 && i % 3 != 0) sheet += texts.back() + "\t" + book_answers[(i / 6) % 6] + "\n";
    }
    const SheetAnswers book = book_of("s.tsv", sheet);
    const char* own_answers[] = {nullptr, "K", nullptr, "1"};
    ContactJudge judge(&book);
    ContactJudge plain;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t k = (i * 7919 + static_cast<std::size_t>(round) * 104729) % texts.size();
            const ContactFields fields = fields_of(texts[k].c_str(), own_answers[(i + k) % 4],
                                                   (i % 5 == 0) ? "C01" : nullptr);
            const Contact& reused = judge.judge(fields);
            const Contact fresh = judge_contact(fields, &book);
            ASSERT_EQ(contact_status_name(reused.status), contact_status_name(fresh.status)) << texts[k];
            ASSERT_EQ(reused.region, fresh.region) << texts[k];
            ASSERT_EQ(reused.answer, fresh.answer) << texts[k];
            ASSERT_EQ(reused.answer_line, fresh.answer_line) << texts[k];
            ASSERT_EQ(status_text(reused), status_text(fresh)) << texts[k];
            // A judge without the book shares nothing with one that has it.
            const Contact& without = plain.judge(fields);
            ASSERT_EQ(status_text(without), status_text(judge_contact(fields))) << texts[k];
        }
    }
    EXPECT_EQ(book.unmatched(), 0u);
}

// A whole log walked with a book against each record walked alone.
TEST(AnswersJudging, AWholeLogAgreesWithItsRecordsOneByOne) {
    const SheetAnswers book = book_of("s.tsv", "call\tanswer\nDL1ABC\tC\nF5ABC\t999\nG3ABC\t11\n");
    std::vector<std::string> records;
    const char* calls[] = {"DL1ABC", "F5ABC", "G3ABC", "EI2ABC", "dl1abc"};
    for (int i = 0; i < 200; ++i) {
        std::string call = calls[i % 5];
        std::string r = "<CALL:" + std::to_string(call.size()) + ">" + call + " <QSO_DATE:8>20240101 ";
        if (i % 7 == 0) r += "<APP_TARVEN_ANSWER:1>K ";
        if (i % 11 == 0) r += "<DARC_DOK:3>K01 ";
        records.push_back(r + "<EOR>\n");
    }
    const auto annotated = [&book](const std::string& log) {
        MemorySource in(log);
        StringSink out;
        annotate_log(in, out, [](const LogNotice&) {}, AdifReader::kMaxRecord, JudgeSettings{&book});
        return out.text;
    };
    std::string whole, alone;
    for (const std::string& r : records) {
        whole += r;
        alone += annotated(r);
    }
    EXPECT_EQ(annotated(whole), alone);
    EXPECT_NE(alone.find("from s.tsv:3: "), std::string::npos);
}

}  // namespace
}  // namespace tarven
