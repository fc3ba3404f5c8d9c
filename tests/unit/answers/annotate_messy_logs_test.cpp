// Reading ADIF logs as real exports write them, and annotating them: every
// input byte is kept, each record gets its region or why not, and what is
// malformed is told with its record and byte offset.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "answers/annotate.h"

namespace tarven {
namespace {

using namespace std::string_literals;

// <NAME:LENGTH>VALUE with the length counted in bytes.
std::string f(std::string_view name, std::string_view value) {
    // The length comes from the value itself, so f("PROGRAMID", "Logger") gives
    // <PROGRAMID:6>Logger. Cases that need a wrong length, or one in characters, spell their tags
    // out instead.
    return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" + std::string(value);
}

// What one run of annotate_log gave. The notices stand in the order they were reported, and the
// tests compare them by index.
struct Annotated {
    std::string out;
    std::vector<LogNotice> notices;
    LogCounts counts;
};

// The default chunk is -1 turned into the largest std::size_t, which no input here reaches. A
// small chunk hands the log over in pieces.
Annotated annotate(std::string_view input, std::size_t chunk = static_cast<std::size_t>(-1),
                   std::size_t max_record = AdifReader::kMaxRecord) {
    Annotated a;
    MemorySource in(input, chunk);
    StringSink out;
    // The callback appends to a.notices through a reference while annotate_log is still running.
    // The text can be moved out of the sink only once that call has returned.
    a.counts = annotate_log(in, out, [&a](const LogNotice& n) { a.notices.push_back(n); }, max_record);
    a.out = std::move(out.text);
    return a;
}

// The output less the fields the annotation adds, each with the blank or
// line end written after it: what was read, byte for byte.
std::string without_added_fields(std::string text) {
    // The colon is part of each name, so the search for the region's number does not also hit the
    // tag of its name. The search is in upper case only, so an annotation written in lower case in
    // an input is left standing.
    for (const char* name : {"<APP_TARVEN_ER_NAME:", "<APP_TARVEN_ER:", "<APP_TARVEN_STATUS:"}) {
        // Each erase shifts what follows, so the search starts again from the front until the name
        // is gone.
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            const std::size_t digits = at + std::string_view(name).size();
            const std::size_t gt = text.find('>', digits);
            // For "<APP_TARVEN_ER:3>160 " at 0: digits is 15, gt is 16, and end is 17 + 3 = 20,
            // just past the value. The blank adds 1, so 21 bytes go.
            const std::size_t end = gt + 1 + std::stoul(text.substr(digits, gt - digits));
            // A CR LF pair counts as one separator of two bytes; otherwise the comparison gives 1
            // for a line feed or a blank and 0 for anything else. When the field ends the text,
            // text[end] is the string's terminating NUL and nothing more is erased.
            const std::size_t sep = text.compare(end, 2, "\r\n") == 0 ? 2 : (text[end] == '\n' || text[end] == ' ');
            text.erase(at, end + sep - at);
        }
    }
    return text;
}

// Per record of an annotated log: its region, the first word of its status,
// or "-" when it was copied without an annotation.
std::vector<std::string> outcomes(std::string_view annotated) {
    std::vector<std::string> result;
    for (const AdifSegment& s : read_segments(annotated)) {
        // The header and whatever follows the last record give no entry, so the result lines up
        // with the records alone.
        if (s.kind != SegmentKind::record) continue;
        // The region is looked for first because a placed record may carry a status too, as one
        // placed by its home call does.
        if (const AdifField* er = s.field("APP_TARVEN_ER")) {
            result.emplace_back(er->value);
        } else if (const AdifField* status = s.field("APP_TARVEN_STATUS")) {
            // "not_eu: Sorry, ..." gives "not_eu". Without a colon, find returns npos and substr
            // keeps the whole value.
            result.emplace_back(status->value.substr(0, status->value.find(':')));
        } else {
            result.emplace_back("-");
        }
    }
    return result;
}

// A message expected about a log: in `record` (0: outside any), at the
// first place `at` stands in the input, saying `says`.
struct Notice {
    // Records count from 1, and one that cannot be read takes a number as well.
    std::size_t record;
    // Only the first occurrence counts, so the text must not stand earlier in the input. That is
    // why the record without its end is sought by "<CALL:6>OE2ABC": "<CALL:6>" alone would find
    // record 1. A NUL needs std::string(1, '\0'), since a plain literal would be an empty string,
    // found at offset 0.
    std::string at;
    std::string says;
    // A warning leaves the record readable, and it is not added to the malformed count.
    bool warning = false;
};

// The outcomes hold one entry per record, in the order of the log; an empty list means that no
// record is found at all.
struct LogCase {
    const char* name;
    std::string input;
    std::vector<std::string> outcomes;
    std::vector<Notice> notices = {};
    std::string holds = {};  // a piece the output must hold, if any
    std::size_t max_record = AdifReader::kMaxRecord;
};

const std::string kHeader =
    "Exported by a logger\n" + f("ADIF_VER", "3.1.4") + " " + f("PROGRAMID", "Logger") + "\n<EOH>\n";

// Most faulty cases put a sound OE1ABC record beside the bad one, to show that the fault stays in
// its own record. In length_in_characters the name is 6 characters but 7 bytes, so a count in
// bytes would leave its last letter outside the value. In a_record_longer_than_kept the first
// record exceeds the limit of 128 bytes, while the second fits.
std::vector<LogCase> messy_logs() {
    return {
        {"lower_case_tags", "<adif_ver:5>3.1.4<eoh>\n<call:6>dl1abc <darc_dok:3>c01 <qso_date:8>20240101 <eor>\n",
         {"59"}},
        {"type_indicators", kHeader + "<CALL:5>I1ABC <STATE:2:S>TO <QSO_DATE:8:D>20230505 <EOR>\n", {"1"}},
        {"no_header", "<CALL:6>SM5ABC <QSO_DATE:8>20200101 <EOR>\n<CALL:4>W1AW <EOR>\n", {"116", "not_eu"}},
        {"free_text_header", "Just a free text header\nwith two lines\n<EOH>\n<CALL:6>OE1ABC <EOR>\n", {"160"}},
        {"crlf", "Log\r\n<EOH>\r\n<CALL:6>OE1ABC\r\n<QSO_DATE:8>20200101\r\n<EOR>\r\n<CALL:6>OE1ABC <EOR>\r\n",
         {"160", "160"}, {}, "<APP_TARVEN_ER:3>160\r\n<APP_TARVEN_ER_NAME:4>Wien\r\n<EOR>"},
        {"byte_order_mark_before_a_field", "\xEF\xBB\xBF<CALL:6>OE1ABC <EOR>\n", {"160"}},
        {"byte_order_mark_before_a_header", "\xEF\xBB\xBF" + kHeader + "<CALL:6>OE1ABC <EOR>\n", {"160"}},
        {"latin1_bytes", "Export\xE9 par Logger\n<EOH>\n<CALL:6>OE1ABC <NAME:6>J\xF6rgen <QTH:4>Wien <EOR>\n",
         {"160"}},
        {"json_in_an_application_field",
         kHeader + f("APP_LOGGER_JSON", R"({"rig":"<IC-7300>","note":"<eor> <CALL:4>W1AW"})") +
             " <CALL:6>OE1ABC <EOR>\n",
         {"160"}},
        {"unusual_field_names", kHeader + "<APP_N1MM_#RX-1.X:1>y <My_Gridsquare:6>JN88ee <CALL:6>OE1ABC <EOR>\n",
         {"160"}},
        {"zero_length_fields", kHeader + "<CALL:6>DL1ABC <DARC_DOK:0> <COMMENT:0><EOR>\n<CALL:0><EOR>\n",
         {"needs_answer", "no_call"}},
        {"no_line_end_at_the_end", kHeader + "<CALL:6>OE1ABC <EOR>", {"160"}},
        {"fields_without_blanks", kHeader + "<CALL:6>DL1ABC<DARC_DOK:3>C01<EOR><CALL:6>OE1ABC<EOR>",
         {"59", "160"}, {}, "C01<APP_TARVEN_ER:2>59 <APP_TARVEN_ER_NAME:11>Sued Bayern <EOR>"},
        {"length_in_characters",
         kHeader + "<NAME:6>J\xC3\xBCrgen <CALL:6>DL1ABC <DARC_DOK:3>C01 <EOR>\n<CALL:6>OE1ABC <EOR>\n",
         {"59", "160"},
         {{1, "<NAME:6>", "counts characters", true}}},
        {"length_past_the_end", kHeader + "<CALL:6>OE1ABC <EOR>\n<CALL:6>OE2ABC <COMMENT:500>short<EOR>\n",
         {"160", "-"},
         {{2, "<COMMENT:500>", "runs past the end of the file"}}},
        {"length_not_a_number", kHeader + "<CALL:6>OE1ABC <RST_SENT:5x>59 <EOR>\n<CALL:6>OE1ABC <EOR>\n",
         {"-", "160"},
         {{1, "<RST_SENT:5x>", "is not a number"}}},
        {"last_field_running_past_the_end", kHeader + "<CALL:6>OE1ABC <EOR>\n<CALL:99>SP1",
         {"160", "-"},
         {{2, "<CALL:99>", "runs past the end of the file"}}},
        {"last_record_without_its_end", kHeader + "<CALL:6>OE1ABC <EOR>\n<CALL:6>OE2ABC <QSO_DATE:8>20200101\n",
         {"160", "-"},
         {{2, "<CALL:6>OE2ABC", "has no <EOR>"}}},
        {"binary_garbage_in_a_record", kHeader + "<CALL:6>OE1ABC \x01\x02\xFF\x7F <EOR>\n<CALL:6>OE1ABC <EOR>\n",
         {"-", "160"},
         {{1, "\x01", "binary data (byte 0x01)"}}},
        {"delete_byte_in_a_record", kHeader + "<CALL:6>OE1ABC \x7F<EOR>\n<CALL:6>OE1ABC <EOR>\n",
         {"-", "160"},
         {{1, "\x7F", "binary data (byte 0x7F) between fields"}}},
        {"nul_bytes_in_a_record", kHeader + "<CALL:6>OE1ABC "s + std::string(3, '\0') + "<EOR>\n<CALL:6>OE1ABC <EOR>",
         {"-", "160"},
         {{1, std::string(1, '\0'), "binary data (byte 0x00)"}}},
        {"garbage_after_the_last_record", kHeader + "<CALL:6>OE1ABC <EOR>\n\x01\x02junk", {"160"},
         {{0, "\x01", "after the last record"}}},
        {"not_adif_at_all", "Dear OM,\nthanks for the contact.\n", {},
         {{0, "Dear", "not an ADIF file"}}},
        {"a_record_longer_than_kept",
         kHeader + "<CALL:6>OE1ABC " + f("COMMENT", std::string(300, 'x')) + " <EOR>\n<CALL:6>OE1ABC <EOR>\n",
         {"-", "160"},
         {{1, "<CALL:6>OE1ABC <COMMENT", "longer than 128 bytes"}}, {}, 128},
    };
}

class MessyLogs : public ::testing::TestWithParam<LogCase> {};

TEST_P(MessyLogs, KeepEveryByteAndPlaceWhatCanBePlaced) {
    const LogCase& c = GetParam();
    const Annotated a = annotate(c.input, static_cast<std::size_t>(-1), c.max_record);
    // This holds for unreadable records and trailing garbage too, as it compares the whole output
    // with the whole input.
    EXPECT_EQ(without_added_fields(a.out), c.input);
    EXPECT_EQ(outcomes(a.out), c.outcomes);
    if (!c.holds.empty()) {
        EXPECT_NE(a.out.find(c.holds), std::string::npos) << a.out;
    }

    // The loop below indexes both lists, so a difference in size has to end the test here.
    ASSERT_EQ(a.notices.size(), c.notices.size());
    std::size_t malformed = 0;
    for (std::size_t i = 0; i < c.notices.size(); ++i) {
        const Notice& want = c.notices[i];
        const LogNotice& got = a.notices[i];
        SCOPED_TRACE(got.message);
        EXPECT_EQ(got.record, want.record);
        // Offsets count bytes from the start of the input, header included. A place that is not in
        // the input gives npos and fails the comparison.
        EXPECT_EQ(got.offset, c.input.find(want.at));
        EXPECT_NE(got.message.find(want.says), std::string::npos);
        EXPECT_EQ(got.warning, want.warning);
        malformed += !want.warning;
    }
    // Faults outside any record count as well: text that is not ADIF has no records, yet one
    // malformed.
    EXPECT_EQ(a.counts.malformed, malformed);
}

TEST_P(MessyLogs, ReadInAnySizeOfPieceGivesTheSame) {
    // Every buffer boundary falls somewhere: inside a tag, a length, a
    // value, a line end.
    const LogCase& c = GetParam();
    const Annotated whole = annotate(c.input, static_cast<std::size_t>(-1), c.max_record);
    // kHeader is 65 bytes long, so a cut after 64 falls between <EOH> and its line end.
    for (std::size_t chunk : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(chunk);
        const Annotated a = annotate(c.input, chunk, c.max_record);
        EXPECT_EQ(a.out, whole.out);
        ASSERT_EQ(a.notices.size(), whole.notices.size());
        for (std::size_t i = 0; i < a.notices.size(); ++i) {
            EXPECT_EQ(a.notices[i].offset, whole.notices[i].offset);
            EXPECT_EQ(a.notices[i].message, whole.notices[i].message);
        }
    }
}

TEST_P(MessyLogs, AnnotatingTwiceGivesWhatOnceGives) {
    const LogCase& c = GetParam();
    // The second run reads records that the first made longer, so a record just within the limit
    // could exceed it the next time. The extra 256 bytes leave room: the long COMMENT record takes
    // 334 bytes, gains 48 for its region and name, and stays within 128 + 256 = 384.
    const Annotated once = annotate(c.input, static_cast<std::size_t>(-1), c.max_record + 256);
    const Annotated twice = annotate(once.out, static_cast<std::size_t>(-1), c.max_record + 256);
    EXPECT_EQ(twice.out, once.out);
    // Unreadable records are copied unchanged and so are malformed again. Offsets are not
    // compared, because added fields move whatever comes after them.
    EXPECT_EQ(twice.counts.malformed, once.counts.malformed);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Annotation, MessyLogs, ::testing::ValuesIn(messy_logs()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Annotation, ReplacesEarlierAnnotationsAndKeepsTheOperatorsAnswer) {
    // Written by hand or by an older run: in lower case, in the middle of
    // the record, saying something else. The answer field stays.
    const std::string input = kHeader + "<CALL:5>F5ABC <app_tarven_status:20>needs_answer: older " +
                              f("APP_TARVEN_ANSWER", "75") + " <APP_TARVEN_ER:2>99 <QSO_DATE:8>20200101 <EOR>\n";
    // The old status has length 20 because its value includes the blank after "older"; the cut
    // therefore ends right at the answer field, and the blank before the status remains as the
    // separator. The old region goes with the blank after it. The new fields stand just before
    // <EOR>, and the answer 75 gives region 23 in place of 99.
    const Annotated a = annotate(input);
    EXPECT_EQ(a.out, kHeader + "<CALL:5>F5ABC " + f("APP_TARVEN_ANSWER", "75") +
                         " <QSO_DATE:8>20200101 <APP_TARVEN_ER:2>23 <APP_TARVEN_ER_NAME:13>Ile-de-France <EOR>\n");
    EXPECT_TRUE(a.notices.empty());
}

TEST(Annotation, AnUnreadableRecordIsCopiedAsItIs) {
    // Its earlier annotation is not removed either: nothing of a record
    // that cannot be read is changed.
    const std::string input = kHeader + "<CALL:6>OE1ABC <APP_TARVEN_ER:3>160 <RST:x>5 <EOR>\n";
    const Annotated a = annotate(input);
    // The length "x" makes the record unreadable, so the old region stays and no region name is
    // added beside it.
    EXPECT_EQ(a.out, input);
    EXPECT_EQ(a.counts.malformed, 1u);
}

TEST(Annotation, AddsRegionNamesInAscii) {
    // ADIF's String type is ASCII: the c with a cedilla of Acores is a c.
    const Annotated a = annotate("<CALL:6>CU2ABC <EOR>\n");
    EXPECT_EQ(a.out, "<CALL:6>CU2ABC <APP_TARVEN_ER:3>111 <APP_TARVEN_ER_NAME:6>Acores <EOR>\n");
}

TEST(Annotation, AdxIsRefusedWithoutWritingAnything) {
    // The second input has a byte order mark, blanks and a tag in lower case, none of which may
    // hide that it is ADX.
    for (const std::string input : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER></HEADER></ADX>\n",
                                    "\xEF\xBB\xBF  <adx>\n<RECORDS/></adx>"}) {
        const Annotated a = annotate(input);
        EXPECT_TRUE(a.counts.unsupported);
        EXPECT_EQ(a.out, "");
        ASSERT_EQ(a.notices.size(), 1u);
        EXPECT_NE(a.notices[0].message.find("not supported"), std::string::npos);
    }
}

TEST(Annotation, CountsWhatItDid) {
    const Annotated a = annotate(kHeader + "<CALL:6>OE1ABC <EOR>\n<CALL:4>W1AW <EOR>\n" +
                                 "<CALL:6>OE1ABC <QSO_DATE:8>19940101 <EOR>\n<CALL:6>OE1ABC <X:y>1 <EOR>\n");
    // The four counts below add up to 5 for 4 records: they overlap, and their sum is not the
    // number of records.
    EXPECT_EQ(a.counts.records, 4u);
    EXPECT_EQ(a.counts.placed, 1u);
    EXPECT_EQ(a.counts.not_placed, 2u);
    EXPECT_EQ(a.counts.before_validity, 1u);
    EXPECT_EQ(a.counts.malformed, 1u);
}

}  // namespace
}  // namespace tarven
