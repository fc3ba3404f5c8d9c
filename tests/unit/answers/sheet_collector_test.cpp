// Which contacts of a log become rows of the sheet, and what the rows take
// from their records.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/annotate.h"
#include "answers/contact.h"
#include "answers/needed_sheet.h"
#include "answers/sheet_answers.h"
#include "answers/sheet_collector.h"

namespace tarven {
namespace {

std::string field(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// The sheet that a walk through `log` makes, with `book` as the answers files.
std::vector<NeededRow> rows_of(const std::string& log, const SheetAnswers* book = nullptr) {
    NeededSheet sheet;
    SheetCollector collector(sheet);
    MemorySource in(log);
    walk_log(in, collector, [](const LogNotice&) {}, AdifReader::kMaxRecord, {}, JudgeSettings{book});
    return sheet.rows();
}

TEST(SheetCollector, ContactsThatWaitOrThatAnAnswersFilePlacedAndNoOthers) {
    SheetAnswers book;
    ASSERT_EQ(book.load("a.tsv", "call\tanswer\nM0FILE\t41\n"), std::nullopt);
    const std::string log = "<EOH>\n" + field("CALL", "G4ASK") + field("QSO_DATE", "20010203") + "<EOR>\n" +
                            field("CALL", "G4ASK") + field("QSO_DATE", "19990101") + "<EOR>\n" +
                            field("CALL", "M0FILE") + "<EOR>\n" +                              // placed by the file
                            field("CALL", "M0OWN") + field("APP_TARVEN_ANSWER", "41") + "<EOR>\n" +  // by itself
                            field("CALL", "OE1ABC") + "<EOR>\n" +                              // asks nothing
                            field("CALL", "W1AW") + "<EOR>\n";                                 // not in the union
    const std::vector<NeededRow> rows = rows_of(log, &book);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].call, "G4ASK");
    EXPECT_EQ(rows[0].qsos, 2u);
    EXPECT_EQ(rows[0].first, (Date{1999, 1, 1}));
    EXPECT_EQ(rows[0].last, (Date{2001, 2, 3}));
    EXPECT_FALSE(rows[0].question.empty());
    EXPECT_FALSE(rows[0].choices.empty());
    EXPECT_EQ(rows[1].call, "M0FILE");
    EXPECT_EQ(rows[1].answer, "41");  // kept: the sheet written again over itself still holds it
}

TEST(SheetCollector, ARefusedAnswerStartsTheRowWithItsReasonAndTheHints) {
    const std::string log = "<EOH>\n" + field("CALL", "G4ABC") + field("APP_TARVEN_ANSWER", "999") +
                            field("GRIDSQUARE", "IO91") + field("QTH", "London") + field("FREQ", "14.2") +
                            "<EOR>\n";
    const std::vector<NeededRow> rows = rows_of(log);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].answer, "999");
    ASSERT_EQ(rows[0].hints.size(), 3u);  // the refusal, then the hint fields; FREQ is none
    EXPECT_EQ(rows[0].hints[1], "GRIDSQUARE IO91");
    EXPECT_EQ(rows[0].hints[2], "QTH London");
}

// The hint fields in their own order whatever the record's, each the first
// of its name in any case; CALL the first CALL.
TEST(SheetCollector, HintsInTheirOrderEachTheFirstOfItsName) {
    const std::string log = "<EOH>\n" + field("qth", "Leeds") + field("Call", "G4ABC") + field("CALL", "G4XYZ") +
                            field("NAME", "Ann") + field("QTH", "York") + field("GridSquare", "IO93") +
                            field("NAMEX", "no") + "<EOR>\n";
    const std::vector<NeededRow> rows = rows_of(log);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].call, "G4ABC");
    EXPECT_EQ(rows[0].hints, (std::vector<std::string>{"GRIDSQUARE IO93", "QTH Leeds", "NAME Ann"}));
}

}  // namespace
}  // namespace tarven
