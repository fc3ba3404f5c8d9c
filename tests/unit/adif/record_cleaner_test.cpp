// A record less its annotations against a reader reading what is left:
// the same fields, or no record for both. The cases put the cut where the
// reader looked past a value to find its end (a length in characters).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "adif/adif_reader.h"
#include "adif/contact_fields.h"
#include "adif/record_cleaner.h"

namespace tarven {
namespace {

// The record read again from `text`, as a reader reads it: nullopt when
// the bytes do not make one record to its <EOR> without a problem.
std::optional<std::vector<std::pair<std::string, std::string>>> read_again(std::string_view text) {
    const std::vector<AdifSegment> segments = read_segments(text);
    if (segments.size() != 1) return std::nullopt;
    const AdifSegment& s = segments[0];
    if (s.kind != SegmentKind::record || s.problem || s.end_tag >= s.bytes.size()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const AdifField& f : s.fields) fields.emplace_back(f.name, f.value);
    return fields;
}

TEST(RecordCleaner, LeavesWhatAReaderReadsFromTheRemainingBytes) {
    const struct {
        const char* name;
        std::string record;
        std::string cleaned;  // "" when nothing can be read
    } cases[] = {
        {"blanks", "<CALL:4>DL1X <APP_TARVEN_ER:2>59 <APP_TARVEN_ER_NAME:3>abc <EOR>", "<CALL:4>DL1X <EOR>"},
        {"no_blanks", "<CALL:4>DL1X<APP_TARVEN_ER:2>59<EOR>", "<CALL:4>DL1X<EOR>"},
        {"line_ends", "<CALL:4>DL1X\r\n<app_tarven_status:2>ok\r\n<EOR>", "<CALL:4>DL1X\r\n<EOR>"},
        {"first_and_middle", "\n<APP_TARVEN_ER:1>1 <CALL:4>DL1X <APP_TARVEN_STATUS:1>x <QSL_RCVD:1>Y <EOR>",
         "\n<CALL:4>DL1X <QSL_RCVD:1>Y <EOR>"},
        {"all", "<APP_TARVEN_ER:1>1 <EOR>", "<EOR>"},
        // CALL:2 holds the two bytes of one character; once the cut is
        // gone the bytes after them are text, and two characters end at a blank.
        {"counted_in_characters_once_cut", "<CALL:2>\xC3\xA9<APP_TARVEN_ER:1>5x <EOR>",
         "<CALL:2>\xC3\xA9x <EOR>"},
        // Three characters ran into the cut's '<': now they end at a blank.
        {"characters_running_into_the_cut", "<N:3>\xC3\xA9\xC3\xA9<APP_TARVEN_ER:1>5 w <EOR>",
         "<N:3>\xC3\xA9\xC3\xA9w <EOR>"},
        // Two characters ended at the cut's '<': now they do not end at a
        // blank, and the value is its two bytes again.
        {"characters_ending_at_the_cut", "<N:2>\xC3\xA9z<APP_TARVEN_ER:1>5q<EOR>", "<N:2>\xC3\xA9zq<EOR>"},
        // ... and what the value no longer holds is a control byte.
        {"control_byte_left_between_fields", "<N:2>\xC3\xA9\x01<APP_TARVEN_ER:1>5q<EOR>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<AdifSegment> segments = read_segments(c.record);
        ASSERT_EQ(segments.size(), 1u);
        const AdifSegment& record = segments[0];
        ASSERT_FALSE(record.problem) << record.problem->message;
        RecordCleaner cleaner;
        for (const AdifField& f : record.fields) {
            if (is_annotation_field(f.name)) cleaner.cut(f);
        }
        ASSERT_TRUE(cleaner.any());
        const AdifSegment* cleaned = cleaner.clean(record);
        if (c.cleaned.empty()) {
            EXPECT_EQ(cleaned, nullptr);
            // The bytes left, cut by hand, do not read as one record either.
            EXPECT_FALSE(read_again("<N:2>\xC3\xA9\x01q<EOR>").has_value());
            continue;
        }
        ASSERT_NE(cleaned, nullptr);
        EXPECT_EQ(cleaned->bytes, c.cleaned);
        EXPECT_EQ(cleaned->bytes.substr(cleaned->end_tag), c.cleaned.substr(c.cleaned.rfind('<')));
        const auto again = read_again(c.cleaned);
        ASSERT_TRUE(again.has_value());
        std::vector<std::pair<std::string, std::string>> fields;
        for (const AdifField& f : cleaned->fields) fields.emplace_back(f.name, f.value);
        EXPECT_EQ(fields, *again);
        EXPECT_FALSE(cleaner.any());
    }
}

}  // namespace
}  // namespace tarven
