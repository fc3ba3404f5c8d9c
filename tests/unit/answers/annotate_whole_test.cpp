// A log annotated whole against each of its segments annotated alone: what
// one record gets must not depend on the records before it, whatever the
// annotation remembers from one record to the next.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/annotate.h"
#include "answers/answer_sheet.h"

namespace tarven {
namespace {

std::string f(std::string_view name, std::string_view value) {
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// The answers file the mixed log is annotated with: calls as logged, a
// portable one apart from its home call, an answer the rule refuses, a
// whole postal code.
const SheetAnswers& answers_file() {
    static const SheetAnswers book = [] {
        SheetAnswers b;
        const auto error =
            b.load("answers.tsv", "call\tanswer\nG4ABC\t41\nG4ABC/P\t42\nEI2ABC\tsix\nF6ABC\t75001\n");
        EXPECT_EQ(error, std::nullopt);
        return b;
    }();
    return book;
}

std::string annotated(std::string_view log, std::size_t chunk = static_cast<std::size_t>(-1),
                      const JudgeSettings& settings = {}) {
    MemorySource in(log, chunk);
    StringSink out;
    annotate_log(in, out, [](const LogNotice&) {}, AdifReader::kMaxRecord, settings);
    return out.text;
}

std::string annotated_with_book(std::string_view log, std::size_t chunk = static_cast<std::size_t>(-1)) {
    JudgeSettings settings;
    settings.answers = &answers_file();
    return annotated(log, chunk, settings);
}

// Every segment of `log` (header, records, what follows) annotated on its
// own, the outputs joined.
std::string annotated_one_by_one(std::string_view log, bool with_book = false) {
    std::vector<std::string> pieces;
    for (const AdifSegment& s : read_segments(log)) pieces.emplace_back(s.bytes);
    std::string out;
    for (const std::string& piece : pieces) out += with_book ? annotated_with_book(piece) : annotated(piece);
    return out;
}

// The same calls again and again, each time with another field that gives
// (or would give) the answer, and every kind of separator and line end.
std::string mixed_log() {
    const std::vector<std::string> records = {
        // STATE: Torino twice, then Aosta.
        f("CALL", "I1ABC") + f("STATE", "TO") + "<EOR>\n",
        f("CALL", "I1ABC") + f("STATE", "TO") + "<EOR>\n",
        f("CALL", "I1ABC") + f("STATE", "AO") + "<EOR>\n",
        f("CALL", "I1ABC") + " <EOR>\n",
        f("CALL", "SM7ABC") + " " + f("STATE", "F") + "\r\n<EOR>\r\n",
        f("CALL", "SM7ABC") + " " + f("STATE", "G") + "\r\n<EOR>\r\n",
        f("CALL", "SM7ABC") + " " + f("STATE", "Q") + " <EOR>\n",
        // DARC_DOK: a regular DOK, another letter, a special one, none.
        f("CALL", "DL1ABC") + " " + f("DARC_DOK", "C01") + " <EOR>\n",
        f("CALL", "DL1ABC") + " " + f("DARC_DOK", "B01") + "\n<EOR>\n",
        f("CALL", "DL1ABC") + " " + f("DARC_DOK", "Z99") + "<EOR>",
        f("CALL", "DL1ABC") + "\n<EOR>\n",
        // IOTA: a Greek island's number, another, one out of range.
        f("CALL", "SV8ABC") + " " + f("IOTA", "EU-052") + " <EOR>\n",
        f("CALL", "SV8ABC") + " " + f("IOTA", "EU-067") + " <EOR>\n",
        f("CALL", "SV8ABC") + " " + f("IOTA", "EU-999") + " <EOR>\n",
        f("CALL", "SV8ABC") + " <EOR>\n",
        // APP_TARVEN_ANSWER, alone and over the standard fields.
        f("CALL", "F5ABC") + " " + f("APP_TARVEN_ANSWER", "75") + " <EOR>\n",
        f("CALL", "F5ABC") + " " + f("APP_TARVEN_ANSWER", "13") + " <EOR>\n",
        f("CALL", "F5ABC") + " " + f("APP_TARVEN_ANSWER", "999") + " <EOR>\n",
        f("CALL", "DL1ABC") + " " + f("DARC_DOK", "C01") + " " + f("APP_TARVEN_ANSWER", "B") + " <EOR>\n",
        f("CALL", "I1ABC") + f("STATE", "TO") + f("APP_TARVEN_ANSWER", "AO") + "<EOR>\n",
        f("CALL", "SV8ABC") + " " + f("IOTA", "EU-052") + " " + f("APP_TARVEN_ANSWER", "999") + " <EOR>\n",
        // A field that answers another country's question is not read.
        f("CALL", "I1ABC") + " " + f("DARC_DOK", "C01") + " <EOR>\n",
        f("CALL", "DL1ABC") + " " + f("STATE", "TO") + " <EOR>\n",
        // The same status after each kind of line end, and the date.
        f("CALL", "W1AW") + "\n<EOR>\n",
        f("CALL", "W1AW") + " <EOR>\n",
        f("CALL", "W1AW") + "\r\n<EOR>\r\n",
        f("CALL", "W1AW") + "<EOR>",
        f("CALL", "SM9ABC") + "\n<EOR>\n",
        f("CALL", "SM9ABC") + " <EOR>\n",
        f("CALL", "OE1ABC") + " " + f("QSO_DATE", "19940101") + " <EOR>\n",
        f("CALL", "OE1ABC") + " " + f("QSO_DATE", "20200101") + " <EOR>\n",
        f("CALL", "OE1ABC") + " " + f("QSO_DATE", "2020") + " <EOR>\n",
        f("CALL", "OE1ABC") + " <EOR>\n",
        // The answers file, after APP_TARVEN_ANSWER and before the fields;
        // a portable call's row apart from its home call's.
        f("CALL", "G4ABC") + " <EOR>\n",
        f("CALL", "G4ABC/P") + " <EOR>\n",
        f("CALL", "G4ABC") + " " + f("APP_TARVEN_ANSWER", "10") + " <EOR>\n",
        f("CALL", "G3ABC") + " <EOR>\n",
        f("CALL", "EI2ABC") + " <EOR>\n",
        f("CALL", "F6ABC") + " " + f("STATE", "13") + " <EOR>\n",
        // STATE codes where the country's code fixes the answer, and not.
        f("CALL", "F5ABC") + " " + f("STATE", "2A") + " <EOR>\n",
        f("CALL", "F5ABC") + " " + f("STATE", "75") + " <EOR>\n",
        f("CALL", "F5ABC") + " " + f("STATE", "ZZ") + " <EOR>\n",
        f("CALL", "EA4ABC") + " " + f("STATE", "M") + " <EOR>\n",
        f("CALL", "ON4ABC") + " " + f("STATE", "BR") + " <EOR>\n",
        f("CALL", "ON4ABC") + " " + f("STATE", "AN") + " <EOR>\n",
        // Whole postal codes as people write them.
        f("CALL", "F5ABC") + " " + f("APP_TARVEN_ANSWER", "75001") + " <EOR>\n",
        f("CALL", "F5ABC") + " " + f("APP_TARVEN_ANSWER", "F-13001") + " <EOR>\n",
        f("CALL", "ON4ABC") + " " + f("APP_TARVEN_ANSWER", "1000") + " <EOR>\n",
        f("CALL", "PA3ABC") + " " + f("APP_TARVEN_ANSWER", "1234 AB") + " <EOR>\n",
        // Portable calls: by their home call, or in no region.
        f("CALL", "DL1ABC/P") + " " + f("DARC_DOK", "C01") + " <EOR>\n",
        f("CALL", "DL1ABC/P/QRP") + " " + f("DARC_DOK", "B01") + " <EOR>\n",
        f("CALL", "DL1ABC/MM") + " " + f("DARC_DOK", "C01") + " <EOR>\n",
        f("CALL", "SM7ABC/P") + " " + f("STATE", "G") + " <EOR>\n",
        f("CALL", "OE1ABC/P") + " <EOR>\n",
        f("CALL", "OE1ABC/AM") + " <EOR>\n",
        // Special-event calls.
        f("CALL", "DP75HSC") + " " + f("DARC_DOK", "C01") + " <EOR>\n",
        f("CALL", "OE70VIE") + " <EOR>\n",
        // Positions: one region by two locators and by coordinates, each
        // status its own.
        f("CALL", "I1ABC") + " " + f("GRIDSQUARE", "JN35UB") + " <EOR>\n",
        f("CALL", "I1ABC") + " " + f("GRIDSQUARE", "JN35TC") + " <EOR>\n",
        f("CALL", "I1ABC") + " " + f("LAT", "N045 04.000") + " " + f("LON", "E007 41.000") + " <EOR>\n",
        f("CALL", "I1ABC") + " " + f("LAT", "N045 04.000") + " " + f("LON", "E007 41.000") + "\n<EOR>\n",
        // Earlier annotations, removed before the record is judged.
        f("CALL", "I1ABC") + f("STATE", "AO") + f("APP_TARVEN_ER", "1") + "\n<EOR>\n",
        f("CALL", "I1ABC") + f("STATE", "TO") + f("APP_TARVEN_STATUS", "x") + " <EOR>\n",
    };
    std::string log = "A mixed log\r\n" + f("ADIF_VER", "3.1.4") + "\r\n<EOH>\r\n";
    // Twice over, the second time in the other order: what the first
    // records leave behind meets each record again.
    for (const std::string& r : records) log += r;
    for (auto r = records.rbegin(); r != records.rend(); ++r) log += *r;
    return log + "\n";
}

TEST(AnnotationWhole, EqualsEachRecordAnnotatedAlone) {
    const std::string log = mixed_log();
    const std::string whole = annotated(log);
    EXPECT_EQ(whole, annotated_one_by_one(log));
    EXPECT_EQ(annotated(log, 7), whole);
}

TEST(AnnotationWhole, WithAnAnswersFileEqualsEachRecordAnnotatedAlone) {
    const std::string log = mixed_log();
    const std::string whole = annotated_with_book(log);
    EXPECT_EQ(whole, annotated_one_by_one(log, true));
    EXPECT_EQ(annotated_with_book(log, 7), whole);
    // The file answers what the log alone leaves waiting.
    EXPECT_NE(whole, annotated(log));
}

// The faults the memos had, as the command line shows them.
struct Expected {
    const char* name;
    std::string input;
    std::string output;
};

TEST(AnnotationWhole, EachRecordAsItsOwnFieldsSay) {
    const std::string not_eu =
        "<APP_TARVEN_STATUS:73>not_eu: Sorry, the call you entered does not belong to the European Union";
    const std::vector<Expected> cases = {
        {"status_after_its_own_line_end", "<CALL:4>W1AW\n<EOR>\n<CALL:4>W1AW <EOR>\n",
         "<CALL:4>W1AW\n" + not_eu + "\n<EOR>\n<CALL:4>W1AW " + not_eu + " <EOR>\n"},
        {"state_of_each_record",
         "<CALL:5>I1ABC<STATE:2>TO<EOR>\n<CALL:5>I1ABC<STATE:2>TO<EOR>\n<CALL:5>I1ABC<STATE:2>AO<EOR>\n",
         "<CALL:5>I1ABC<STATE:2>TO<APP_TARVEN_ER:1>1 <APP_TARVEN_ER_NAME:8>Piemonte <EOR>\n"
         "<CALL:5>I1ABC<STATE:2>TO<APP_TARVEN_ER:1>1 <APP_TARVEN_ER_NAME:8>Piemonte <EOR>\n"
         "<CALL:5>I1ABC<STATE:2>AO<APP_TARVEN_ER:1>2 <APP_TARVEN_ER_NAME:13>Valle d'Aosta <EOR>\n"},
        {"message_without_its_leading_blank", "<CALL:6>SM9ABC <EOR>\n",
         "<CALL:6>SM9ABC " + f("APP_TARVEN_STATUS", "cannot_place: This call seems to be wrong, please check.") +
             " <EOR>\n"},
    };
    for (const Expected& c : cases) EXPECT_EQ(annotated(c.input), c.output) << c.name;
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

struct Told {
    std::string out;
    std::vector<LogNotice> notices;
    LogCounts counts;
};

Told told(std::string_view log) {
    Told t;
    MemorySource in(log);
    StringSink out;
    t.counts = annotate_log(in, out, [&t](const LogNotice& n) { t.notices.push_back(n); });
    t.out = std::move(out.text);
    return t;
}

TEST(LotwTrailer, ATagWithoutLengthAfterTheLastRecordIsAccepted) {
    const Told t = told("<CALL:6>OE1ABC <EOR>\n<APP_LoTW_EOF>\n");
    EXPECT_EQ(t.out, "<CALL:6>OE1ABC <APP_TARVEN_ER:3>160 <APP_TARVEN_ER_NAME:4>Wien <EOR>\n<APP_LoTW_EOF>\n");
    EXPECT_TRUE(t.notices.empty());
    EXPECT_EQ(t.counts.malformed, 0u);
}

TEST(LotwTrailer, ATagWithoutLengthIsStillWrongInARecordOrAlone) {
    const Told in_record = told("<CALL:6>OE1ABC <APP_LoTW_EOF> <EOR>\n");
    ASSERT_EQ(in_record.notices.size(), 1u);
    EXPECT_NE(in_record.notices[0].message.find("has no length"), std::string::npos);
    EXPECT_EQ(in_record.counts.malformed, 1u);
    const Told alone = told("<APP_LoTW_EOF>\n");
    ASSERT_EQ(alone.notices.size(), 1u);
    EXPECT_NE(alone.notices[0].message.find("not an ADIF file"), std::string::npos);
}

}  // namespace
}  // namespace tarven

namespace tarven {
namespace {

TEST(LengthsInCharacters, OneWarningForTheLogWithTheCountAndTheFirstRecord) {
    // NAME and QTH give their lengths in characters (one two-byte letter each).
    const std::string log = "<CALL:6>OE1ABC <EOR>\n<NAME:6>J\xC3\xBCrgen <CALL:6>OE1ABC <EOR>\n"
                            "<CALL:6>OE1ABC <NAME:6>J\xC3\xBCrgen <QTH:4>M\xC3\xBCnz <EOR>\n";
    std::vector<LogNotice> notices;
    MemorySource in(log);
    StringSink out;
    const LogCounts counts = annotate_log(in, out, [&notices](const LogNotice& n) { notices.push_back(n); });
    EXPECT_EQ(counts.placed, 3u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].warning);
    EXPECT_EQ(notices[0].record, 2u);
    EXPECT_EQ(notices[0].offset, log.find("<NAME:6>"));
    EXPECT_NE(notices[0].message.find("counts characters"), std::string::npos);
    EXPECT_NE(notices[0].message.find("3 fields"), std::string::npos);
}

}  // namespace
}  // namespace tarven
