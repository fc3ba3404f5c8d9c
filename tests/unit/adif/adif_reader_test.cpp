// The push reader: what it tells and when, whatever pieces the bytes come
// in; views of a segment's fields that hold while its bytes move on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"

namespace tarven {
namespace {

// Every event as a line, and each field's views checked again at the end
// of its segment (under ASan a view into a buffer let go fails there).
class Events final : public AdifHandler {
public:
    void field(const AdifField& f) override {
        fields_.push_back(f);
        said += "field " + std::string(f.name) + "=" + std::string(f.value) + "\n";
    }
    void segment(const AdifSegment& s) override {
        const char* kinds[] = {"header", "record", "trailer"};
        said += std::string(kinds[static_cast<int>(s.kind)]) + (s.spilled ? " spilled" : "") +
                (s.problem ? " (" + s.problem->message + ")" : "") + "\n";
        if (!s.spilled) {
            EXPECT_EQ(fields_.size(), s.fields.size());
            for (std::size_t i = 0; i < fields_.size() && i < s.fields.size(); ++i) {
                EXPECT_EQ(fields_[i].name, s.fields[i].name);
                EXPECT_EQ(fields_[i].value, s.fields[i].value);
                EXPECT_EQ(fields_[i].value, s.bytes.substr(s.fields[i].end - fields_[i].value.size(),
                                                           fields_[i].value.size()));
            }
        }
        fields_.clear();
    }
    std::string said;

private:
    std::vector<AdifField> fields_;
};

std::string told(std::string_view log, std::size_t piece, std::size_t max_record = AdifReader::kMaxRecord,
                 std::size_t buffer = AdifReader::kBuffer) {
    Events events;
    AdifReader reader(&events, {}, max_record, buffer);
    for (std::size_t at = 0; at < log.size(); at += piece) reader.feed(log.substr(at, piece));
    reader.finish();
    return events.said;
}

TEST(AdifReader, TellsEachFieldBeforeItsSegmentInAnyPieces) {
    const std::string log = "head <ADIF_VER:5>3.1.4 <EOH>\n<CALL:6>OE1ABC <NAME:6>J\xC3\xBCrgen <EOR>\n"
                            "<CALL:4>W1AW <QSO_DATE:8>20200101<EOR>\n<CALL:99>SP1";
    const std::string want =
        "field ADIF_VER=3.1.4\nheader\n"
        "field CALL=OE1ABC\nfield NAME=J\xC3\xBCrgen\nrecord\n"
        "field CALL=W1AW\nfield QSO_DATE=20200101\nrecord\n"
        "record (the value of CALL (99 bytes) runs past the end of the file)\n";
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64}, log.size()}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(told(log, piece), want);
    }
}

TEST(AdifReader, FieldViewsHoldWhileTheBufferMovesAndGrows) {
    // Records longer than the 64-byte buffer, fed a few bytes at a time:
    // the buffer slides and grows in the middle of each.
    std::string log, want;
    for (int i = 0; i < 20; ++i) {
        const std::string value(static_cast<std::size_t>(5 + 7 * i), static_cast<char>('a' + i));
        log += "<CALL:4>W1AW <COMMENT:" + std::to_string(value.size()) + ">" + value + " <X:1>" +
               std::to_string(i % 10) + " <EOR>\n";
        want += "field CALL=W1AW\nfield COMMENT=" + value + "\nfield X=" + std::to_string(i % 10) + "\nrecord\n";
    }
    want += "trailer\n";  // the last line end
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{50}}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(told(log, piece, 1 << 20, 64), want);
    }
}

TEST(AdifReader, ASpilledRecordTellsItsFieldsButHoldsNone) {
    // The fields told before the record was found too long are not to be
    // read: its segment has none.
    const std::string log = "<CALL:4>W1AW <COMMENT:300>" + std::string(300, 'x') + " <EOR>\n<CALL:4>W1AW <EOR>\n";
    EXPECT_EQ(told(log, 7, 64),
              "field CALL=W1AW\nrecord spilled (the record is longer than 64 bytes)\nfield CALL=W1AW\nrecord\ntrailer\n");
}

TEST(AdifReader, TellsWhetherTheBytesSoFarEndInARecord) {
    const struct {
        std::string log;
        bool unfinished;
    } cases[] = {
        {"", false},
        {"header <EOH>\n", false},
        {"<call:6>OE1ABC <eor>\r\n", false},
        {"<CALL:6>OE1ABC <COMMENT:3>a<b <Eor>\n text after the last record\n", false},
        {"<CALL:6>OE1ABC <COMMENT:5><EOR>", true},  // an end tag inside a value ends nothing
        {"<CALL:6>OE1ABC <EOR><CALL:6>OE1ABC", true},
        {"<CALL:6>OE1ABC <EOR><", true},
        {"<CALL:6>OE1ABC <EO", true},
        {"<CALL:6>OE1ABC <EOX>", true},
        {"<CALL:6>OE1ABC <<EOR>", false},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
            SCOPED_TRACE(c.log + " in pieces of " + std::to_string(piece));
            AdifReader reader;
            for (std::size_t at = 0; at < c.log.size(); at += piece) reader.feed(std::string_view(c.log).substr(at, piece));
            EXPECT_EQ(reader.unfinished(), c.unfinished);
        }
    }
}

TEST(AdifReader, PeekedBytesAreReadAfterwards) {
    const std::string log = "<CALL:6>OE1ABC <EOR>\n<CALL:4>W1AW <EOR>\n";
    MemorySource source(log, 3);
    Events events;
    AdifReader reader(&events);
    EXPECT_EQ(reader.peek(source, 10), std::string_view(log).substr(0, 10));
    EXPECT_EQ(events.said, "");
    reader.read(source);
    EXPECT_EQ(events.said, told(log, log.size()));
}

TEST(ReadSegments, ViewsPointIntoTheLogItself) {
    const std::string log = "x <EOH>\n<CALL:6>OE1ABC <EOR>\ntail";
    const std::vector<AdifSegment> segments = read_segments(log);
    ASSERT_EQ(segments.size(), 3u);
    // A segment starts where the one before ended: here at the line end.
    EXPECT_EQ(segments[1].bytes.data(), log.data() + 7);
    ASSERT_EQ(segments[1].fields.size(), 1u);
    EXPECT_EQ(segments[1].fields[0].value.data(), log.data() + log.find("OE1ABC"));
    EXPECT_EQ(segments[2].kind, SegmentKind::trailer);
}

}  // namespace
}  // namespace tarven
